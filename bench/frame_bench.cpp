// A frame over many components that override no step costs what a frame over none does: the step
// lists drop them after their first call.
#include <benchmark/benchmark.h>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace sl::bench {
namespace {

/// Overrides nothing.
class Idle final : public Component {};

void Frame_IdleComponents(benchmark::State& state) {
    Engine engine;
    engine.Scenes().CreateScene("Bench");
    for (int i = 0; i < state.range(0); ++i) engine.CreateObject("Idle").AddComponent<Idle>();
    engine.RunFrame(Clock::kFixedDeltaTime);  // starts, then the step lists let them go
    for (auto _ : state) engine.RunFrame(Clock::kFixedDeltaTime);
}

BENCHMARK(Frame_IdleComponents)
    ->Name("Frame/IdleComponents")
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl::bench
