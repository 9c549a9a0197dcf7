#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string_view>

#include "bench_results.h"

namespace {

std::atomic<long> gAllocations{0};

/// Keeps each benchmark's time per iteration, in milliseconds, for the summary.
class Collector final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            double ms = run.GetAdjustedRealTime() *
                        benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
            milliseconds[run.benchmark_name()] = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

/// Our casts must beat the library's own ray test by this factor on the same work.
constexpr double kTargetSpeedUp = 3;
/// A level frame of 2,000 projection objects in view, and what four times as many may cost.
constexpr double kProjectionFrameMs = 4;
constexpr double kProjectionScaleLimit = 5;
/// The game's default look, with the shadow redrawn every frame, on the software driver.
constexpr double kDrawingTargetFps = 30;
constexpr std::string_view kDrawingDefaultLook = "Render/ShadowedBoxes1280x720/look:1/moving:1";

}  // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace sl::bench {

long Allocations() {
    return gAllocations.load();
}

std::vector<std::string>& Failures() {
    static std::vector<std::string> failures;
    return failures;
}

}  // namespace sl::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    auto& failures = sl::bench::Failures();
    auto ours = collector.milliseconds.find("Casts/Ours");
    auto theirs = collector.milliseconds.find("Casts/BulletRayTest");
    if (ours != collector.milliseconds.end() && theirs != collector.milliseconds.end()) {
        double speedUp = theirs->second / ours->second;
        std::printf(
            "\nCasts per frame: ours %.3f ms, Bullet's ray test %.3f ms: %.1f times as fast (target %.0f)\n",
            ours->second, theirs->second, speedUp, kTargetSpeedUp);
        if (speedUp < kTargetSpeedUp) failures.push_back("our casts are below the target speed");
    }
    auto small = collector.milliseconds.find("Projection/Frame/2000");
    auto large = collector.milliseconds.find("Projection/Frame/8000");
    if (small != collector.milliseconds.end() && large != collector.milliseconds.end()) {
        double scale = large->second / small->second;
        std::printf(
            "\nProjection frame: %.3f ms for 2,000 objects (target %.0f), %.3f ms for 8,000: %.1f times "
            "(target at most %.0f)\n",
            small->second, kProjectionFrameMs, large->second, scale, kProjectionScaleLimit);
        if (small->second > kProjectionFrameMs)
            failures.push_back("the projection frame is above its target");
        if (scale > kProjectionScaleLimit)
            failures.push_back("the projection frame grows faster than its target");
    }
    for (const auto& [name, ms] : collector.milliseconds) {
        if (!name.starts_with(kDrawingDefaultLook)) continue;
        double fps = 1000 / ms;
        std::printf("\nDrawing the default look: %.1f frames a second (target %.0f)\n", fps,
                    kDrawingTargetFps);
        if (fps < kDrawingTargetFps) failures.push_back("drawing the default look is below its target");
    }
    sl::bench::CheckChapters(collector.milliseconds);
    for (const std::string& f : failures) std::printf("FAILED: %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
