#pragma once
/// The network's place in the frame: socket completions and timed continuations run here, on the
/// main thread, at the start of each frame, so game code never sees another thread.

#include <functional>
#include <memory>

#include "platform/scene/engine.h"

namespace sl {

namespace detail {
struct NetContext;
}

class NetSystem final : public EngineSystem {
public:
    /// Longest a lockstep frame waits for a peer's answer before it goes on without it.
    static constexpr double kLockstepWaitSeconds = 2.0;

    NetSystem();
    ~NetSystem() override;

    /// The running engine's network, or none (an engine set up without one).
    static NetSystem* Current();

    /// Under a virtual clock, a frame in which a socket is connecting, or has written and not yet
    /// read since, waits (in real time) for that to complete, so a reply lands in a fixed frame.
    void SetLockstep(bool lockstep) { lockstep_ = lockstep; }
    bool Lockstep() const { return lockstep_; }

    using TimerId = unsigned;
    /// Calls `action` in the first frame at least `seconds` of the engine's real clock from now;
    /// at most one continuation of a chain per frame, since each is scheduled from the last.
    TimerId After(double seconds, std::function<void()> action);
    void Cancel(TimerId id);

    void PreFrame() override;

    /// Shared with the sockets, which outlive the system only as dead handles.
    const std::shared_ptr<detail::NetContext>& Context() const { return context_; }

private:
    void RunDueTimers();

    std::shared_ptr<detail::NetContext> context_;
    bool lockstep_ = false;
};

}  // namespace sl
