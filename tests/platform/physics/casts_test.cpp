/*
 * Runs ray and box casts against a small scene of colliders and checks which one is hit, how far
 * away, and with what point and normal. The fixture builds the shared scene before each test, and
 * tests add objects in places where the shared ones do not interfere. Several tests change a
 * transform, size, layer or mesh and query again immediately, with no simulation step between, so
 * queries must pick up pending changes themselves. Casts that begin inside a collider, or have no
 * length, report nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "physics_fixture.h"
#include "platform/math/rotation.h"

namespace sl::test {
namespace {

// Masks carry one bit per layer, so this layer is selected by 1u << 8, which is 256.
constexpr int kPlatformLayer = 8;
// Fills the distance column of cases that expect no hit; it is never compared.
constexpr float kNone = -1;

// Lays out targets centred at z 10, each on its own line along z, so a ray from z 0 can pick out
// one by its x and y. Names identify the hits, and the trigger and the ledge differ from the wall
// in just one property each.
class Casts : public PhysicsTest {
protected:
    Casts() {
        engine.Layers().Set(kPlatformLayer, "Platforms");
        Box("Wall", {0, 0, 10}, {2, 2, 2});
        Ball("Ball", {5, 0, 10}, 1);
        auto& capsule = Object("Pill", {-6, 0, 10}).AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(3);
        capsule.SetDirection(2);  // along z, from z 8.5 to 11.5
        Box("Volume", {0, 5, 10}, {2, 2, 2}).SetIsTrigger(true);
        Box("Ledge", {0, -5, 10}, {2, 2, 2}).Object().SetLayer(kPlatformLayer);
        // A mirrored parent moves its child's box to the other side.
        SceneObject& mirror = Object("Mirror", {0, 10, 0});
        mirror.GetTransform().SetLocalScale({-1, 1, 1});
        Box("Mirrored", {3, 0, 10}, {1, 1, 1}, &mirror);
    }
};

struct RayCase {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    // Measured in world units from the origin, whatever the length of the direction.
    float length;
    LayerMask mask;
    const char* hit;  // "" for none
    float distance;
};

// Each row changes one condition of a cast. The far start must give exactly 1000009, because
// floats of that size are 0.0625 apart and the tolerance is much smaller.
TEST_F(Casts, NearestHitOfEachKindOfShape) {
    const LayerMask all = LayerMask::Everything();
    const RayCase cases[] = {
        {"box face", {0, 0, 0}, {0, 0, 1}, 100, all, "Wall", 9},
        {"no length limit", {0, 0, -1e6f}, {0, 0, 1}, Physics::kInfinity, all, "Wall", 1e6f + 9},
        {"too short", {0, 0, 0}, {0, 0, 1}, 8.5f, all, "", kNone},
        {"length zero", {0, 0, 9}, {0, 0, 1}, 0, all, "", kNone},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, all, "", kNone},
        {"starts inside", {0, 0, 10}, {0, 0, 1}, 100, all, "", kNone},
        {"sphere", {5, 0, 0}, {0, 0, 1}, 100, all, "Ball", 9},
        {"capsule end", {-6, 0, 0}, {0, 0, 1}, 100, all, "Pill", 8.5f},
        {"capsule side", {-10, 0, 10}, {1, 0, 0}, 100, all, "Pill", 3.5f},
        {"trigger", {0, 5, 0}, {0, 0, 1}, 100, all, "Volume", 9},
        {"layer in mask", {0, -5, 0}, {0, 0, 1}, 100, LayerMask{1u << kPlatformLayer}, "Ledge", 9},
        {"layer outside mask", {0, -5, 0}, {0, 0, 1}, 100, LayerMask{1u}, "", kNone},
        {"mirrored child", {-3, 10, 0}, {0, 0, 1}, 100, all, "Mirrored", 9.5f},
        {"mirror's other side", {3, 10, 0}, {0, 0, 1}, 100, all, "", kNone},
        {"from behind", {0, 0, 20}, {0, 0, -1}, 100, all, "Wall", 9},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast(Ray(c.origin, c.direction), hit, c.length, c.mask);
        ASSERT_EQ(found, c.hit[0] != 0);
        if (!found) continue;
        EXPECT_EQ(hit.collider->Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5);
        // The reported point and distance must describe the same place on the ray, whose direction
        // has been normalised.
        EXPECT_NEAR(glm::length(hit.point - Ray(c.origin, c.direction).GetPoint(hit.distance)), 0, 1e-5);
        EXPECT_LT(glm::dot(hit.normal, glm::normalize(c.direction)), 0) << "normal faces the ray";
    }
}

TEST_F(Casts, AllHitsFillTheBufferNearestFirst) {
    // A row of boxes on the ray, made far to near so that creation order is not distance order.
    for (int z : {40, 30, 20}) Box("Row" + std::to_string(z), {20, 0, float(z)}, {1, 1, 1});
    Ray ray({20, 0, 0}, {0, 0, 1});

    std::array<RaycastHit, 8> wide;
    ASSERT_EQ(Physics::RaycastNonAlloc(ray, wide, 100), 3);
    EXPECT_EQ(wide[0].collider->Name(), "Row20");
    EXPECT_EQ(wide[1].collider->Name(), "Row30");
    EXPECT_EQ(wide[2].collider->Name(), "Row40");
    EXPECT_FLOAT_EQ(wide[0].distance, 19.5f);

    std::array<RaycastHit, 2> narrow;
    // Three boxes are on the ray but two fit. The nearest two must be kept, not the first two
    // found, and the result counts what was written.
    ASSERT_EQ(Physics::RaycastAll(ray, narrow, 100), 2);
    EXPECT_EQ(narrow[1].collider->Name(), "Row30");
    // Row20 begins at 19.5 and Row30 at 29.5, so a length of 25 reaches just one.
    EXPECT_EQ(Physics::RaycastAll(ray, narrow, 25), 1);
    EXPECT_EQ(Physics::RaycastAll(ray, std::span<RaycastHit>(), 100), 0);
}

TEST_F(Casts, HitNamesTheBodyAndItsObject) {
    // The body is on the parent and the collider on the child, so the two objects a hit refers to
    // can be told apart.
    SceneObject& cart = Object("Cart", {30, 0, 0});
    auto& body = cart.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    Box("Crate", {0, 0, 10}, {2, 2, 2}, &cart);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({30, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_EQ(hit.collider->Name(), "Crate");
    EXPECT_EQ(hit.rigidbody, &body);
    // With a body, the transform is that of the body's object and not the collider's.
    EXPECT_EQ(&hit.transform->Object(), &cart);
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    // The same hit is used again, so the body left by the previous cast must be cleared.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(&hit.transform->Object(), &hit.collider->Object());
}

TEST_F(Casts, ChangesAreSeenAtOnceAndOffCollidersAreGone) {
    BoxCollider& wall = *engine.Find("Wall")->GetComponent<BoxCollider>();
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;

    wall.SetSize({2, 2, 4});
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100));
    // The box is now 4 deep around z 10, so its near face is at 8.
    EXPECT_FLOAT_EQ(hit.distance, 8);
    EXPECT_EQ(wall.Bounds().Min(), Vec3(-1, -1, 8));

    wall.GetTransform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100));
    // The centre moves to 20 and half the depth is 2, which puts the face at 18.
    EXPECT_FLOAT_EQ(hit.distance, 18);
    wall.SetCenter({0, 0, -2});
    EXPECT_EQ(wall.Bounds().Center(), Vec3(0, 0, 18));

    wall.SetEnabled(false);
    EXPECT_TRUE(wall.Bounds().IsEmpty());
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100));
    // A disabled collider is gone from its own cast as well, not just from the scene's.
    EXPECT_FALSE(wall.Raycast(ray, hit, 100));
    wall.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit, 100));
    // The collider itself stays enabled here; the inactive object alone must take it out of the
    // queries.
    wall.Object().SetActive(false);
    EXPECT_TRUE(wall.Bounds().IsEmpty());
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100));
}

TEST_F(Casts, ALayerChangeIsSeenAtOnceByMaskedCasts) {
    SceneObject& ledge = *engine.Find("Ledge");
    const LayerMask platforms{1u << kPlatformLayer};
    const LayerMask defaults{1u};
    const Ray ray({0, -5, 0}, {0, 0, 1});
    std::array<RaycastHit, 4> hits;
    RaycastHit hit;
    // Asks the nearest-hit, all-hits and box casts the same question and requires one answer, so a
    // layer change that reaches only one kind of query fails. The returned value is that of the
    // single ray.
    auto seen = [&](LayerMask mask) {
        const bool ray1 = Physics::Raycast(ray, hit, 100, mask);
        const bool rayAll = Physics::RaycastNonAlloc(ray, hits, 100, mask) == 1;
        const bool box = Physics::BoxCast({0, -5, 0}, Vec3(0.25f), {0, 0, 1}, hit, IdentityQuat(), 100, mask);
        EXPECT_EQ(ray1, rayAll);
        EXPECT_EQ(ray1, box);
        return ray1;
    };
    ASSERT_TRUE(seen(platforms));
    ledge.SetLayer(0);
    EXPECT_FALSE(seen(platforms));
    EXPECT_TRUE(seen(defaults));
    ledge.SetLayer(kPlatformLayer);
    EXPECT_TRUE(seen(platforms));
    EXPECT_FALSE(seen(defaults));
}

TEST_F(Casts, BoundsUnderMirroredAndTurnedParents) {
    SceneObject& parent = Object("Parent", {1, 2, 3});
    parent.GetTransform().SetLocalScale({-2, 1, 1});
    parent.GetTransform().SetLocalRotation(FromEuler({0, 90, 0}));
    BoxCollider& box = Box("Child", {1, 0, 0}, {1, 2, 3}, &parent);
    box.SetCenter({0.5f, 0, 0});

    // Local x 1.5 scaled by -2 is -3, then yaw 90 turns -x to +z.
    sl::Bounds b = box.Bounds();
    // The offset of 3 along z is added to the parent's (1, 2, 3), giving (1, 2, 6).
    EXPECT_NEAR(glm::length(b.Center() - Vec3(1, 2, 6)), 0, 1e-5);
    // The turn swaps the axes: the child's depth of 3 lies along x, and its width of 1, doubled by
    // the scale, along z.
    EXPECT_NEAR(glm::length(b.Size() - Vec3(3, 2, 2)), 0, 1e-5);

    RaycastHit hit;
    ASSERT_TRUE(box.Raycast(Ray({1, 2, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 5, 1e-5);
    // A negative scale reverses the winding of a shape, yet the normal must still point back at
    // the ray.
    EXPECT_NEAR(glm::length(hit.normal - Vec3(0, 0, -1)), 0, 1e-5);
}

TEST_F(Casts, OneColliderAloneAndAConvexPyramid) {
    // A view pyramid: apex at the origin, base a 2 x 2 square at z 4.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {-1, -1, 4}, {1, -1, 4}, {1, 1, 4}, {-1, 1, 4}});
    mesh->SetIndices({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3});
    auto& pyramid = Object("View", {40, 0, 0}).AddComponent<MeshCollider>();
    pyramid.SetConvex(true);
    pyramid.SetIsTrigger(true);
    pyramid.SetSharedMesh(mesh);

    EXPECT_EQ(pyramid.Bounds().Min(), Vec3(39, -1, 0));
    RaycastHit hit;
    ASSERT_TRUE(pyramid.Raycast(Ray({40, 0, 10}, {0, 0, -1}), hit, 100));
    // The ray comes down from z 10 and meets the base at z 4.
    EXPECT_NEAR(hit.distance, 6, 1e-5);
    EXPECT_FALSE(pyramid.Raycast(Ray({40, 0, 2}, {0, 0, -1}), hit, 100)) << "starts inside";
    // Alone: the wall in between does not count.
    engine.Find("Wall")->GetTransform().SetPosition({40, 0, 8});
    ASSERT_TRUE(pyramid.Raycast(Ray({40, 0, 10}, {0, 0, -1}), hit, 100));
    EXPECT_EQ(hit.collider, &pyramid);

    // Moving a vertex is seen at the next query.
    mesh->SetVertices({{0, 0, 0}, {-1, -1, 6}, {1, -1, 6}, {1, 1, 6}, {-1, 1, 6}});
    // The base is now at z 6. Starting at 6.5 keeps the moved wall, which begins at z 7, behind
    // the ray in this cast against the whole scene.
    ASSERT_TRUE(Physics::Raycast(Ray({40, 0, 6.5f}, {0, 0, -1}), hit, 100));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-5);
    EXPECT_NEAR(glm::length(pyramid.ClosestPoint({40, 0, 10}) - Vec3(40, 0, 6)), 0, 1e-5);
}

TEST_F(Casts, BoxCastMeetsTheFirstSurfaceSwept) {
    RaycastHit hit;
    // A 1 x 1 x 1 box swept along z meets the wall's face at z 9 after 8.5.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, Vec3(0.5f), {0, 0, 1}, hit, IdentityQuat(), 100));
    EXPECT_EQ(hit.collider->Name(), "Wall");
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5);
    // Off the ray's line, the box's width still catches the wall's edge.
    ASSERT_TRUE(Physics::BoxCast({1.4f, 0, 0}, Vec3(0.5f), {0, 0, 1}, hit, IdentityQuat(), 100));
    // The box spans x 0.9 to 1.9 and the wall ends at x 1, so they share a strip 0.1 wide that a
    // ray from the centre would miss.
    EXPECT_EQ(hit.collider->Name(), "Wall");
    // Turned 45 degrees, its edge leads by sqrt(0.5).
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, Vec3(0.5f), {0, 0, 1}, hit, FromEuler({0, 45, 0}), 100));
    EXPECT_NEAR(hit.distance, 9 - std::sqrt(0.5f), 1e-5);
    // Half extents built from signed camera axes may come out negative: their sizes count.
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {-0.5f, 0.5f, -0.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Name(), "Wall");
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5);
    // The sphere: first touch where the sphere meets the box's face.
    ASSERT_TRUE(Physics::BoxCast({5, 0, 0}, Vec3(0.5f), {0, 0, 1}, hit, IdentityQuat(), 100));
    // The box's leading face starts at z 0.5 and the nearest point of the sphere is at z 9,
    // leaving 8.5.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5);
    EXPECT_FALSE(Physics::BoxCast({0, 0, 9.2f}, Vec3(0.5f), {0, 0, 1}, hit, IdentityQuat(), 100))
        << "starts overlapping the wall";
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, Vec3(0.5f), {0, 0, 1}, hit, IdentityQuat(), 0));
}

TEST_F(Casts, ManyMovedBoxesAreEachFoundWhereTheyNowAre) {
    // Enough boxes, moved far enough, for the tree to be rebuilt more than once.
    constexpr int kSide = 12;
    // The pointers are kept while more objects are created, so components must stay at the same
    // address.
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < kSide * kSide; ++i) {
        int column = i % kSide, row = i / kSide;
        boxes.push_back(
            &Box("Grid" + std::to_string(i), {100.0f + float(column) * 3, 0, float(row) * 3}, Vec3(1)));
    }
    for (int round = 1; round <= 3; ++round) {
        // All boxes move before any is queried, so the first ray of a round meets a whole batch of
        // changes.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            Vec3 p = boxes[i]->GetTransform().Position();
            boxes[i]->GetTransform().SetPosition(p + Vec3(0, 0, 50.0f * float(round)));
            // Every third box also grows, to heights 1.5, 2 and 2.5, which changes its bounds in
            // addition to its place.
            if (i % 3 == 0) boxes[i]->SetSize({1, 1 + 0.5f * float(round), 1});
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            Vec3 p = boxes[i]->GetTransform().Position();
            RaycastHit hit;
            // Boxes are 1 wide and 3 apart, so a ray straight down through a centre can meet no
            // neighbour; a wrong or missing hit points to an outdated position.
            ASSERT_TRUE(Physics::Raycast(Ray(p + Vec3(0, 10, 0), {0, -1, 0}), hit, 20));
            EXPECT_EQ(hit.collider, boxes[i]);
            // The ray starts 10 above the centre, so half the height is taken off: in the last
            // round a grown box gives 10 - 1.25 = 8.75.
            EXPECT_NEAR(hit.distance, 10 - boxes[i]->Size().y / 2, 1e-5);
        }
    }
}

}  // namespace
}  // namespace sl::test
