// A level's frame of projection: thousands of projection objects in view of the volume, a tenth
// of them taking ten other walkers, while the player walks and the camera follows. Fixed steps
// (contacts with the volume) are included; nothing is drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "app/component_types.h"
#include "bench_results.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "perspective/culling_camera.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_info.h"
#include "player/input_manager.h"

namespace sl::bench {
namespace {

constexpr int kWalkers = 10;
constexpr int kAcceptingShare = 10;  // one object in ten takes other walkers
constexpr int kColumns = 40;
constexpr float kSpacing = 3;
constexpr float kNearestDepth = 15;
constexpr float kCullingDistance = 400;
constexpr int kWarmUpFrames = 5;
constexpr double kFrameSeconds = 1.0 / 30.0;

/// The layers the projection names, at their shipped places.
void NameLayers(LayerTable& layers) {
    const char* names[] = {"Default", "TransparentFX", "Volumes",  "Item",   "Water",     "UI",
                           "Handle",  "LinkPort",      "ChrProxy", "Player", "Platforms", "PlatformsProxy"};
    for (int i = 0; i < int(std::size(names)); ++i) layers.Set(i, names[i]);
}

struct Level {
    Engine engine;
    SceneObject* player = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* goal = nullptr;
    float walked = 0;

    explicit Level(int objects) {
        RegisterComponentTypes(TypeRegistry::Get());
        engine.AddSystem<PhysicsWorld>();
        engine.Scenes().CreateScene("Bench");
        NameLayers(engine.Layers());
        const int platforms = engine.Layers().Index("Platforms");

        camera = &engine.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>().SetAspect(16.0f / 9.0f);
        SceneObject& volume = engine.CreateObject("CullingCam");
        volume.SetTag("CullingCam");
        volume.SetParent(camera, false);
        volume.AddComponent<Camera>().SetFarClipPlane(kCullingDistance);
        volume.AddComponent<CullingCamera>();
        goal = &engine.CreateObject("Goal");
        goal->SetTag("FollowTargetProxy");
        player = &engine.CreateObject("Player");
        player->SetTag("Player");
        player->GetTransform().SetPosition(Vec3(0, 0, 10));

        // The managers every level has, before the objects they number. The level's culling
        // distance is the one its start checkpoint hands the camera.
        SceneObject& managers = engine.CreateObject("Managers");
        managers.SetActive(false);
        managers.AddComponent<GameManager>();
        LevelManager& level = managers.AddComponent<LevelManager>();
        level.CullingFarDistance = kCullingDistance;
        managers.AddComponent<InputManager>();
        managers.SetActive(true);

        std::vector<SceneObject*> walkers;
        for (int i = 0; i < kWalkers; ++i) {
            SceneObject& w = engine.CreateObject("Walker" + std::to_string(i));
            w.GetTransform().SetPosition(Vec3(float(i) - 5, 0, 12 + float(i)));
            w.AddComponent<BoxCollider>();
            walkers.push_back(&w);
        }
        // A block of objects filling the view, rows going away from the camera.
        for (int i = 0; i < objects; ++i) {
            const int column = i % kColumns, row = i / kColumns;
            SceneObject& o = engine.CreateObject("Ledge");
            o.SetLayer(platforms);
            const float depth = kNearestDepth + kSpacing * float(row) / 4;
            o.GetTransform().SetPosition(
                Vec3((float(column) - kColumns / 2.0f) * kSpacing * depth / 60, float(row % 7) - 3, depth));
            o.AddComponent<BoxCollider>().SetSize(Vec3(2, 1, 2));
            if (i % kAcceptingShare == 0) {
                o.SetActive(false);
                o.AddComponent<PseudoPerspective>().OnlyPlayer = false;
                o.SetActive(true);
            } else {
                o.AddComponent<PseudoPerspective>();
            }
        }
        for (SceneObject* w : walkers) PseudoPerspective::AddMonster(w);
        level.SetLayerCulling(kCullingDistance, nullptr);
    }

    /// The player walks; the camera and its goal follow.
    void Frame() {
        walked += 0.05f;
        const float x = std::sin(walked) * 2;
        player->GetTransform().SetPosition(Vec3(x, 0, 10));
        camera->GetTransform().SetPosition(Vec3(x, 0, 0));
        goal->GetTransform().SetPosition(Vec3(x, 0, 0));
        engine.RunFrame(kFrameSeconds);
    }
};

void Projection_Frame(benchmark::State& state) {
    Level level(int(state.range(0)));
    for (int i = 0; i < kWarmUpFrames; ++i) level.Frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = Allocations();
        level.Frame();
        allocations += Allocations() - before;
    }
    int visible = 0, acceptingVisible = 0;
    for (const auto& [object, pp] : *PseudoPerspective::sPseudoPerspectiveDict)
        visible += pp && pp->Visible() ? 1 : 0;
    for (const Ref<PseudoPerspective>& pp : *PseudoPerspective::sPseudoPerspectives)
        acceptingVisible += pp && pp->Visible() ? 1 : 0;
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.counters["visible"] = visible;
    state.counters["accepting visible"] = acceptingVisible;
    const auto objects = state.range(0);
    if (visible < objects * 9 / 10 || acceptingVisible * kAcceptingShare < objects * 9 / 10)
        Failures().push_back("projection bench: objects meant to be in view are not");
    if (allocations > 0)
        Failures().push_back("the projection frame allocates: " + std::to_string(allocations) + " over " +
                             std::to_string(state.iterations()) + " frames");
}

BENCHMARK(Projection_Frame)->Name("Projection/Frame")->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
