#pragma once
/// The frame clocks: scaled, unscaled, smoothed and real time, the frame number and the local date.
/// Components read them through `Time`; the engine advances them once per frame.

#include <chrono>
#include <cstdint>

namespace sl {

/// A local calendar time, settable for tests and scripted runs.
struct LocalDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 6;  // 0 is Sunday
    double SecondsOfDay() const { return hour * 3600.0 + minute * 60.0 + second; }
};

struct Clock {
    static constexpr float kFixedDeltaTime = 0.02f;
    /// A long stall counts as at most this much game time.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    double scaledTime = 0;
    double unscaledTime = 0;
    double realTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
    std::int64_t frame = 0;
    bool inFixedStep = false;
    int targetFrameRate = 30;
    /// Local date at realTime 0; empty means the system clock.
    bool localDateSet = false;
    std::chrono::system_clock::time_point localDateBase;
};

/// Read-only view of the current engine's clock for game code.
class Time {
public:
    /// Scaled seconds since the last frame (the fixed step inside fixed steps).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();
    static float FixedDeltaTime() { return Clock::kFixedDeltaTime; }
    /// Scaled seconds since the run began.
    static double Seconds();
    static double UnscaledSeconds();
    /// Real seconds since the run began, also while paused.
    static double RealSeconds();
    static std::int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static LocalDateTime Now();
    /// Fixes the local date at this moment of real time (tests, scripted runs).
    static void SetNow(const LocalDateTime& now);
};

}  // namespace sl
