/*
 * Floats crates on a water surface and checks buoyancy, current, splashes and the moving mesh. A
 * crate takes part once its collider is handed to AddFloatingBody(), and Steps() then lets the
 * water act on it. Ripples are off unless a test turns them on, so waves in the splash test come
 * from the crate. The expected heights follow from a unit box that cannot turn, whose depth under
 * water equals its mass.
 */
#include "platform/physics/water_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"
#include "platform/scene/type_info.h"

namespace sl::test {
namespace {

/// Counts the splashes its object is told of.
class SplashCounter final : public Component {
public:
    int splashes = 0;
    static void Describe(TypeInfo<SplashCounter>& type) {
        // The tests do not call the method themselves: the water reaches it through this
        // registered name, so the string must stay the one the water uses.
        type.Operation("OnWaterSplash", &SplashCounter::OnWaterSplash);
    }
    void OnWaterSplash() { ++splashes; }
};

class Water : public PhysicsTest {
protected:
    Water() { TypeRegistry::Get().Add<SplashCounter>(); }

    /// Still water 20 wide whose surface is at y 0.
    WaterSurface& StillWater() {
        auto& water = Object("River").AddComponent<WaterSurface>();
        // The object sits at the origin, so the water spans x from -10 to 10.
        water.size = {20, 4};
        water.rippleHeight = 0;
        return water;
    }
    /// A unit box of the given mass, its centre at `position`.
    Rigidbody& Crate(float mass, Vec3 position) {
        BoxCollider& box = Box("Crate", position, {1, 1, 1});
        auto& body = box.Object().AddComponent<Rigidbody>();
        body.SetMass(mass);
        // Kept upright, the box has a volume under water equal to the depth of its underside,
        // which the height check relies on.
        body.SetConstraints(RigidbodyConstraints::FreezeRotation);
        return body;
    }
    // The water registers colliders, while the tests hold on to bodies.
    static Collider& ColliderOf(Rigidbody& body) { return *body.GetComponent<Collider>(); }
    float HighestWave(const WaterSurface& water) const {
        float highest = 0;
        // Takes absolute heights so that a trough counts as much as a crest; with no columns the
        // result is 0.
        for (std::size_t i = 0; i < std::size_t(water.columns); ++i)
            highest = std::max(highest, std::abs(water.ColumnHeight(i)));
        return highest;
    }
};

TEST_F(Water, ALightBodyFloatsAtTheSurfaceAndAHeavyOneSinks) {
    struct Case {
        float mass;
        bool floats;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.8f, true}, Case{5, false}}) {
        SCOPED_TRACE(c.mass);
        WaterSurface& water = StillWater();
        Rigidbody& body = Crate(c.mass, {0, 0, 0});
        water.AddFloatingBody(ColliderOf(body));
        Steps(400);
        const float y = body.GetTransform().Position().y;
        if (c.floats) {
            // At rest a floating box of unit volume is under water by its mass.
            EXPECT_NEAR(y, 0.5f - c.mass, 0.05f);
        } else {
            EXPECT_LT(y, -3);
        }
        // Both go before the next case, which builds a new crate and river in the same place. The
        // body is still registered with the water when it is destroyed.
        engine.DestroyImmediate(body.Object());
        engine.DestroyImmediate(water.Object());
    }
}

TEST_F(Water, TheCurrentPushesFloatingBodiesItsWayAndStopsWhenSwitchedOff) {
    struct Case {
        WaterFlowDirection direction;
        bool on;
        float scale;
        float xSign;  // which way the body goes along the surface: -1, 0 or +1
        float ySign;
    };
    // The flow must be switched on, have a direction and have a scale above 0 to move the crate;
    // three cases take away one of these and expect no movement.
    const Case cases[] = {
        {WaterFlowDirection::Right, true, 1, 1, 0},  {WaterFlowDirection::Left, true, 1, -1, 0},
        {WaterFlowDirection::Right, false, 1, 0, 0}, {WaterFlowDirection::None, true, 1, 0, 0},
        {WaterFlowDirection::Right, true, 0, 0, 0},  {WaterFlowDirection::Down, true, 1, 0, -1},
        {WaterFlowDirection::Up, true, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.direction) << " on " << c.on << " scale " << c.scale);
        WaterSurface& water = StillWater();
        Rigidbody& body = Crate(0.5f, {0, 0, 0});
        water.AddFloatingBody(ColliderOf(body));
        Steps(200);  // settled afloat
        // Taken after settling, so the first bobbing is not mistaken for a push.
        const Vec3 start = body.GetTransform().Position();
        water.SetFlowDirection(c.direction);
        water.SetFlowEnabled(c.on);
        water.SetForceScale(c.scale);
        Steps(50);
        const Vec3 moved = body.GetTransform().Position() - start;
        if (c.xSign == 0) {
            EXPECT_NEAR(moved.x, 0, 0.01f);
        } else {
            // Multiplying by the sign lets one check serve both ways: a move of -0.5 with sign -1
            // becomes 0.5. The vertical limit further down is smaller because buoyancy pulls the
            // crate back to its line, while nothing holds it sideways.
            EXPECT_GT(moved.x * c.xSign, 0.2f);
        }
        if (c.ySign == 0) {
            EXPECT_NEAR(moved.y, 0, 0.02f);
        } else {
            EXPECT_GT(moved.y * c.ySign, 0.03f);
        }
        engine.DestroyImmediate(body.Object());
        engine.DestroyImmediate(water.Object());
    }
}

