#pragma once
/// The logo part of the level title card: two eye fills, a title group and a notice whose text is
/// the whole per-language notice file. Its show and hide drive one value from 0 to 1 into all four.

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace sl {

class StartLogo final : public Component {
public:
    static constexpr float kDefaultFadeDuration = 0.5f;

    Ref<UiImage> EyeWhite;
    Ref<UiImage> EyeIris;
    Ref<CanvasGroup> Title;
    Ref<CanvasGroup> Notice;
    /// Receives the whole notice file.
    Ref<Text> NoticeText;
    float FadeDuration = kDefaultFadeDuration;

    static void Describe(TypeInfo<StartLogo>& type) {
        type.Field("EyeWhite", &StartLogo::EyeWhite)
            .Field("EyeIris", &StartLogo::EyeIris)
            .Field("Title", &StartLogo::Title)
            .Field("Notice", &StartLogo::Notice)
            .Field("NoticeText", &StartLogo::NoticeText)
            .Field("FadeDuration", &StartLogo::FadeDuration)
            .Operation("Show", &StartLogo::Show)
            .Operation("Hide", &StartLogo::Hide);
    }

    /// Activates the logo and animates it in (a routine on the game manager).
    void Show();
    /// Animates it out from full, then deactivates it and hands over to the title part.
    void Hide();

    /// The first child's uniform scale for a screen of this size.
    static float ScaleForScreen(int width, int height);

private:
    void OnWake() override;
    bool HasAllParts() const;
    void Write(float value) const;

    static Routine Animate(Ref<StartLogo> logo, bool show);
    static Routine LoadNoticeInfo(Ref<StartLogo> logo);
};

}  // namespace sl
