/*
 * Runs the start menu's two fades as routines that advance once a frame on the shared `timeFade_`
 * counter. The fade-in waits for the language list and labels, fills the menu, and opens the
 * buttons only at full alpha. The fade-out shuts the buttons first, lowers the options and the
 * audio sources together, waits for the black fader, and then hands over to the intro timeline or
 * loads a scene.
 */
#include <algorithm>

#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "ui/game_start_options.h"

namespace sl {

namespace {

constexpr std::string_view kRule =
    "===============================================================================";
constexpr std::string_view kTitleRule =
    "=============================== GameStartOptions =============================";
/// The music's sound events stop this fast once the options have faded.
constexpr float kEventStopSeconds = 0.001f;

// Polled while the fade-in waits. A list that exists but is still empty counts as not ready,
// because `OnGameSettingsInited` runs straight afterwards and needs both.
bool LabelsReady() {
    GameManager* game = GameManager::Instance();
    return game && game->LanguageSupported() && !game->LanguageSupported()->empty() &&
           game->StartOptionsMenu() && !game->StartOptionsMenu()->empty();
}

}  // namespace

Routine GameStartOptions::FadeInOptions() {
    if (!GroupOptions) co_return;
    co_await Until(LabelsReady);
    OnGameSettingsInited();
    if (ShowDelay > 0) co_await Seconds(ShowDelay);

    timeFade_ = 0;
    if (CanvasGroup* group = GroupOptions.Get()) group->Alpha = 0;
    SetButtonsInteractable(false);
    if (Button* checkpoint = Checkpoint.Get()) {
        const bool exists = HasCheckPoints();
        log::Info("{}", kTitleRule);
        log::Info("{}", exists ? "Check Points Exist!" : "No Check Points!");
        log::Info("{}", kRule);
        checkpoint->Object().SetActive(exists);
        checkpoint->SetInteractable(false);
    }
    ClearFocus();

    // With `FadeTime` 3, a `timeFade_` of 0.75 gives alpha 0.25. A `FadeTime` of 0 skips the loop,
    // so the division never sees zero.
    while (timeFade_ < FadeTime) {
        if (CanvasGroup* group = GroupOptions.Get())
            group->Alpha = std::clamp(timeFade_ / FadeTime, 0.0f, 1.0f);
        timeFade_ += Time::DeltaTime();
        co_await NextFrame();
    }
    // The loop ends before it would write the final step, so full alpha is set here.
    if (CanvasGroup* group = GroupOptions.Get()) group->Alpha = 1;
    SetButtonsInteractable(true);
    if (Button* checkpoint = Checkpoint.Get()) checkpoint->SetInteractable(true);

    Button* focus = CanContinue() ? Continue.Get() : New.Get();
    EventSystem* events = EventSystem::Current();
    if (focus && events) events->SetSelected(&focus->Object());
}

Routine GameStartOptions::FadeOutOptions(bool newGame) {
    if (!GroupOptions) co_return;
    SetButtonsInteractable(false);
    if (Button* checkpoint = Checkpoint.Get()) checkpoint->SetInteractable(false);
    timeFade_ = 0;
    if (CanvasGroup* group = GroupOptions.Get()) group->Alpha = 1;

    while (timeFade_ < FadeTime) {
        const float t = std::clamp(timeFade_ / FadeTime, 0.0f, 1.0f);
        if (CanvasGroup* group = GroupOptions.Get()) group->Alpha = 1 - t;
        for (const Ref<AudioSource>& source : clipsOptions_) {
            if (AudioSource* s = source.Get()) s->SetVolume(1 - t);
        }
        timeFade_ += Time::DeltaTime();
        co_await NextFrame();
    }
    // The loop lowered only the audio sources, so the sound emitters still have to be stopped
    // here.
    if (SceneObject* music = Music.Get()) {
        music->SetActive(false);
        for (const Ref<SoundEmitter>& emitter : eventOptions_) {
            if (SoundEmitter* e = emitter.Get()) e->Stop(kEventStopSeconds);
        }
    }
    // The black fade started beside this routine; without a fader there is nothing to wait for.
    co_await Until([fader = Fader] {
        const UiImage* image = fader.Get();
        return !image || image->GetColor().a >= 1;
    });

    std::string scene;
    if (newGame) {
        // Zero lies outside the 1 to 4 that `CanContinue` accepts for this key; it is written
        // before either route is taken.
        Prefs().SetInt("NextLevelId", 0);
        if (GameManager::FullGameMode()) {
            if (Timeline* director = DirectorStart.Get()) {
                director->Object().SetActive(true);
                director->SetEnabled(true);
            }
            // The return keeps the hub route, where the timeline takes over, from going on to load
            // "Level_0".
            Object().SetActive(false);
            co_return;
        }
        scene = "Level_0";
    } else {
        scene = ContinueSceneName();
    }
    LoadingSceneManager::LoadScene(scene, true, false, true);
    Object().SetActive(false);
}

}  // namespace sl
