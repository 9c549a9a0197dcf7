// The shipped chapters without drawing: each is loaded from its title card, entered, and then
// its frames are timed with the player standing at the start. "build_ms" is the frame that reads
// and builds the scene; "slowest_ms" the slowest timed frame. The mean time per frame is the figure to read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/component_types.h"
#include "app/game_setup.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_info.h"

namespace sl::bench {
namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
/// Long enough for the title card to be ready and for the level to settle once entered.
constexpr int kTitleFrames = 150;
constexpr int kSettleFrames = 90;

void PressReturn(Engine& engine, bool down) {
    using Kind = InputEvent::Kind;
    engine.System<InputSystem>()->Push(
        InputEvent::Key(down ? Kind::KeyDown : Kind::KeyUp, *KeyCodeOf("Return")));
}

void Chapter_Frame(benchmark::State& state) {
    const std::string scene = "Level_" + std::to_string(state.range(0));
    char folder[] = "/tmp/sl-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    RegisterComponentTypes(TypeRegistry::Get());
    GameOptions options;
    options.contentDir = SL_CONTENT_DIR;
    options.userDir = folder;
    options.scene = scene;
    options.sound = AudioOutput::None;
    std::unique_ptr<Game> game = CreateEngine(options);
    if (!game) {
        state.SkipWithError("the game did not set up");
        return;
    }
    Engine& engine = game->GetEngine();
    // The scene is read and built within one frame; the slowest frame until it is active is that.
    game->LoadStartScene();
    double buildMs = 0;
    for (int i = 0; i < kTitleFrames; ++i) {
        const Scene* active = engine.Scenes().ActiveScene();
        if (active && active->Name() == scene) break;
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(kFrameSeconds);
        buildMs = std::max(
            buildMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    for (int i = 0; i < kTitleFrames; ++i) engine.RunFrame(kFrameSeconds);
    PressReturn(engine, true);
    engine.RunFrame(kFrameSeconds);
    PressReturn(engine, false);
    for (int i = 0; i < kSettleFrames; ++i) engine.RunFrame(kFrameSeconds);

    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(kFrameSeconds);
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["build_ms"] = buildMs;
    state.counters["slowest_ms"] = slowest;
    game->Quit(kFrameSeconds);
    game.reset();
    std::filesystem::remove_all(folder);
}

BENCHMARK(Chapter_Frame)
    ->Name("Chapter/Frame")
    ->DenseRange(0, 4)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
