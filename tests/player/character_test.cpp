/*
 * Drives a scene character through its public methods and checks the resulting speeds, state
 * flags, health and transforms. The first fixture loads a scene whose controller is switched off,
 * so collision flags and speeds hold what a test or the character writes, and a test can stage
 * ground, walls or a ceiling by hand. Tests then either call a behavior method and read the
 * outcome at once, or advance whole frames where the effect depends on time or on per-frame
 * updates. The second fixture loads a scene with a level manager and follows damage through to
 * death. Frame counts rely on a step of 1/30 s, so changing that step shifts the timing
 * expectations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/ladder.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/footsteps.h"
#include "player/keep_rotation.h"
#include "player/quillo_controller.h"
#include "player_fixture.h"

namespace sl {
namespace {

// The controller is switched off so that only the character acts on it.
constexpr std::string_view kCharacterScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager"}]},
  {"name": "Camera", "tag": "MainCamera", "components": [
     {"type": "Camera"}, {"type": "TouchOrbit", "enabled": false}]},
  {"name": "Ladder", "tag": "Ladder", "position": [3, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 1]},
     {"type": "Ladder", "ladderBottomPoint": "./Bottom", "attachPlayer": true}],
   "children": [{"name": "Bottom", "position": [0, -2, 0]}]},
  {"name": "Bare", "components": [{"type": "CharacterBehavior"}]},
  {"name": "Ledge", "layer": "Platforms", "position": [0.75, -1.5, 0],
   "components": [{"type": "BoxCollider", "size": [2.5, 1, 1]}]},
  {"name": "Carrier", "position": [0, 5, 0], "children": [
     {"name": "Seat", "components": [{"type": "KeepRotation"}]}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "BoxCollider", "size": [1, 2, 1]},
     {"type": "QuilloController", "enabled": false, "PlatformMask": ["Platforms"]},
     {"type": "CharacterBehavior", "PlayerRunSfx": "./Run"}],
   "children": [
     {"name": "Model"},
     {"name": "Run", "active": false, "components": [{"type": "AudioSource"}]},
     {"name": "Steps", "components": [{"type": "Footsteps", "hasJump": true}]}]}]})";

// The constructor writes the scene before SetUp starts it, and that order matters because Start
// takes the scene by name. Tests share no character: GoogleTest builds a fresh fixture for each
// one.
class CharacterTest : public test::PlayerFixture {
protected:
    CharacterTest() { WriteScene("Level_0", kCharacterScene); }

    // A fatal assertion here keeps GoogleTest from running the test body, which is why the tests
    // use both pointers without checking them again.
    void SetUp() override {
        Start("Level_0");
        character = PlayerObject().GetComponent<CharacterBehavior>();
        ASSERT_TRUE(character);
        controller = character->Controller();
        ASSERT_TRUE(controller);
    }

    // Sets just the flag for ground below. With the controller switched off the value stays until
    // the next call, so a test has to change it itself when the character is meant to leave the
    // ground or land.
    void Ground(bool grounded) { controller->State().IsCollidingBelow = grounded; }

    CharacterBehavior* character = nullptr;
    QuilloController* controller = nullptr;
};

TEST_F(CharacterTest, WalkInputHasADeadZoneAndTurnsTheCharacter) {
    struct Case {
        float input;
        bool smooth;
        float speed;
        bool facingRight;
    };
    // The rows run in order on one character, so facing carries over from row to row. The speeds
    // are proportional to the input at 8 units for full input: 0.5 gives 4 and -1 gives -8.
    const Case cases[] = {
        {0.1f, false, 0, true},   // the dead zone's edge walks nowhere
        {-0.1f, false, 0, true},  // and does not turn
        {0.5f, false, 4, true},   // without smoothing the speed is reached at once
        {-1, false, -8, false},   // a walk to the left turns the character first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        character->DefaultBehaviorParameters.SmoothMovement = c.smooth;
        // The input is stored first and turned into speed by HorizontalMovement, so the two calls
        // have to come in this order.
        character->SetHorizontalMove(c.input);
        character->HorizontalMovement();
        EXPECT_FLOAT_EQ(controller->Speed().x, c.speed);
        EXPECT_EQ(character->IsFacingRight(), c.facingRight);
        // Facing has to show in the sign of the local x scale as well as in the flag, since the
        // scale is what mirrors the character.
        EXPECT_EQ(character->GetTransform().LocalScale().x > 0, c.facingRight);
    }
}

TEST_F(CharacterTest, JumpRisesJumpHeightAndIsRefusedUnderACeilingOrInTheAir) {
    Ground(true);
    controller->State().IsCollidingAbove = true;
    // Kept to show that a refused jump costs nothing: the count must be the same after the call
    // under the ceiling.
    const int jumps = character->BehaviorState().NumberOfJumpsLeft;
    character->JumpStart();
    EXPECT_FALSE(character->BehaviorState().Jumping);
    EXPECT_EQ(character->BehaviorState().NumberOfJumpsLeft, jumps);

    controller->State().IsCollidingAbove = false;
    character->JumpStart();
    EXPECT_TRUE(character->BehaviorState().Jumping);
    // The take-off speed follows from the height by v = sqrt(2 * height * gravity). With a height
    // of 3.025 and a gravity of 15 that is sqrt(90.75), about 9.53.
    EXPECT_NEAR(controller->Speed().y, std::sqrt(2 * 3.025f * 15), 1e-4);

    // The default restriction needs ground under the character, whatever jumps are left.
    Ground(false);
    // Clears the speed left from the first jump. Without this the check below could not tell a
    // refused jump from a repeated one.
    controller->SetVerticalForce(0);
    character->JumpStart();
    EXPECT_FLOAT_EQ(controller->Speed().y, 0);
}

// Three jumps are available in the air under CanJumpAnywhere. The first counts as a plain jump,
// the second and third as double jumps, and the fourth leaves the speed at zero.
TEST_F(CharacterTest, JumpsAnywhereRunOutAndLaterOnesAreDoubleJumps) {
    character->DefaultBehaviorParameters.JumpRestrictions = JumpBehavior::CanJumpAnywhere;
    Ground(false);
    for (int i = 0; i < 3; ++i) {
        // Each round starts from zero vertical speed, so a positive value afterwards can come only
        // from that round's jump.
        controller->SetVerticalForce(0);
        character->JumpStart();
        EXPECT_GT(controller->Speed().y, 0) << "jump " << i;
        EXPECT_EQ(character->BehaviorState().DoubleJumping, i > 0);
    }
    controller->SetVerticalForce(0);
    character->JumpStart();
    EXPECT_FLOAT_EQ(controller->Speed().y, 0) << "a fourth jump";

    // The restriction changes while the jumps are used up and the character is still in the air,
    // so the jump that follows shows that this mode ignores the count.
    character->DefaultBehaviorParameters.JumpRestrictions = JumpBehavior::CanJumpAnywhereAnyNumberOfTimes;
    character->JumpStart();
    EXPECT_GT(controller->Speed().y, 0) << "jumps never run out";
}

TEST_F(CharacterTest, WallJumpPushesOffTheWallWithTheMagnitudeOfItsHeight) {
    Ground(false);
    character->DefaultBehaviorParameters.JumpRestrictions = JumpBehavior::CanJumpAnywhere;
    character->BehaviorState().WallClinging = true;
    // The wall is on the right, so the push has to go left, which is the negative x speed expected
    // below.
    controller->State().IsCollidingRight = true;
    controller->SetForce(Vec2(0));
    character->JumpStart();
    // The default height of -3 gives the speed of a 3-high jump, away from the wall.
    EXPECT_FLOAT_EQ(controller->Speed().x, -3);
    // The sign of the height must be dropped before the square root: 2 * 3 * 15 gives sqrt(90),
    // about 9.49, while -3 would put a negative number under the root and yield NaN.
    EXPECT_NEAR(controller->Speed().y, std::sqrt(2 * 3 * 15.0f), 1e-4);
    EXPECT_FALSE(std::isnan(controller->Speed().y));
    EXPECT_FALSE(character->BehaviorState().WallClinging);
}

TEST_F(CharacterTest, ReleaseCutsTheRiseOnlyAfterTheMinimumAirTime) {
    Ground(true);
    character->JumpStart();
    // The release arrives before any air time has passed. It must be remembered and applied later,
    // because JumpStop is not called again.
    character->JumpStop();
    Ground(false);
    Frames(2);  // the switched-off controller keeps the speed the character gives it
    EXPECT_GT(controller->Speed().y, 0) << "too early to cut";
    // Four frames make about 0.133 s, past the minimum of 0.1 s, whereas the two frames before
    // made about 0.067 s. The remembered release now takes the vertical speed to zero.
    Frames(2);  // past 0.1 s
    EXPECT_FLOAT_EQ(controller->Speed().y, 0);

    // Held through the rise, the jump is not cut.
    Ground(true);
    character->JumpStart();
    Ground(false);
    // Six frames are 0.2 s, twice the minimum air time. The speed stays near its take-off value of
    // about 9.53, which also shows that the release from the first jump does not carry over into
    // this one.
    Frames(6);
    EXPECT_GT(controller->Speed().y, 9);
}

TEST_F(CharacterTest, AGripHoldsAgainstGravityUntilAJump) {
    controller->GravityActive(true);
    character->BehaviorState().Gripping = true;
    // Setting the flag does not touch gravity by itself. The character switches it off in its
    // frame update, so one frame has to run before the check.
    Frames(1);
    EXPECT_FALSE(controller->IsGravityActive()) << "gravity is off while gripping";
    Ground(true);
    // The jump has to undo both halves of the grip, the flag and the suspended gravity. Otherwise
    // the character would leave the grip and never fall.
    character->JumpStart();
    EXPECT_FALSE(character->BehaviorState().Gripping);
    EXPECT_TRUE(controller->IsGravityActive());
}

// The start event stores the movement permissions and switches them off, and the direction event
// puts them back. The test raises both by hand, since the orbit component is disabled in the
// scene.
TEST_F(CharacterTest, ATurnDuringATurnKeepsThePermissionsFromBeforeBoth) {
    TouchOrbit* orbit = Object("Camera").GetComponent<TouchOrbit>();
    ASSERT_TRUE(orbit);
    CharacterBehaviorState& state = character->BehaviorState();
    state.CanMoveFreely = true;
    orbit->OnRotationStarted.Invoke();
    EXPECT_FALSE(state.CanMoveFreely);
    EXPECT_FALSE(character->Permissions.JumpEnabled);
    // A scripted turn raises the start again while the first step still runs.
    orbit->OnRotationStarted.Invoke();
    // One end closes both starts. Had the second start stored the permissions again, it would have
    // kept the values already switched off, and the character would stay locked after the turn.
    orbit->OnDirChanged.Invoke();
    EXPECT_TRUE(state.CanMoveFreely);
    EXPECT_TRUE(character->Permissions.JumpEnabled);
    EXPECT_TRUE(character->Permissions.RunEnabled);
    orbit->OnDirChanged.Invoke();
    EXPECT_TRUE(character->Permissions.JumpEnabled) << "a second end restores nothing";

    // A turn that starts on a ladder leaves the character held there.
    state.CanMoveFreely = false;
    orbit->OnRotationStarted.Invoke();
    orbit->OnDirChanged.Invoke();
    EXPECT_FALSE(state.CanMoveFreely);
}

TEST_F(CharacterTest, TouchingALadderGrabsItUnlessPressingAwayFromIt) {
    Ladder* ladder = Object("Ladder").GetComponent<Ladder>();
    CharacterBehaviorState& state = character->BehaviorState();
    // Contact with a ladder is held in two places, this flag and the ladder pointer in the
    // controller. The test sets both in place of a real trigger contact.
    state.LadderColliding = true;
    controller->SetLadderColliding(ladder);
    Ground(true);

    character->SetVerticalMove(-1);  // down at the foot
    character->ClimbLadder();
    EXPECT_FALSE(state.LadderClimbing);

    controller->SetStandingOn(&Object("Game"));  // some ground that is not the ladder's top
    character->SetVerticalMove(0);
    character->ClimbLadder();
    ASSERT_TRUE(state.LadderClimbing);
    EXPECT_FALSE(state.CanMoveFreely);
    EXPECT_EQ(controller->StandingOn(), &ladder->Object());
    EXPECT_EQ(PlayerObject().Parent(), &Object("Ladder/Bottom")) << "an attaching ladder holds the player";
    // The Bottom point lies at (3, -2, 0) in the world. The character takes its x of 3 but keeps
    // its own y of 0, so grabbing a ladder does not pull it down to the foot.
    EXPECT_EQ(character->GetTransform().Position(), Vec3(3, 0, 0)) << "placed at the foot, at its own height";

    // While the way up is stopped the character climbs down only.
    state.LadderStopUpward = true;
    Ground(false);
    character->SetVerticalMove(1);
    character->ClimbLadder();
    EXPECT_FLOAT_EQ(controller->Speed().y, 0);
    character->SetVerticalMove(-0.3f);
    character->ClimbLadder();
    // Climbing speed scales with the input at 2 units for full input, so -0.3 gives -0.6. An input
    // this small climbs down without letting go, unlike the -1 further on.
    EXPECT_FLOAT_EQ(controller->Speed().y, -0.6f);

    // Pressing down on an attaching ladder lets go and puts the player back at the root.
    character->SetVerticalMove(-1);
    character->ClimbLadder();
    EXPECT_FALSE(state.LadderClimbing);
    EXPECT_TRUE(state.CanMoveFreely);
    EXPECT_EQ(PlayerObject().Parent(), nullptr);
    // Letting go also clears the controller's ladder pointer, so the next climb does not start
    // from a ladder the character has left.
    EXPECT_EQ(controller->LadderColliding(), nullptr);
}

TEST_F(CharacterTest, ALadderWithoutItsPartsIsClimbedWhereTheCharacterIs) {
    Ladder* ladder = Object("Ladder").GetComponent<Ladder>();
    // The ladder still has attachPlayer set, but without a bottom point there is nothing to place
    // or parent the character to. Climbing starts all the same, with position and parent
    // unchanged.
    ladder->ladderBottomPoint = nullptr;
    character->BehaviorState().LadderColliding = true;
    controller->SetLadderColliding(ladder);
    const Vec3 before = character->GetTransform().Position();
    character->ClimbLadder();
    EXPECT_TRUE(character->BehaviorState().LadderClimbing);
    EXPECT_EQ(character->GetTransform().Position(), before);
    EXPECT_EQ(PlayerObject().Parent(), nullptr);

    // Without a ladder known to the controller the climb has nothing to place the character by.
    character->JumpStart();
    // Just the pointer is cleared and the LadderColliding flag is left alone. ClimbLadder
    // therefore has to cope with a null ladder while the state still reports contact.
    controller->SetLadderColliding(nullptr);
    Ground(false);
    character->ClimbLadder();
    EXPECT_TRUE(character->BehaviorState().LadderClimbing);
}

TEST_F(CharacterTest, ACharacterWithoutBodyOrModelSkipsWhatNeedsThem) {
    // Its controller, box and model are missing: it said so once when it woke.
    CharacterBehavior* bare = Object("Bare").GetComponent<CharacterBehavior>();
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Controller(), nullptr);
    // None of these calls may rely on the controller, box or model. The frames at the end run the
    // per-frame update under the same conditions.
    bare->SetHorizontalMove(1);
    bare->JumpStart();
    bare->Pushing();
    bare->EnableLadderClimb(true, Object("Ladder").GetComponent<Ladder>());
    bare->EnableLadderClimb(false, nullptr);
    bare->Kill(true);
    bare->RespawnAt(Object("Camera").GetTransform(), true);
    Frames(3);
    EXPECT_FALSE(bare->BehaviorState().IsDead);
    EXPECT_FALSE(bare->BehaviorState().Jumping);
}

TEST_F(CharacterTest, KillAndRespawnAt) {
    SceneObject& spawn = GetEngine().CreateObject("Spawn");
    spawn.GetTransform().SetPosition(Vec3(4, 2, 0));
    character->Kill(false);
    EXPECT_TRUE(character->BehaviorState().IsDead);
    EXPECT_EQ(character->Health(), 0);
    // Death replaces the current speed with an upward one of 10 and no sideways part.
    EXPECT_EQ(controller->Speed(), Vec2(0, 10));

    character->RespawnAt(spawn.GetTransform(), false);
    EXPECT_FALSE(character->BehaviorState().IsDead);
    EXPECT_EQ(character->Health(), 100);
    EXPECT_TRUE(character->IsFacingRight()) << "a character facing right turns only when forced";
    EXPECT_EQ(character->GetTransform().Position(), Vec3(4, 2, 0));
    // The same spawn point with the flag set to true turns the character left, so the flag alone
    // makes the difference between the two calls.
    character->RespawnAt(spawn.GetTransform(), true);
    EXPECT_FALSE(character->IsFacingRight());
}

TEST_F(CharacterTest, RunLoopStopsWhenTheCharacterStands) {
    SceneObject& run = *PlayerObject().FindChild("Run");
    Ground(true);
    // The sound is switched by activating its object. Run starts inactive in the scene, so finding
    // it active shows that this call did it.
    character->FXPlayRunSound();
    EXPECT_TRUE(run.ActiveSelf());
    character->FXStopRunSound();
    EXPECT_FALSE(run.ActiveSelf());
}

// Pushing resets the counter to 0 and the frames after it count upward until the idle value takes
// over. Checking after both 30 and 31 frames pins the limit exactly.
TEST_F(CharacterTest, PushingPoseEndsInThe31stFrameWithoutAPush) {
    character->Pushing();
    EXPECT_EQ(character->PushFrameCounter(), 0);
    Frames(30);
    EXPECT_NE(character->PushFrameCounter(), CharacterBehavior::kPushIdle);
    Frames(1);
    EXPECT_EQ(character->PushFrameCounter(), CharacterBehavior::kPushIdle);
}

TEST_F(CharacterTest, DashCoolsDownAndAStrongDownInputDivesInstead) {
    Ground(false);
    // The dive needs an input strictly below -0.8. This value sits on the boundary, where the
    // input is too far down for a dash but not far enough for a dive.
    character->SetVerticalMove(-0.8f);
    character->Dash();
    Frames(1);
    EXPECT_FALSE(character->BehaviorState().Dashing) << "exactly -0.8 neither dashes";
    EXPECT_FALSE(character->BehaviorState().Diving) << "nor dives";

    character->SetVerticalMove(-0.9f);
    character->Dash();
    Frames(1);
    EXPECT_TRUE(character->BehaviorState().Diving);
    EXPECT_FLOAT_EQ(controller->Speed().y, -30) << "twice the gravity down";
    Ground(true);
    Frames(2);
    EXPECT_FALSE(character->BehaviorState().Diving) << "the dive ends on the ground";

    character->SetVerticalMove(0);
    // This dash begins three frames after the dive started, far less than the cooldown, so a dive
    // does not use up the dash.
    character->Dash();
    EXPECT_TRUE(character->BehaviorState().Dashing);
    Frames(10);
    EXPECT_FALSE(character->BehaviorState().Dashing) << "the dash lasts DashDuration";
    character->Dash();
    EXPECT_FALSE(character->BehaviorState().Dashing) << "cooling down";
    // Together with the 10 frames before, 55 frames or about 1.83 s have passed since the dash
    // began, still short of the 2 s.
    Frames(45);
    character->Dash();
    EXPECT_FALSE(character->BehaviorState().Dashing) << "still cooling down after 1.8 s";
    // This makes 75 frames, or 2.5 s, since the dash began. The last refused attempt was just 20
    // frames ago, so a refused dash does not restart the cooldown.
    Frames(20);
    character->Dash();
    EXPECT_TRUE(character->BehaviorState().Dashing) << "ready again after the 2 s cooldown";
}

TEST_F(CharacterTest, DanglingWhenTheGroundEndsInFrontOfTheFeet) {
    // The ledge reaches from x -0.5 to 2: it is under the right test point, not the left one.
    Ground(true);
    character->Dangling();
    EXPECT_FALSE(character->BehaviorState().Dangling);
    // Turning left moves the check to the left test point, which lies beyond the ledge's end at x
    // -0.5. The character itself has not moved.
    character->Flip();
    character->Dangling();
    EXPECT_TRUE(character->BehaviorState().Dangling);
    Ground(false);
    character->Dangling();
    EXPECT_FALSE(character->BehaviorState().Dangling) << "only on the ground";
    Ground(true);
    // The footing is the same one that produced the pose above, so the missing permission is what
    // prevents it now.
    character->Permissions.DanglingEnabled = false;
    character->Dangling();
    EXPECT_FALSE(character->BehaviorState().Dangling);
}

TEST_F(CharacterTest, FootstepsFollowTheWalkOnTheGround) {
    Footsteps* steps = PlayerObject().FindChild("Steps")->GetComponent<Footsteps>();
    ASSERT_TRUE(steps);
    Transform& tm = character->GetTransform();
    // Moves the character by hand, as the switched-off controller does not, and counts footsteps
    // indirectly. The step timer climbs while walking and falls back when a step is due, so a
    // lower value after a frame marks one step.
    auto walk = [&](float step, int frames) {
        int posts = 0;
        for (int i = 0; i < frames; ++i) {
            const float before = steps->StepTimer();
            tm.SetPosition(tm.Position() + Vec3(step, 0, 0));
            Frames(1);
            if (steps->StepTimer() < before) ++posts;
        }
        return posts;
    };
    Ground(true);
    character->SetHorizontalMove(1);
    Frames(1);
    // Sixty frames are 2 s, which holds at most six whole intervals of 0.3 s. The lower bound of
    // five leaves room for steps falling on whole frames.
    const int posts = walk(0.1f, 60);
    EXPECT_GE(posts, 5) << "one step every 0.3 s of walking";
    EXPECT_LE(posts, 6);

    Ground(false);
    walk(0.1f, 3);
    // The transform keeps moving here, so the zero shows that being in the air resets the timer
    // rather than pausing it.
    EXPECT_EQ(steps->StepTimer(), 0) << "no steps in the air";

    Ground(true);
    walk(0.004f, 2);
    EXPECT_EQ(steps->StepTimer(), 0);
    // Distance carries over between frames: two moves of 0.004 make 0.008 and start nothing, while
    // the third brings the sum to 0.012 and sets the timer going.
    walk(0.004f, 1);
    EXPECT_GT(steps->StepTimer(), 0) << "slow movement adds up until it passes distThreshold";
}

TEST_F(CharacterTest, KeepRotationHoldsTheSeatStillAndMeasuresItsSpeed) {
    SceneObject& carrier = Object("Carrier");
    Transform& seat = Object("Carrier/Seat").GetTransform();
    for (int i = 0; i < 3; ++i) {
        // The carrier turns a further 90 degrees every round, and the seat has to cancel the whole
        // accumulated turn to keep its world rotation at identity.
        carrier.GetTransform().Rotate(Vec3(0, 90, 0));
        carrier.GetTransform().SetPosition(carrier.GetTransform().Position() + Vec3(0.1f, 0, 0));
        Frames(1);
        EXPECT_TRUE(ApproxEqual(seat.Rotation(), IdentityQuat()));
    }
    const Vec3 speed = seat.Object().GetComponent<KeepRotation>()->CurrentSpeed();
    // The seat sits at the carrier's origin, so the turning adds no movement of its own. What
    // remains is 0.1 a frame times 30, which is 3.
    EXPECT_NEAR(speed.x, 3, 1e-3) << "0.1 a frame at 30 frames a second";
    EXPECT_NEAR(speed.y, 0, 1e-4);
}

// A level manager takes the kill at zero health; the model has a renderer to flicker.
constexpr std::string_view kLifeScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
  {"name": "Models", "tag": "Models"},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "BoxCollider", "size": [1, 2, 1]},
     {"type": "QuilloController", "enabled": false},
     {"type": "CharacterBehavior"}],
   "children": [{"name": "Model", "components": [{"type": "SpriteRenderer"}]}]}]})";

// Writes the scene only. The test calls Start itself and gets the character from the level manager
// instead of looking it up in a SetUp.
class CharacterLifeTest : public test::PlayerFixture {
protected:
    CharacterLifeTest() { WriteScene("Level_1", kLifeScene); }
};

TEST_F(CharacterLifeTest, DamageHurtsForHalfASecondAndKillsAtZeroHealth) {
    Start("Level_1");
    Frames(2);
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(level);
    CharacterBehavior* character = level->Player();
    ASSERT_TRUE(character);
    // Without a checkpoint the level never spawns it.
    character->Object().SetActive(true);
    character->GiveHealth(50, nullptr);
    EXPECT_EQ(character->Health(), 100) << "never above MaxHealth";

    auto* sprite = character->Object().FindChild("Model")->GetComponent<SpriteRenderer>();
    MaterialRef material = sprite->Materials().Material();
    // Read before the damage, because the flicker changes the colour on this same material and the
    // end of the test compares against it.
    const Color own = material->GetMainColor();
    character->TakeDamage(40, nullptr);
    EXPECT_EQ(character->Health(), 60);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 12));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 13));
    bool sawHurt = false;
    // The hurt colour comes and goes, so a single sample could miss it. Ten frames, about 0.33 s,
    // stay within the hurt time of 0.5 s, and one match is enough.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        sawHurt |= std::abs(material->GetMainColor().g - 20 / 255.0f) < 1e-3f;
    }
    EXPECT_TRUE(sawHurt) << "it flickers red";
    // Brings the total to 20 frames, about 0.67 s, which is past the 0.5 s after which both layer
    // pairs must collide again.
    Frames(10);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 12)) << "touching again after 0.5 s";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 13));
    EXPECT_EQ(material->GetMainColor().g, own.g) << "and back to its own colour";
    EXPECT_FALSE(character->BehaviorState().IsDead);

    character->GiveHealth(30, nullptr);
    EXPECT_EQ(character->Health(), 90);
    // Health is 60 + 30 = 90 at this point, so the damage brings it to exactly zero. This checks
    // that death comes at zero and not just below it.
    character->TakeDamage(90, nullptr);
    Frames(1);
    EXPECT_TRUE(character->BehaviorState().IsDead) << "exactly the remaining health kills";
}

}  // namespace
}  // namespace sl
