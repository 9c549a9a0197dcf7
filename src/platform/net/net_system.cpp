#include "platform/net/net_system.h"

#include <chrono>

#include "platform/net/net_context.h"
#include "platform/scene/clock.h"

namespace sl {

NetSystem::NetSystem() : context_(std::make_shared<detail::NetContext>()) {}

NetSystem::~NetSystem() {
    // Completions still queued must not reach the game, but must release what they hold, or the
    // sockets and the context would keep each other alive.
    context_->shutDown = true;
    context_->timers.clear();
    for (const auto& weak : context_->sockets) {
        if (auto socket = weak.lock()) {
            asio::error_code ignored;
            socket->close(ignored);
        }
    }
    context_->io.restart();
    context_->io.poll();
}

NetSystem* NetSystem::Current() {
    return Engine::Exists() ? Engine::Current().System<NetSystem>() : nullptr;
}

NetSystem::TimerId NetSystem::After(double seconds, std::function<void()> action) {
    TimerId id = ++context_->lastTimer;
    context_->timers[id] = {Time::RealSeconds() + seconds, std::move(action)};
    return id;
}

void NetSystem::Cancel(TimerId id) {
    context_->timers.erase(id);
}

void NetSystem::PreFrame() {
    asio::io_context& io = context_->io;
    io.restart();
    io.poll();
    if (lockstep_) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(kLockstepWaitSeconds));
        while (context_->awaited > 0 && std::chrono::steady_clock::now() < deadline) {
            io.restart();
            io.run_one_until(deadline);
        }
        if (context_->awaited > 0) {
            // The peer stays silent: later frames run at full speed again.
            context_->awaited = 0;
            ++context_->epoch;
        }
        io.restart();
        io.poll();
    }
    RunDueTimers();
}

void NetSystem::RunDueTimers() {
    const double now = Time::RealSeconds();
    // Only timers due now; those an action adds wait for a later frame.
    std::vector<TimerId> due;
    for (const auto& [id, timer] : context_->timers) {
        if (timer.due <= now) due.push_back(id);
    }
    for (TimerId id : due) {
        auto it = context_->timers.find(id);
        if (it == context_->timers.end()) continue;
        std::function<void()> action = std::move(it->second.action);
        context_->timers.erase(it);
        if (action) action();
    }
}

}  // namespace sl
