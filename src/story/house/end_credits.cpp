/*
 * Rolls the end credits and offers to quit or to return to the start scene. OnStart wipes the
 * progress and begins a chain in which each step launches the next: the quit panel's texts load,
 * then the credits, then FadeIn runs and finally Scroll. QuitGame and BackGame only open their
 * panels; quitGame and backGame, which differ from them in the first letter alone, carry the
 * action out. With InLevel set and the hub running, the object switches itself off instead.
 */
#include "story/house/end_credits.h"

#include <filesystem>
#include <vector>

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "online/sdk_manager.h"
#include "platform/input/input.h"
#include "platform/math/smoothing.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/input_manager.h"
#include "story/house/house.h"
#include "story/office.h"
#include "ui/quit_game.h"

namespace sl {

namespace {
constexpr std::string_view kQuitPanelError = "LoadQuitPanel::>+++++++ Error! +++++++";
constexpr std::string_view kCreditsError = "LoadEndCreditsInfo::>+++++++ Error! +++++++";

bool IsShown(const Ref<SceneObject>& object) {
    const SceneObject* live = object.Get();
    return live && live->ActiveSelf();
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* live = object.Get()) live->SetActive(active);
}

void SetText(const Ref<Text>& label, const std::string& value) {
    if (Text* live = label.Get()) live->SetText(value);
}
}  // namespace

void EndCredits::Describe(TypeInfo<EndCredits>& type) {
    type.Field("text", &EndCredits::text)
        .Field("scroll", &EndCredits::scroll)
        .Field("textFadeDuration", &EndCredits::textFadeDuration)
        .Field("scrollSpeed", &EndCredits::scrollSpeed)
        .Field("QuitPanel", &EndCredits::QuitPanel)
        .Field("BackPanel", &EndCredits::BackPanel)
        .Field("QuitText", &EndCredits::QuitText)
        .Field("QuitBtnText", &EndCredits::QuitBtnText)
        .Field("NoQuitBtnText", &EndCredits::NoQuitBtnText)
        .Field("BackText", &EndCredits::BackText)
        .Field("BackBtnText", &EndCredits::BackBtnText)
        .Field("NoBackBtnText", &EndCredits::NoBackBtnText)
        .Field("InLevel", &EndCredits::InLevel)
        .Operation("QuitGame", &EndCredits::QuitGame)
        .Operation("BackGame", &EndCredits::BackGame)
        .Operation("closePanel", &EndCredits::closePanel)
        .Operation("quitGame", &EndCredits::quitGame)
        .Operation("backGame", &EndCredits::backGame);
}

// A true result means the object has just been deactivated and the caller must return at once.
// With InLevel off the credits run even when the hub exists.
bool EndCredits::StandsDownForHub() {
    if (!InLevel || !Office::Instance()) return false;
    Object().SetActive(false);
    return true;
}

void EndCredits::OnWake() {
    if (StandsDownForHub()) return;
    SetTextAlpha(0);
    if (ScrollRect* view = scroll.Get()) view->SetNormalizedPosition({view->NormalizedPosition().x, 1});
    SetActive(QuitPanel, false);
    SetActive(BackPanel, false);
}

void EndCredits::OnStart() {
    // Asked again here: switched on a second time under a running hub, the credits would
    // otherwise wipe the progress of the game being played.
    if (StandsDownForHub()) return;
    LoadQuitPanel();
    // Done as the credits begin, so leaving before their end does not keep the old progress.
    EndTheGame();
}

void EndCredits::EndTheGame() {
    // To the left of :: the name lookup ignores functions, so this means the class QuitGame and
    // not the method of the same name.
    QuitGame::WipeProgress();
    if (SDKManager* sdk = SDKManager::Instance()) sdk->GameIsOver = true;
}

void EndCredits::LoadQuitPanel() {
    Start(LoadText(kQuitPanelFile, kQuitPanelError, &EndCredits::FillQuitPanel));
}

// This is not a coroutine itself: it builds the request and writes the log during the call, then
// returns the loader's routine. The loaded text reaches `use` only if the credits still exist.
Routine EndCredits::LoadText(std::string_view file, std::string_view errorLine,
                             void (EndCredits::*use)(const std::string&)) {
    LocalizedTextLoader::Request request{std::string(file),
                                         true,
                                         {},
                                         std::string(errorLine),
                                         [self = Ref<EndCredits>(this), use](const std::string& text) {
                                             if (EndCredits* live = self.Get()) (live->*use)(text);
                                         }};
    if (const GameManager* game = GameManager::Instance()) request.language = game->Language;
    // Serves only the log of where the credits file lies. The paths are worked out here because
    // the request is moved away below.
    if (const auto paths = LocalizedTextLoader::PathsOf(request); paths && file == kCreditsFile) {
        if (std::filesystem::exists(paths->writable)) {
            log::Info("{} is exist!", paths->writable.string());
        } else {
            log::Info("{} is NOT exist!", paths->writable.string());
            if (std::filesystem::exists(paths->shipped)) log::Info("{} is exist!", paths->shipped.string());
        }
    }
    return LocalizedTextLoader::Load(std::move(request));
}

