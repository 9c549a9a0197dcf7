/*
 * Loads the localized hint without blocking and pulses its canvas group while the component is
 * enabled, keeping one fade handle so that starting and stopping can be repeated.
 */
#include "story/skip_dialogue.h"

#include "core/files/localized_text_loader.h"
#include "core/qv_fade.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sl {

void SkipDialogue::Describe(TypeInfo<SkipDialogue>& type) {
    type.Field("FadeDuration", &SkipDialogue::FadeDuration)
        .Field("SkipText", &SkipDialogue::SkipText)
        .Operation("StartFading", &SkipDialogue::StartFading)
        .Operation("StopFading", &SkipDialogue::StopFading);
}

void SkipDialogue::OnWake() {
    canvas = Object().GetComponent<CanvasGroup>();
    // A text already assigned is kept; the search runs only when there is none.
    if (!SkipText) {
        const std::vector<Text*> texts = Object().GetComponentsInChildren<Text>(true);
        if (!texts.empty()) SkipText = texts.front();
    }
    LoadNoticeInfo();
}

void SkipDialogue::LoadNoticeInfo() {
    // Hidden until the words arrive, so the text set in the scene is not seen meanwhile.
    if (Text* text = SkipText.Get()) text->SetEnabled(false);
    LocalizedTextLoader::Request request;
    request.file = "UI/SkipDialogue.txt";
    request.perLanguage = true;
    request.errorLine = "SkipDialogue::LoadNoticeInfo>+++++++ Error! +++++++";
    // Captures the text's Ref rather than this object, so a load that finishes after the text is
    // gone does nothing.
    request.parse = [hint = SkipText](const std::string& words) {
        if (Text* text = hint.Get()) {
            text->SetText(words);
            text->SetEnabled(true);
        }
    };
    LocalizedTextLoader::Start(std::move(request));
}

void SkipDialogue::StartFading() {
    // Ends a running fade first, or two would drive the same alpha.
    StopFading();
    CanvasGroup* group = canvas.Get();
    if (!group) return;
    group->Alpha = 0;
    fade_ = Start(QvFade::FadeCanvasGroup(canvas, FadeDuration, 1, true));
}

void SkipDialogue::StopFading() {
    if (fade_) StopRoutine(fade_);
    fade_ = {};
}

}  // namespace sl
