#pragma once
/// Turns "Authentication" replies into `onIdentityVerify(message, age, ok)`; the listener of the
/// current connection is `Instance()`.

#include <memory>
#include <string>

#include "online/tcp_grid_event_listener.h"
#include "platform/scene/event.h"

namespace sl {

class IdentityVerifyHandle final : public TCPGridEventListener,
                                   public std::enable_shared_from_this<IdentityVerifyHandle> {
public:
    Event<const std::string&, int, bool> onIdentityVerify;

    static IdentityVerifyHandle* Instance();
    void Init();
    void OnMessageReceived(const std::string& head, const std::string& data) override;
};

}  // namespace sl
