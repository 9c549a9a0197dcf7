#pragma once
/// The game's side of the publisher's SDK for the whole run: initialises it (asking again after
/// every failure), keeps whether it is ready and whether a user is logged in, turns quitting and
/// the phone's back key into a logout, and answers the host's account-switch and exit callbacks.

#include <string>

#include "core/singleton.h"
#include "platform/scene/event.h"
#include "platform/scene/type_info.h"

namespace sl {

class SDKManager final : public PersistentSingleton<SDKManager> {
public:
    /// The SDK's own front door, loaded again when the SDK switches accounts.
    static constexpr const char* kLoginScene = "Login_Nuvra";
    static constexpr const char* kStartScene = "Start";
    /// The host's answer to a successful initialisation.
    static constexpr const char* kInitSuccess = "true";

    /// Raised with the host's answer to every initialisation.
    Event<const std::string&> onSDKInit;
    /// Set by the end credits: the player has finished the game.
    bool GameIsOver = false;

    static void Describe(TypeInfo<SDKManager>& type);

    /// The SDK reported a successful initialisation; kept for the run.
    static bool SdkInit();
    /// An SDK user is logged in; kept for the run.
    static bool SdkLogin();

    /// Asks the host to initialise the SDK, unless it already succeeded.
    void InitSDK();
    /// The login screen's outcome: true on its login success, false on its failure.
    void OnSDKLogin(bool result);
    /// Asks the host to log the SDK user out; nothing when nobody is logged in. The host decides
    /// what follows, and the game leaves only on its `ExitGame`.
    void Logout();
    /// Loads the start screen through the loading screen.
    void EnterGame();

    /// Host callbacks.
    void OnSDKInit(const std::string& result);
    void OnNoticeGameToSwitchAccount(const std::string& info);
    void OnSwitchAccountSuccess(const std::string& info);
    void ExitGame(const std::string& str);

protected:
    void OnStart() override;
    void OnStep() override;

private:
    /// Leaves a running level for another account: saved, unpaused, no longer running, with the
    /// registries emptied and the hub put away; "InLevel" stays, so the level resumes where it was
    /// left.
    static void LeaveRunningLevel();
};

}  // namespace sl
