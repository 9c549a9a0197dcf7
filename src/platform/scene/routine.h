#pragma once
/// Routines: C++20 coroutines that wait across frames.
///
/// A routine runs to its first wait inside the call that starts it. It ends when its host object
/// is deactivated or destroyed, and a member routine of a component also ends when that component
/// is destroyed, whoever hosts it (locals' destructors run then, so scope guards undo global state).
/// Work that must outlive its component is a static function taking `Ref`s by value.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/scene/ref.h"

namespace sl {

class Component;
class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until, Routine };
    Kind kind = Kind::None;
    std::int64_t afterFrame = 0;  // not before a later frame than this
    double until = 0;             // clock value to reach
    std::function<bool()> condition;
    std::uint64_t routine = 0;  // id of the awaited routine
    bool ownsRoutine = false;   // it was started by this wait, so it ends with the waiting one
};

class Routine {
public:
    struct promise_type {
        promise_type() = default;
        /// A member coroutine of a component passes that component first: it becomes the owner.
        template <class Self, class... Args>
            requires std::derived_from<std::remove_cvref_t<Self>, EngineObject>
        explicit promise_type(Self& self, Args&&...) : owner(self.Handle()) {}
        template <class First, class... Args>
            requires(!std::derived_from<std::remove_cvref_t<First>, EngineObject>)
        explicit promise_type(First&&, Args&&...) {}

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        ObjectTable::Handle owner;
        RoutineWait wait;
        std::exception_ptr error;
        std::uint64_t id = 0;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Gives up the coroutine to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

    /// Awaiting a routine starts it on the awaiting routine's host and waits for its end.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// A started routine, for stopping it or waiting on it. Empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t Id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    std::uint64_t id_ = 0;
};

namespace detail {
/// Suspends with a given wait; the scheduler resumes it when the wait is over.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the routine pass of the next frame.
detail::WaitAwaiter NextFrame();
/// Resumes after this frame is drawn.
detail::WaitAwaiter EndOfFrame();
/// Resumes once `seconds` of scaled time have passed; 0 still takes a frame; stands still at time scale 0.
detail::WaitAwaiter Seconds(float seconds);
/// Like Seconds on the unscaled real clock.
detail::WaitAwaiter RealSeconds(float seconds);
/// Resumes in the first routine pass, from the next frame on, in which `condition` holds.
detail::WaitAwaiter Until(std::function<bool()> condition);

struct Routine::Awaiter {
    Routine routine;
    std::uint64_t child = 0;
    bool await_ready();
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct RoutineHandle::Awaiter {
    std::uint64_t id;
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace sl
