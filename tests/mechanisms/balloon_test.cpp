/*
 * Runs balloons through a small level and checks their lift, their freeze during camera turns,
 * bursting and return, drift in a fan's wind, and how a handle carries the player. The fixture
 * writes the scene when it is built, and each test calls StartAndLand before it touches any
 * object. After that a test changes a transform, key or flag, or calls a balloon or controller
 * method directly, lets frames pass where physics or triggers must react, and reads the public
 * state. Objects a test needs to stay put are pinned by their rigidbody, so a changed reading
 * comes from the rule under test and not from drift.
 */
#include "mechanisms/balloon/balloon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "level/ladder.h"
#include "level/shipped_player_level.h"
#include "mechanisms/wind/custom_wind_zone.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

// The shipped player at depth 0 under the camera rig, whose goal pose looks along +z. "Held" is
// pinned in place; "Floater" rises slowly in the open; "Burster" rises into a kill-on-touch roof; "Fan" blows
// on the wind part of "Drifter", which the orthographic view shows in front of it; "Blower" blows on nothing
// but the player; "Hanger" is pinned high, its handle shaped as the shipped one.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "template": "CameraRig", "position": [-2, 1, -12],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [-2, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1,
                     "cameraDistance": 12, "cameraOrtho": true, "orthoSize": 6}]}]},
  {"name": "Player", "template": "Player", "position": [-2, 0, 0]},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [60, 1, 3]},
  {"name": "Held", "position": [-4, 3, 0], "components": [
    {"type": "SphereCollider", "radius": 0.5},
    {"type": "Rigidbody", "useGravity": false, "constraints": "FreezePosition"},
    {"type": "Balloon", "handle": "./Handle"}],
   "children": [{"name": "Handle", "tag": "Ladder", "position": [0, -1, 0], "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider", "isTrigger": true, "size": [0.2, 1, 0.2]},
     {"type": "Ladder"}]}]},
  {"name": "Burster", "position": [3, 1, 0], "components": [
    {"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "useGravity": false},
    {"type": "Balloon", "handle": "./Handle", "horizontalForce": 0}],
   "children": [{"name": "Handle", "tag": "Ladder", "position": [0, -1, 0], "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider", "isTrigger": true, "size": [0.2, 1, 0.2]},
     {"type": "Ladder"}]}]},
  {"name": "Floater", "position": [-14, 2, 0], "components": [
    {"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "useGravity": false, "drag": 2},
    {"type": "Balloon", "horizontalForce": 0, "verticalForce": 1}]},
  {"name": "Roof", "tag": "KillOnTouch", "position": [5, 3, 0], "components": [
    {"type": "BoxCollider", "size": [8, 0.5, 4]}]},
  {"name": "Fan", "tag": "WindZone", "layer": "Volumes", "position": [6, 5.5, 4], "scale": [2, 2, 2],
   "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider"},
     {"type": "PseudoPerspective", "OnlyPlayer": false}, {"type": "Fan", "forceDir": [-1, 0, 0]}]},
  {"name": "Blower", "tag": "WindZone", "layer": "Volumes", "position": [-8, 1.5, 4], "scale": [2, 3, 1],
   "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider", "isTrigger": true},
     {"type": "PseudoPerspective", "OnlyPlayer": false},
     {"type": "Fan", "inflenceCharacter": true, "inflenceFloatingObject": false, "forceStep": 0}]},
  {"name": "Drifter", "position": [6, 5.5, -2], "components": [
    {"type": "SphereCollider", "radius": 0.3},
    {"type": "Rigidbody", "useGravity": false, "constraints": "FreezePosition"},
    {"type": "Balloon", "horizontalForce": 0.5, "WindInflence": "../Fan"}],
   "children": [{"name": "WindProxy", "tag": "FloatingObject", "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]}]},
  {"name": "Hanger", "position": [14, 6, 0], "components": [
    {"type": "SphereCollider", "radius": 0.8},
    {"type": "Rigidbody", "useGravity": false, "constraints": "FreezePosition"},
    {"type": "Balloon", "handle": "./Handle", "horizontalForce": 0}],
   "children": [{"name": "Handle", "tag": "Ladder", "position": [0, -2.4, 0], "rotation": [0, 90, 0],
     "scale": [0.1, 2.4, 0.4], "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider", "isTrigger": true},
     {"type": "Ladder", "ladderBottomPoint": "./Bottom"}],
     "children": [{"name": "Bottom", "position": [0, -0.5, 0]}]}]}]})";

