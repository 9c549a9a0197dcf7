#pragma once
/// Turns "User_Login", "User_Register" and "Com_Heart" replies into events; the listener of the
/// current connection is `Instance()`.

#include <memory>

#include "online/tcp_grid_event_listener.h"
#include "platform/scene/event.h"

namespace sl {

class LoginHandle final : public TCPGridEventListener, public std::enable_shared_from_this<LoginHandle> {
public:
    /// type, status, age, playertime, accountlv
    Event<int, int, int, int, int> onLogin;
    /// type, status
    Event<int, int> onRegister;

    /// The current connection's listener; none before the first connection.
    static LoginHandle* Instance();
    /// Becomes the instance and joins the connection's listener table.
    void Init();
    void OnMessageReceived(const std::string& head, const std::string& data) override;
};

}  // namespace sl
