/*
 * Gives a drawing benchmark its window, its per-frame figures and, on request, a picture of the
 * last frame. The window is opened first, and a DrawClocks is taken just before the timed loop.
 * CountDrawnFrames then subtracts those readings from fresh ones, so it belongs right after the
 * loop, ahead of SavePicture, whose work would otherwise be counted.
 */
#include "drawing.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/render/screen_capture.h"

namespace sl::bench {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
/// The machine the drawing targets are set for.
constexpr const char* kDriverThreads = "8";

}  // namespace

void SavePicture(const std::string& name) {
    const char* folder = std::getenv("SIGHTLINE_BENCH_PICTURES");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    ScreenCapture::CaptureScreenshot(std::filesystem::path(folder) / (name + ".png"));
}

std::unique_ptr<Window> OpenDrawingWindow(benchmark::State& state, bool smoothEdges) {
    // The final 0 keeps a value already in the environment, so a caller can override either
    // setting. Both must be in place before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", kDriverThreads, 0);
    std::string error;
    auto window =
        Window::Open({.width = kWidth, .height = kHeight, .smoothEdges = smoothEdges, .hidden = true}, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

double DrawClocks::OwnThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void CountDrawnFrames(benchmark::State& state, const DrawClocks& start) {
    const double processorSeconds = double(std::clock() - start.process) / CLOCKS_PER_SEC;
    const double ownSeconds = DrawClocks::OwnThreadSeconds() - start.ownThreadSeconds;
    // At least 1, so a loop that never ran does not divide by zero.
    const auto frames = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = 1000 * processorSeconds / frames;
    state.counters["main_ms_per_frame"] = 1000 * ownSeconds / frames;
}

}  // namespace sl::bench
