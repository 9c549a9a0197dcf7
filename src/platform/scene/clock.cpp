/*
 * Answers game code's questions about time from the current engine's clock, fetched anew on each
 * call, so a call with no engine running throws. Inside a fixed step, the delta and the scaled
 * seconds switch to the fixed values. The local date follows the system clock until one is set;
 * after that it is a stored base plus the clock's real time.
 */
#include "platform/scene/clock.h"

#include <ctime>

#include "platform/scene/engine.h"

namespace sl {
namespace {
Clock& C() {
    return Engine::Current().GetClock();
}

LocalDateTime FromTimePoint(std::chrono::system_clock::time_point t, bool utc) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    if (utc)
        gmtime_r(&seconds, &tm);
    else
        localtime_r(&seconds, &tm);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}
}  // namespace

float Time::DeltaTime() {
    return C().inFixedStep ? Clock::kFixedDeltaTime : C().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::SmoothDeltaTime() {
    return C().smoothDeltaTime;
}
double Time::Seconds() {
    return C().inFixedStep ? C().fixedTime : C().scaledTime;
}
double Time::UnscaledSeconds() {
    return C().unscaledTime;
}
double Time::RealSeconds() {
    return C().realTime;
}
std::int64_t Time::FrameCount() {
    return C().frame;
}
float Time::TimeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is held at 0, so game time can stop but not run backwards.
    C().timeScale = scale < 0 ? 0 : scale;
}
int Time::TargetFrameRate() {
    return C().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    C().targetFrameRate = fps;
}

LocalDateTime Time::Now() {
    const Clock& c = C();
    if (!c.localDateSet) return FromTimePoint(std::chrono::system_clock::now(), false);
    // A set date runs on with real time, in its own zone-free calendar.
    auto elapsed = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(c.realTime));
    // SetNow built the base with timegm, so it must be read back as UTC; a local reading would
    // shift it by the zone's offset.
    return FromTimePoint(c.localDateBase + elapsed, true);
}

// The given dayOfWeek is not used; Now() derives it from the date.
void Time::SetNow(const LocalDateTime& now) {
    std::tm tm{};
    tm.tm_year = now.year - 1900;
    tm.tm_mon = now.month - 1;
    tm.tm_mday = now.day;
    tm.tm_hour = now.hour;
    tm.tm_min = now.minute;
    tm.tm_sec = now.second;
    std::time_t t = timegm(&tm);
    Clock& c = C();
    auto elapsed = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(c.realTime));
    // Taking off the elapsed time moves the base to real time 0. Setting 12:00:00 at 90 s stores
    // 11:58:30, and Now() at 100 s then gives 12:00:10.
    c.localDateBase = std::chrono::system_clock::from_time_t(t) - elapsed;
    c.localDateSet = true;
}

}  // namespace sl
