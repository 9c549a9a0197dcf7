#pragma once
/// What the drawing benchmarks share: the window they draw into and the figures they report.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/render/window.h"

namespace sl::bench {

/// A hidden window of the game's target size, drawn off screen by the software driver with the
/// target machine's threads; none, and the benchmark skipped, where it cannot open.
std::unique_ptr<Window> OpenDrawingWindow(benchmark::State& state, bool smoothEdges);

/// The processor clocks at the start of the drawn frames.
struct DrawClocks {
    /// Every thread's, the driver's included.
    std::clock_t process = std::clock();
    /// The game's own thread's: the driver draws only while it waits, so this part adds to the wall time.
    double ownThreadSeconds = OwnThreadSeconds();

    static double OwnThreadSeconds();
};

/// Sets "fps", "cpu_ms_per_frame" and "main_ms_per_frame" for the frames drawn since `start`: the
/// driver draws on its own threads, and their processor time tells the work apart from the wait on
/// a busy machine.
void CountDrawnFrames(benchmark::State& state, const DrawClocks& start);

/// Saves the screen as `name`.png in the folder SIGHTLINE_BENCH_PICTURES names, to compare the
/// look before and after a change; nothing when it is unset.
void SavePicture(const std::string& name);

}  // namespace sl::bench
