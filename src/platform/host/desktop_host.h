#pragma once
/// The desktop's stand-in for the host activity and its publisher SDK, which exist only on the
/// publisher's phone build. It answers "SDKInit", "SDKLogin", "SDKLogout" and "GetMacAddress" as
/// that SDK would, for stand-in users with fixed identities, and offers the SDK's account switch
/// on a key. Its settings let tests take the failure paths.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host_activity.h"

namespace sl {

class DesktopHost final : public HostActivity {
public:
    /// The objects the callbacks go to: the game's SDK manager and its SDK login screen.
    static constexpr const char* kSdkReceiver = "SDKManager";
    static constexpr const char* kLoginReceiver = "LoginNuvra";
    /// The key that stands for the SDK menu's account switch.
    static constexpr const char* kSwitchKey = "F9";
    /// Frames between the switch notice and the switched user's login (the SDK's own login).
    static constexpr int kSwitchFrames = 30;

    struct User {
        std::string appId;
        std::string channelId;
        std::string openId;
        std::string areaId;
    };

    struct Settings {
        /// "SDKInit" answers "false" this many times before "true".
        int initFailures = 0;
        /// Not empty: "SDKLogin" fails with this message.
        std::string loginFailure;
        /// Sent in place of a user's login text (to try malformed answers).
        std::optional<std::string> loginInfo;
        std::string macAddress = "02:00:00:00:00:01";
        /// The login takes the first; each switch takes the next, round.
        std::vector<User> users = {{"sightline", "desktop", "desktop-player-1", "1"},
                                   {"sightline", "desktop", "desktop-player-2", "1"}};
    };

    DesktopHost() = default;
    explicit DesktopHost(Settings settings) : settings_(std::move(settings)) {}

    Settings& GetSettings() { return settings_; }
    /// Every method called so far, in order.
    const std::vector<std::string>& Calls() const { return calls_; }
    bool LoggedIn() const { return loggedIn_; }
    const User* CurrentUser() const;

    std::string Call(std::string_view method) override;
    void Step() override;

    /// What the SDK's menu does on "switch account": the notice now, the next user's login a few
    /// frames later. Nothing while nobody is logged in.
    void SwitchAccount();
    /// The login text of `user`: app id, channel id, open id and area id on four lines.
    static std::string LoginInfo(const User& user);

private:
    void AnswerInit();
    void AnswerLogin();
    std::string InfoOfCurrentUser() const;

    Settings settings_;
    std::vector<std::string> calls_;
    std::size_t user_ = 0;
    bool loggedIn_ = false;
    int initAnswers_ = 0;
    /// Frames until a switched user logs in; below 0: no switch under way.
    int switchFrames_ = -1;
};

}  // namespace sl
