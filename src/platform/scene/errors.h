#pragma once
/// Failures inside notifications: caught where the engine calls game code, logged with the
/// object's path, and the frame goes on.

#include <exception>
#include <string_view>

namespace sl {

class EngineObject;

/// Logs the exception in flight as an engine error at `where` during `what`.
void ReportCaught(const EngineObject* where, std::string_view what, std::exception_ptr error);

/// Runs `call`, reporting anything it throws.
template <class F>
void Guarded(const EngineObject* where, std::string_view what, F&& call) {
    try {
        call();
    } catch (...) {
        ReportCaught(where, what, std::current_exception());
    }
}

}  // namespace sl
