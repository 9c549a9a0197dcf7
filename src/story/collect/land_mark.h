#pragma once
/// A landmark that glows a step brighter each time the guiding trail ("Trail_Sprite") reaches it.
/// The brightness of the landmark visited last is kept in the level state, one value for all.

#include "platform/audio/audio_clip.h"
#include "platform/math/curve.h"
#include "platform/scene/component.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/type_info.h"

namespace sl {

class Material;

class LandMark final : public Component {
public:
    static constexpr std::string_view kColorScaleKey = "LandMarkClrScale";

    float ColorStep = 0.25f;
    AnimationCurve ProgressCurve;
    /// Animation time units per second.
    float Speed = 1;
    AudioClip Audio;
    bool DisappearWhenDisabled = false;

    static void Describe(TypeInfo<LandMark>& type);

    void Prepare();
    /// One step of the glow animation.
    void Intense();
    void OnLevelPrefsClear();
    bool Animating() const { return _instenseTimer >= 0; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;

private:
    static Routine Disappear(Ref<LandMark> self);

    std::shared_ptr<Material> _material;
    float _instenseTimer = -1;
    float _colorScaleOrg = 0;
    float _colorScaleTarget = 0;
    float _progressPrev = 0;
};

}  // namespace sl