void EndCredits::FillQuitPanel(const std::string& panel) {
    const std::vector<std::string_view> parts = SplitText(panel, ',');
    const Ref<Text>* labels[] = {&QuitText, &QuitBtnText, &NoQuitBtnText};
    // "Quit?,Yes,No" fills the three labels in order. With fewer parts the remaining labels keep
    // their text and extra parts are dropped, so a label's text cannot contain a comma.
    for (std::size_t i = 0; i < std::size(labels) && i < parts.size(); ++i)
        SetText(*labels[i], std::string(parts[i]));
    // The credits are requested only from here, so they wait for the quit panel's text.
    LoadCredits();
}

void EndCredits::LoadCredits() {
    Start(LoadText(kCreditsFile, kCreditsError, &EndCredits::ShowCredits));
}

void EndCredits::ShowCredits(const std::string& credits) {
    SetText(text, credits);
    Start(FadeIn());
}

void EndCredits::SetTextAlpha(float alpha) {
    Text* label = text.Get();
    if (!label) return;
    Color color = label->GetColor();
    color.a = alpha;
    label->SetColor(color);
}

Routine EndCredits::FadeIn() {
    float t = 0;
    SetTextAlpha(SmoothStep(0, 1, t));
    // A duration of 0 or less shows the text at once rather than dividing by it.
    while (textFadeDuration > 0 && t <= 1) {
        co_await NextFrame();
        // t is the share of the duration that has passed: frames of 0.5 seconds and a duration of
        // 2 give 0.25, 0.5, 0.75, 1 and then 1.25, which ends the loop without being drawn. Full
        // opacity is set after the loop.
        t += Time::DeltaTime() / textFadeDuration;
        if (t <= 1) SetTextAlpha(SmoothStep(0, 1, t));
    }
    SetTextAlpha(1);
    if (scroll) Start(Scroll());
}

Routine EndCredits::Scroll() {
    // This counter drives the position, so each frame overrides a manual scroll. At a speed of
    // 0.05 it runs from 1, the top, to 0 in about 20 seconds. The view is fetched again each frame
    // because it can vanish in between.
    float v = 1;
    while (ScrollRect* view = scroll.Get()) {
        if (v <= 0) {
            view->SetNormalizedPosition({view->NormalizedPosition().x, 0});
            co_return;
        }
        view->SetNormalizedPosition({view->NormalizedPosition().x, v});
        v -= scrollSpeed * Time::SmoothDeltaTime();
        co_await NextFrame();
    }
}

void EndCredits::OnStep() {
    const InputManager* input = InputManager::Instance();
    // Releasing the button only opens the quit panel; it does not confirm it.
    if (input && input->IsJoyStick() && Input::GetButtonUp(kSubmitButton)) QuitGame();
}

void EndCredits::QuitGame() {
    if (QuitPanel && !IsShown(QuitPanel)) SetActive(QuitPanel, true);
}

void EndCredits::BackGame() {
    SetActive(BackPanel, true);
}

void EndCredits::closePanel() {
    if (IsShown(QuitPanel)) {
        SetActive(QuitPanel, false);
    } else if (IsShown(BackPanel)) {
        SetActive(BackPanel, false);
    }
}

void EndCredits::quitGame() {
    closePanel();
    Engine::Current().Quit();
}

void EndCredits::backGame() {
    closePanel();
    if (GameManager* game = GameManager::Instance()) {
        // Hosted by the game manager when there is one, so that the waits go on if the credits are
        // switched off.
        game->Start(BackToStart());
    } else {
        Start(BackToStart());
    }
}

Routine EndCredits::BackToStart() {
    if (Office* office = Office::Instance()) Engine::Current().Destroy(office->Object());
    if (House* house = House::Instance()) Engine::Current().Destroy(house->Object());
    // Gives the destruction of the hub and the house time to take effect before the start scene
    // loads, so that the scene does not meet the old instances.
    co_await EndOfFrame();
    co_await EndOfFrame();
    co_await NextFrame();
    LoadingSceneManager::LoadScene(std::string(kStartScene), false, false, false);
}

}  // namespace sl