// The level has to be on disk before a test starts it, so the constructor writes it. The scene
// text is shared by all the tests here: moving one object can change what another test sees, for
// instance by putting it in front of a fan or under the roof.
class BalloonTest : public test::ShippedPlayerLevel {
protected:
    BalloonTest() : ShippedPlayerLevel({"CameraRig"}) { WriteScene("Level_1", kScene); }

    // Dereferences the component without a check, so the name must belong to an object that
    // carries a Balloon.
    Balloon& BalloonNamed(std::string_view name) { return *Object(name).GetComponent<Balloon>(); }
};

// Lift is 10 plus 0.5 for each unit beyond the first 2 by which the balloon is nearer the camera
// than the player. At depth -5 it is 5 nearer, 3 of which count, giving 10 + 1.5 = 11.5; at -6 it
// is 10 + 2 = 12. At depth 3 it is farther away and nothing is taken off.
TEST_F(BalloonTest, LiftGrowsWhenNearerTheCameraThanThePlayerAndDropsUnderAHangingPlayer) {
    StartAndLand();
    Balloon& balloon = BalloonNamed("Held");
    Transform& tm = balloon.GetTransform();
    struct Row {
        float depth;
        float lift;
    };
    // The player stands at depth 0; the first 2 units nearer give nothing, each one after 0.5.
    for (const Row row : {Row{0, 10}, Row{3, 10}, Row{-2, 10}, Row{-5, 11.5f}, Row{-6, 12}}) {
        // "Held" is frozen in position, so the depth set here is still the depth when the frame
        // works out the lift.
        tm.SetPosition(Vec3(-4, 3, row.depth));
        Frames(1);
        EXPECT_FLOAT_EQ(balloon.CurrentVerticalForce(), row.lift) << "balloon at depth " << row.depth;
    }

    // Back at the player's depth there is no gain from nearness, so a reading other than 10 can
    // come only from the climber.
    tm.SetPosition(Vec3(-4, 3, 0));
    balloon.OnLadderEnter(controller);
    Frames(1);
    EXPECT_FLOAT_EQ(balloon.CurrentVerticalForce(), 10) << "a climber on the ground weighs nothing";
    // The weight counts once the climber is off the ground. The ladder entry was made by a direct
    // call, so the player can be lifted to any open spot and need not touch the handle.
    controller->GetTransform().SetPosition(Vec3(-2, 4, 0));
    Frames(2);
    ASSERT_FALSE(controller->State().IsGrounded());
    EXPECT_FLOAT_EQ(balloon.CurrentVerticalForce(), 9);
    balloon.OnLadderExit(controller);
    Frames(1);
    EXPECT_FLOAT_EQ(balloon.CurrentVerticalForce(), 10);
}

// The handle's entry in the scene sets neither flag, so both have to be true after the start
// without the level data asking for it.
TEST_F(BalloonTest, AHandleBecomesACarryingLadder) {
    StartAndLand();
    const Ladder& handle = *Object("Held/Handle").GetComponent<Ladder>();
    EXPECT_TRUE(handle.onlyChangeHeight);
    EXPECT_TRUE(handle.attachPlayer);
}

