#include "online/sdk_manager.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "online/data_manager.h"
#include "online/publisher_sdk_bridge.h"
#include "perspective/pseudo_perspective.h"
#include "platform/analytics/device_info.h"
#include "platform/input/input.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene.h"
#include "platform/storage/log.h"
#include "player/quillo_controller.h"
#include "story/house/house.h"
#include "story/office.h"

namespace sl {
namespace {
RunWide<bool> sdkInit{false};
RunWide<bool> sdkLogin{false};

/// The phone's back key, as the input layer names it.
constexpr const char* kBackKey = "Escape";
}  // namespace

void SDKManager::Describe(TypeInfo<SDKManager>& type) {
    type.Field("GameIsOver", &SDKManager::GameIsOver)
        .Operation("InitSDK", &SDKManager::InitSDK)
        .Operation("Logout", &SDKManager::Logout)
        .Operation("EnterGame", &SDKManager::EnterGame)
        .Operation("OnSDKInit", &SDKManager::OnSDKInit)
        .Operation("OnNoticeGameToSwitchAccount", &SDKManager::OnNoticeGameToSwitchAccount)
        .Operation("OnSwitchAccountSuccess", &SDKManager::OnSwitchAccountSuccess)
        .Operation("ExitGame", &SDKManager::ExitGame);
}

bool SDKManager::SdkInit() {
    return *sdkInit;
}
bool SDKManager::SdkLogin() {
    return *sdkLogin;
}

void SDKManager::OnStart() {
    if (IsInstance()) InitSDK();
}

void SDKManager::OnStep() {
    if (DeviceInfo::IsAndroid() && Input::GetKeyUp(kBackKey)) Logout();
}

void SDKManager::InitSDK() {
    if (*sdkInit) return;
    PublisherSdkBridge::Call("SDKInit");
}

void SDKManager::OnSDKInit(const std::string& result) {
    log::Info(" +++++++++++++++++++++++ SDK初始化 : {} +++++++++++++++++++++++", result);
    *sdkInit = result == kInitSuccess;
    onSDKInit.Invoke(result);
    // Every failure is followed by a new request, without limit.
    if (!*sdkInit) InitSDK();
}

void SDKManager::OnSDKLogin(bool result) {
    log::Info(" +++++++++++++++++++++++ SDK登陆 : {} +++++++++++++++++++++++", result ? "True" : "False");
    *sdkLogin = result;
}

void SDKManager::Logout() {
    if (!*sdkLogin) return;
    PublisherSdkBridge::Call("SDKLogout");
}

void SDKManager::LeaveRunningLevel() {
    if (LevelManager* level = LevelManager::Instance()) level->SaveAllLevelPrefs();
    // The hub and its house are kept across loads: left alive, the office would go on over the
    // login and start screens. They go as on the credits' way back to the start screen.
    if (Office* office = Office::Instance()) Engine::Current().Destroy(office->Object());
    if (House* house = House::Instance()) Engine::Current().Destroy(house->Object());
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // A paused game would leave the time scale at 0, and the loading screen never finishes on it.
    if (game->Paused()) game->UnPause(true, true, true);
    game->InLevelRunning = false;
    // A rotation lock must not follow the player out of the level.
    game->CanRotateView = true;
    PseudoPerspective::ResetAllStaticObjects();
    QuilloController::ResetAllControllers();
}

void SDKManager::OnNoticeGameToSwitchAccount(const std::string& /*info*/) {
    log::Info("+++++++++++++++++++++++ 切换用户 +++++++++++++++++++++++");
    *sdkLogin = false;
    LeaveRunningLevel();
    Engine::Current().Scenes().LoadScene(kLoginScene);
    GameManager::GarbageCollection();
}

void SDKManager::OnSwitchAccountSuccess(const std::string& info) {
    log::Info("+++++++++++++++++++++++ 游戏内SDK切换用户成功! +++++++++++++++++++++++");
    log::Info("{}", info);
    const std::optional<SdkLoginInfo> login = SdkLoginInfo::Parse(info);
    if (!login) {
        *sdkLogin = false;
        log::Warn(
            "SDKManager: the switched account's login text has fewer than four lines; no user is logged in");
        return;
    }
    // The switch logged the new user in; without this a later quit would not log out.
    *sdkLogin = true;
    DataManager* data = DataManager::Instance();
    if (!data) return;
    LeaveRunningLevel();
    data->SetUserDataSet(login->app_id, login->area_id, login->open_id, login->channel_id,
                         PublisherSdkBridge::LoginTime());
    EnterGame();
}

void SDKManager::EnterGame() {
    LoadingSceneManager::LoadScene(kStartScene, true, false, false);
}

void SDKManager::ExitGame(const std::string& str) {
    if (GameManager* game = GameManager::Instance()) game->ExitGame(str, GameIsOver);
}

}  // namespace sl
