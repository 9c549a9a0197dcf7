#include "online/forbid_manager.h"

#include "core/level_manager.h"

namespace sl {

void ForbidManager::Describe(TypeInfo<ForbidManager>& type) {
    type.Operation("OnConnectionBreakConfirm", &ForbidManager::OnConnectionBreakConfirm);
}

void ForbidManager::OnConnectionBreakConfirm() {
    if (LevelManager* level = LevelManager::Instance()) level->SaveAllLevelPrefs();
}

}  // namespace sl
