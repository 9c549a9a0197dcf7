#pragma once
/// The account login screen: checks a user name and password locally, sends a login or a
/// registration, shows the answer, and enters the game (or opens the verification form).

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class IdentityVerify;
class InputField;
class Severtest;
class Text;

class Login final : public Component {
public:
    Ref<Severtest> severtest;
    /// The user name input ("账号" in level data).
    Ref<InputField> UserNameInput;
    /// The password input ("密码" in level data); masked.
    Ref<InputField> PasswordInput;
    Ref<SceneObject> LoginFailUI;
    Ref<Text> LoginFailText;
    Ref<IdentityVerify> authen;
    Ref<SceneObject> RuleUI;
    float ShowRuleUIDelay = 0.5f;
    /// Seconds a login request locks the button out.
    float LoginInterval = 10;
    std::string currUserName;
    int age = -1;
    int currPlayTime = 0;
    std::string loginInfo;
    bool canOperation = true;

    static void Describe(TypeInfo<Login>& type);

    void OnServerConnected();
    void OnLogin();
    void OnRegister();
    void OnLoginReply(int type, int status, int replyAge, int playtime, int accountlv);
    void OnRegisterReply(int type, int status);
    void ShowLoginFailUI();
    static bool IsNonSafeStr(const std::string& text);
    /// The local rules; on failure the message is left in `loginInfo`.
    bool LoginInfoCheck(const std::string& userName, const std::string& password);
    void EnterGame();
    /// Starts the counter for `userName` and loads the level reached so far when play is allowed.
    static void EnterGameAs(const std::string& userName, int age, int playTime);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The holder the run registered, not a copy that came with this scene.
    static Severtest* Holder();
    void StartLockOut();
    static Routine LockOut(Ref<Login> screen, float seconds);
    Routine ShowRules();
    void Show(std::string message);

    /// What the last login request sent: a reply stores these, not what the inputs hold by then.
    std::string sentUserName_;
    std::string sentPassword_;
};

}  // namespace sl
