#pragma once

#include <string>

namespace sl {

/// A receiver of account-server records, called by the connection's dispatch on the main thread.
class TCPGridEventListener {
public:
    virtual ~TCPGridEventListener() = default;
    virtual void OnMessageReceived(const std::string& head, const std::string& data) = 0;
};

}  // namespace sl
