#pragma once
/// The run's log: one line per message to standard error (and the log file once one is opened).
/// Tests watch the error count: an engine error caught at a notification is a failure.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace sl::log {

enum class Level { Debug, Info, Warn, Error };

void Write(Level level, std::string_view text);

template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

/// Errors written since the process started or the last ResetErrorCount.
int ErrorCount();
void ResetErrorCount();
/// Lowest level written; Info by default.
void SetLevel(Level level);
/// Also appends every line to this file (created if missing). Empty closes it.
void OpenFile(const std::string& path);
/// Observer of every written line, for tests and the drive tool. Empty removes it.
void SetObserver(std::function<void(Level, std::string_view)> observer);

}  // namespace sl::log
