#pragma once
/// The state the network system shares with its sockets; only its own .cpp files see asio.

#include <asio.hpp>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace sl::detail {

struct NetContext {
    asio::io_context io;
    /// Operations whose completion a lockstep frame waits for; a wait given up on bumps `epoch`,
    /// so completions of operations from before it count nothing.
    int awaited = 0;
    unsigned epoch = 0;
    struct Timer {
        double due = 0;
        std::function<void()> action;
    };
    std::map<unsigned, Timer> timers;
    /// Every socket made, so the system's end can close them and drop their queued completions.
    std::vector<std::weak_ptr<asio::ip::tcp::socket>> sockets;
    bool shutDown = false;
    unsigned lastTimer = 0;
};

}  // namespace sl::detail
