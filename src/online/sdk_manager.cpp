#include "online/sdk_manager.h"

#include "core/level_manager.h"

namespace sl {

void SDKManager::Describe(TypeInfo<SDKManager>& type) {
    type.Field("GameIsOver", &SDKManager::GameIsOver)
        .Operation("Logout", &SDKManager::Logout)
        .Operation("OnNoticeGameToSwitchAccount", &SDKManager::OnNoticeGameToSwitchAccount);
}

void SDKManager::Logout() {
    if (!isLogin_) return;
    // The host activity's "SDKLogout" call comes with the bridge.
    logoutRequested_ = true;
}

void SDKManager::OnNoticeGameToSwitchAccount() {
    if (LevelManager* level = LevelManager::Instance()) level->SaveAllLevelPrefs();
}

}  // namespace sl
