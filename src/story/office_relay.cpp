#include "story/office_relay.h"

#include "core/loading_scene_manager.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

std::string OfficeRelay::LevelSceneName() {
    const int next = Prefs().GetInt("NextLevelId", 0);
    return "Level_" + std::to_string(next >= 0 && next <= kLastLevelId ? next : 0);
}

void OfficeRelay::PassOn() {
    // The loading screen already ran on the way here.
    LoadingSceneManager::LoadScene(LevelSceneName(), false, false, false);
}

}  // namespace sl
