/*
 * Plays the publisher's SDK on the desktop: a named call updates a small login state and queues
 * its answer with Send, so the game hears it later. An account switch sends its notice at once,
 * then counts down in Step until the next user logs in.
 */
#include "platform/host/desktop_host.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/input/input.h"

namespace sl {

const DesktopHost::User* DesktopHost::CurrentUser() const {
    // user_ only grows, so the remainder wraps it: with two users, 2 is the first again.
    return settings_.users.empty() ? nullptr : &settings_.users[user_ % settings_.users.size()];
}

std::string DesktopHost::LoginInfo(const User& user) {
    return fmt::format("{}\n{}\n{}\n{}", user.appId, user.channelId, user.openId, user.areaId);
}

std::string DesktopHost::InfoOfCurrentUser() const {
    if (settings_.loginInfo) return *settings_.loginInfo;
    const User* user = CurrentUser();
    return user ? LoginInfo(*user) : std::string();
}

std::string DesktopHost::Call(std::string_view method) {
    // Recorded before the name is checked, so a call that throws is listed too.
    calls_.emplace_back(method);
    if (method == "SDKInit") {
        AnswerInit();
    } else if (method == "SDKLogin") {
        AnswerLogin();
    } else if (method == "SDKLogout") {
        loggedIn_ = false;
        switchFrames_ = -1;
        // The SDK ends the game after a logout; the game leaves only on this answer.
        Send(kSdkReceiver, "ExitGame", "");
    } else if (method == "GetMacAddress") {
        return settings_.macAddress;
    } else {
        throw std::invalid_argument(fmt::format("the host has no method \"{}\"", method));
    }
    return {};
}

void DesktopHost::AnswerInit() {
    // With initFailures at 2, the first two calls answer "false" and the third "true".
    const bool ok = initAnswers_ >= settings_.initFailures;
    ++initAnswers_;
    Send(kSdkReceiver, "OnSDKInit", ok ? "true" : "false");
}

void DesktopHost::AnswerLogin() {
    // A login on the game's screen settles a switch that was still waiting for the SDK's own.
    switchFrames_ = -1;
    if (!settings_.loginFailure.empty()) {
        loggedIn_ = false;
        Send(kLoginReceiver, "OnLoginFail", settings_.loginFailure);
        return;
    }
    loggedIn_ = true;
    Send(kLoginReceiver, "OnLoginSuccess", InfoOfCurrentUser());
}

void DesktopHost::SwitchAccount() {
    if (!loggedIn_ || switchFrames_ >= 0) return;
    loggedIn_ = false;
    Send(kSdkReceiver, "OnNoticeGameToSwitchAccount", "");
    switchFrames_ = kSwitchFrames;
}

void DesktopHost::Step() {
    if (Input::GetKeyDown(kSwitchKey)) SwitchAccount();
    // Below 0 is idle. A switch begun by the key above is counted down in this same step, so 30
    // becomes 29 at once.
    if (switchFrames_ < 0 || --switchFrames_ > 0) return;
    switchFrames_ = -1;
    // Advanced before the message is built, so it carries the new user's login.
    ++user_;
    loggedIn_ = true;
    Send(kSdkReceiver, "OnSwitchAccountSuccess", InfoOfCurrentUser());
}

}  // namespace sl
