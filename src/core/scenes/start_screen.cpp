/*
 * Starts the first level from either a timer or a button press; both set loading_, which makes
 * sure that only one of them starts the load.
 */
#include "core/scenes/start_screen.h"

#include "core/loading_scene_manager.h"
#include "platform/input/input.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {
constexpr float kAutoSkipThreshold = 1.0f;
constexpr float kIntroFadeSeconds = 1.0f;
}  // namespace

void StartScreen::OnStart() {
    if (GUIManager* gui = GUIManager::Instance()) {
        gui->SetHUDActive(false);
        gui->FaderOn(false, kIntroFadeSeconds);
    }
    // A delay of exactly 1 or less leaves the screen waiting for the button.
    if (AutoSkipDelay > kAutoSkipThreshold) {
        delay_ = AutoSkipDelay;
        loading_ = true;
        Start(LoadFirstLevel(Ref<StartScreen>(this), delay_));
    }
}

void StartScreen::OnStep() {
    if (loading_ || !Input::GetButtonDown("Jump")) return;
    loading_ = true;
    if (GUIManager* gui = GUIManager::Instance()) gui->FaderOn(true, delay_);
    Start(LoadFirstLevel(Ref<StartScreen>(this), delay_));
}

Routine StartScreen::LoadFirstLevel(Ref<StartScreen> self, float delay) {
    co_await Seconds(delay);
    // The routine holds only a Ref, so a title screen that went away during the delay loads
    // nothing.
    if (self) LoadingSceneManager::LoadScene(self->FirstLevel, true, false, false);
}

}  // namespace sl
