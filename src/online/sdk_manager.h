#pragma once
/// The publisher-SDK login for the whole run, reached through the host activity.

#include "core/singleton.h"
#include "platform/scene/type_info.h"

namespace sl {

class SDKManager final : public PersistentSingleton<SDKManager> {
public:
    /// Set by the end credits: the player has finished the game.
    bool GameIsOver = false;

    static void Describe(TypeInfo<SDKManager>& type);

    bool IsLogin() const { return isLogin_; }
    void SetLogin(bool loggedIn) { isLogin_ = loggedIn; }
    /// Asks the host activity to log the SDK user out; nothing when nobody is logged in.
    void Logout();
    /// The SDK switches accounts: the level is saved before it is left.
    void OnNoticeGameToSwitchAccount();
    bool LogoutRequested() const { return logoutRequested_; }

private:
    bool isLogin_ = false;
    bool logoutRequested_ = false;
};

}  // namespace sl
