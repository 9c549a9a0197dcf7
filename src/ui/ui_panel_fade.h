#pragma once
/// Fades its panel's group in or out, a step each frame; the panel hides itself once faded out.
/// A new fade replaces a running one from its own start value.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class CanvasGroup;

class UIPanelFade final : public Component {
public:
    static constexpr float kIdle = -1;

    float fadeInDuration = 2;
    float fadeOutDuration = 2;

    static void Describe(TypeInfo<UIPanelFade>& type) {
        type.Field("fadeInDuration", &UIPanelFade::fadeInDuration)
            .Field("fadeOutDuration", &UIPanelFade::fadeOutDuration)
            .Operation("FadeIn", &UIPanelFade::FadeIn)
            .Operation("FadeOut", &UIPanelFade::FadeOut);
    }

    /// Shows the panel and fades it from clear to opaque.
    void FadeIn();
    /// Fades it from opaque to clear, then hides it.
    void FadeOut();

    /// Seconds into the fade; negative while idle.
    float Clock() const { return time_; }
    bool FadingIn() const { return fadeIn_; }

private:
    void OnWake() override;
    void OnStep() override;
    void OnDisable() override;
    CanvasGroup* Group();

    bool fadeIn_ = true;
    float time_ = kIdle;
    Ref<CanvasGroup> group_;
};

}  // namespace sl
