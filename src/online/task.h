#pragma once
/// The outcome of asynchronous work that completes on the main thread: done or failed, with a
/// result, and continuations to run when it settles.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace sl {

template <class T = std::monostate>
class Task {
public:
    /// A task still to be settled through `Complete` or `Fail`.
    Task() : state_(std::make_shared<State>()) {}

    bool IsDone() const { return state_->result.has_value() || state_->error != nullptr; }
    bool IsFaulted() const { return state_->error != nullptr; }
    std::exception_ptr Error() const { return state_->error; }
    /// The result; only once done without an error.
    const T& Result() const { return *state_->result; }

    void Complete(T value) {
        if (IsDone()) return;
        state_->result = std::move(value);
        Settle();
    }
    void Fail(std::exception_ptr error) {
        if (IsDone()) return;
        state_->error = std::move(error);
        Settle();
    }
    /// Runs `then` once the task settles (at once when it has).
    void OnSettled(std::function<void(const Task&)> then) const {
        if (IsDone()) {
            then(*this);
            return;
        }
        state_->continuations.push_back(std::move(then));
    }

private:
    struct State {
        std::optional<T> result;
        std::exception_ptr error;
        std::vector<std::function<void(const Task&)>> continuations;
    };
    void Settle() {
        auto continuations = std::move(state_->continuations);
        for (auto& then : continuations) then(*this);
    }
    std::shared_ptr<State> state_;
};

}  // namespace sl
