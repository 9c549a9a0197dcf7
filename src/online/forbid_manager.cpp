#include "online/forbid_manager.h"

#include "core/level_manager.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

void ForbidManager::Describe(TypeInfo<ForbidManager>& type) {
    type.Operation("OnConnectionBreakConfirm", &ForbidManager::OnConnectionBreakConfirm)
        .Operation("QuitGame", &ForbidManager::QuitGame);
}

void ForbidManager::OnConnectionBreakConfirm() {
    if (LevelManager* level = LevelManager::Instance()) level->SaveAllLevelPrefs();
}

void ForbidManager::QuitGame() {
    Prefs().Save();
}

}  // namespace sl
