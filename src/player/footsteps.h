#pragma once
/// Footstep sounds of a moving host (the parent object): one event per `playInterval` of
/// movement, counted only while the host really walks or climbs.

#include <string>

#include "platform/audio/sound_refs.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class CharacterBehavior;
class QuilloController;

class Footsteps final : public Component {
public:
    SoundEvent FootStepEvent;
    bool hasJump = false;  // under a jumping character
    float distThreshold = 0.01f;
    float playInterval = 0.3f;  // seconds
    std::string VolumeScaleRtpc = "FootstepVoloum";

    static void Describe(TypeInfo<Footsteps>& type);

    void SetWalkSpeedScale(float scale);
    void ResetWalkSpeedScale();
    void SetWalkVolumeScale(float volume);
    void ResetWalkVolumeScale();

    float SpeedScale() const { return speedScale_; }
    float StepTimer() const { return timer_; }

private:
    /// Below this horizontal speed a jumping host stands still.
    static constexpr float kStillSpeed = 0.01f;

    void OnWake() override;
    void OnStep() override;
    SceneObject& Host() const;

    float timer_ = 0;
    Vec3 lastPosition_{0};
    float speedScale_ = 1;
    Ref<SceneObject> host_;
    Ref<QuilloController> controller_;
    Ref<CharacterBehavior> character_;
};

}  // namespace sl
