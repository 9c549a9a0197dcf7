/*
 * Runs the player and a second, scripted walker through volumes that change how a character moves,
 * and checks the state each one leaves behind. The scene pieces are added to the shared ledge
 * level, and setup loads that level and looks up the walker. A test then teleports one of the two
 * characters into a volume, lets some frames pass so the contact is noticed, and reads
 * permissions, speed, heading or position. The pieces stand apart in x, so a teleport also serves
 * as leaving the previous volume. The stopper and the switcher start inactive, and the tests that
 * use them must activate them first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level/jump_forbid_zone.h"
#include "level/move_dir_switcher.h"
#include "level/movement_stopper.h"
#include "level/trigger.h"
#include "locks_level.h"
#include "world/ai_random_walk.h"

namespace sl {
namespace {

// Zones stand apart along the ledge; the walker, a second controller with a character, waits
// beside them.
constexpr std::string_view kObjects = R"(
  {"name": "NoJump", "template": "JumpForbidZone", "position": [10, 1, 0], "scale": [2, 4, 3]},
  {"name": "NoJumpInside", "template": "JumpForbidZone", "position": [20, 1, 0], "scale": [2, 4, 3],
   "components": [{"type": "JumpForbidZone", "OnlyOnce": false, "RestoreWhenExit": true}]},
  {"name": "Spring", "template": "JumpZone", "position": [30, 1, 0], "scale": [2, 4, 3],
   "components": [{"type": "JumpZone", "jumpHeight": 6}]},
  {"name": "Conveyor", "template": "MovementForceZone", "position": [-20, 1, 0], "scale": [10, 4, 3]},
  {"name": "Walker", "position": [-25, 0, 6], "components": [
     {"type": "BoxCollider", "center": [0, 0.5, 0]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "QuilloController", "PlatformMask": ["Platforms", "PlatformsProxy"], "FixedGrounded": true},
     {"type": "CharacterBehavior"},
     {"type": "AIRandomWalk", "Speed": 2}]},
  {"name": "Stopper", "template": "MovementStopper", "active": false, "position": [-30, 1, 0],
   "scale": [1, 4, 3], "components": [{"type": "MovementStopper", "Target": "Walker"}]},
  {"name": "Crossing", "template": "MoveDirSwitcher", "active": false, "position": [-35, 1, 0],
   "scale": [2, 4, 3], "components": [{"type": "MoveDirSwitcher", "Target": "Walker", "Distance": 0.1,
     "triggersWhenStop": ["Door"]}]},
  {"name": "Door", "active": false, "components": [{"type": "Trigger", "Target": "Flag", "TriggerCount": -1,
     "InLevel": false}]},
  {"name": "Flag", "active": false})";

class MovementZonesTest : public test::LocksLevel {
protected:
    // The list names each template that kObjects uses; a new piece with another template needs its
    // name added here.
    MovementZonesTest()
        : LocksLevel(kObjects, {"JumpForbidZone", "JumpZone", "MovementForceZone", "MovementStopper",
                                "MoveDirSwitcher"}) {}

    // The level has to be loaded before the walker can be looked up. Piece is used because a
    // controller gets a number added to its name on waking: an object now called "Walker_2" is
    // still found as "Walker".
    void SetUp() override {
        BeginLevel();
        walker = Piece("Walker").GetComponent<QuilloController>();
        walk = Piece("Walker").GetComponent<AIRandomWalk>();
        ASSERT_TRUE(walker && walk);
    }
    /// The walker stands at x, z on the ledge for a few steps; it never moves by itself.
    void WalkerAt(float x, float z, int frames = 2) {
        walker->GetTransform().SetPosition(Vec3(x, 0, z));
        Frames(frames);
    }

    QuilloController* walker = nullptr;
    // Its Speed shows whether the walker was stopped: 2 as set in the scene, 0 after a stop.
    AIRandomWalk* walk = nullptr;
};

TEST_F(MovementZonesTest, AForbidZoneTakesTheJumpOnceOrWhileInside) {
    PlayerAt(10);
    EXPECT_FALSE(player->Permissions.JumpEnabled) << "the first entry takes the jump";
    PlayerAt(0);
    EXPECT_FALSE(player->Permissions.JumpEnabled) << "not given back on leaving";
    // Handing the jump back by hand makes the second entry visible: a zone that acted again would
    // turn this to false.
    player->Permissions.JumpEnabled = true;
    PlayerAt(10);
    EXPECT_TRUE(player->Permissions.JumpEnabled) << "a once-only zone ignores a second entry";
    EXPECT_TRUE(Get<JumpForbidZone>("NoJump").IsApplied());

    // Two visits tell this zone, with OnlyOnce off, from the one above; each exit must restore the
    // jump before the next visit can show it being taken.
    for (int visit = 0; visit < 2; ++visit) {
        PlayerAt(20);
        EXPECT_FALSE(player->Permissions.JumpEnabled) << "visit " << visit;
        PlayerAt(0);
        EXPECT_TRUE(player->Permissions.JumpEnabled) << "given back on every exit, visit " << visit;
    }
}

TEST_F(MovementZonesTest, AJumpZoneJumpsToItsOwnHeightOnceAndKeepsTheCharactersHeight) {
    // Read before the zone is touched, to show later that the zone's height of 6 did not replace
    // the character's own.
    const float ownHeight = player->BehaviorParameters().JumpHeight;
    player->Permissions.JumpEnabled = false;
    // The position is set directly because PlayerAt would run frames of its own, and their heights
    // would be missing from the maximum gathered below.
    player->GetTransform().SetPosition(Vec3(30, 0, 0));
    float highest = 0;
    for (int i = 0; i < 45; ++i) {
        Frames(1);
        highest = std::max(highest, player->GetTransform().Position().y);
    }
    // The height is sampled once per frame, so the true peak can fall between samples; anything
    // from 5.4 to 6.6 passes.
    EXPECT_NEAR(highest, 6.0f, 0.6f) << "a jump of the zone's height from the ledge";
    EXPECT_FLOAT_EQ(player->BehaviorParameters().JumpHeight, ownHeight);
    EXPECT_TRUE(player->Permissions.JumpEnabled) << "the zone gives the jump";

    // The first jump has to end before the player leaves and comes back, or its remaining height
    // could pass for a second jump.
    for (int i = 0; i < 60 && !controller->State().IsGrounded(); ++i) Frames(1);
    PlayerAt(0);
    PlayerAt(30, 20);
    EXPECT_LT(player->GetTransform().Position().y, 0.5f) << "once only";
}

TEST_F(MovementZonesTest, AForceZoneWalksTheCharacterTheWayItFacesUntilItLeaves) {
    // Facing is the sign of the local x scale, so after the flip the zone must push towards
    // negative x: a move of -4, not 4.
    player->Flip();
    ASSERT_LT(player->GetTransform().LocalScale().x, 0.0f);
    PlayerAt(-18);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), -4.0f) << "faces left";
    EXPECT_FALSE(game->CanMove);
    // Taken while the zone is already pushing. No input is given afterwards, so the distance
    // covered in the next three frames comes from the zone.
    const float x = player->GetTransform().Position().x;
    Frames(3);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), -4.0f) << "again in every step";
    EXPECT_LT(player->GetTransform().Position().x, x - 0.5f) << "it walks on by itself";

    PlayerAt(0);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0.0f);
    EXPECT_TRUE(game->CanMove);
}

TEST_F(MovementZonesTest, AStopperPlacesItsWalkerWhenSwitchedOnAndStopsItOncePerArming) {
    // Starts the walker away from the stopper on x, y and z, so the checks can tell which
    // coordinates are taken over (x and z) and which is kept (y).
    walker->GetTransform().SetPosition(Vec3(-36, 0.2f, 1));
    SceneObject& stopperObject = Piece("Stopper");
    stopperObject.SetActive(true);
    // Read before any frame runs: the placement happens during activation itself, not at a later
    // contact.
    const Vec3 placed = walker->GetTransform().Position();
    EXPECT_FLOAT_EQ(placed.x, -30.0f);
    EXPECT_FLOAT_EQ(placed.y, 0.2f) << "its own height";
    EXPECT_FLOAT_EQ(placed.z, 0.0f);

    MovementStopper& stopper = *stopperObject.GetComponent<MovementStopper>();
    WalkerAt(-25, 6);
    PlayerAt(-30);
    EXPECT_FALSE(stopper.Stopped()) << "the player is not its walker";
    PlayerAt(0);
    WalkerAt(-30, 0);
    EXPECT_TRUE(stopper.Stopped());
    EXPECT_FLOAT_EQ(walk->Speed, 0.0f) << "the walker was told to stop";
    // Speed must be above 0 again before the second visit, otherwise a repeated stop could not be
    // told from the first.
    walk->StartMoving();
    WalkerAt(-25, 6);
    WalkerAt(-30, 0);
    EXPECT_FLOAT_EQ(walk->Speed, 2.0f) << "no second stop until re-armed";

    // Switched off first, so that the respawn call has to switch it on again as well as clear
    // Stopped.
    stopper.SetEnabled(false);
    stopper.onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_TRUE(stopper.Enabled());
    EXPECT_FALSE(stopper.Stopped()) << "a respawn re-arms it";
}

TEST_F(MovementZonesTest, ASwitcherTurnsItsWalkerOncePerStayNearItsCentre) {
    Piece("Crossing").SetActive(true);
    MoveDirSwitcher& switcher = Get<MoveDirSwitcher>("Crossing");
    // The volume is wider than the switcher's Distance, so being inside is not enough. At -35.2
    // the walker is 0.2 from the centre at -35 and is left alone; at -35.05 it is 0.05 away and is
    // turned.
    WalkerAt(-35.2f, 0, 5);
    EXPECT_FALSE(switcher.Changed()) << "0.2 from the centre is beyond 0.1";
    WalkerAt(-35.05f, 0, 5);
    EXPECT_TRUE(switcher.Changed()) << "0.05 is within reach";
    const float yaw = walker->GetTransform().EulerAngles().y;
    // The half degree keeps rounding from wrapping the remainder: a yaw of 89.9999 gives 0.4999
    // here, while without the offset it would give 89.9999 and look far from a quarter turn.
    EXPECT_NEAR(std::fmod(yaw + 0.5f, 90.0f), 0.5f, 1e-3f) << "a whole number of quarter turns";
    // Only one turn per stay, whatever the draws: the heading stays while the walker stays.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(walker->GetTransform().EulerAngles().y, yaw);
    }
    WalkerAt(-25, 6);
    EXPECT_FALSE(switcher.Changed()) << "leaving ends the stay";
    PlayerAt(-35);
    PlayerAt(0);
    EXPECT_FALSE(switcher.Changed()) << "the player's proxy is not the target";
}

TEST_F(MovementZonesTest, StopModeStopsAndFiresInEveryStepUntilSwitchedAndRespawnClearsIt) {
    Piece("Crossing").SetActive(true);
    MoveDirSwitcher& switcher = Get<MoveDirSwitcher>("Crossing");
    Trigger& counter = Get<Trigger>("Door");
    switcher.StopMoving = true;
    WalkerAt(-35, 0, 1);
    // Only a lower bound is checked, and the count is kept as the base for the repeat test below.
    const int first = counter.FireCount();
    EXPECT_GE(first, 1);
    Frames(3);
    EXPECT_GT(counter.FireCount(), first) << "stop mode repeats in every step";
    EXPECT_FLOAT_EQ(walk->Speed, 0.0f);

    // The walker is still at the centre, so the count stays put afterwards because stop mode has
    // ended, not because contact was lost.
    switcher.onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FALSE(switcher.Enabled());
    EXPECT_FALSE(switcher.StopMoving) << "switching off clears stop mode";
    const int afterRespawn = counter.FireCount();
    Frames(3);
    EXPECT_EQ(counter.FireCount(), afterRespawn);
    EXPECT_TRUE(switcher.Changed()) << "contacts still steer it while off";
}

}  // namespace
}  // namespace sl
