/*
 * Loads the named scene on start or on request, first recording level names in the game manager
 * and preparing an optional fade from black for when the load is done.
 */
#include "core/scenes/switch_scene.h"

#include <charconv>

#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "core/qv_fade.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {

namespace {
constexpr std::string_view kLevelPrefix = "Level_";
}

void SwitchScene::OnStart() {
    Scene* active = Engine::Current().Scenes().ActiveScene();
    // Without this, a switcher placed in the scene it names would reload that scene at each start.
    if (!ForceSwitch && active && active->Name() == sceneName) return;
    Load();
}

void SwitchScene::Load() {
    if (sceneName.starts_with(kLevelPrefix)) {
        if (GameManager* game = GameManager::Instance()) {
            game->CurrentLevel = sceneName;
            const std::string_view digits = std::string_view(sceneName).substr(kLevelPrefix.size());
            int id = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
            // The whole rest must be a number: "Level_12" gives 12, while "Level_2b" stops at the
            // b, warns and keeps the previous id, although CurrentLevel has already changed.
            if (error == std::errc() && end == digits.data() + digits.size())
                game->CurrentLevelId = id;
            else
                log::Warn("{}: level name {} has no id", DebugName(), sceneName);
        }
    }
    if (UiImage* fader = Fader.Get(); fader && IntroFadeDuration > 0) {
        fader->Object().SetActive(true);
        Ref<SwitchScene> self(this);
        // Set before the load begins. The Ref is tested because the switcher may be gone by then;
        // the fade ends at alpha 0, which also deactivates the fader.
        LoadingSceneManager::LoadSceneDone() = [self] {
            if (self && self->Fader)
                self->Start(
                    QvFade::FadeImage(self->Fader, self->IntroFadeDuration, Color(0, 0, 0, 0), false, false));
        };
    }
    LoadingSceneManager::LoadScene(sceneName, viaLoadingScreen, false, async);
}

}  // namespace sl
