/*
 * Runs the scripted scenes of a level: turning the player step by step, flipping the character,
 * handing over food and letting a walker leave. The fixture starts a fresh level for each test,
 * and a script is set off by activating its object or enabling its component. Most scripts take
 * control from the player for a while, so tests check the lock during the action and its release
 * at the end. Timings are counted in frames, at about 30 to the second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level/flip_character.h"
#include "level/give_food.h"
#include "level/turn_player.h"
#include "level/uncle_jump.h"
#include "locks_level.h"
#include "world/ai_random_walk.h"

namespace sl {
namespace {

// The start checkpoint stores a heading of 30 degrees.
constexpr std::string_view kObjects = R"(
  {"name": "Pet", "rotation": [0, 10, 0]},
  {"name": "Turns", "template": "TurnPlayer", "components": [{"type": "TurnPlayer",
     "turns": [{"speed": 90, "degree": 90}, {"speed": 90, "degree": 90}, {"speed": 90, "degree": 90}],
     "follower": "Pet", "triggersWhenFinished": ["Done"]}]},
  {"name": "OneTurn", "template": "TurnPlayer", "components": [{"type": "TurnPlayer",
     "turns": [{"speed": 90, "degree": 90}], "triggersWhenFinished": ["Done"]}]},
  {"name": "NoTurns", "template": "TurnPlayer", "components": [{"type": "TurnPlayer",
     "triggersWhenFinished": ["Done"]}]},
  {"name": "PetStays", "template": "TurnPlayer", "components": [{"type": "TurnPlayer",
     "turns": [{"speed": 90, "degree": 90}, {"speed": 90, "degree": 90}, {"speed": 90, "degree": 90}],
     "follower": "Pet", "followerExceptTurn": 1,
     "exceptionAnimCurve": [[0, 2], [5, 2]]}]},
  {"name": "Done", "active": false},
  {"name": "FaceRight", "template": "FlipCharacter", "components": [{"type": "FlipCharacter",
     "Facing": [1, 0, 0]}]},
  {"name": "FlipLater", "template": "FlipCharacter", "components": [{"type": "FlipCharacter", "delay": 1}]},
  {"name": "Food", "active": false},
  {"name": "Feed", "template": "GiveFood", "components": [{"type": "GiveFood", "food": "Food",
     "triggersWhenFinished": ["Fed"]}]},
  {"name": "Fed", "active": false},
  {"name": "Crossing", "template": "MoveDirSwitcher", "position": [-30, 1, 0]},
  {"name": "Uncle", "position": [-30, 0, 0], "components": [
     {"type": "BoxCollider", "center": [0, 0.5, 0]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "QuilloController", "enabled": false, "PlatformMask": ["Platforms", "PlatformsProxy"]},
     {"type": "CharacterBehavior"},
     {"type": "AIRandomWalk", "enabled": false, "Speed": 2, "AvoidFalling": true, "Switcher": "Crossing"}]},
  {"name": "Lost", "active": false},
  {"name": "Farewell", "template": "UncleJump", "components": [{"type": "UncleJump", "Uncle": "Uncle",
     "gosWhenUncleFall": ["Lost"], "triggersWhenUncleFall": ["Done"]}]})";

float Yaw(const SceneObject& object) {
    return object.GetTransform().LocalEulerAngles().y;
}

/// Headings compared round the circle.
::testing::AssertionResult SameHeading(float a, float b, float tolerance = 0.5f) {
    const float d = std::remainder(a - b, 360.0f);
    if (std::abs(d) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b;
}

class ScriptedActionsTest : public test::LocksLevel {
protected:
    ScriptedActionsTest()
        : LocksLevel(kObjects, {"TurnPlayer", "FlipCharacter", "GiveFood", "UncleJump", "MoveDirSwitcher"}) {}

    void SetUp() override { BeginLevel(); }

    // Not the opposite of Free, which also needs rotation to be allowed. A partly released lock is
    // neither, so tests check the one they mean.
    bool Held() const { return input->ForbidInput && !game->CanMove; }
    bool Free() const { return !input->ForbidInput && !input->ForbidRotation && game->CanMove; }
};

TEST_F(ScriptedActionsTest, ATurnSequenceTurnsAllButItsLastStepFromTheCheckpointHeading) {
    // Switched on again, the controller would face the camera at once.
    controller->RotateWithCamera = false;
    SceneObject& pet = Piece("Pet");
    SceneObject& turns = Piece("Turns");
    turns.SetActive(true);
    // No frame has run yet, so the heading and the lock must be set during activation itself.
    EXPECT_TRUE(SameHeading(Yaw(player->Object()), 30)) << "starts from the checkpoint's heading";
    EXPECT_TRUE(Held());
    EXPECT_FALSE(controller->Enabled());
    EXPECT_FALSE(player->Enabled());

    // Half a second at 90 degrees a second is 45 degrees: the player goes from 30 to 75 and the
    // pet from 10 to 55. The tolerance of 4 covers a frame's turn of 3 degrees.
    Frames(15);
    EXPECT_TRUE(SameHeading(Yaw(player->Object()), 75, 4)) << "90 degrees a second";
    EXPECT_TRUE(SameHeading(Yaw(pet), 55, 4)) << "the follower turns along";
    Frames(20);
    EXPECT_EQ(turns.GetComponent<TurnPlayer>()->StepId(), 1);
    // Now 70 frames in, past the 60 that two quarter turns take. The player ends at 30 + 180 = 210
    // and the pet at 10 + 180 = 190; the third entry adds no turn.
    Frames(35);
    EXPECT_TRUE(SameHeading(Yaw(player->Object()), 210)) << "two turns of three steps";
    EXPECT_TRUE(SameHeading(Yaw(pet), 190)) << "the follower ends on the same turns";
    EXPECT_FALSE(turns.GetComponent<TurnPlayer>()->Enabled()) << "done, it switches off";
    EXPECT_TRUE(Piece("Done").ActiveSelf());
    EXPECT_TRUE(Free());
    EXPECT_TRUE(controller->Enabled() && player->Enabled());
}

TEST_F(ScriptedActionsTest, ASequenceSwitchedOffMidStepStartsOverWhenSwitchedOnAgain) {
    controller->RotateWithCamera = false;
    SceneObject& turns = Piece("Turns");
    turns.SetActive(true);
    TurnPlayer& sequence = *turns.GetComponent<TurnPlayer>();
    Frames(15);
    // Stops halfway through step 0, with the player at about 75 degrees.
    sequence.SetEnabled(false);
    Frames(5);
    sequence.SetEnabled(true);
    EXPECT_TRUE(SameHeading(Yaw(player->Object()), 30)) << "back at the checkpoint's heading";
    for (int i = 0; i < 120 && sequence.Enabled(); ++i) Frames(1);
    EXPECT_FALSE(sequence.Enabled());
    // A leftover would show here: keeping the old heading would end at 255, and keeping the
    // half-finished step at 165.
    EXPECT_TRUE(SameHeading(Yaw(player->Object()), 210)) << "two turns, nothing left over from before";
}

TEST_F(ScriptedActionsTest, SequencesOfOneStepOrNoneFinishAtOnceAndLetThePlayerGo) {
    controller->RotateWithCamera = false;
    for (const char* name : {"OneTurn", "NoTurns"}) {
        // Both sequences trigger the same object, so it is switched off again for the second one
        // to prove itself.
        Piece("Done").SetActive(false);
        // A heading of 100 differs from the checkpoint's 30, so reading 30 later shows that the
        // heading is set even when no step turns. The last step is not turned, so a list of one
        // behaves like an empty one.
        player->GetTransform().SetLocalEulerAngles(Vec3(0, 100, 0));
        SceneObject& sequence = Piece(name);
        sequence.SetActive(true);
        EXPECT_FALSE(sequence.GetComponent<TurnPlayer>()->Enabled()) << name;
        EXPECT_TRUE(Piece("Done").ActiveSelf()) << name;
        EXPECT_TRUE(Free()) << name << ": the lock came before the finish";
        EXPECT_TRUE(controller->Enabled() && player->Enabled()) << name;
        Frames(10);
        EXPECT_TRUE(SameHeading(Yaw(player->Object()), 30)) << name << ": nothing turns";
        EXPECT_TRUE(Free()) << name;
    }
}

TEST_F(ScriptedActionsTest, AnExceptedFollowerPlaysItsCurveAndSnapsBack) {
    controller->RotateWithCamera = false;
    SceneObject& pet = Piece("Pet");
    Piece("PetStays").SetActive(true);
    const TurnPlayer& sequence = *Piece("PetStays").GetComponent<TurnPlayer>();
    // Stops on the frame where step 1 begins, so the frames counted below start with the excepted
    // step.
    for (int i = 0; i < 40 && sequence.StepId() == 0; ++i) Frames(1);
    ASSERT_EQ(sequence.StepId(), 1);
    EXPECT_TRUE(SameHeading(Yaw(pet), 100)) << "step 0 turned it with the player";
    // The curve is flat at 2 and is added once a frame: 100 + 15 * 2 = 130.
    Frames(15);
    EXPECT_TRUE(SameHeading(Yaw(pet), 130)) << "2 degrees a frame from the curve";
    // Step 1 lasts 30 frames and 35 have now passed, so it is over: the pet has dropped the
    // curve's turn while the player keeps its own.
    Frames(20);
    EXPECT_TRUE(SameHeading(Yaw(pet), 100)) << "back to its heading from before step 1";
    EXPECT_TRUE(SameHeading(Yaw(player->Object()), 210));
}

TEST_F(ScriptedActionsTest, AFlipTurnsTheCharacterOnlyWhenItFacesAway) {
    FlipCharacter& face = Get<FlipCharacter>("FaceRight");
    EXPECT_FALSE(face.Enabled()) << "it switches itself off when it wakes";
    // The camera looks along +z: its right axis is the wanted facing.
    struct Case {
        bool startsRight;
        bool endsRight;
    };
    for (const Case c : {Case{true, true}, Case{false, true}}) {
        // The sign of the x scale is the facing: positive is right. Flipping on a mismatch sets
        // the start each case asks for, whatever the case before left behind.
        if ((player->GetTransform().LocalScale().x > 0) != c.startsRight) player->Flip();
        face.SetEnabled(true);
        Frames(2);
        EXPECT_EQ(player->GetTransform().LocalScale().x > 0, c.endsRight)
            << "started right: " << c.startsRight;
        // Enabling is what starts the flip, so the component must be off before the next case
        // switches it on.
        face.SetEnabled(false);
    }
}

TEST_F(ScriptedActionsTest, ADelayedFlipEndsWithItsLevel) {
    Get<FlipCharacter>("FlipLater").SetEnabled(true);
    Frames(5);
    BeginLevel();
    // Read after BeginLevel, so the comparison is within the new level.
    const float scale = player->GetTransform().LocalScale().x;
    // With the 5 frames before, 45 have passed, about 1.5 s, which is well beyond the flip's delay
    // of 1 s.
    Frames(40);
    EXPECT_EQ(player->GetTransform().LocalScale().x, scale)
        << "the old level's flip never reaches the new one";
}

TEST_F(ScriptedActionsTest, FoodIsHandedOverInFrontOfTheCharacterAfterItsDuration) {
    SceneObject& feed = Piece("Feed");
    EXPECT_FALSE(feed.ActiveSelf()) << "with food it waits for a trigger";
    // Facing left makes the expected offset negative; food placed on a fixed side would come out
    // at +0.35.
    player->Flip();
    feed.SetActive(true);
    EXPECT_TRUE(Held());
    // The handover must fall between frame 25 and frame 35: the food is still hidden here and
    // visible after ten more.
    Frames(25);
    EXPECT_FALSE(Piece("Food").ActiveSelf());
    Frames(10);
    SceneObject& food = Piece("Food");
    ASSERT_TRUE(food.ActiveSelf());
    const Vec3 offset = food.GetTransform().Position() - player->GetTransform().Position();
    EXPECT_NEAR(offset.x, -0.35f, 1e-4f) << "to the left of a character facing left";
    EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
    EXPECT_TRUE(Free());
    EXPECT_TRUE(Piece("Fed").ActiveSelf());
}

TEST_F(ScriptedActionsTest, TheUncleWalksOffAndItsFallShowsTheAftermath) {
    AIRandomWalk& uncle = Get<AIRandomWalk>("Uncle");
    // Stopped first, so that the speed of 2 checked below shows the walk being resumed.
    uncle.StopMoving();
    Piece("Farewell").SetActive(true);
    EXPECT_TRUE(uncle.Enabled());
    EXPECT_FLOAT_EQ(uncle.Speed, 2.0f) << "walking again";
    // The scene sets this to true; left on, it would keep the walker from going over an edge, and
    // the aftermath waits for its fall.
    EXPECT_FALSE(uncle.AvoidFalling);
    EXPECT_FALSE(Piece("Crossing").ActiveSelf()) << "its switcher no longer steers it";
    EXPECT_TRUE(uncle.GetComponent<QuilloController>()->Enabled());
    Frames(3);
    EXPECT_TRUE(Piece("Uncle").ActiveSelf());

    // Killing the walker stands in for the fall, so the test needs no ledge or falling time. The
    // frames before it show that the aftermath does not come early.
    uncle.GetComponent<CharacterBehavior>()->Kill(false);
    Frames(2);
    EXPECT_FALSE(Piece("Uncle").ActiveSelf());
    EXPECT_TRUE(Piece("Lost").ActiveSelf());
    EXPECT_TRUE(Piece("Done").ActiveSelf());
    EXPECT_FALSE(Get<UncleJump>("Farewell").Enabled());
}

}  // namespace
}  // namespace sl
