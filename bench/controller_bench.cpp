// Ten walkers stepping over a field of 2,000 platforms: the controller's per-frame work (three ray
// passes, contacts and the late pass) must fit the frame and allocate nothing once steady.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/component_types.h"
#include "bench_results.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_info.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl::bench {
namespace {

constexpr int kPlatformRows = 40;
constexpr int kPlatformsPerRow = 50;
constexpr int kWalkers = 10;
constexpr float kWalkSpeed = 4;

void Controllers_TenWalkers(benchmark::State& state) {
    RegisterComponentTypes(TypeRegistry::Get());
    Engine engine;
    engine.AddSystem<PhysicsWorld>();
    // Number 10 ties the case together: the platforms are put on this layer and the walkers' masks
    // below select it with bit 1u << 10, so all three must change together.
    engine.Layers().Set(8, "ChrProxy");
    engine.Layers().Set(10, "Platforms");
    engine.Scenes().CreateScene("Bench");

    // The managers a level always has; without them every lookup scans the scene.
    SceneObject& managers = engine.CreateObject("Managers");
    managers.AddComponent<GameManager>();
    managers.AddComponent<LevelManager>();
    managers.AddComponent<InputManager>();

    SceneObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition(Vec3(0, 5, -30));

    // Each row spans x from -50 to 48 in steps of 2, and boxes 1.9 wide leave gaps of 0.1 to step
    // over. Row 0 has its top at y = 0, and each further row lies 3 lower.
    for (int row = 0; row < kPlatformRows; ++row) {
        for (int i = 0; i < kPlatformsPerRow; ++i) {
            SceneObject& p = engine.CreateObject("Platform");
            p.SetLayer(10);
            p.GetTransform().SetPosition(
                Vec3(float(i) * 2.0f - 50, -0.5f - float(row) * 3, float(row % 4) * 2));
            p.AddComponent<BoxCollider>().SetSize(Vec3(1.9f, 1, 1.9f));
        }
    }
    std::vector<QuilloController*> walkers;
    for (int w = 0; w < kWalkers; ++w) {
        SceneObject& o = engine.CreateObject("Walker");
        // Inactive until its collider and masks are set, so the walker never goes active half
        // configured.
        o.SetActive(false);
        o.GetTransform().SetPosition(Vec3(float(w) * 8 - 40, 0.5f, 0));
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetCenter(Vec3(0, 0.5f, 0));
        QuilloController& c = o.AddComponent<QuilloController>();
        c.PlatformMask = LayerMask{1u << 10};
        c.FarNearMask = LayerMask{1u << 10};
        o.SetActive(true);
        // These raw pointers are held while more objects are created and through every frame, so
        // they rely on the components staying alive and at one address.
        walkers.push_back(&c);
    }

    int frame = 0;
    auto runFrame = [&] {
        ++frame;
        // Frames 1 to 59 push right, 60 to 119 left, and so on. After 30 warm-up frames, the first
        // turn falls on the 30th timed frame, so the turns are measured too.
        const float dir = (frame / 60) % 2 ? -1.0f : 1.0f;
        for (QuilloController* c : walkers) c->SetHorizontalForce(dir * kWalkSpeed);
        engine.RunFrame(1.0 / 30.0);
    };
    for (int i = 0; i < 30; ++i) runFrame();  // lands everyone and warms the buffers

    long allocations = 0;
    for (auto _ : state) {
        // The counter covers the whole program, so the difference is taken around the frame alone,
        // leaving out what the benchmark loop allocates between frames.
        long before = Allocations();
        runFrame();
        allocations += Allocations() - before;
    }
    state.counters["allocs"] = double(allocations);
    // A single allocation in the whole run is enough to fail. The entry in Failures() makes the
    // program exit with 1.
    if (allocations) {
        std::string why = "controllers: " + std::to_string(allocations) + " allocations in steady frames";
        Failures().push_back(why);
        state.SkipWithError(why.c_str());
    }
}

BENCHMARK(Controllers_TenWalkers)->Name("Controllers/TenWalkers")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
