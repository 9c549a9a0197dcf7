#include "story/story.h"

#include "core/game_manager.h"

namespace sl {

void Story::OnWake() {
    PersistentSingleton::OnWake();
    if (!IsInstance()) return;
    if (GameManager* game = GameManager::Instance())
        game->OnGameSettingsInited.Add(*this, [this] { settingsReady_ = true; });
}

void Story::OnDestroy() {
    if (GameManager* game = GameManager::Instance()) game->OnGameSettingsInited.RemoveAll(*this);
}

}  // namespace sl
