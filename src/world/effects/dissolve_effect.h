#pragma once
/// Dissolves its renderer in when enabled (or out, when it has no fade-in) through the dissolve
/// shader's "_Progress". The fades run on the game manager, so they finish after the object is
/// switched off; they end with the component itself.

#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class DissolveEffect final : public Component {
public:
    static constexpr float kAtRest = -1;
    static constexpr std::string_view kProgress = "_Progress";

    /// Seconds; below 0 no fade-in.
    float fadeInTime = 2;
    /// Seconds; below 0 no fade-out.
    float fadeOutTime = 1;
    /// Fade back when disabled, from wherever the running fade has got to.
    bool restoreWhenDisable = false;

    static void Describe(TypeInfo<DissolveEffect>& type) {
        type.Field("fadeInTime", &DissolveEffect::fadeInTime)
            .Field("fadeOutTime", &DissolveEffect::fadeOutTime)
            .Field("restoreWhenDisable", &DissolveEffect::restoreWhenDisable)
            .Operation("FadeIn", &DissolveEffect::FadeIn)
            .Operation("FadeOut", &DissolveEffect::FadeOut);
    }

    void FadeIn();
    void FadeOut();
    /// -1 at rest, 0 to 1 during a fade.
    float Weight() const { return weight_; }

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Stops the fade in `slot` and starts `routine` there, on the game manager.
    void Restart(RoutineHandle& slot, Routine routine);
    Routine FadingIn();
    Routine FadingOut();
    /// The weight after `t` of `duration` seconds; a zero duration is already at the end.
    static float Share(float t, float duration);

    MaterialRef material_;
    float weight_ = kAtRest;
    RoutineHandle fadeIn_;
    RoutineHandle fadeOut_;
};

}  // namespace sl
