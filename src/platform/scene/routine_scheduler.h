#pragma once
/// Keeps the running routines and resumes them at their places in the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/routine.h"

namespace sl {

class SceneObject;
class Component;
struct Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();

    /// Runs `routine` to its first wait, hosted on `host`. Refused when the host is inactive.
    RoutineHandle Start(Routine routine, SceneObject& host, const Component* starter, std::string_view name);
    /// Starts a routine on behalf of a waiting one (awaiting a Routine).
    std::uint64_t StartChild(Routine routine, std::uint64_t parent);
    bool IsRunning(std::uint64_t id) const;
    void Stop(RoutineHandle handle);
    void StopNamed(const Component& starter, std::string_view name);
    void StopStartedBy(const Component& starter);
    /// The host is deactivated or destroyed.
    void StopHostedBy(const SceneObject& host);
    /// A component is destroyed: its member routines end, wherever they are hosted.
    void StopOwnedBy(const EngineObject& owner);
    void StopAll();

    /// The routine pass of the frame.
    void ResumeFrame();
    /// After drawing.
    void ResumeEndOfFrame();
    std::size_t Count() const;

    /// The routine being resumed right now (for awaiters), 0 outside routines.
    std::uint64_t CurrentId() const { return current_; }

private:
    struct Entry;
    Entry* Find(std::uint64_t id) const;
    bool Due(const Entry& e, bool endOfFrame) const;
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Kill(Entry& e);
    void Sweep();

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t current_ = 0;
    int depth_ = 0;
    /// End-of-frame passes so far; an end-of-frame wait resumes in a later pass than its own.
    std::int64_t eofPasses_ = 0;
};

}  // namespace sl
