#pragma once
/// The publisher-SDK front door: shows one of its backgrounds per visit, shows the login panel
/// while the SDK is ready, asks the host to log the user in, and on success hands the SDK's
/// identities to the analytics recorder and loads the start screen.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class InputField;
class Text;

class LoginNuvra final : public Component {
public:
    /// Said when the host's login text lacks a field: such a login counts as failed.
    static constexpr const char* kIncompleteLogin = "登录信息不完整";

    /// The login panel with the login button.
    Ref<SceneObject> LoginUI;
    /// The account input ("账号" in level data).
    Ref<InputField> UserNameInput;
    /// The password input ("密码" in level data); masked.
    Ref<InputField> PasswordInput;
    Ref<SceneObject> LoginFailUI;
    Ref<Text> LoginFailText;
    /// One of these is shown per visit, each in turn.
    std::vector<Ref<SceneObject>> Bgs;

    static void Describe(TypeInfo<LoginNuvra>& type);

    /// Asks the host to log the SDK user in; it answers with a callback.
    void Login();
    /// Host callbacks.
    void OnLoginSuccess(const std::string& info);
    void OnLoginFail(const std::string& msg);
    /// The SDK manager's initialisation answers; only a failure is shown.
    void OnSDKInit(const std::string& result);
    void ShowLoginFailUI(const std::string& msg);
    /// Stops following the SDK's readiness and loads the start screen.
    void EnterGame();

protected:
    void OnWake() override;
    void OnStep() override;
    void OnDestroy() override;

private:
    void FillInputs();
    void ShowNextBackground();
    void StoreInputs();
};

}  // namespace sl
