/*
 * Pins down what a controller promises about its name and trigger proxy, the static registry, the
 * cache of what it stands on, its axes, its collision masks, the freeze during a camera turn and
 * the resizing of its proxy. The tests call the controller directly and run frames only where time
 * matters. Each one calls StartRig before it makes a controller. The mask a controller was created
 * with is the state that the collision switches and the end of a turn go back to.
 */
#include "player/quillo_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "player/controller_fixture.h"
#include "player/surface_modifier.h"

namespace sl {
namespace {

class QuilloControllerTest : public test::ControllerFixture {};

TEST_F(QuilloControllerTest, CreationNamesEachControllerForTheRunAndBuildsItsTriggerProxy) {
    StartRig();
    QuilloController& a = MakeWalker("Walker", Vec3(0));
    QuilloController& b = MakeWalker("Walker", Vec3(3, 0, 0));
    EXPECT_EQ(a.Object().Name(), "Walker_1");
    EXPECT_EQ(b.Object().Name(), "Walker_2");
    // The counter holds the next number to give out: after Walker_1 and Walker_2 it stands at 3.
    EXPECT_EQ(QuilloController::GlobalId(), 3);

    SceneObject* proxy = a.Object().FindChild("Proxy");
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->Layer(), Layer("ChrProxy"));
    BoxCollider* box = a.ColliderProxy();
    ASSERT_TRUE(box);
    EXPECT_EQ(&box->Object(), proxy);
    EXPECT_TRUE(box->IsTrigger());
    // A centre at 0.5 with height 1 puts the bottom of the box at the walker's origin, so it spans
    // heights 0 to 1.
    ExpectVec(box->Center(), Vec3(0, 0.5f, 0));
    ExpectVec(box->Size(), Vec3(1));
    ExpectVec(proxy->GetTransform().Position(), Vec3(0));
}

TEST_F(QuilloControllerTest, AnExistingProxyChildIsKeptButGetsTheLayerAndBoxOfAProxy) {
    StartRig();
    SceneObject& o = GetEngine().CreateObject("Crate");
    // The object stays inactive until its own box, the Proxy child and the controller are all in
    // place.
    o.SetActive(false);
    o.AddComponent<BoxCollider>().SetSize(Vec3(2, 1, 1));
    SceneObject& child = GetEngine().CreateObject("Proxy");
    child.SetParent(&o, false);
    BoxCollider& own = child.AddComponent<BoxCollider>();
    own.SetSize(Vec3(5));
    o.AddComponent<QuilloController>();
    o.SetActive(true);

    QuilloController* c = o.GetComponent<QuilloController>();
    EXPECT_EQ(o.ChildCount(), 1u);
    EXPECT_EQ(c->ColliderProxy(), &own);
    EXPECT_EQ(child.Layer(), Layer("ChrProxy"));
    EXPECT_TRUE(own.IsTrigger());
    // The child's box is the same component as before, but its size of 5 has given way to the size
    // of the parent's box.
    ExpectVec(own.Size(), Vec3(2, 1, 1));
}

TEST_F(QuilloControllerTest, RegistryFindsListedControllersAndFallsBackToTheObject) {
    StartRig();
    QuilloController& c = MakeWalker("Walker", Vec3(0));
    // Kept apart because `c` dangles once the component is destroyed below. Only the component
    // goes, not its object, so the transform can still serve as the lookup key.
    Transform* tm = &c.GetTransform();
    EXPECT_EQ(QuilloController::GetController(tm), &c);
    EXPECT_EQ(QuilloController::GetController(nullptr), nullptr);

    c.SetEnabled(false);
    EXPECT_EQ(QuilloController::Controllers().size(), 1u) << "disabled controllers stay listed";

    GetEngine().DestroyImmediate(c);
    EXPECT_EQ(QuilloController::GetController(tm), nullptr);
    QuilloController::ResetAllControllers();
    EXPECT_TRUE(QuilloController::Controllers().empty());
}

TEST_F(QuilloControllerTest, StandingOnTheGroundOfThePreviousStepReusesItsCachedComponents) {
    StartRig();
    QuilloController& c = MakeWalker("Walker", Vec3(0, 5, 0));
    SceneObject& ground = MakeBlock("Ground", Vec3(0), Vec3(4, 1, 4), "Platforms", true);
    PseudoPerspective* pp = ground.GetComponent<PseudoPerspective>();

    c.SetStandingOn(&ground);
    EXPECT_EQ(c.StandingOnPerpective(), pp);
    c.SetStandingOnPrev(&ground);
    EXPECT_EQ(c.StandingOnPerpectivePrev(), pp);

    // Null has to clear all five cached components, or the controller would go on acting on ground
    // it has left.
    c.SetStandingOn(nullptr);
    EXPECT_EQ(c.StandingOnPerpective(), nullptr);
    EXPECT_EQ(c.StandingOnPathMovement(), nullptr);
    EXPECT_EQ(c.StandingOnController(), nullptr);
    EXPECT_EQ(c.StandingOnCheckPointDirection(), nullptr);
    EXPECT_EQ(c.StandingOnSurfaceModifier(), nullptr);

    // A component added since is not seen: the previous step's cache is taken without a lookup.
    ground.AddComponent<SurfaceModifier>();
    // The ground equals the previous step's ground, so that step's cached set is copied: the
    // perspective is back and the new SurfaceModifier is missed. Code that adds components to
    // ground in use must reckon with this.
    c.SetStandingOn(&ground);
    EXPECT_EQ(c.StandingOnPerpective(), pp);
    EXPECT_EQ(c.StandingOnSurfaceModifier(), nullptr);
}

struct SnapCase {
    Vec3 right;
    Vec3 expected;
};

// Components close to 0 or 1 snap to it one at a time, and the vector is not normalised
// afterwards: (0.00005, 0.99995, -0.3) becomes (0, 1, -0.3), with the -0.3 left alone.
TEST_F(QuilloControllerTest, AxesAreSnappedComponentByComponentWithoutNegativeZero) {
    StartRig();
    QuilloController& c = MakeWalker("Walker", Vec3(0));
    const SnapCase cases[] = {
        {{0.99995f, 0, 0.00004f}, {1, 0, 0}},
        {{-0.00003f, 0, 1}, {0, 0, 1}},
        {{0.00005f, 0.99995f, -0.3f}, {0, 1, -0.3f}},
        {{-1, 0, 0}, {-1, 0, 0}},
    };
    for (const SnapCase& k : cases) {
        c.SetVectors(k.right);
        ExpectVec(c.GetRightVector(), k.expected);
        ExpectVec(c.GetRightAxisAbs(), glm::abs(k.expected));
        // Negative zero compares equal to zero, so the vector comparison cannot tell them apart;
        // the sign bit can. The second case, with x at -0.00003, is the one that could round to
        // -0.
        EXPECT_FALSE(std::signbit(c.GetRightVector().x) && c.GetRightVector().x == 0);
        EXPECT_FALSE(std::signbit(c.GetRightVector().z) && c.GetRightVector().z == 0);
    }
}

TEST_F(QuilloControllerTest, AWalkersOwnRightAxisStaysWhileUpAndForwardFollowTheCamera) {
    StartRig();
    QuilloController& c = MakeWalker("Walker", Vec3(0));
    ExpectVec(c.GetRightVector(), Vec3(1, 0, 0));
    ExpectVec(c.GetFwdVector(), Vec3(0, 0, 1));

    c.SetVectors(Vec3(0, 0, 1));
    mainCamera->GetTransform().SetEulerAngles(Vec3(0, 90, 0));
    // Repeated after the camera's turn: right stays the +z passed in, while a yaw of 90 degrees
    // takes forward from +z to +x.
    c.SetVectors(Vec3(0, 0, 1));
    ExpectVec(c.GetRightVector(), Vec3(0, 0, 1));
    ExpectVec(c.GetFwdVector(), Vec3(1, 0, 0));

    // A pitched camera tilts the up axis: gravity and the vertical rays follow it.
    mainCamera->GetTransform().SetEulerAngles(Vec3(-30, 0, 0));
    // Without an argument the stored right axis is kept. Pitching by -30 degrees gives an up axis
    // of about (0, 0.866, -0.5).
    c.SetVectors();
    ExpectVec(c.GetUpVector(), Vec3(0, std::cos(30 * kDeg2Rad), -std::sin(30 * kDeg2Rad)), 1e-3f);
}

TEST_F(QuilloControllerTest, CollisionSwitchesClearLayerBitsAndComeBackToTheMaskOfCreation) {
    StartRig();
    const LayerMask platforms = Mask("Platforms");
    const LayerMask oneWay = Mask("OneWayPlatforms");
    const LayerMask moving = Mask("MovingPlatforms");
    const LayerMask movingOneWay = Mask("MovingOneWayPlatforms");
    const LayerMask all{platforms.bits | oneWay.bits | moving.bits | movingOneWay.bits};
    // The masks are set in the callback handed to MakeWalker, which makes them the mask of
    // creation that CollisionsOn returns to at the end.
    QuilloController& c = MakeWalker("Walker", Vec3(0), [&](QuilloController& q) {
        q.PlatformMask = all;
        q.OneWayPlatformMask = oneWay;
        q.MovingPlatformMask = LayerMask{moving.bits | oneWay.bits};  // shares a layer with the one-way mask
        q.MovingOneWayPlatformMask = movingOneWay;
    });

    c.CollisionsOffWithOneWayPlatforms();
    // The one-way switch clears the moving one-way layer as well as the fixed one, so two of the
    // four layers remain.
    EXPECT_EQ(c.PlatformMask.bits, platforms.bits | moving.bits);
    c.CollisionsOffWithOneWayPlatforms();
    EXPECT_EQ(c.PlatformMask.bits, platforms.bits | moving.bits) << "a second call changes nothing";
    // The moving mask also holds the one-way layer, which is already off. Bits have to be cleared
    // rather than toggled or subtracted, since either of those would disturb layers that are
    // already absent.
    c.CollisionsOffWithMovingPlatforms();
    EXPECT_EQ(c.PlatformMask.bits, platforms.bits) << "absent and shared layers stay off";

    c.CollisionsOff();
    EXPECT_EQ(c.PlatformMask.bits, 0u);
    c.CollisionsOn();
    // All four layers return, including those switched off one by one before CollisionsOff: the
    // mask of creation comes back, not the last one in use.
    EXPECT_EQ(c.PlatformMask, all);
}

TEST_F(QuilloControllerTest, TimedSwitchEndsWithTheMaskOfCreation) {
    StartRig();
    QuilloController& c = MakeWalker("Walker", Vec3(0), [&](QuilloController& q) {
        q.OneWayPlatformMask = Mask("OneWayPlatforms");
        q.PlatformMask = LayerMask{Mask("Platforms").bits | q.OneWayPlatformMask.bits};
    });
    const LayerMask created = c.PlatformMask;
    c.Start(c.DisableCollisionsWithOneWayPlatforms(0.2f));
    // No frame has run since Start, so the routine must clear the layer in its first step, before
    // it waits. The 10 frames below then outlast the 0.2 seconds.
    EXPECT_EQ(c.PlatformMask, Mask("Platforms"));
    Frames(10);
    EXPECT_EQ(c.PlatformMask, created);
}

// One walker has gravity on and the other has it off, so restoring what was saved can be told from
// simply switching gravity on.
TEST_F(QuilloControllerTest, ASecondTurnStartDuringAnOrbitStepKeepsWhatTheFirstSaved) {
    StartRig();
    QuilloController& on = MakeWalker("On", Vec3(0, 10, 0));
    QuilloController& off = MakeWalker("Off", Vec3(4, 10, 0));
    off.GravityActive(false);
    on.SetHorizontalForce(3);
    const LayerMask created = on.PlatformMask;
    on.CollisionsOffWithOneWayPlatforms();

    for (QuilloController* c : {&on, &off}) {
        c->OnCameraRotationStarted();
        // The second call finds gravity off and the mask at 0. Were these saved over the first
        // values, the end of the turn would restore a frozen walker.
        c->OnCameraRotationStarted();
        EXPECT_FALSE(c->IsGravityActive());
        EXPECT_EQ(c->PlatformMask.bits, 0u);
        EXPECT_FALSE(c->ColliderProxy()->Enabled());
    }
    // The walker hangs at height 10 with a horizontal force of 3, so both falling and drifting
    // would show in these frames.
    const Vec3 frozenAt = on.GetTransform().Position();
    Frames(3);
    ExpectVec(on.GetTransform().Position(), frozenAt);

    for (QuilloController* c : {&on, &off}) {
        c->OnCameraDirChanged();
        c->OnCameraDirChanged();
        EXPECT_TRUE(c->ColliderProxy()->Enabled());
    }
    EXPECT_TRUE(on.IsGravityActive());
    EXPECT_FALSE(off.IsGravityActive());
    // The speed from before the turn survives the freeze.
    EXPECT_FLOAT_EQ(on.Speed().x, 3);
    // The one-way switch made before the turn is not carried over; the mask of creation returns
    // instead.
    EXPECT_EQ(on.PlatformMask, created);
}

TEST_F(QuilloControllerTest, ResizedProxyKeepsItsBottomAndGrowsBackOnlyWithHeadRoom) {
    StartRig();
    QuilloController& c = MakeWalker("Walker", Vec3(0));
    EXPECT_FALSE(c.CanGoBackToOriginalSize()) << "an unresized proxy";

    c.ResizeCollider(Vec2(0.8f, 0.6f));
    BoxCollider* proxy = c.ColliderProxy();
    ExpectVec(proxy->Size(), Vec3(0.8f, 0.6f, 0));
    // The bottom stays at 0: half of the new height 0.6 puts the centre at 0.3. The depth becomes
    // 0 because the new size has only two components.
    ExpectVec(proxy->Center(), Vec3(0, 0.3f, 0));
    EXPECT_FALSE(c.CanGoBackToOriginalSize()) << "nothing above";

    MakeBlock("Ceiling", Vec3(0, 1, 0), Vec3(4, 0.2f, 4));
    // True means that something is overhead. The ceiling spans heights 0.9 to 1.1, clear of the
    // small box with its top at 0.6 but in the way of the full one with its top at 1.
    EXPECT_TRUE(c.CanGoBackToOriginalSize()) << "must stay small under a platform";

    // The reset makes no check for head room: the ceiling is still there and the full size comes
    // back regardless.
    c.ResetColliderSize();
    ExpectVec(proxy->Size(), Vec3(1));
    ExpectVec(proxy->Center(), Vec3(0, 0.5f, 0));
}

}  // namespace
}  // namespace sl
