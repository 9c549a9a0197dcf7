/*
 * Runs the controller frame by frame in small scenes built in code and checks landing, wall
 * contact, ceilings, pausing, squeezing, carrying and pushes. A test starts the rig first, because
 * blocks and walkers are created in the running engine, then places its objects, sets a force and
 * lets Frames take the steps before it reads State, Speed and the position. Expected distances
 * follow from speed times kFrameSeconds, which is 1/30: a force of 9 without gravity rises 0.3 in
 * one frame.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/controller_fixture.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

class ControllerStepTest : public test::ControllerFixture {
protected:
    /// A running game manager that may pause, with the shipped start-up files.
    GameManager& PausableGame() {
        // The files have to be in place before the GameManager is created, because it reads them
        // during the frames that follow.
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        GameManager& game = GetEngine().CreateObject("Managers").AddComponent<GameManager>();
        Frames(3);  // the start-up files are read after the end of a frame
        game.InLevelRunning = true;
        game.SetCanPause(true);
        return game;
    }

    /// A wide plain floor whose top is at `top`.
    SceneObject& Floor(float top = 0) { return MakeBlock("Floor", Vec3(0, top - 0.5f, 0), Vec3(20, 1, 4)); }
};

TEST_F(ControllerStepTest, AFallingWalkerLandsOnTopOfPlainGroundAndKeepsItInTheAir) {
    StartRig();
    SceneObject& floor = Floor(0);
    QuilloController& c = MakeWalker("Walker", Vec3(0, 2, 0));
    Frames(1);
    EXPECT_FALSE(c.State().IsGrounded());
    EXPECT_TRUE(c.State().IsFalling);
    Frames(40);
    EXPECT_TRUE(c.State().IsGrounded());
    EXPECT_NEAR(c.GetTransform().Position().y, 0, 1e-4f);
    EXPECT_EQ(c.StandingOn(), &floor);
    EXPECT_FLOAT_EQ(c.Speed().y, 0) << "flat ground takes the up speed away";

    // A force of 6 lifts at most 0.2 a frame, so two frames give up to 0.4 before gravity takes
    // its share; the check below asks for more than 0.1.
    c.SetVerticalForce(6);
    Frames(2);
    EXPECT_FALSE(c.State().IsGrounded());
    EXPECT_GT(c.GetTransform().Position().y, 0.1f);
    EXPECT_EQ(c.StandingOn(), &floor) << "the last ground stays named in the air";
}

TEST_F(ControllerStepTest, ASingleGroundRayIsCastFromTheMiddle) {
    StartRig();
    // The pillar covers x from -0.1 to 0.1 while the walker's box reaches from -0.5 to 0.5, so a
    // ray cast down from either edge would miss it and the walker would fall past.
    MakeBlock("Pillar", Vec3(0, -0.5f, 0), Vec3(0.2f, 1, 4));
    QuilloController& c =
        MakeWalker("Walker", Vec3(0, 0.5f, 0), [](QuilloController& q) { q.NumberOfVerticalRays = 1; });
    Frames(30);
    EXPECT_TRUE(c.State().IsGrounded());
    EXPECT_NEAR(c.GetTransform().Position().y, 0, 1e-4f);
}

TEST_F(ControllerStepTest, GroundIsFoundWhenTheRayOriginsAreAtHeightZero) {
    StartRig();
    Floor(-0.15f);
    // Feet at -0.1 put the ray origins (0.1 above the feet) exactly at height 0.
    QuilloController& c = MakeWalker("Walker", Vec3(0, -0.1f, 0));
    // The floor is 0.05 below the feet, so a single step has to find it and lower the walker from
    // -0.1 to -0.15.
    Frames(1);
    EXPECT_TRUE(c.State().IsGrounded());
    EXPECT_NEAR(c.GetTransform().Position().y, -0.15f, 1e-4f);
}

TEST_F(ControllerStepTest, ACrateOnPlainGroundStandsOnTheProbesContactPoint) {
    StartRig();
    Floor(0);
    // The crate starts 0.3 above the floor, within the probe length of 0.6. The assertion on
    // IsItem makes sure that the item's way of landing is the one under test.
    QuilloController& crate = MakeWalker(
        "Crate", Vec3(0, 0.3f, 0), [](QuilloController& q) { q.CheckBelowRayLength = 0.6f; }, "Untagged",
        "Item");
    ASSERT_TRUE(crate.IsItem());
    Frames(20);
    EXPECT_TRUE(crate.State().IsGrounded());
    EXPECT_NEAR(crate.GetTransform().Position().y, 0, 1e-3f);
}

TEST_F(ControllerStepTest, WalkingIntoAStillWallBouncesBackByTheBounceTimesTheSpeed) {
    StartRig();
    Floor(0);
    // The wall's left face is at 0.6 and the walker's right side at 0.5, so a step of 8/30, about
    // 0.27, would cross the gap of 0.1.
    MakeBlock("Wall", Vec3(1.1f, 1, 0), Vec3(1, 2, 4));
    QuilloController& c = MakeWalker("Walker", Vec3(0, 0, 0));
    Frames(2);
    ASSERT_TRUE(c.State().IsGrounded());
    const float x = c.GetTransform().Position().x;
    c.SetHorizontalForce(8);
    Frames(1);
    EXPECT_TRUE(c.State().IsCollidingRight);
    EXPECT_TRUE(c.State().IsCollidingFront);
    EXPECT_FALSE(c.State().SlopeAngleOK);
    // The speed comes back doubled and turned, 8 to -16, and the move already happens in the frame
    // of the contact: 16/30, about 0.53, to the left of the old place.
    EXPECT_NEAR(c.GetTransform().Position().x, x - 16 * float(kFrameSeconds), 1e-3f);
    EXPECT_NEAR(c.Speed().x, -16, 1e-2f);
}

TEST_F(ControllerStepTest, WithoutSideRaysNothingIsMetOnTheSides) {
    StartRig();
    Floor(0);
    MakeBlock("Wall", Vec3(1.1f, 1, 0), Vec3(1, 2, 4));
    // Wall and force are those of the bounce test. With no side rays the walker moves its full
    // 0.27, although that takes its right side past the wall's face at 0.6.
    QuilloController& c =
        MakeWalker("Walker", Vec3(0), [](QuilloController& q) { q.NumberOfHorizontalRays = 0; });
    Frames(2);
    c.SetHorizontalForce(8);
    Frames(1);
    EXPECT_FALSE(c.State().IsCollidingRight);
    EXPECT_FALSE(c.State().IsCollidingFront);
    EXPECT_GT(c.GetTransform().Position().x, 0.2f);
}

TEST_F(ControllerStepTest, OnlyAProjectionObjectStopsARiseAndTheAirborneRayReachesThePlannedRise) {
    StartRig();
    // Both rounds use the same sizes and the same force, so the projection component alone decides
    // whether the head stops below 1.25 or goes on to 1.3.
    for (bool projection : {false, true}) {
        SCOPED_TRACE(projection ? "projection ceiling" : "plain block");
        SceneObject& ceiling =
            MakeBlock("Ceiling", Vec3(0, 1.35f, 0), Vec3(4, 0.2f, 4), "Platforms", projection);
        QuilloController& c =
            MakeWalker("Jumper", Vec3(0), [](QuilloController& q) { q.GravityActive(false); });
        // The planned rise of 0.3 reaches the ceiling 0.25 above the head.
        c.SetVerticalForce(9);
        Frames(1);
        EXPECT_EQ(c.State().IsCollidingAbove, projection);
        if (projection) {
            EXPECT_NEAR(c.GetTransform().Position().y, 0, 1e-4f);
            EXPECT_FLOAT_EQ(c.Speed().y, 0);
        } else {
            EXPECT_NEAR(c.GetTransform().Position().y, 0.3f, 1e-4f);
        }
        // Both objects go at once, so that the second round doesn't meet the first round's ceiling
        // or jumper.
        GetEngine().DestroyImmediate(ceiling);
        GetEngine().DestroyImmediate(c.Object());
    }
}

TEST_F(ControllerStepTest, AStepRunsOnceAFrameAndNotWhilePaused) {
    StartRig();
    GameManager& game = PausableGame();
    QuilloController& c = MakeWalker("Walker", Vec3(0, 5, 0));
    // The first call belongs to the current frame, and y is read after it. A further step would
    // let the walker fall and change y.
    c.FrameEntry();
    const float y = c.GetTransform().Position().y;
    c.FrameEntry();
    EXPECT_FLOAT_EQ(c.GetTransform().Position().y, y) << "a second entry in the same frame";

    game.Pause(true, false, false);
    ASSERT_TRUE(game.Paused());
    const Vec3 pausedAt = c.GetTransform().Position();
    Frames(3);
    ExpectVec(c.GetTransform().Position(), pausedAt);
    ExpectVec(c.CurrentSpeed(), Vec3(0));
}

TEST_F(ControllerStepTest, ThePausedLatePassDoesNotPushAgainWithStaleContacts) {
    StartRig();
    GameManager& game = PausableGame();
    Floor(0);
    // The box's left face is 0.1 from the walker, less than the 4/30, about 0.13, that the walker
    // moves in a frame, so the contact comes in the first pushed frame. Gravity is off to keep the
    // vertical velocity at zero for the comparison at the end.
    SceneObject& box = MakeBlock("Box", Vec3(1.1f, 0.5f, 0), Vec3(1, 1, 1));
    Rigidbody& body = box.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    QuilloController& c = MakeWalker("Walker", Vec3(0));
    Frames(2);
    c.SetHorizontalForce(4);
    Frames(1);
    ASSERT_TRUE(c.State().IsCollidingFront);
    EXPECT_GT(body.Velocity().x, 0) << "the push reached the body";

    game.Pause(true, false, false);
    ASSERT_TRUE(game.Paused());
    // Clearing the velocity removes the real push, while the walker's contact flags still stand
    // from its last step. A late pass that acted on them would give the body speed again.
    body.SetVelocity(Vec3(0));
    Frames(3);
    ExpectVec(body.Velocity(), Vec3(0));
}

TEST_F(ControllerStepTest, AWalkerUnderARestingPlatformControllerIsSqueezedAtTheRestingSpeed) {
    StartRig();
    Floor(0);
    SceneObject& lid = GetEngine().CreateObject("Lid");
    // The lid stays inactive until its components and settings are complete, so its controller
    // wakes with FixedGrounded already set. Its underside is at 1.01, just above the walker's head
    // at 1.
    lid.SetActive(false);
    lid.SetLayer(Layer("Platforms"));
    lid.GetTransform().SetPosition(Vec3(0, 1.11f, 0));
    lid.AddComponent<BoxCollider>().SetSize(Vec3(4, 0.2f, 4));
    lid.AddComponent<QuilloController>().FixedGrounded = true;
    lid.AddComponent<PseudoPerspective>();
    lid.SetActive(true);
    QuilloController& c = MakeWalker("Walker", Vec3(0));
    Frames(1);
    ASSERT_TRUE(c.State().IsGrounded());
    ASSERT_TRUE(c.State().IsCollidingAbove);
    EXPECT_TRUE(c.InSqueezeVertical());
    // The height shrinks by twice the resting speed of 0.05 for one frame: 2 * 0.05 / 30, about
    // 0.0033, leaves a scale of about 0.9967.
    EXPECT_NEAR(c.GetTransform().LocalScale().y, 1 - 2 * 0.05f * float(kFrameSeconds), 1e-5f);
}

TEST_F(ControllerStepTest, AWalkerOnAMovingPlatformControllerIsCarriedAlong) {
    StartRig();
    SceneObject& lift = GetEngine().CreateObject("Lift");
    lift.SetActive(false);
    lift.SetLayer(Layer("Platforms"));
    lift.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    lift.AddComponent<BoxCollider>().SetSize(Vec3(6, 1, 4));
    lift.AddComponent<QuilloController>().FixedGrounded = true;
    lift.AddComponent<PseudoPerspective>();
    lift.SetActive(true);
    QuilloController& c = MakeWalker("Walker", Vec3(0));
    Frames(2);
    ASSERT_TRUE(c.State().IsGrounded());

    // The lift is driven from outside, as a script would; its controller measures the speed.
    const float step = 1.5f * float(kFrameSeconds);
    // The lift is moved before each frame, so its controller sees a change of place of 0.05 in
    // each step. Twenty steps bring it to x = 1.
    for (int i = 0; i < 20; ++i) {
        lift.GetTransform().Translate(Vec3(step, 0, 0), true);
        Frames(1);
    }
    EXPECT_TRUE(c.State().OnAMovingPlatform);
    EXPECT_TRUE(c.State().OnAMovingController);
    EXPECT_EQ(c.MovingController(), lift.GetComponent<QuilloController>());
    const float carried = c.GetTransform().Position().x;
    EXPECT_NEAR(carried, lift.GetTransform().Position().x, 2 * step) << "carried within a frame of the lift";
    EXPECT_NEAR(c.GetTransform().Position().y, 0, 1e-3f);

    for (int i = 0; i < 5; ++i) Frames(1);
    EXPECT_FALSE(c.State().OnAMovingPlatform) << "a lift at rest carries nothing";
    // The walker gets one more step of 0.05 from the speed measured last. Had the carrying gone on
    // for all five frames, it would be 0.25 further.
    EXPECT_NEAR(c.GetTransform().Position().x, carried + step, 1e-3f) << "the last measured frame only";
}

TEST_F(ControllerStepTest, APushIsRefusedOnlyTowardASideThatIsAlreadyBlocked) {
    StartRig();
    Floor(0);
    // The wall's face at 0.51 is 0.01 from the walker's side, near enough for a front contact
    // without any movement.
    MakeBlock("Wall", Vec3(1.01f, 1, 0), Vec3(1, 2, 4));
    QuilloController& box = MakeWalker("Box", Vec3(0));
    Frames(2);
    ASSERT_TRUE(box.State().IsCollidingFront);
    ASSERT_FALSE(box.State().IsCollidingBack);
    ASSERT_EQ(box.MovementDirection(), 1);

    struct Case {
        float moveDir;
        bool accepted;
    };
    // The walker faces right, so 1 points at the wall and is refused, while -1 and 0 are accepted.
    // No frame runs between the cases; the refused one comes first, before an accepted push can
    // have set the flag it checks.
    for (const Case& k : {Case{1, false}, Case{-1, true}, Case{0, true}}) {
        SCOPED_TRACE(k.moveDir);
        box.SetHorizontalForce(0);
        box.PushedByPlayer(3, false, k.moveDir);
        EXPECT_FLOAT_EQ(box.Speed().x, k.accepted ? 3 : 0);
        EXPECT_EQ(box.PushedByPlayerThisFrame(), k.accepted);
    }
}

}  // namespace
}  // namespace sl
