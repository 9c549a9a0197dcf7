// Ray casts over 2,000 boxes, 500 of them 4 x 1 x 100000 and rewritten every frame: ours against
// the rigid-body library's own ray test on the same boxes, each checked against the exact answer.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_results.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_info.h"

namespace sl::bench {
namespace {

constexpr int kLongBoxes = 500;
constexpr int kSmallBoxes = 1500;
constexpr int kRays = 200;
constexpr float kRayLength = 20;
constexpr float kLongLength = 100000;
constexpr float kLongWidth = 4;
constexpr float kSpacing = 10;
constexpr float kRayHeight = 10;
constexpr double kDistanceTolerance = 1e-4;
constexpr unsigned kSeed = 20211;

struct Box {
    Vec3 position;
    Vec3 center;
    Vec3 size;
};

struct Cast {
    Vec3 origin;
    Vec3 direction;  // unit
    int box;         // the long box it must hit
};

/// The boxes and rays of the case, the same for both sides.
struct Layout {
    std::vector<Box> small;
    std::vector<Cast> rays;

    Layout() {
        std::mt19937 random(kSeed);
        std::uniform_real_distribution<float> along(-40000, 40000), side(-1.5f, 1.5f), slant(-0.02f, 0.02f);
        for (int j = 0; j < kSmallBoxes; ++j) {
            // In the gaps between the long boxes, out of the rays' way.
            int column = j % kLongBoxes, row = j / kLongBoxes;
            float x = float(column) * kSpacing + kSpacing / 2;
            small.push_back({{x, -8.0f + 8.0f * float(row), along(random)}, Vec3(0), Vec3(1)});
        }
        for (int k = 0; k < kRays; ++k) {
            int box = (k * 37) % kLongBoxes;
            Vec3 origin(float(box) * kSpacing + side(random), kRayHeight, along(random));
            rays.push_back({origin, glm::normalize(Vec3(slant(random), -1, slant(random))), box});
        }
    }

    /// The long box as it is rewritten in `frame`: its height and centre change a little.
    static Box Long(int i, int frame) {
        float height = 1 + 0.01f * float((frame + i) % 3);
        float lift = 0.005f * float((frame + i) % 5);
        return {{float(i) * kSpacing, 0, 0}, {0, lift, 0}, {kLongWidth, height, kLongLength}};
    }

    /// The exact distance to the top face of the ray's long box.
    static double Expected(const Cast& ray, int frame) {
        Box b = Long(ray.box, frame);
        double top = double(b.center.y) + double(b.size.y) / 2;
        DVec3 dir = glm::normalize(DVec3(ray.direction));
        return (double(ray.origin.y) - top) / -dir.y;
    }
};

const Layout& TheLayout() {
    static const Layout layout;
    return layout;
}

/// Misses and wrong distances seen over a run.
struct Tally {
    long misses = 0;
    long wrong = 0;
    void Check(bool hit, double distance, double expected) {
        if (!hit)
            ++misses;
        else if (std::abs(distance - expected) > kDistanceTolerance)
            ++wrong;
    }
};

void Casts_Ours(benchmark::State& state) {
    const Layout& layout = TheLayout();
    RegisterPhysicsTypes(TypeRegistry::Get());
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
    engine.Scenes().CreateScene("Bench");
    auto add = [&](const Box& b) -> BoxCollider& {
        SceneObject& o = engine.CreateObject("Box");
        o.GetTransform().SetPosition(b.position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetCenter(b.center);
        box.SetSize(b.size);
        return box;
    };
    std::vector<BoxCollider*> longBoxes;
    for (int i = 0; i < kLongBoxes; ++i) longBoxes.push_back(&add(Layout::Long(i, 0)));
    for (const Box& b : layout.small) add(b);

    Tally tally;
    long castAllocations = 0;
    int frame = 0;
    auto runFrame = [&](bool check) {
        ++frame;
        for (int i = 0; i < kLongBoxes; ++i) {
            Box b = Layout::Long(i, frame);
            longBoxes[std::size_t(i)]->SetCenter(b.center);
            longBoxes[std::size_t(i)]->SetSize(b.size);
        }
        long before = Allocations();
        for (const Cast& c : layout.rays) {
            RaycastHit hit;
            bool found = world.Raycast(Ray(c.origin, c.direction), hit, kRayLength);
            if (check) tally.Check(found, hit.distance, Layout::Expected(c, frame));
        }
        castAllocations += Allocations() - before;
    };
    runFrame(false);  // warms the scratch buffers
    castAllocations = 0;
    for (auto _ : state) runFrame(true);

    state.counters["misses"] = double(tally.misses);
    state.counters["wrong"] = double(tally.wrong);
    state.counters["allocs"] = double(castAllocations);
    if (tally.misses || tally.wrong || castAllocations) {
        std::string why = "our casts: " + std::to_string(tally.misses) + " misses, " +
                          std::to_string(tally.wrong) + " wrong distances, " +
                          std::to_string(castAllocations) + " allocations";
        Failures().push_back(why);
        state.SkipWithError(why.c_str());
    }
}

/// The same boxes in the library's own collision world, rewritten through its own calls.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Held by value: a deque never moves what it holds.
    std::deque<btBoxShape> shapes;
    std::deque<btCollisionObject> objects;

    btCollisionObject& Add(const Box& b) {
        btBoxShape& shape = shapes.emplace_back(btVector3(0.5, 0.5, 0.5));
        shape.setLocalScaling(btVector3(b.size.x, b.size.y, b.size.z));
        btCollisionObject& object = objects.emplace_back();
        object.setCollisionShape(&shape);
        Place(object, b);
        world.addCollisionObject(&object);
        return object;
    }
    static void Place(btCollisionObject& o, const Box& b) {
        Vec3 c = b.position + b.center;
        o.getWorldTransform().setIdentity();
        o.getWorldTransform().setOrigin(btVector3(c.x, c.y, c.z));
    }
    ~BulletScene() {
        for (auto& o : objects) world.removeCollisionObject(&o);
    }
};

void Casts_BulletRayTest(benchmark::State& state) {
    const Layout& layout = TheLayout();
    BulletScene scene;
    for (int i = 0; i < kLongBoxes; ++i) scene.Add(Layout::Long(i, 0));
    for (const Box& b : layout.small) scene.Add(b);
    scene.world.updateAabbs();

    Tally tally;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kLongBoxes; ++i) {
            Box b = Layout::Long(i, frame);
            btCollisionObject& o = scene.objects[std::size_t(i)];
            scene.shapes[std::size_t(i)].setLocalScaling(btVector3(b.size.x, b.size.y, b.size.z));
            BulletScene::Place(o, b);
            scene.world.updateSingleAabb(&o);
        }
        for (const Cast& c : layout.rays) {
            btVector3 from(c.origin.x, c.origin.y, c.origin.z);
            Vec3 end = c.origin + c.direction * kRayLength;
            btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            scene.world.rayTest(from, to, result);
            tally.Check(result.hasHit(), result.m_closestHitFraction * double(kRayLength),
                        Layout::Expected(c, frame));
        }
    }
    // Its misses are what our own casts exist for; they are reported, not failed.
    state.counters["misses"] = double(tally.misses);
    state.counters["wrong"] = double(tally.wrong);
}

BENCHMARK(Casts_Ours)->Name("Casts/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Casts_BulletRayTest)->Name("Casts/BulletRayTest")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
