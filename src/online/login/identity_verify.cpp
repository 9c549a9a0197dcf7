#include "online/login/identity_verify.h"

#include "online/identity_verify_handle.h"
#include "online/login/account_secrets.h"
#include "online/login/login.h"
#include "online/severtest.h"
#include "online/tcp_connexion.h"
#include "platform/scene/scene_object.h"
#include "platform/secrets/secret_store.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace sl {
namespace {

constexpr std::size_t kMinLegalName = 2;
constexpr const char* kBadName = "很抱歉，你提交的信息暂未通过，姓名栏有错误，请检查之后再试！";
constexpr const char* kBadNumber = "很抱歉，你提交的信息暂未通过，身份证号栏有错误，请检查之后再试！";

/// "&" would end the record and "," would shift its fields.
bool BreaksTheRecord(const std::string& text) {
    return text.find_first_of("&,") != std::string::npos;
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

void IdentityVerify::Describe(TypeInfo<IdentityVerify>& type) {
    type.Field("Name", &IdentityVerify::Name)
        .Field("Identity", &IdentityVerify::Identity)
        .Field("VerifyResultUI", &IdentityVerify::VerifyResultUI)
        .Field("VerifyResultText", &IdentityVerify::VerifyResultText)
        .Field("CancelUI", &IdentityVerify::CancelUI)
        .Field("verifyInfo", &IdentityVerify::verifyInfo)
        .Field("VerifyHandleRegistered", &IdentityVerify::VerifyHandleRegistered)
        .Field("VerifyResult", &IdentityVerify::VerifyResult)
        .Field("UserName", &IdentityVerify::UserName)
        .Field("Age", &IdentityVerify::Age)
        .Operation("OnSubmit", &IdentityVerify::OnSubmit)
        .Operation("OnCancel", &IdentityVerify::OnCancel)
        .Operation("OnConfirm", &IdentityVerify::OnConfirm)
        .Operation("OnCancelConfirm", &IdentityVerify::OnCancelConfirm)
        .Operation("OnVerifyResult", &IdentityVerify::OnVerifyResult);
}

void IdentityVerify::OnStep() {
    if (VerifyHandleRegistered) return;
    IdentityVerifyHandle* handle = IdentityVerifyHandle::Instance();
    if (!handle) return;
    handle->onIdentityVerify.Add(this, &IdentityVerify::OnIdentityVerifyReply);
    VerifyHandleRegistered = true;
}

void IdentityVerify::OnSubmit() {
    TCPConnexion* client = Severtest::Client();
    if (!client || !client->IsConnected()) return;
    const std::string name = Name ? Name->GetText() : std::string();
    const std::string number = Identity ? Identity->GetText() : std::string();
    if (CharacterCount(name) < kMinLegalName || BreaksTheRecord(name))
        return OnIdentityVerifyReply(kBadName, -1, false);
    if (number.empty() || BreaksTheRecord(number)) return OnIdentityVerifyReply(kBadNumber, -1, false);
    sentIdentity_ = number;
    client->Send("Authentication", name + "," + number);
}

void IdentityVerify::OnIdentityVerifyReply(const std::string& message, int age, bool ok) {
    verifyInfo = message;
    Age = age;
    VerifyResult = ok ? 1 : 0;
    ShowVerifyResultUI(message);
}

void IdentityVerify::OnConfirm() {
    if (VerifyResultUI) VerifyResultUI->SetActive(false);
    // No number sent from here: the success answered nothing of ours.
    if (VerifyResult != 1 || UserName.empty() || sentIdentity_.empty()) return;
    SecretStore::Set(account_secrets::IdentityKey(UserName), sentIdentity_);
    Prefs().Save();
    EnterGame(true);
}

void IdentityVerify::EnterGame(bool /*verified*/) {
    Login::EnterGameAs(UserName, Age, 0);
}

void IdentityVerify::ShowVerifyResultUI(const std::string& message) {
    if (!VerifyResultUI || !VerifyResultText) return;
    VerifyResultText->SetText(message);
    VerifyResultUI->SetActive(true);
}

void IdentityVerify::OnCancel() {
    if (CancelUI) CancelUI->SetActive(true);
}

void IdentityVerify::OnCancelConfirm() {
    if (CancelUI) CancelUI->SetActive(false);
}

}  // namespace sl
