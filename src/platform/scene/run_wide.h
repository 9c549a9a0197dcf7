#pragma once
/// Process-wide state that belongs to one run: it returns to its initial value whenever an
/// engine is created or destroyed, so one process can run many games.

#include <functional>
#include <utility>

namespace sl {

namespace detail {
void RegisterRunWideReset(std::function<void()> reset);
}
/// Resets every RunWide value; the engine calls it.
void ResetRunWideState();

template <class T>
class RunWide {
public:
    template <class... A>
    explicit RunWide(A&&... initial) : initial_(std::forward<A>(initial)...), value_(initial_) {
        detail::RegisterRunWideReset([this] { value_ = initial_; });
    }
    RunWide(const RunWide&) = delete;
    RunWide& operator=(const RunWide&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T initial_;
    T value_;
};

}  // namespace sl