TEST_F(Water, ADroppedBodySplashesOncePerEntryAndItsWavesSettle) {
    WaterSurface& water = StillWater();
    Rigidbody& body = Crate(0.4f, {0, 3, 0});
    auto& counter = body.Object().AddComponent<SplashCounter>();
    // Registered while still in the air, with its underside 2.5 above the water, so the fall
    // counts as an entry.
    water.AddFloatingBody(ColliderOf(body));
    Steps(60);
    EXPECT_EQ(counter.splashes, 1);
    EXPECT_GT(HighestWave(water), 0.05f) << "the splash throws up the water";
    Steps(200);  // bobbing at the line is no new entry
    EXPECT_EQ(counter.splashes, 1);

    // Lifting the crate clear of the water makes the next fall a new entry; zeroing its velocity
    // starts that fall from rest.
    body.GetTransform().SetPosition({2, 3, 0});
    body.SetVelocity(Vec3(0));
    Steps(60);
    EXPECT_EQ(counter.splashes, 2);

    // Gives the waves time to die down to below a tenth of the height the first splash had to
    // pass.
    Steps(1500);
    EXPECT_LT(HighestWave(water), 0.005f);
}

TEST_F(Water, ABodyRegisteredUnderWaterOrNoLongerFloatingDoesNotSplash) {
    WaterSurface& water = StillWater();
    // With mass 0.5 the centre belongs at 0, so the crate starts in balance, already half under
    // water.
    Rigidbody& resting = Crate(0.5f, {0, 0, 0});
    auto& counter = resting.Object().AddComponent<SplashCounter>();
    Collider& collider = ColliderOf(resting);
    water.AddFloatingBody(collider);
    // Registering a collider twice must leave a single entry, or it would be lifted twice.
    water.AddFloatingBody(collider);
    EXPECT_EQ(water.FloatingBodyCount(), 1u);
    Steps(100);
    EXPECT_EQ(counter.splashes, 0);

    water.RemoveFloatingBody(collider);
    EXPECT_FALSE(water.IsFloating(collider));
    // The same drop that makes a splash for a registered body; here the crate passes through the
    // surface unnoticed.
    resting.GetTransform().SetPosition({0, 3, 0});
    resting.SetVelocity(Vec3(0));
    Steps(60);
    EXPECT_EQ(counter.splashes, 0);
    EXPECT_LT(resting.GetTransform().Position().y, -1) << "nothing holds it up any more";
}

TEST_F(Water, TheSurfaceFollowsItsObjectAndItsMeshMoves) {
    WaterSurface& water = StillWater();
    water.rippleHeight = 0.1f;
    water.GetTransform().SetPosition({0, 2, 0});
    // The water ends at x 10, so 30 lies outside and gives the object's own height. It is asked
    // before a step has run, so the move counts at once.
    EXPECT_NEAR(water.SurfaceHeightAt({30, 0, 0}), 2, 1e-5) << "beyond its ends the water is at rest";
    // Has to be a copy: the later read is a reference to the mesh's own list, and two references
    // could not show a change.
    const std::vector<Vec3> before = water.SurfaceMesh()->Vertices();
    Steps(10);
    const std::vector<Vec3>& after = water.SurfaceMesh()->Vertices();
    ASSERT_EQ(before.size(), after.size());
    EXPECT_NE(before, after) << "the ripple runs";
    const float surface = water.SurfaceHeightAt({1, 0, 0});
    // Inside the water the height may differ from 2 by the ripple's 0.1, with 0.01 to spare.
    EXPECT_NEAR(surface, 2, 0.11f);
}

}  // namespace
}  // namespace sl::test
