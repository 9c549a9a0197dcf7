#pragma once
/// The run's factory of account-server connections.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/tcp_connexion.h"

namespace sl {

class TCPNetworkManager {
public:
    /// Made at first use; a new run starts a new one.
    static TCPNetworkManager& Current();

    /// Connects a new connection; `done` gets it, or none when it could not connect.
    void OpenNewConnexion(const std::string& address, int port,
                          std::function<void(std::shared_ptr<TCPConnexion>)> done);
    /// Every connection opened successfully, in opening order.
    const std::vector<std::shared_ptr<TCPConnexion>>& Connexions() const { return connexions_; }

private:
    std::vector<std::shared_ptr<TCPConnexion>> connexions_;
};

}  // namespace sl
