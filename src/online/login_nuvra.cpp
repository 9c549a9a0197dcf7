#include "online/login_nuvra.h"

#include "core/loading_scene_manager.h"
#include "online/data_manager.h"
#include "online/login/account_secrets.h"
#include "online/publisher_sdk_bridge.h"
#include "online/sdk_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/secrets/secret_store.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace sl {
namespace {
constexpr const char* kUserNameKey = "UserName";
constexpr const char* kBackgroundKey = "LoginBgId";
}  // namespace

void LoginNuvra::Describe(TypeInfo<LoginNuvra>& type) {
    type.Field("LoginUI", &LoginNuvra::LoginUI)
        .Field("账号", &LoginNuvra::UserNameInput)
        .Field("密码", &LoginNuvra::PasswordInput)
        .Field("LoginFailUI", &LoginNuvra::LoginFailUI)
        .Field("LoginFailText", &LoginNuvra::LoginFailText)
        .Field("Bgs", &LoginNuvra::Bgs)
        .Operation("Login", &LoginNuvra::Login)
        .Operation("OnLoginSuccess", &LoginNuvra::OnLoginSuccess)
        .Operation("OnLoginFail", &LoginNuvra::OnLoginFail)
        .Operation("OnSDKInit", &LoginNuvra::OnSDKInit)
        .Operation("ShowLoginFailUI", &LoginNuvra::ShowLoginFailUI)
        .Operation("EnterGame", &LoginNuvra::EnterGame);
}

void LoginNuvra::OnWake() {
    FillInputs();
    if (SDKManager* sdk = SDKManager::Instance()) sdk->onSDKInit.Add(this, &LoginNuvra::OnSDKInit);
    ShowNextBackground();
}

void LoginNuvra::FillInputs() {
    PrefStore& store = Prefs();
    if (UserNameInput && store.HasKey(kUserNameKey)) UserNameInput->SetText(store.GetString(kUserNameKey));
    if (PasswordInput) {
        if (auto password = SecretStore::Get(account_secrets::kPassword)) PasswordInput->SetText(*password);
    }
}

void LoginNuvra::ShowNextBackground() {
    if (Bgs.empty()) return;
    for (const Ref<SceneObject>& bg : Bgs) {
        if (SceneObject* object = bg.Get()) object->SetActive(false);
    }
    PrefStore& store = Prefs();
    const int count = int(Bgs.size());
    // The stored index comes from a file: a negative or huge one starts again at 0 (and must not
    // overflow when stepped on).
    const int last = store.HasKey(kBackgroundKey) ? store.GetInt(kBackgroundKey) : -1;
    const int index = last >= 0 && last < count - 1 ? last + 1 : 0;
    if (SceneObject* shown = Bgs[std::size_t(index)].Get()) shown->SetActive(true);
    store.SetInt(kBackgroundKey, index);
}

void LoginNuvra::OnStep() {
    if (LoginUI) LoginUI->SetActive(SDKManager::Instance() && SDKManager::SdkInit());
}

void LoginNuvra::OnDestroy() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->onSDKInit.RemoveAll(*this);
}

void LoginNuvra::Login() {
    PublisherSdkBridge::Call("SDKLogin");
}

void LoginNuvra::OnLoginSuccess(const std::string& info) {
    log::Info("{}", info);
    const std::optional<SdkLoginInfo> login = SdkLoginInfo::Parse(info);
    if (!login) return OnLoginFail(kIncompleteLogin);
    StoreInputs();
    if (LoginUI) LoginUI->SetActive(false);
    if (SDKManager* sdk = SDKManager::Instance()) sdk->OnSDKLogin(true);
    if (DataManager* data = DataManager::Instance()) {
        data->SetUserDataSet(login->app_id, login->area_id, login->open_id, login->channel_id,
                             PublisherSdkBridge::LoginTime());
    }
    EnterGame();
}

void LoginNuvra::StoreInputs() {
    PrefStore& store = Prefs();
    if (UserNameInput && !UserNameInput->GetText().empty())
        store.SetString(kUserNameKey, UserNameInput->GetText());
    if (PasswordInput && !PasswordInput->GetText().empty())
        SecretStore::Set(account_secrets::kPassword, PasswordInput->GetText());
    store.Save();
}

void LoginNuvra::OnLoginFail(const std::string& msg) {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->OnSDKLogin(false);
    ShowLoginFailUI(msg);
}

void LoginNuvra::OnSDKInit(const std::string& result) {
    if (result != SDKManager::kInitSuccess) ShowLoginFailUI("SDK初始化失败 : " + result);
}

void LoginNuvra::ShowLoginFailUI(const std::string& msg) {
    if (!LoginFailUI || !LoginFailText) return;
    LoginFailText->SetText("失败 : " + msg);
    LoginFailUI->SetActive(true);
}

void LoginNuvra::EnterGame() {
    SetEnabled(false);
    LoadingSceneManager::LoadScene(SDKManager::kStartScene, true, false, false);
}

}  // namespace sl