// "Floater" has nothing above it and a steady upward force, so the turn is the one thing that can
// stop it. The test checks both halves: the body turns kinematic during the turn, and is given
// back to physics afterwards.
TEST_F(BalloonTest, ABalloonHoldsStillWhileTheCameraTurns) {
    StartAndLand();
    Balloon& balloon = BalloonNamed("Floater");
    Rigidbody& body = *balloon.GetComponent<Rigidbody>();
    TouchOrbit& orbit = *Camera::Main()->GetComponent<TouchOrbit>();
    Key("E", true);
    Frames(1);
    Key("E", false);
    Frames(2);
    ASSERT_TRUE(orbit.InRotation()) << "the turn started";
    ASSERT_TRUE(balloon.Object().ActiveSelf());
    // Taken once the turn is under way, so the distance below measures the freeze and not the rise
    // before it.
    const Vec3 at = balloon.GetTransform().Position();
    EXPECT_TRUE(body.IsKinematic());
    Frames(10);
    EXPECT_NEAR(glm::distance(balloon.GetTransform().Position(), at), 0, 1e-4f) << "frozen mid-turn";
    // The frame limit makes a turn that never ends fail at the next assertion instead of hanging
    // the run.
    for (int i = 0; i < 120 && orbit.InRotation(); ++i) Frames(1);
    ASSERT_FALSE(orbit.InRotation());
    Frames(2);
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_GT(balloon.GetTransform().Position().y, at.y) << "it rises again";
}

// The roof's underside is at 3 - 0.25 = 2.75 and the balloon's radius is 0.5, so its centre meets
// the roof near y = 2.25, a rise of 1.25 from its start.
TEST_F(BalloonTest, BurstingDropsTheClimberAndTheBalloonReturnsASecondLater) {
    StartAndLand();
    Balloon& balloon = BalloonNamed("Burster");
    SceneObject& object = balloon.Object();
    // Must match the position of "Burster" in the scene text, since the balloon is expected to
    // come back there.
    const Vec3 start(3, 1, 0);
    balloon.OnLadderEnter(controller);
    // Switched off as for a player on a ladder. Without this the gravity check after the burst
    // would hold even if the burst did nothing for the climber.
    controller->GravityActive(false);

    int frames = 0;
    while (object.ActiveSelf() && frames < 90) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(object.ActiveSelf()) << "the balloon rose into the roof and burst";
    EXPECT_TRUE(controller->IsGravityActive()) << "the climber falls";
    EXPECT_EQ(controller->LadderColliding(), nullptr);

    // Together with the loop below this brackets the return: still absent after 25 frames, back
    // within the next 10. The bounds are counts of frames, so they depend on the length of a
    // default frame.
    Frames(25);
    EXPECT_FALSE(object.ActiveSelf()) << "still gone before the second is up";
    for (int i = 0; i < 10 && !object.ActiveSelf(); ++i) Frames(1);
    ASSERT_TRUE(object.ActiveSelf());
    EXPECT_NEAR(glm::distance(object.GetTransform().Position(), start), 0, 0.05f);
    EXPECT_FLOAT_EQ(balloon.CurrentHorizontalForce(), 0);
}

// The camera looks along +z, the direction set here. Everything else is as in the burst test, and
// 90 frames is the limit within which that test must see the balloon gone, so the direction alone
// decides the outcome.
TEST_F(BalloonTest, ABalloonPushedAlongTheViewDoesNotBurst) {
    StartAndLand();
    Balloon& balloon = BalloonNamed("Burster");
    balloon.horizontalDir = Vec3(0, 0, 1);
    Frames(90);
    EXPECT_TRUE(balloon.Object().ActiveSelf());
    EXPECT_GT(balloon.GetTransform().Position().y, 1.5f) << "it reached the roof";
}

