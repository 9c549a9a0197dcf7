/*
 * Creates the run's manager on demand and opens connections through it. The result arrives in a
 * callback, and a connection joins the manager's list once it has succeeded.
 */
#include "online/tcp_network_manager.h"

#include <fmt/format.h>

#include "platform/scene/run_wide.h"

namespace sl {
namespace {
constexpr int kReadSize = 8192;
constexpr char16_t kRecordEnd = 10;

RunWide<std::shared_ptr<TCPNetworkManager>> current;
}  // namespace

TCPNetworkManager& TCPNetworkManager::Current() {
    if (!*current) *current = std::make_shared<TCPNetworkManager>();
    return **current;
}

void TCPNetworkManager::OpenNewConnexion(const std::string& address, int port,
                                         std::function<void(std::shared_ptr<TCPConnexion>)> done) {
    TCPConnexion::print(fmt::format("[Network]准备开启新TCP连接, IP{}, Port:{}", address, port));
    auto connexion = std::make_shared<TCPConnexion>(address, port, kReadSize, kRecordEnd);
    // Held weakly, so a pending connect does not prolong the manager's life.
    std::weak_ptr<TCPNetworkManager> manager = *current;
    // The captured connexion keeps the new object alive until the result arrives.
    connexion->Connect([manager, connexion, done = std::move(done)](bool ok, const std::string& error) {
        if (!ok) {
            TCPConnexion::print("[Network]连接失败！");
            TCPConnexion::print("[Error]" + error);
            if (done) done(nullptr);
            return;
        }
        // Stored before done runs, so the callback already finds it in Connexions().
        if (auto m = manager.lock()) m->connexions_.push_back(connexion);
        TCPConnexion::print("[Network]连接成功！");
        if (done) done(connexion);
    });
}

}  // namespace sl
