#pragma once
/// The activity the game runs inside: methods called by name, and callbacks sent back by name to
/// a scene object with one text argument. Callbacks wait in the activity's outbox until the host
/// system delivers them between frames, so none ever runs inside the call that caused it.

#include <string>
#include <string_view>
#include <vector>

namespace sl {

/// One callback: the named message `method`, with `argument`, for the object named `receiver`.
struct HostCallback {
    std::string receiver;
    std::string method;
    std::string argument;
};

class HostActivity {
public:
    virtual ~HostActivity() = default;

    /// Calls `method` of the host; its text result, empty for a method without one. An exception
    /// of the host's method passes on to the caller.
    virtual std::string Call(std::string_view method) = 0;
    /// The host's own work at the start of each frame, before its callbacks go out.
    virtual void Step() {}

    /// The callbacks sent since the last take, in the order sent.
    std::vector<HostCallback> TakeCallbacks();

protected:
    void Send(std::string receiver, std::string method, std::string argument);

private:
    std::vector<HostCallback> outbox_;
};

}  // namespace sl
