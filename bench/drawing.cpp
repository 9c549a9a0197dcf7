#include "drawing.h"

#include <stdlib.h>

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
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", kDriverThreads, 0);
    std::string error;
    auto window =
        Window::Open({.width = kWidth, .height = kHeight, .smoothEdges = smoothEdges, .hidden = true}, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

void CountDrawnFrames(benchmark::State& state, std::clock_t processorStart) {
    const double processorSeconds = double(std::clock() - processorStart) / CLOCKS_PER_SEC;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] =
        1000 * processorSeconds / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

}  // namespace sl::bench
