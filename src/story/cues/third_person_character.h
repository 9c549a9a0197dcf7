#pragma once
/// The office characters' driver: the engine's third-person body with a per-call head-look
/// weight, the last move it was given, walk-sound pitch and volume scaling (announced to the
/// footstep emitter below it) and a head-look blend in when it is switched on.

#include <limits>

#include "platform/character/third_person_driver.h"
#include "platform/scene/ref.h"

namespace sl {

class AudioSource;
class SceneObject;

class ThirdPersonCharacter final : public ThirdPersonDriver {
public:
    /// "Nothing recorded" for the walk sound's normal pitch and volume.
    static constexpr float kUnrecorded = std::numeric_limits<float>::lowest();
    /// The volume scale the footstep emitter starts from.
    static constexpr float kNormalVolumeScale = 0.5f;

    /// When set, the head looks at this object in place of the look position given to `Move`.
    Ref<SceneObject> lookTarget;
    Ref<AudioSource> WalkSfx;
    float walkSfxPitchNormal = kUnrecorded;
    float walkSfxVolumeNormal = kUnrecorded;
    float lookBlendTime = 0;
    float lookWeight = 0;

    static void Describe(TypeInfo<ThirdPersonCharacter>& type);

    /// One driver step; a negative `lookBlendWeight` looks with full weight.
    void Move(Vec3 move, bool crouch, bool jump, Vec3 lookPos, float lookBlendWeight);
    Vec3 MoveInput() const { return moveInput_; }
    Vec3 LookPosition() const { return lookPos_; }
    float WalkSfxVolumeScale() const { return walkSfxVolumeScale_; }

    void SetWalkSfxPitch(float pitch);
    void ResetWalkSfxPitch();
    void SetWalkSfxVolumeScale(float scale);
    void ResetWalkSfxVolume();

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAnimatorStep(bool walking) override;
    Routine BlendLookWeight();

    float walkSfxVolumeScale_ = kNormalVolumeScale;
    Vec3 moveInput_{0};
    Vec3 lookPos_{0};
};

}  // namespace sl
