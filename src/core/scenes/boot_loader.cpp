/*
 * Waits in a routine for the language, with a time limit, then picks a scene the content has and
 * loads it.
 */
#include "core/scenes/boot_loader.h"

#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/log.h"

namespace sl {

std::string BootLoader::NextScene() const {
    const SceneManager& scenes = Engine::Current().Scenes();
    if (scenes.Exists(scenes.OpeningScene())) return scenes.OpeningScene();
    for (const std::string& fallback : FallbackScenes)
        if (scenes.Exists(fallback)) return fallback;
    // An empty name tells HandOver that there is nothing to load.
    return {};
}

void BootLoader::OnStart() {
    Start(HandOver());
}

Routine BootLoader::HandOver() {
    // Real time keeps the limit running even if game time stands still. With a timeout of 0 the
    // wait is over at its first test.
    const double giveUpAt = Time::RealSeconds() + LanguageTimeout;
    co_await Until([giveUpAt] {
        GameManager* game = GameManager::Instance();
        return (game && game->LanguageSupported()) || Time::RealSeconds() >= giveUpAt;
    });
    // Looked up again because the wait may have ended by timeout, with the manager still absent or
    // its language unsettled.
    GameManager* game = GameManager::Instance();
    if (!game || !game->LanguageSupported())
        log::Warn("{}: the language list did not arrive; going on", DebugName());
    const std::string next = NextScene();
    if (next.empty()) {
        log::Warn("{}: the content has neither \"{}\" nor a fallback scene; staying", DebugName(),
                  Engine::Current().Scenes().OpeningScene());
        co_return;
    }
    LoadingSceneManager::LoadScene(next, false, false, false);
}

}  // namespace sl
