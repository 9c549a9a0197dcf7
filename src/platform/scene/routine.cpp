/*
 * Runs coroutines in slices. Start takes over a suspended coroutine, files it as an entry and
 * resumes it to its first wait; the two frame passes resume it again once Due says that wait is
 * over. An awaiter only writes a RoutineWait into the coroutine's promise, where the scheduler
 * reads it after control returns to Resume. Kill marks an entry dead and destroys its frame, while
 * Sweep erases dead entries later, when no routine is executing.
 */
#include "platform/scene/routine.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/errors.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/storage/log.h"

namespace sl {

// Held by pointer, so references to an entry survive growth of the list. `running` means executing
// right now, not merely alive. A dead entry gives up its coroutine handle, so test `dead` before
// calling Wait().
struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Ref<SceneObject> host;
    ObjectTable::Handle starter;
    std::string name;
    bool running = false;
    bool killRequested = false;
    bool dead = false;
    std::int64_t eofPassAtWait = 0;

    RoutineWait& Wait() { return handle.promise().wait; }
};

namespace {

RoutineScheduler& Scheduler() {
    return Engine::Current().Routines();
}

/// Clock sums of float frame times drift below exact multiples; this keeps a wait from slipping a frame.
constexpr double kTimeSlack = 1e-6;

}  // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, SceneObject& host, const Component* starter,
                                      std::string_view name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!host.ActiveInHierarchy()) {
        log::Warn("{}: a routine cannot start on an inactive object", host.Path());
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = h;
    entry->host = Ref<SceneObject>(&host);
    if (starter) entry->starter = starter->Handle();
    entry->name = std::string(name);
    h.promise().id = entry->id;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    std::uint64_t id = e.id;
    Resume(e);
    return RoutineHandle(id);
}

std::uint64_t RoutineScheduler::StartChild(Routine routine, std::uint64_t parent) {
    Entry* p = Find(parent);
    // Ids start at 1, so 0 names no routine: IsRunning(0) is false and the awaiting routine
    // carries on without suspending.
    if (!p || !p->host) return 0;
    const EngineObject* starter = ObjectTable::Get().Find(p->starter);
    RoutineHandle h = Start(std::move(routine), *p->host, dynamic_cast<const Component*>(starter), {});
    return h.Id();
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    for (const auto& e : entries_) {
        if (e->id == id) return e.get();
    }
    return nullptr;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    Entry* e = Find(id);
    return e && !e->dead;
}

bool RoutineScheduler::Due(const Entry& e, bool endOfFrame) const {
    const RoutineWait& w = e.handle.promise().wait;
    // For the kinds that test this, a wait made in frame 10 is first due in frame 11, even if its
    // time has already come.
    bool laterFrame = clock_.frame > w.afterFrame;
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return false;
        case RoutineWait::Kind::NextFrame:
            return !endOfFrame && laterFrame;
        case RoutineWait::Kind::EndOfFrame:
            // ResumeEndOfFrame raises the count before it asks. A wait recorded at count 4 is due
            // in the pass that makes it 5; one begun during that pass records 5 and holds until 6.
            return endOfFrame && eofPasses_ > e.eofPassAtWait;
        case RoutineWait::Kind::ScaledSeconds:
            return !endOfFrame && laterFrame && clock_.scaledTime + kTimeSlack >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return !endOfFrame && laterFrame && clock_.realTime + kTimeSlack >= w.until;
        case RoutineWait::Kind::Until: {
            if (endOfFrame || !laterFrame) return false;
            bool met = false;
            Guarded(e.host.Get(), "a routine's wait condition", [&] { met = w.condition(); });
            return met;
        }
        case RoutineWait::Kind::Routine:
            // Finish resumes waiters directly. This catches those whose awaited routine was
            // stopped or failed, since Kill wakes no waiter.
            return !endOfFrame && !IsRunning(w.routine);
    }
    return false;
}

void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    ++depth_;
    std::uint64_t previous = std::exchange(current_, e.id);
    e.Wait() = {};
    e.handle.resume();
    current_ = previous;
    --depth_;
    e.running = false;
    // The promise catches what the routine throws, so it arrives here instead of leaving resume().
    // Such a routine is killed, not finished: its waiters go on in a routine pass rather than at
    // once.
    if (auto error = e.handle.promise().error) {
        e.handle.promise().error = nullptr;
        ReportCaught(e.host.Get(), e.name.empty() ? "a routine" : e.name, error);
        Kill(e);
        return;
    }
    if (e.Wait().kind == RoutineWait::Kind::EndOfFrame) e.eofPassAtWait = eofPasses_;
    // Reaching the end wins over a pending kill, so a routine that stops itself and then returns
    // still wakes its waiters.
    if (e.handle.done()) {
        Finish(e);
    } else if (e.killRequested) {
        Kill(e);
    }
}

