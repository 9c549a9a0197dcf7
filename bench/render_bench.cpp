// Drawing at the game's target size on the software driver: 1,000 lit boxes throwing soft shadows
// onto a floor, with and without smooth edges, bare or through the usual bloom and tonemapping.
// The frame rate counter is what to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "platform/render/effects/bloom.h"
#include "platform/render/effects/tonemapping.h"
#include "platform/render/light.h"
#include "platform/render/material_list.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/scene/builtin_meshes.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/visibility.h"

namespace sl::bench {
namespace {

constexpr int kBoxes = 1000;
constexpr int kRow = 40;
constexpr float kSpacing = 1.6f;

void BuildScene(Engine& engine, bool effects) {
    engine.Scenes().CreateScene("Bench");
    SceneObject& eye = engine.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 18, -30});
    eye.GetTransform().LookAt({0, 0, 4});
    eye.AddComponent<Camera>().SetClearFlags(CameraClearFlags::SolidColor);
    if (effects) {
        eye.AddComponent<Bloom>();
        eye.AddComponent<Tonemapping>();
    }

    SceneObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    Light& light = sun.AddComponent<Light>();
    light.shadows = LightShadows::Soft;

    MaterialRef floorMaterial = Material::Create("Sightline/Lit");
    SceneObject& floor = engine.CreateObject("Floor");
    floor.GetTransform().SetLocalScale({8, 1, 8});
    floor.AddComponent<MeshRenderer>().SetSharedMesh(BuiltinMesh("Plane"));
    floor.AddComponent<MeshMaterials>().list.SetSharedMaterial(floorMaterial);

    MaterialRef boxMaterial = Material::Create("Sightline/Lit");
    boxMaterial->SetMainColor({0.9f, 0.55f, 0.3f, 1});
    for (int i = 0; i < kBoxes; ++i) {
        SceneObject& box = engine.CreateObject("Box");
        int row = i / kRow;
        int column = i % kRow;
        float x = (float(column) - float(kRow) / 2) * kSpacing;
        float z = (float(row) - 5.0f) * kSpacing;
        box.GetTransform().SetPosition({x, 0.5f + float(i % 3) * 0.5f, z});
        box.GetTransform().SetEulerAngles({0, float(i * 17 % 90), 0});
        box.AddComponent<MeshRenderer>().SetSharedMesh(BuiltinMesh("Cube"));
        box.AddComponent<MeshMaterials>().list.SetSharedMaterial(boxMaterial);
    }
}

void Render_ShadowedBoxes(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = Window::Open(
        {.width = 1280, .height = 720, .multisample = state.range(0) != 0, .hidden = true}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine engine;
    engine.AddSystem<VisibilitySystem>();
    RenderSystem& system = engine.AddSystem<RenderSystem>();
    BuildScene(engine, state.range(1) != 0);
    engine.RunFrame(1.0 / 30);
    // The driver draws on its own threads: their processor time tells the work apart from the
    // wait on a busy machine.
    std::clock_t processorStart = std::clock();
    for (auto _ : state) {
        engine.RunFrame(1.0 / 30);
        // Reading a pixel waits for the driver to finish the frame.
        benchmark::DoNotOptimize(ScreenCapture::ReadScreenPixels({0, 0, 1, 1}));
    }
    double processorSeconds = double(std::clock() - processorStart) / CLOCKS_PER_SEC;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] =
        1000 * processorSeconds / double(std::max<std::int64_t>(1, state.iterations()));
    state.counters["samples"] = window->Samples();
    state.counters["draws"] = system.LastDrawCalls();
}

BENCHMARK(Render_ShadowedBoxes)
    ->Name("Render/ShadowedBoxes1280x720")
    ->ArgNames({"msaa", "effects"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

}  // namespace
}  // namespace sl::bench
