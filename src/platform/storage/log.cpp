/*
 * Passes messages that reach the set level to standard error and, while one is open, to a log
 * file. One shared state, built on first use, holds both loggers, the level, the observer and the
 * error count; its mutex guards all but the count, which is atomic. The templates in the header
 * format their text and end in Write, which does the counting, the filtering and the call to the
 * observer.
 */
#include "platform/storage/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace sl::log {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::function<void(Level, std::string_view)> observer;
    Level level = Level::Info;
    std::atomic<int> errors{0};

    LogState() {
        console =
            std::make_shared<spdlog::logger>("sightline", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        console->set_pattern("[%l] %v");
        console->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Write(Level level, std::string_view text) {
    LogState& s = State();
    // Counted before the level test, and atomic because the lock is not held yet.
    if (level == Level::Error) ++s.errors;
    std::function<void(Level, std::string_view)> observer;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.level) {
            s.console->log(ToSpd(level), "{}", text);
            if (s.file) s.file->log(ToSpd(level), "{}", text);
        }
        // Copied under the lock but called after it is released, so an observer may itself log or
        // call SetObserver; the mutex is not recursive and would deadlock.
        observer = s.observer;
    }
    if (observer) observer(level, text);
}

int ErrorCount() {
    return State().errors.load();
}
void ResetErrorCount() {
    State().errors = 0;
}

void SetLevel(Level level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

void OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Dropped first, so an empty path or a failed open leaves no file logger.
    s.file.reset();
    if (path.empty()) return;
    try {
        s.file = std::make_shared<spdlog::logger>("file",
                                                  std::make_shared<spdlog::sinks::basic_file_sink_mt>(path));
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        s.console->warn("cannot open log file {}: {}", path, e.what());
    }
}

void SetObserver(std::function<void(Level, std::string_view)> observer) {
    std::lock_guard lock(State().mutex);
    State().observer = std::move(observer);
}

}  // namespace sl::log
