#pragma once
/// The identity verification form: sends a legal name and identity number, shows the result, and
/// on success stores the number and enters the game.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class InputField;
class Text;

class IdentityVerify final : public Component {
public:
    Ref<InputField> Name;
    Ref<InputField> Identity;
    Ref<SceneObject> VerifyResultUI;
    Ref<Text> VerifyResultText;
    Ref<SceneObject> CancelUI;
    std::string verifyInfo;
    bool VerifyHandleRegistered = false;
    /// 1 after a success, 0 after a refusal, -1 before any result.
    int VerifyResult = -1;
    /// The account being verified; the login screen sets it.
    std::string UserName;
    int Age = -1;

    static void Describe(TypeInfo<IdentityVerify>& type);

    void OnSubmit();
    void OnIdentityVerifyReply(const std::string& message, int age, bool ok);
    void OnConfirm();
    void EnterGame(bool verified);
    void ShowVerifyResultUI(const std::string& message);
    void OnCancel();
    void OnCancelConfirm();
    void OnVerifyResult() {}

protected:
    void OnStep() override;

private:
    /// The number last sent: success stores it, not what the input holds by then.
    std::string sentIdentity_;
};

}  // namespace sl
