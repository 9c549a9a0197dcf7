#pragma once
/// The host's place in the frame: the activity steps, then the callbacks it sent since the last
/// frame go out as named messages, on the main thread, before anything else of the game runs.

#include <memory>

#include "platform/host/host_activity.h"
#include "platform/scene/engine.h"

namespace sl {

class HostSystem final : public EngineSystem {
public:
    explicit HostSystem(std::unique_ptr<HostActivity> activity);

    /// The running engine's host, or none (an engine set up without one).
    static HostSystem* Current();
    /// The activity, or none when the host has none to call.
    HostActivity* Activity() const { return activity_.get(); }
    /// Puts another activity (or none) in place and returns the one before.
    std::unique_ptr<HostActivity> ReplaceActivity(std::unique_ptr<HostActivity> activity);

    void PreFrame() override;

private:
    std::unique_ptr<HostActivity> activity_;
};

}  // namespace sl
