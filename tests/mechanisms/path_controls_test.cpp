/*
 * Runs whole frames of small JSON scenes to check how path movers work with what surrounds them: a
 * rider, trigger controls, speed enablers, a block in the way, bodies carried by contact. The
 * fixture writes three scenes, and a test starts one, steps frames and reads back positions and
 * mover state. Movers hold the shared state: controls claim and re-aim them, enablers write their
 * speed, and a block clears the same runtime flag that a finished one-shot clears. Contacts arrive
 * through physics, so a test has to step frames after placing an object before it checks the
 * result.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "mechanisms/path/enable_path_movement.h"
#include "mechanisms/path/path_movement.h"
#include "mechanisms/path/path_movement_controller.h"
#include "mechanisms/path/platform_block.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/player_fixture.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

// The shipped player standing on the shipped moving platform, which carries it 6 units along.
constexpr std::string_view kRideScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Lift", "template": "MovingPlatform", "position": [0, -0.5, 0], "scale": [4, 1, 3],
   "components": [{"type": "PathMovement", "enabled": false, "OneShot": true, "LoopPath": false,
     "Path": [[0, 0, 0], [6, 0, 0]], "Speed": 2}]},
  {"name": "Player", "template": "Player", "position": [0.5, 0, 0]}]})";

// Controls and blocks over bare movers; "Walker" stands for any character's proxy.
constexpr std::string_view kControlScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "QuilloController", "enabled": false}]},
  {"name": "Walker", "layer": "ChrProxy", "position": [0, -50, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Shuttle", "position": [0, 10, 0], "components": [
     {"type": "PathMovement", "Path": [[0, 0, 0], [2, 0, 0], [4, 0, 0]], "LoopPath": false, "OneShot": true,
      "Speed": 30}]},
  {"name": "Forth", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "PathMovementController", "pathMovement": "Shuttle", "flipAllPoints": true, "direction": 1}]},
  {"name": "Back", "position": [30, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "PathMovementController", "pathMovement": "Shuttle", "flipAllPoints": true, "direction": -1}]},
  {"name": "Belt", "position": [0, 20, 0], "components": [
     {"type": "PathMovement", "Path": [[0, 0, 0], [10, 0, 0]], "LoopPath": false, "Speed": 3}]},
  {"name": "Hold", "template": "MoverControl", "position": [40, -1, 0], "components": [
     {"type": "PathMovementController", "pathMovement": "Belt", "pauseWhenDisabled": true}]},
  {"name": "Conveyor", "position": [0, 30, 0], "components": [
     {"type": "PathMovement", "Path": [[0, 0, 0], [10, 0, 0]], "LoopPath": false, "Speed": 3}]},
  {"name": "Switches", "children": [{"name": "Switch", "active": false, "components": [
     {"type": "PathMovementController", "pathMovement": "Conveyor", "direction": -1}]}]},
  {"name": "Slow", "components": [{"type": "EnablePathMovement", "pathMovement": "Conveyor", "speed": 0}]},
  {"name": "Kept", "components": [{"type": "EnablePathMovement", "pathMovement": "Belt", "speed": -1}]},
  {"name": "Platforms", "layer": "Platforms", "position": [50, 0, 0], "children": [
     {"name": "Elevator", "layer": "Platforms", "position": [0, 6, 0], "components": [
        {"type": "BoxCollider", "size": [2, 0.5, 2]},
        {"type": "PathMovement", "enabled": false, "Path": [[0, 0, 0], [0, -6, 0]], "OneShot": true,
         "Speed": 3, "triggersWhenFinished": ["Arrived"]}]}]},
  {"name": "Arrived", "active": false},
  {"name": "Block", "template": "PlatformBlock", "position": [50, 0.5, 0], "components": [
     {"type": "Rigidbody", "useGravity": false},
     {"type": "PlatformBlock", "PlatformMask": ["Platforms"], "Target": "Platforms"}]},
  {"name": "Crate", "position": [70, 0, 0], "components": [
     {"type": "Rigidbody", "useGravity": false}],
   "children": [{"name": "Feet", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
     {"type": "MovingPlatformsProxy"}]}]},
  {"name": "Carrier", "position": [70, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "PathMovement", "Path": [[0, 0, 0], [0, 0, 50]], "Speed": 3}]},
  {"name": "Group", "children": [{"name": "A"}, {"name": "B", "components": [{"type": "PseudoPerspective"}]}],
   "components": [{"type": "PlatformGroup"}]}]})";

// Controls, an enabler, a moving-platform proxy and a block, each missing what it works on.
constexpr std::string_view kBareScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "QuilloController", "enabled": false}]},
  {"name": "Walker", "layer": "ChrProxy", "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Control", "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "PathMovementController", "pathMovement": null}]},
  {"name": "Enabler", "components": [{"type": "EnablePathMovement", "pathMovement": null, "speed": 2}]},
  {"name": "Feet", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "MovingPlatformsProxy"}]},
  {"name": "OneRay", "template": "PlatformBlock", "components": [
     {"type": "Rigidbody", "useGravity": false},
     {"type": "PlatformBlock", "PlatformMask": ["Platforms"], "NumberOfRays": 1}]},
  {"name": "NoBox", "components": [{"type": "PlatformBlock", "PlatformMask": ["Platforms"]}]}]})";

// Registers the shipped assets and writes all three scenes in the constructor, so a test only has
// to name the one it starts. The helpers look objects up by path on every call and keep no
// pointers of their own.
class PathControlsTest : public test::PlayerFixture {
protected:
    PathControlsTest() {
        // The scenes name Player, MovingPlatform, MoverControl and PlatformBlock as templates, so
        // these have to be registered before a scene that uses them starts.
        for (const char* name :
             {"Player", "Dust", "Squeeze", "MovingPlatform", "MoverControl", "PlatformBlock"})
            UseShipped("Templates/" + std::string(name) + ".json");
        UseShipped("Audio/Sfx");
        UseShipped("Animators");
        UseShipped("Animations");
        UseShipped("Materials");
        WriteScene("Ride", kRideScene);
        WriteScene("Controls", kControlScene);
        WriteScene("Bare", kBareScene);
    }

    template <class T>
    T& Get(std::string_view path) {
        // A missing component is first recorded with its path, then ends the test through the
        // exception, because a reference has no null value to hand back.
        T* component = Object(path).GetComponent<T>();
        EXPECT_TRUE(component) << path;
        if (!component) throw std::runtime_error("no such component");
        return *component;
    }
    Vec3 At(std::string_view path) { return Object(path).GetTransform().Position(); }
    /// The walker's proxy steps into (or out of) a control's volume; contacts come in the next fixed step.
    void WalkTo(Vec3 place) {
        // The proxy is placed directly and does not travel, so going from x = 20 to x = 30 touches
        // nothing in between. The tests park it at y = -50 to take it out of every control's
        // volume.
        Object("Walker").GetTransform().SetPosition(place);
        Frames(2);
    }
};

TEST_F(PathControlsTest, ARiderKeepsItsPlaceOnAMovingPlatformUntilItsEnd) {
    Start("Ride");
    SceneObject& player = PlayerObject();
    // The Ride scene has no LevelManager, so the test itself tells the game manager which
    // character is the player.
    GameManager::Instance()->SetPlayer(player.GetComponent<CharacterBehavior>());
    // Half a second for the player to settle; the offset below only means something once it is
    // grounded.
    Frames(15);
    ASSERT_TRUE(player.GetComponent<QuilloController>()->State().IsGrounded());
    SceneObject& lift = Object("Lift");
    PathMovement& mover = Get<PathMovement>("Lift");
    // Measured while the platform's mover is still disabled, so it is the offset at rest, and each
    // later frame is compared with it.
    const Vec3 offset = player.GetTransform().Position() - lift.GetTransform().Position();

    mover.SetEnabled(true);
    int moving = 0;
    float worst = 0;
    // Frames last a thirtieth of a second, so 6 units at speed 2 take about 90 of them; the check
    // for more than 80 leaves some slack. The cap of 200 ends the loop if the mover never
    // finishes.
    while (mover.ActiveInRuntime() && moving < 200) {
        Frames(1);
        if (!mover.ActiveInRuntime()) break;  // the last step is not reported to riders
        worst = std::max(
            worst, glm::length(player.GetTransform().Position() - lift.GetTransform().Position() - offset));
        ++moving;
    }
    EXPECT_GT(moving, 80) << "three seconds of travel";
    EXPECT_LT(worst, 1e-4) << "the rider keeps its place on the platform";
    // Coming within MinDistanceToGoal counts as arrival, so the platform may stop that far short
    // of x = 6.
    EXPECT_NEAR(lift.GetTransform().Position().x, 6, mover.MinDistanceToGoal)
        << "the platform stops at its end";
    Frames(10);
    EXPECT_EQ(mover.CurrentSpeed(), Vec3(0));
    EXPECT_TRUE(player.GetComponent<QuilloController>()->State().IsGrounded()) << "still standing on it";
}

TEST_F(PathControlsTest, ControlsReaimPauseAndDriveTheirMovers) {
    Start("Controls");
    PathMovement& shuttle = Get<PathMovement>("Shuttle");
    // The shuttle is enabled in the scene, but two controls name it as their mover, and that alone
    // makes it wait. At speed 30 it covers one unit a frame, so five free frames would have taken
    // it to the end of its 4-unit path.
    EXPECT_TRUE(shuttle.IsControlled);
    Frames(5);
    EXPECT_EQ(At("Shuttle"), Vec3(0, 10, 0)) << "a controlled mover waits for its control";

    WalkTo(Vec3(20, 0, 0));
    // With the two frames spent in WalkTo this gives up to seven frames, enough for 4 units at one
    // unit a frame even if the contact comes late.
    Frames(5);
    EXPECT_NEAR(At("Shuttle").x, 4, 1e-4) << "the first control sends it along the path";
    WalkTo(Vec3(0, -50, 0));
    WalkTo(Vec3(30, 0, 0));
    Frames(5);
    // The second control has direction -1, so the offsets 0, 2, 4 become 0, -2, -4 and are laid
    // from where the shuttle now stands: 4 - 4 = 0. Measured from the original origin it would end
    // at -4 instead.
    EXPECT_NEAR(At("Shuttle").x, 0, 1e-4) << "the second along the negated path from where it stands";

    // Leaving a pausing control holds the mover where it is; entering again resumes it.
    WalkTo(Vec3(40, 0, 0));
    Frames(10);
    const float belt = At("Belt").x;
    // At speed 3 the belt moves 0.1 a frame, so the twelve frames since the walker arrived allow
    // about 1.2 units; 0.5 leaves room for the contact to register.
    EXPECT_GT(belt, 0.5f);
    WalkTo(Vec3(0, -50, 0));
    Frames(5);
    EXPECT_EQ(Get<PathMovement>("Belt").CurrentSpeed(), Vec3(0));
    const float paused = At("Belt").x;
    // The belt may still move until the lost contact is noticed, so the tolerance is two and a
    // half frames of travel.
    EXPECT_NEAR(paused, belt, 0.25f);
    WalkTo(Vec3(40, 0, 0));
    Frames(5);
    // Seven frames allow about 0.7 units, measured on from the paused place; a belt that restarted
    // its path from x = 0 would not get past it.
    EXPECT_GT(At("Belt").x, paused + 0.3f);
    EXPECT_FLOAT_EQ(Get<PathMovement>("Belt").Speed, 3) << "a negative enabler speed keeps the mover's";

    // The enabler set the conveyor's speed to 0; a solid control that wakes later takes it over.
    PathMovement& conveyor = Get<PathMovement>("Conveyor");
    EXPECT_TRUE(conveyor.Enabled());
    EXPECT_EQ(conveyor.Speed, 0);
    EXPECT_EQ(conveyor.CurrentSpeed(), Vec3(0));
    // Only the speed was zero, the mover itself was enabled, so writing a new speed is enough to
    // set it going without enabling it again.
    conveyor.Speed = 3;
    Frames(10);
    EXPECT_GT(At("Conveyor").x, 0.5f) << "uncontrolled, it runs";
    // No frame runs between this call and the checks, so claiming the mover, releasing its pause
    // and reversing it all have to happen while the switch is being activated. Until then the
    // inactive control has no hold on the conveyor.
    Object("Switches").FindChild("Switch")->SetActive(true);
    EXPECT_TRUE(conveyor.IsControlled);
    EXPECT_FALSE(conveyor.Pause()) << "woken and driven at once";
    EXPECT_EQ(conveyor.Direction(), -1);
}

TEST_F(PathControlsTest, ABlockHaltsAOneShotLiftUntilItIsMovedAway) {
    Start("Controls");
    PathMovement& elevator = Get<PathMovement>("Platforms/Elevator");
    int finishes = 0;
    elevator.DoneAction = [&] { ++finishes; };
    elevator.SetEnabled(true);
    // The lift has 6 units to descend at speed 3, two seconds or 60 frames, so without the block
    // it would be at about its end by now.
    Frames(60);
    const PlatformBlock& block = Get<PlatformBlock>("Block");
    // The block's centre is at y = 0.5 with half a unit above it. The lift's collider is 0.5 tall,
    // so its underside lies 0.25 below its position.
    const float top = 1.0f;
    const float bottom = At("Platforms/Elevator").y - 0.25f;
    EXPECT_GE(bottom, top - 1e-3);
    // The block looks for the lift within its ray length, and the lift moves 0.1 a frame, so it
    // can halt slightly away from the exact ray distance; 0.15 allows for that.
    EXPECT_LE(bottom, top + block.RayLength + 0.15f) << "the lift halts just above the block";
    EXPECT_FALSE(elevator.ActiveInRuntime());
    EXPECT_TRUE(Get<Rigidbody>("Block").IsKinematic()) << "a holding block is not pushed about";

    Object("Block").GetTransform().SetPosition(Vec3(60, 0.5, 0));
    // Nothing but the block's new place changes, so it has to find by itself that the lift is no
    // longer over it and give back both the lift and its own dynamic body.
    Frames(1);
    EXPECT_TRUE(elevator.ActiveInRuntime()) << "the lift goes on at once";
    EXPECT_FALSE(Get<Rigidbody>("Block").IsKinematic());
    Frames(60);
    EXPECT_TRUE(Object("Arrived").ActiveSelf());
    // Held and finished one-shots both read as inactive in runtime. The block must not take the
    // second for the first, or it would set a finished lift going again and run its finishing
    // actions twice.
    EXPECT_EQ(finishes, 1) << "finished, it is not revived by the block";
    EXPECT_EQ(block.HeldMover(), nullptr);

    // The block returns to its first pose when disabled.
    Get<PlatformBlock>("Block").SetEnabled(false);
    // The block was moved to x = 60 above, so being back at x = 50 straight after the call shows
    // that the pose is restored by disabling, not by a later frame.
    EXPECT_EQ(At("Block"), Vec3(50, 0.5, 0));
}

TEST_F(PathControlsTest, PiecesWithoutTheirMoverBodyOrRaysSkipTheirSteps) {
    Start("Bare");
    // The walker stands in the control and under the blocks for a while: nothing throws, nothing moves.
    Frames(30);
    // Calls the control directly as well, so that both actions are tried with a null mover whether
    // or not the walker's contact has already triggered them.
    Get<PathMovementController>("Control").Move();
    Get<PathMovementController>("Control").Stop();
    // Switching the enabler off and on runs its enabling step again, now in a scene that is fully
    // started, still with no mover to act on.
    Get<EnablePathMovement>("Enabler").SetEnabled(false);
    Get<EnablePathMovement>("Enabler").SetEnabled(true);
    Frames(5);
    // OneRay has a body but a ray count of 1, with which it casts none; NoBox is declared with
    // neither body nor collider. Both must come through the frames holding nothing.
    EXPECT_EQ(Get<PlatformBlock>("OneRay").HeldMover(), nullptr);
    EXPECT_EQ(Get<PlatformBlock>("NoBox").HeldMover(), nullptr);
    EXPECT_EQ(At("OneRay"), Vec3(0)) << "a block that casts no rays stays put";
}

TEST_F(PathControlsTest, MoversCarryBodiesAndGroupsMakeProjectionObjects) {
    Start("Controls");
    Frames(10);
    const Vec3 velocity = Get<Rigidbody>("Crate").Velocity();
    // Only a lower bound is checked: the carrier moves at 3 along z, and its speed is added again
    // at every physics step in contact, so the total depends on how many steps fit into the ten
    // frames. The trigger sits on the crate's child, while the velocity lands on the parent's
    // body.
    EXPECT_GT(velocity.z, 2.9f) << "each physics step in contact adds the carrier's speed";
    EXPECT_NEAR(velocity.x, 0, 1e-4);

    // The group gives a child the component only where it is lacking: A starts without one and
    // gains it, B brings its own and must not end up with two.
    EXPECT_TRUE(Object("Group/A").GetComponent<PseudoPerspective>());
    EXPECT_EQ(Object("Group/B").GetComponents<PseudoPerspective>().size(), 1u);
}

}  // namespace
}  // namespace sl
