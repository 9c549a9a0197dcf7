// The shipped chapters, each loaded from its title card and entered as a player enters it, then
// timed while the player walks right from the start with the camera following.
// "Chapter/Frame" draws nothing: "build_ms" is the frame that reads and builds the scene,
// "slowest_ms" the slowest timed frame, and the mean time per frame is the figure to read.
// "Chapter/Draw" draws each frame at 1280x720 with the game's default settings on the software
// driver, the interface included; its "fps" counter must reach the target.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/component_types.h"
#include "app/game_setup.h"
#include "bench_results.h"
#include "drawing.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_drawer.h"
#include "platform/ui/ui_system.h"

namespace sl::bench {
namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
/// Long enough for the title card to be ready and for the level to settle once entered.
constexpr int kTitleFrames = 150;
constexpr int kSettleFrames = 90;
/// Drawn frames timed: a fixed count, so that every run draws the same stretch of the walk and
/// runs before and after a change compare, however busy the machine.
constexpr int kDrawnFrames = 150;
/// Where the chapters' figures are checked against their targets.
constexpr double kMostFrameMs = 1;
constexpr double kSlowestFrameMs = 8;
constexpr double kMostBuildMs = 200;
constexpr double kLeastDrawnFps = 30;

using Milliseconds = std::chrono::duration<double, std::milli>;

void Press(Engine& engine, const char* key, bool down) {
    using Kind = InputEvent::Kind;
    engine.System<InputSystem>()->Push(InputEvent::Key(down ? Kind::KeyDown : Kind::KeyUp, *KeyCodeOf(key)));
}

/// A chapter entered from its title card, on a user folder of its own that goes with it.
class Chapter {
public:
    Chapter(int number, bool drawn) : scene_("Level_" + std::to_string(number)) {
        if (!mkdtemp(folder_)) return;
        RegisterComponentTypes(TypeRegistry::Get());
        GameOptions options;
        options.contentDir = SL_CONTENT_DIR;
        options.userDir = folder_;
        options.scene = scene_;
        options.sound = AudioOutput::None;
        options.picture = drawn;
        game_ = CreateEngine(options);
        if (game_ && drawn) {
            if (auto* ui = game_->GetEngine().System<UiSystem>()) ui->SetDrawer(MakeGlUiDrawer());
        }
    }
    ~Chapter() {
        if (game_) game_->Quit(kFrameSeconds);
        game_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Chapter(const Chapter&) = delete;
    Chapter& operator=(const Chapter&) = delete;

    bool Ready() const { return game_ != nullptr; }
    Engine& GetEngine() { return game_->GetEngine(); }

    /// Loads the chapter, waits out its title card and enters it; returns the slowest frame until
    /// the scene was active, which is the one that read and built it.
    double Enter() {
        Engine& engine = GetEngine();
        game_->LoadStartScene();
        double buildMs = 0;
        for (int i = 0; i < kTitleFrames; ++i) {
            const Scene* active = engine.Scenes().ActiveScene();
            if (active && active->Name() == scene_) break;
            const auto start = std::chrono::steady_clock::now();
            engine.RunFrame(kFrameSeconds);
            buildMs = std::max(buildMs, Milliseconds(std::chrono::steady_clock::now() - start).count());
        }
        for (int i = 0; i < kTitleFrames; ++i) engine.RunFrame(kFrameSeconds);
        Press(engine, "Return", true);
        engine.RunFrame(kFrameSeconds);
        Press(engine, "Return", false);
        for (int i = 0; i < kSettleFrames; ++i) engine.RunFrame(kFrameSeconds);
        Press(engine, "Right", true);
        return buildMs;
    }

private:
    std::string scene_;
    char folder_[32] = "/tmp/sl-bench-XXXXXX";
    std::unique_ptr<Game> game_;
};

void Chapter_Frame(benchmark::State& state) {
    Chapter chapter(int(state.range(0)), false);
    if (!chapter.Ready()) {
        state.SkipWithError("the game did not set up");
        return;
    }
    const double buildMs = chapter.Enter();
    Engine& engine = chapter.GetEngine();
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(kFrameSeconds);
        slowest = std::max(slowest, Milliseconds(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["build_ms"] = buildMs;
    state.counters["slowest_ms"] = slowest;
    const std::string name = "chapter " + std::to_string(state.range(0));
    if (buildMs > kMostBuildMs) Failures().push_back(name + " takes too long to read and build");
    if (slowest > kSlowestFrameMs) Failures().push_back(name + " has a frame above its limit");
}

void Chapter_Draw(benchmark::State& state) {
    // The game's default look smooths edges.
    auto window = OpenDrawingWindow(state, true);
    if (!window) return;
    Chapter chapter(int(state.range(0)), true);
    if (!chapter.Ready()) {
        state.SkipWithError("the game did not set up");
        return;
    }
    chapter.Enter();
    Engine& engine = chapter.GetEngine();
    const DrawClocks clocks;
    for (auto _ : state) {
        engine.RunFrame(kFrameSeconds);
        window->Present();
        // Reading a pixel waits for the driver to finish the frame.
        benchmark::DoNotOptimize(ScreenCapture::ReadScreenPixels({0, 0, 1, 1}));
    }
    CountDrawnFrames(state, clocks);
    SavePicture("chapter" + std::to_string(state.range(0)));
    if (const auto* system = engine.System<RenderSystem>()) state.counters["draws"] = system->LastDrawCalls();
}

BENCHMARK(Chapter_Frame)
    ->Name("Chapter/Frame")
    ->DenseRange(0, 4)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Chapter_Draw)
    ->Name("Chapter/Draw")
    ->DenseRange(0, 4)
    ->Iterations(kDrawnFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

void CheckChapters(const std::map<std::string, double>& milliseconds) {
    for (const auto& [name, ms] : milliseconds) {
        if (name.starts_with("Chapter/Frame/") && ms > kMostFrameMs)
            Failures().push_back(name + ": a frame without drawing is above its target");
        if (name.starts_with("Chapter/Draw/")) {
            const double fps = 1000 / ms;
            std::printf("\n%s: %.1f frames a second (target %.0f)\n", name.c_str(), fps, kLeastDrawnFps);
            if (fps < kLeastDrawnFps) Failures().push_back(name + ": drawing is below its target");
        }
    }
}

}  // namespace sl::bench
