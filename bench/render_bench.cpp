// Drawing at the game's target size on the software driver: 1,000 lit boxes throwing soft shadows
// onto a floor. "look" 1 is what the game shows by default: filtered smooth edges, and on the camera bloom
// with its colour table (which does the grading while bloom is on), edge detection, and the
// tonemapping effect present but off. "look" 0 is the bare picture without smoothing. "moving" 1
// walks one box and slides the camera every frame, as play does, so the shadow must be redrawn.
// The frame rate counter is what to read; "look:1/moving:1" must reach the target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "drawing.h"
#include "platform/render/effects/bloom.h"
#include "platform/render/effects/edge_detection.h"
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
/// A walk's pace per frame at 30 frames a second: 3 m/s.
constexpr float kStridePerFrame = 0.1f;
/// Slices of the identity colour table: a strip of kTableSlices squares of that size.
constexpr int kTableSlices = 16;

/// A colour table that maps every colour to itself: grading costs the same whatever it shows.
TextureRef IdentityColorTable() {
    Image image(kTableSlices * kTableSlices, kTableSlices);
    auto level = [](int i) { return float(i) / float(kTableSlices - 1); };
    for (int b = 0; b < kTableSlices; ++b) {
        for (int g = 0; g < kTableSlices; ++g) {
            for (int r = 0; r < kTableSlices; ++r)
                image.SetPixel(b * kTableSlices + r, g, {level(r), level(g), level(b), 1});
        }
    }
    return std::make_shared<Texture2D>(std::move(image), false);
}

/// The effects the game's settings switch on at first run.
void AddDefaultEffects(SceneObject& eye) {
    auto& bloom = eye.AddComponent<Bloom>();
    bloom.lutTexture = IdentityColorTable();
    bloom.lutContribute = 1;
    eye.AddComponent<Tonemapping>().SetEnabled(false);
    eye.AddComponent<EdgeDetection>();
}

struct BenchScene {
    Transform* eye = nullptr;
    Transform* walker = nullptr;
};

BenchScene BuildScene(Engine& engine, bool defaultLook) {
    BenchScene scene;
    engine.Scenes().CreateScene("Bench");
    SceneObject& eye = engine.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 18, -30});
    eye.GetTransform().LookAt({0, 0, 4});
    eye.AddComponent<Camera>().SetClearFlags(CameraClearFlags::SolidColor);
    if (defaultLook) AddDefaultEffects(eye);
    scene.eye = &eye.GetTransform();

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
        if (i == kBoxes / 2) scene.walker = &box.GetTransform();
    }
    return scene;
}

/// Back and forth over a few metres, so the view stays on the boxes however long the run.
float Sway(std::int64_t frame) {
    constexpr std::int64_t kFramesEachWay = 60;
    std::int64_t phase = frame % (2 * kFramesEachWay);
    std::int64_t step = phase < kFramesEachWay ? phase : 2 * kFramesEachWay - phase;
    return float(step) * kStridePerFrame;
}

void Render_ShadowedBoxes(benchmark::State& state) {
    bool defaultLook = state.range(0) != 0;
    bool moving = state.range(1) != 0;
    auto window = OpenDrawingWindow(state, defaultLook);
    if (!window) return;
    Engine engine;
    engine.AddSystem<VisibilitySystem>();
    RenderSystem& system = engine.AddSystem<RenderSystem>();
    BenchScene scene = BuildScene(engine, defaultLook);
    const Vec3 eyeStart = scene.eye->Position();
    const Vec3 walkerStart = scene.walker->Position();
    engine.RunFrame(1.0 / 30);
    const DrawClocks clocks;
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (moving) {
            float sway = Sway(++frame);
            scene.eye->SetPosition(eyeStart + Vec3(sway, 0, 0));
            scene.walker->SetPosition(walkerStart + Vec3(0, 0, sway));
        }
        engine.RunFrame(1.0 / 30);
        // Reading a pixel waits for the driver to finish the frame.
        benchmark::DoNotOptimize(ScreenCapture::ReadScreenPixels({0, 0, 1, 1}));
    }
    CountDrawnFrames(state, clocks);
    state.counters["filtered"] = window->FiltersEdges() ? 1 : 0;
    state.counters["draws"] = system.LastDrawCalls();
    SavePicture(std::string("look") + (defaultLook ? "1" : "0") + "_moving" + (moving ? "1" : "0"));
}

BENCHMARK(Render_ShadowedBoxes)
    ->Name("Render/ShadowedBoxes1280x720")
    ->ArgNames({"look", "moving"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

}  // namespace
}  // namespace sl::bench