// The fan is at depth 4 and the balloon at depth -2, but both are at x 6, y 5.5, so they overlap
// in the view though not in space. The wind reaches the balloon through a box the fan keeps for
// it.
TEST_F(BalloonTest, AFanBlowsTheWindPartOfABalloonThatLooksInFrontOfIt) {
    StartAndLand();
    Balloon& balloon = BalloonNamed("Drifter");
    // The projected box is a child of the fan and goes by the name of the object it stands for.
    SceneObject* proxy = Object("Fan").FindChild("WindProxy");
    ASSERT_TRUE(proxy) << "the fan's projection made a box for the wind part";
    CustomWindZone* zone = proxy->GetComponent<CustomWindZone>();
    ASSERT_TRUE(zone);
    EXPECT_FLOAT_EQ(zone->forceStep, 0.15f) << "the level's fan multiplier";

    Frames(3);
    // The scene gives the balloon no direction; this one is the fan's forceDir, handed over by the
    // wind.
    EXPECT_EQ(balloon.horizontalDir, Vec3(-1, 0, 0));
    EXPECT_FLOAT_EQ(balloon.CurrentHorizontalForce(), 1.3f) << "its base force and the zone's, capped at 0.8";

    // Out of the wind and back: the zone's force starts again from 0 and grows by its step per stay.
    Transform& tm = balloon.GetTransform();
    // Far above the fan's box in the view as well, so the zone loses the balloon and must forget
    // the force it had built up.
    tm.SetPosition(Vec3(6, 20, -2));
    Frames(3);
    tm.SetPosition(Vec3(6, 5.5f, -2));
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        Frames(1, 0.02);  // one physics step each
        seen.push_back(balloon.CurrentHorizontalForce());
    }
    // How many frames pass before the first stay is not fixed, so the sequence is searched for its
    // first value, 0.5 + 0.15 = 0.65, instead of being read from index 0.
    const auto first =
        std::find_if(seen.begin(), seen.end(), [](float f) { return std::abs(f - 0.65f) < 1e-4f; });
    ASSERT_NE(first, seen.end()) << "the first stay gives the base force and one step";
    // Five steps give 0.5 + 0.75 = 1.25. A sixth would bring the zone's share to 0.9, which the
    // cap holds at 0.8, hence 1.3 and not 1.4.
    const float expected[] = {0.65f, 0.8f, 0.95f, 1.1f, 1.25f, 1.3f};
    // Keeps the loop below inside the samples: with 10 taken and 6 needed, the first stay must
    // come no later than the fifth frame.
    ASSERT_GE(seen.end() - first, std::ptrdiff_t(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(first[std::ptrdiff_t(i)], expected[i], 1e-4f) << i;
}

// Checks the count the controller keeps of the zones it is in. A zone that is switched off while
// holding the player must give its share back, or the controller would go on counting a wind that
// has stopped.
TEST_F(BalloonTest, AFanOutOfSightSwitchesItsZonesOffAndLetsThePlayerGo) {
    StartAndLand();
    SceneObject& fan = Object("Blower");
    CustomWindZone* zone = fan.FindChild("Player")->GetComponent<CustomWindZone>();
    ASSERT_TRUE(zone) << "the fan put a zone on the player's box";
    // In line with "Blower" as the camera sees it, but 4 units nearer in depth. The fan's
    // forceStep is 0, so its wind does not build up and carry the player out during the wait.
    controller->GetTransform().SetPosition(Vec3(-8, 0, 0));
    Frames(5);
    ASSERT_EQ(zone->HeldCharacter(), controller);
    ASSERT_EQ(controller->WindZoneRefCount(), 1);

    // The player stays where it is; only the fan goes out of sight.
    fan.GetComponent<Renderer>()->SetEnabled(false);
    Frames(2);
    EXPECT_FALSE(zone->Object().ActiveSelf());
    EXPECT_EQ(controller->WindZoneRefCount(), 0);
    fan.GetComponent<Renderer>()->SetEnabled(true);
    Frames(5);
    EXPECT_EQ(controller->WindZoneRefCount(), 1) << "seen again, it blows again";
}

// On x and z the offset left after one follow is the old offset times 1 minus the size of the
// drift on that axis, with that size limited to 1. For (-0.5, 0, 3), x goes from 0.4 to 0.2 and z
// from 0.2 to 0. The sign does not matter. Height is apart from this: from 0.7 below, the player
// ends level with the handle in all rows.
TEST_F(BalloonTest, AClimberFollowsTheHandleOnTheAxesOfTheDriftAndKeepsItsHeight) {
    StartAndLand();
    Balloon& balloon = BalloonNamed("Held");
    SceneObject& handle = Object("Held/Handle");
    const Vec3 at = handle.GetTransform().Position();
    Transform& tm = controller->GetTransform();
    // Sets up by hand what a grab would leave behind, the ladder reference and the parent, so one
    // follow can be measured without any frames of climbing.
    controller->SetLadderColliding(handle.GetComponent<Ladder>());
    controller->Object().SetParent(&handle, true);
    struct Row {
        Vec3 dir;
        Vec2 offset;  // x and z from the handle after one follow, starting from 0.4 and 0.2
    };
    // A drift direction is not normalised: a weight above 1 still only reaches the handle.
    for (const Row row : {Row{{1, 0, 0}, {0, 0.2f}}, Row{{2, 0, 0}, {0, 0.2f}},
                          Row{{0, 0, -0.5f}, {0.4f, 0.1f}}, Row{{-0.5f, 0, 3}, {0.2f, 0}}}) {
        balloon.horizontalDir = row.dir;
        // Each row starts from the same offset again, because the follow before it has moved the
        // player.
        tm.SetPosition(at + Vec3(0.4f, -0.7f, 0.2f));
        controller->HandleMovingPlatforms();
        const Vec3 p = tm.Position();
        EXPECT_NEAR(p.x - at.x, row.offset.x, 1e-4f) << "drift " << row.dir.x << ", " << row.dir.z;
        EXPECT_NEAR(p.z - at.z, row.offset.y, 1e-4f) << "drift " << row.dir.x << ", " << row.dir.z;
        EXPECT_NEAR(p.y, at.y, 1e-4f) << "drift " << row.dir.x << ", " << row.dir.z;
    }
}

// The handle's centre is at 6 - 2.4 = 3.6 and its lower end 0.5 * 2.4 = 1.2 below that, so the
// player hangs at about y = 2.4, well clear of the ground.
TEST_F(BalloonTest, DownLetsGoOfTheHandleInTheAirAndTheFallIsNotCaughtAgain) {
    StartAndLand();
    SceneObject& bottom = Object("Hanger/Handle/Bottom");
    const float foot = bottom.GetTransform().Position().y;
    controller->GetTransform().SetPosition(Vec3(14, foot, 0));
    // Placed in mid-air, the player starts to fall unless it grabs, so the wait is short.
    ASSERT_TRUE(FramesUntil(10, [&] { return player->BehaviorState().LadderClimbing; })) << "grabbed";
    Frames(5);
    ASSERT_EQ(player->Object().Parent(), &bottom) << "carried by the handle";

    // The key stays down past the release and through the next wait, so the test covers letting go
    // and falling past the handle with Down still held.
    Key("Down", true);
    Frames(3);
    EXPECT_FALSE(player->BehaviorState().LadderClimbing) << "Down lets go";
    EXPECT_EQ(player->Object().Parent(), nullptr);
    // The fall zeroes the input while the hands are still at the handle: no grab again.
    Frames(10);
    Key("Down", false);
    EXPECT_FALSE(player->BehaviorState().LadderClimbing);
    ASSERT_TRUE(FramesUntil(60, [&] { return controller->State().IsGrounded(); })) << "the fall lands";
    EXPECT_LT(controller->GetTransform().Position().y, 0.5f);

    // Back at the handle later, it is grabbed as before.
    controller->GetTransform().SetPosition(Vec3(14, foot, 0));
    EXPECT_TRUE(FramesUntil(10, [&] { return player->BehaviorState().LadderClimbing; }));
}

}  // namespace
}  // namespace sl
