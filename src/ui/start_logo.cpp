/*
 * Show and hide run the same routine in opposite directions, hosted by the game manager so that
 * deactivating the logo does not end it. A hide finishes by deactivating the logo and having the
 * GUI manager activate the start menu, in that order, also when parts are missing or no game
 * manager exists. Waking separately scales the first child to the screen and loads the notice
 * text, which stays hidden until it is set.
 */
#include "ui/start_logo.h"

#include "core/files/localized_text_loader.h"
#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/scene/transform.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {

constexpr double kWideAspect = 2.1;
constexpr float kNarrowAspect = 1.7f;
constexpr float kWideScale = 0.8f;
constexpr float kNarrowScale = 1.1f;
constexpr std::string_view kNoticeFile = "UI/StartLogo.txt";
constexpr std::string_view kNoticeError = "StartLogo::LoadNoticeInfo>+++++++ Error! +++++++";

}  // namespace

void StartLogo::OnWake() {
    if (Text* notice = NoticeText.Get()) {
        notice->Object().SetActive(false);
        if (GameManager* game = GameManager::Instance()) game->Start(LoadNoticeInfo(Ref<StartLogo>(this)));
    }
    if (Object().ChildCount() > 0) {
        const float scale = ScaleForScreen(Screen::Width(), Screen::Height());
        Object().Child(0).GetTransform().SetLocalScale(Vec3(scale));
    }
}

// For example, 2400 by 1080 (2.22) gives 0.8, 1920 by 1080 (1.78) gives 1 and 1024 by 768 (1.33)
// gives 1.1. A height of 0 or less gives 1 and avoids the division.
float StartLogo::ScaleForScreen(int width, int height) {
    if (height <= 0) return 1;
    const float ratio = float(width) / float(height);
    // Compared as doubles: 2100 by 1000 becomes the float 2.0999999, just below the limit, and so
    // keeps scale 1.
    if (double(ratio) >= kWideAspect) return kWideScale;
    if (ratio < kNarrowAspect) return kNarrowScale;
    return 1;
}

void StartLogo::Show() {
    Object().SetActive(true);
    if (GameManager* game = GameManager::Instance()) game->Start(Animate(Ref<StartLogo>(this), true));
}

void StartLogo::Hide() {
    if (GameManager* game = GameManager::Instance()) {
        game->Start(Animate(Ref<StartLogo>(this), false));
        return;
    }
    // Nothing can host the animation: end it at once so the title card still follows.
    if (HasAllParts()) Write(0);
    Object().SetActive(false);
    if (GUIManager* gui = GUIManager::Instance()) gui->ActivateStartMenu();
}

bool StartLogo::HasAllParts() const {
    return EyeWhite && EyeIris && Title && Notice;
}

// Uses the four references unchecked, so `HasAllParts` must hold right before each call.
void StartLogo::Write(float value) const {
    EyeWhite->SetFillAmount(value);
    EyeIris->SetFillAmount(value);
    Title->Alpha = value;
    Notice->Alpha = value;
}

Routine StartLogo::Animate(Ref<StartLogo> logo, bool show) {
    // A logo missing a part skips its animation; a hide must still hand over, or the level waits.
    if (logo && logo->HasAllParts()) {
        const float from = show ? 0.0f : 1.0f;
        const float to = show ? 1.0f : 0.0f;
        for (float t = 0; t < 1;) {
            // The logo or one of its parts may have gone during the last frame's wait, so both are
            // checked before each write. A lost part only ends the animation; a hide still goes on
            // to the hand-over.
            if (!logo) co_return;
            if (!logo->HasAllParts()) break;
            logo->Write(QvFade::SmoothStep(from, to, t));
            t += QvFade::Step(logo->FadeDuration);
            co_await NextFrame();
        }
        if (!logo) co_return;
        // The loop ends once t reaches 1 without writing that value, so the exact end value is
        // written here.
        if (logo->HasAllParts()) logo->Write(to);
    }
    if (show || !logo) co_return;
    logo->Object().SetActive(false);
    if (GUIManager* gui = GUIManager::Instance()) gui->ActivateStartMenu();
}

Routine StartLogo::LoadNoticeInfo(Ref<StartLogo> logo) {
    LocalizedTextLoader::Request request;
    request.file = std::string(kNoticeFile);
    request.perLanguage = true;
    request.errorLine = std::string(kNoticeError);
    request.parse = [logo](const std::string& text) {
        Text* notice = logo ? logo->NoticeText.Get() : nullptr;
        if (!notice) return;
        notice->SetText(text);
        notice->Object().SetActive(true);
    };
    if (GameManager* game = GameManager::Instance()) request.language = game->Language;
    co_await LocalizedTextLoader::Load(std::move(request));
}

}  // namespace sl
