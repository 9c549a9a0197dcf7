#include "online/identity_verify_handle.h"

#include <fmt/format.h>

#include "online/real_name_verification_codes.h"
#include "online/server_replies.h"
#include "online/tcp_connexion.h"
#include "platform/scene/run_wide.h"

namespace sl {
namespace {
RunWide<std::shared_ptr<IdentityVerifyHandle>> instance;
}

IdentityVerifyHandle* IdentityVerifyHandle::Instance() {
    return instance->get();
}

void IdentityVerifyHandle::Init() {
    *instance = shared_from_this();
    TCPConnexion::AddListener(shared_from_this(),
                              [](const std::string& head) { return head == "Authentication"; });
}

void IdentityVerifyHandle::OnMessageReceived(const std::string& head, const std::string& data) {
    std::string error;
    std::optional<TSAuthent> reply = TSAuthent::Read(data, error);
    if (!reply) {
        TCPConnexion::print(
            fmt::format("[错误]由服务器发来了导致错误的消息\n\t{}:\t{}\n\t错误:{}", head, data, error));
        return;
    }
    if (head != "Authentication") return;
    RealNameVerificationCodes::Row row = RealNameVerificationCodes::Look(reply->respCode);
    if (row.unknown) TCPConnexion::print("[错误]由服务器发来了导致错误的消息\n\t" + head + ":\t" + data);
    const int age = row.ok ? reply->age : -1;
    if (!onIdentityVerify.Empty()) onIdentityVerify.Invoke(row.message, age, row.ok);
}

}  // namespace sl
