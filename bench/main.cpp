#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string_view>

#include "bench_results.h"

namespace {

std::atomic<long> gAllocations{0};

/// Keeps each benchmark's time per iteration, in milliseconds, for the summary: the median of its
/// repetitions, so that one run slowed by the machine's load does not decide the verdict. Asked
/// for aggregates only, the library reports no repetition, only their median, which is taken.
class Collector final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            double ms = run.GetAdjustedRealTime() *
                        benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (median)
                reportedMedians_[run.run_name.str()] = ms;
            else
                repetitions_[run.run_name.str()].push_back(ms);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    [[nodiscard]] std::map<std::string, double> Medians() const {
        std::map<std::string, double> medians = reportedMedians_;
        for (auto [name, times] : repetitions_) {
            std::sort(times.begin(), times.end());
            std::size_t half = times.size() / 2;
            medians[name] = times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
        }
        return medians;
    }

private:
    std::map<std::string, std::vector<double>> repetitions_;
    std::map<std::string, double> reportedMedians_;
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
    const std::map<std::string, double> milliseconds = collector.Medians();

    auto& failures = sl::bench::Failures();
    auto ours = milliseconds.find("Casts/Ours");
    auto theirs = milliseconds.find("Casts/BulletRayTest");
    if (ours != milliseconds.end() && theirs != milliseconds.end()) {
        double speedUp = theirs->second / ours->second;
        std::printf(
            "\nCasts per frame: ours %.3f ms, Bullet's ray test %.3f ms: %.1f times as fast (target %.0f)\n",
            ours->second, theirs->second, speedUp, kTargetSpeedUp);
        if (speedUp < kTargetSpeedUp) failures.push_back("our casts are below the target speed");
    }
    auto small = milliseconds.find("Projection/Frame/2000");
    auto large = milliseconds.find("Projection/Frame/8000");
    if (small != milliseconds.end() && large != milliseconds.end()) {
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
    for (const auto& [name, ms] : milliseconds) {
        if (!name.starts_with(kDrawingDefaultLook)) continue;
        double fps = 1000 / ms;
        std::printf("\nDrawing the default look: %.1f frames a second (target %.0f)\n", fps,
                    kDrawingTargetFps);
        if (fps < kDrawingTargetFps) failures.push_back("drawing the default look is below its target");
    }
    sl::bench::CheckChapters(milliseconds);
    for (const std::string& f : failures) std::printf("FAILED: %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
