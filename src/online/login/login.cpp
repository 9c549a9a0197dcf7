#include "online/login/login.h"

#include <fmt/format.h>

#include <string_view>

#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "online/forbid_manager.h"
#include "online/login/account_secrets.h"
#include "online/login/identity_verify.h"
#include "online/login_handle.h"
#include "online/severtest.h"
#include "online/tcp_connexion.h"
#include "platform/scene/scene_object.h"
#include "platform/secrets/secret_store.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/game_start_options.h"

namespace sl {
namespace {

constexpr std::string_view kNonSafe = "-|;,/()[]}{%@*!'";
constexpr std::size_t kMinName = 6, kMaxName = 20;
constexpr std::size_t kMinPassword = 8, kMaxPassword = 20;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAllowed(char c) {
    return IsDigit(c) || IsLetter(c) || c == '_';
}

/// The characters of UTF-8 text, each as its own text, so a message can name one.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

/// The last character outside digits, letters and "_", or none.
std::optional<std::string> LastDisallowed(const std::string& text) {
    std::optional<std::string> last;
    for (const std::string& c : Characters(text)) {
        if (c.size() != 1 || !IsAllowed(c[0])) last = c;
    }
    return last;
}

std::string Read(const Ref<InputField>& input) {
    return input ? input->GetText() : std::string();
}

/// The level the login enters: the start screen's rule, so a level past the direct ones (a
/// level-end panel stores the next id) still finds a scene.
std::string LevelToEnter() {
    PrefStore& store = Prefs();
    if (store.HasKey("NextLevelId")) {
        const int id = store.GetInt("NextLevelId");
        if (id >= 1 && id <= GameStartOptions::kLastLevelId) return "Level_" + std::to_string(id);
    }
    return "Level_0";
}

}  // namespace

void Login::Describe(TypeInfo<Login>& type) {
    type.Field("severtest", &Login::severtest)
        .Field("账号", &Login::UserNameInput)
        .Field("密码", &Login::PasswordInput)
        .Field("LoginFailUI", &Login::LoginFailUI)
        .Field("LoginFailText", &Login::LoginFailText)
        .Field("authen", &Login::authen)
        .Field("RuleUI", &Login::RuleUI)
        .Field("ShowRuleUIDelay", &Login::ShowRuleUIDelay)
        .Field("LoginInterval", &Login::LoginInterval)
        .Field("currUserName", &Login::currUserName)
        .Field("age", &Login::age)
        .Field("currPlayTime", &Login::currPlayTime)
        .Field("loginInfo", &Login::loginInfo)
        .Field("canOperation", &Login::canOperation)
        .Operation("OnLogin", &Login::OnLogin)
        .Operation("OnRegister", &Login::OnRegister)
        .Operation("ShowLoginFailUI", &Login::ShowLoginFailUI);
}

Severtest* Login::Holder() {
    return Severtest::Instance();
}

void Login::OnStart() {
    PrefStore& store = Prefs();
    if (UserNameInput && store.HasKey("UserName")) UserNameInput->SetText(store.GetString("UserName"));
    if (PasswordInput) {
        if (auto password = SecretStore::Get(account_secrets::kPassword)) PasswordInput->SetText(*password);
    }
    Start(ShowRules());
}

Routine Login::ShowRules() {
    co_await Seconds(ShowRuleUIDelay);
    if (RuleUI) RuleUI->SetActive(true);
}

void Login::OnEnable() {
    if (Severtest* holder = Holder()) holder->OnServerConnected.Add(this, &Login::OnServerConnected);
}

void Login::OnDisable() {
    if (LoginHandle* handle = LoginHandle::Instance()) {
        handle->onLogin.RemoveAll(*this);
        handle->onRegister.RemoveAll(*this);
    }
    if (Severtest* holder = Holder()) holder->OnServerConnected.RemoveAll(*this);
}

void Login::OnServerConnected() {
    LoginHandle* handle = LoginHandle::Instance();
    if (!handle) return;
    handle->onLogin.RemoveAll(*this);
    handle->onRegister.RemoveAll(*this);
    handle->onLogin.Add(this, &Login::OnLoginReply);
    handle->onRegister.Add(this, &Login::OnRegisterReply);
}

void Login::Show(std::string message) {
    loginInfo = std::move(message);
    ShowLoginFailUI();
}

void Login::OnLogin() {
    Severtest* holder = Holder();
    TCPConnexion* client = Severtest::Client();
    if (!holder || !client || !client->IsConnected() || !canOperation) return;
    const std::string userName = Read(UserNameInput);
    const std::string password = Read(PasswordInput);
    if (IsNonSafeStr(userName)) return Show("用户名包含不合法的字符，请检查。");
    if (!LoginInfoCheck(userName, password)) return ShowLoginFailUI();
    if (holder->DebugClientMode) {
        currUserName = userName;
        if (!holder->DebugClientIdentity.empty())
            SecretStore::Set(account_secrets::IdentityKey(userName), holder->DebugClientIdentity);
        Prefs().Save();
        EnterGame();
        return;
    }
    sentUserName_ = userName;
    sentPassword_ = password;
    client->Send("User_Login", userName + "," + password);
    StartLockOut();
}

void Login::OnRegister() {
    TCPConnexion* client = Severtest::Client();
    if (!client || !client->IsConnected()) return;
    const std::string userName = Read(UserNameInput);
    const std::string password = Read(PasswordInput);
    if (IsNonSafeStr(userName)) return Show("用户名包含不合法的字符，请检查。");
    if (IsNonSafeStr(password)) return Show("密码包含不合法的字符，请检查。");
    if (!LoginInfoCheck(userName, password)) return ShowLoginFailUI();
    client->Send("User_Register", userName + "," + password);
    StartLockOut();
}

void Login::StartLockOut() {
    if (GameManager* game = GameManager::Instance()) game->Start(LockOut(this, LoginInterval));
}

Routine Login::LockOut(Ref<Login> screen, float seconds) {
    if (Login* s = screen.Get()) s->canOperation = false;
    co_await Seconds(seconds);
    if (Login* s = screen.Get()) s->canOperation = true;
}

void Login::OnLoginReply(int type, int status, int replyAge, int playtime, int /*accountlv*/) {
    canOperation = true;
    if (type != 0) {
        if (type == 2) return Show("登录失败。密码有错误，请输入有效的密码。");
        if (type == 1) return Show("登录失败。用户名有错误。 如果您尚未注册，请先点击注册按钮进行注册。");
        return Show("登录失败。服务器出错了。");
    }
    // A success that answers no login of this screen (an unasked record) must not wipe what is saved.
    if (!UserNameInput || !PasswordInput || sentUserName_.empty()) return;
    Prefs().SetString("UserName", sentUserName_);
    SecretStore::Set(account_secrets::kPassword, sentPassword_);
    Prefs().Save();
    currUserName = sentUserName_;
    age = replyAge;
    currPlayTime = playtime;
    if (status == 1) {
        EnterGame();
    } else if (status == 0 && authen) {
        authen->UserName = sentUserName_;
        authen->Object().SetActive(true);
    }
}

void Login::OnRegisterReply(int type, int /*status*/) {
    canOperation = true;
    switch (type) {
        case 0:
            return Show("注册成功。现在可点击登录按钮进入游戏。");
        case 1:
            return Show("注册失败。账号格式有错误，请确认是否包含不合法的字符。");
        case 2:
            return Show("注册失败。密码格式有错误，请确认是否包含不合法的字符。");
        case 3:
            return Show("注册失败。账号已被使用，请使用其他账号进行注册。");
        default:
            return Show("注册失败。服务器出错了。");
    }
}

void Login::ShowLoginFailUI() {
    if (!LoginFailUI || !LoginFailText) return;
    LoginFailText->SetText(loginInfo);
    LoginFailUI->SetActive(true);
}

bool Login::IsNonSafeStr(const std::string& text) {
    return text.find_first_of(kNonSafe) != std::string::npos;
}

bool Login::LoginInfoCheck(const std::string& userName, const std::string& password) {
    const std::size_t nameLength = Characters(userName).size();
    if (nameLength < kMinName || nameLength > kMaxName) return loginInfo = "用户名长度要求：6~20位", false;
    if (IsDigit(userName[0])) return loginInfo = "用户名首位不能为数字", false;
    if (auto bad = LastDisallowed(userName))
        return loginInfo = fmt::format("用户名包含非法字符'{}'", *bad), false;
    const std::size_t passwordLength = Characters(password).size();
    if (passwordLength < kMinPassword || passwordLength > kMaxPassword)
        return loginInfo = "密码长度要求：8~20位", false;
    if (auto bad = LastDisallowed(password))
        return loginInfo = fmt::format("密码包含非法字符：'{}'", *bad), false;
    const bool digit = std::any_of(password.begin(), password.end(), IsDigit);
    const bool letter = std::any_of(password.begin(), password.end(), IsLetter);
    const bool underscore = password.find('_') != std::string::npos;
    if (int(digit) + int(letter) + int(underscore) < 2)
        return loginInfo = "密码中字母、数字、下划线至少包含两种", false;
    return true;
}

void Login::EnterGame() {
    EnterGameAs(currUserName, age, currPlayTime);
}

void Login::EnterGameAs(const std::string& userName, int playerAge, int playTime) {
    ForbidManager* limiter = ForbidManager::Instance();
    if (!limiter || !limiter->StartTimeCounter(userName, playerAge, playTime)) return;
    LoadingSceneManager::LoadScene(LevelToEnter(), true, false, false);
}

}  // namespace sl
