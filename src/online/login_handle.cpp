#include "online/login_handle.h"

#include <fmt/format.h>

#include "online/forbid_manager.h"
#include "online/server_replies.h"
#include "online/tcp_connexion.h"
#include "platform/scene/run_wide.h"

namespace sl {
namespace {

RunWide<std::shared_ptr<LoginHandle>> instance;

constexpr int kLastLoginType = 2;
constexpr int kLastRegisterType = 3;

void LogBadReply(const std::string& head, const std::string& data) {
    TCPConnexion::print("[错误]由服务器发来了导致错误的消息\n\t" + head + ":\t" + data);
}

}  // namespace

LoginHandle* LoginHandle::Instance() {
    return instance->get();
}

void LoginHandle::Init() {
    *instance = shared_from_this();
    TCPConnexion::AddListener(shared_from_this(), [](const std::string& head) {
        return head == "User_Login" || head == "User_Register" || head == "Com_Heart";
    });
}

void LoginHandle::OnMessageReceived(const std::string& head, const std::string& data) {
    TSLoginReturn reply;
    if (data.empty()) {
        reply = {-1, -1, -1, -1, "", 0};
    } else {
        std::string error;
        std::optional<TSLoginReturn> read = TSLoginReturn::Read(data, error);
        if (!read) {
            TCPConnexion::print(
                fmt::format("[错误]由服务器发来了导致错误的消息\n\t{}:\t{}\n\t错误:{}", head, data, error));
            return;
        }
        reply = *read;
    }
    if (head == "User_Login") {
        if (reply.type < 0 || reply.type > kLastLoginType) LogBadReply(head, data);
        if (!onLogin.Empty())
            onLogin.Invoke(reply.type, reply.status, reply.age, reply.playertime, reply.accountlv);
    } else if (head == "User_Register") {
        if (reply.type < 0 || reply.type > kLastRegisterType) LogBadReply(head, data);
        if (!onRegister.Empty()) onRegister.Invoke(reply.type, reply.status);
    } else if (head == "Com_Heart") {
        if (ForbidManager* limiter = ForbidManager::Instance()) ++limiter->HeartBeatRecieveCount;
    }
}

}  // namespace sl