void RoutineScheduler::Finish(Entry& e) {
    std::uint64_t id = e.id;
    Kill(e);
    // A routine awaiting this one goes on at once, as if the call had returned.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Indexing lets Resume append new entries during the loop. The test for `dead` must come
        // first, because Wait() reads a promise that a dead entry no longer has.
        Entry& w = *entries_[i];
        if (!w.dead && !w.running && w.Wait().kind == RoutineWait::Kind::Routine && w.Wait().routine == id) {
            Resume(w);
        }
    }
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead) return;
    // A coroutine frame must not be destroyed while it executes. A routine that stops itself
    // therefore runs on to its next wait, where Resume carries out the kill.
    if (e.running) {
        e.killRequested = true;
        return;
    }
    // Set before any destructor runs, so a stop made from one on this same routine returns at
    // once. The reference `w` points into the frame, so its last use must come before the destroy.
    e.dead = true;
    // An awaited routine is part of this one: it ends first, as an inner call would unwind first.
    const RoutineWait& w = e.Wait();
    if (w.kind == RoutineWait::Kind::Routine && w.ownsRoutine) {
        if (Entry* inner = Find(w.routine)) Kill(*inner);
    }
    // Destroying the frame runs its locals' destructors: scope guards undo their state here.
    Routine::Handle h = std::exchange(e.handle, {});
    Guarded(e.host.Get(), "ending a routine", [&] { h.destroy(); });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.Id())) Kill(*e);
}

void RoutineScheduler::StopNamed(const Component& starter, std::string_view name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && e.starter == starter.Handle() && e.name == name) Kill(e);
    }
}

void RoutineScheduler::StopStartedBy(const Component& starter) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && e.starter == starter.Handle()) Kill(e);
    }
}

void RoutineScheduler::StopHostedBy(const SceneObject& host) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && e.host.RawHandle() == host.Handle()) Kill(e);
    }
}

// The owner is the object a member coroutine was called on, as recorded in the promise. It can
// differ from the starter, which is the component passed to Start.
void RoutineScheduler::StopOwnedBy(const EngineObject& owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.dead && e.handle && e.handle.promise().owner == owner.Handle()) Kill(e);
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) Kill(*entries_[i]);
    Sweep();
}

void RoutineScheduler::ResumeFrame() {
    // Routines started during the pass have already run to their first wait, so the count is fixed
    // up front and they are left for a later pass.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.running) continue;
        if (!e.host || !e.host->ActiveInHierarchy()) {
            Kill(e);
            continue;
        }
        if (Due(e, false)) Resume(e);
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++eofPasses_;
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.running) continue;
        if (!e.host || !e.host->ActiveInHierarchy()) {
            Kill(e);
            continue;
        }
        if (Due(e, true)) Resume(e);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // While a routine executes, the Resume calls beneath it still hold references to entries, so
    // erasing waits for a later sweep.
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

std::size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
}

bool RoutineHandle::IsRunning() const {
    return id_ != 0 && Engine::Exists() && Scheduler().IsRunning(id_);
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    h.promise().wait = wait;
}
}  // namespace detail

namespace {
detail::WaitAwaiter MakeWait(RoutineWait::Kind kind, double until = 0) {
    RoutineWait w;
    w.kind = kind;
    // Frame and target are taken when the wait is made, not when it is awaited. At frame 7 and
    // scaled time 12, Seconds(0.5f) gives afterFrame 7 and until 12.5.
    w.afterFrame = Engine::Current().GetClock().frame;
    w.until = until;
    return {std::move(w)};
}
}  // namespace

detail::WaitAwaiter NextFrame() {
    return MakeWait(RoutineWait::Kind::NextFrame);
}
detail::WaitAwaiter EndOfFrame() {
    return MakeWait(RoutineWait::Kind::EndOfFrame);
}
detail::WaitAwaiter Seconds(float seconds) {
    return MakeWait(RoutineWait::Kind::ScaledSeconds, Engine::Current().GetClock().scaledTime + seconds);
}
detail::WaitAwaiter RealSeconds(float seconds) {
    return MakeWait(RoutineWait::Kind::RealSeconds, Engine::Current().GetClock().realTime + seconds);
}
detail::WaitAwaiter Until(std::function<bool()> condition) {
    auto w = MakeWait(RoutineWait::Kind::Until);
    w.wait.condition = std::move(condition);
    return w;
}

Routine::Awaiter Routine::operator co_await() && {
    return Awaiter{std::move(*this)};
}

bool Routine::Awaiter::await_ready() {
    RoutineScheduler& s = Scheduler();
    // The child runs its first slice here, before the parent suspends. If it ends within that
    // slice, or was refused, the parent goes straight on.
    child = s.StartChild(std::move(routine), s.CurrentId());
    return !s.IsRunning(child);
}

void Routine::Awaiter::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    w.routine = child;
    w.ownsRoutine = true;
    h.promise().wait = std::move(w);
}

RoutineHandle::Awaiter RoutineHandle::operator co_await() const {
    return Awaiter{id_};
}

bool RoutineHandle::Awaiter::await_ready() const {
    return !Scheduler().IsRunning(id);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    // `ownsRoutine` stays false, so stopping the waiter leaves the awaited routine running.
    w.routine = id;
    h.promise().wait = std::move(w);
}

}  // namespace sl
