/*
 * Checks the bicycle's life from a wreck on its side to a ride: it is stood up, takes its missing
 * parts in list order, becomes usable, and then lends its settings to the player between mount and
 * dismount. A mount has two stages: the player is first held on the saddle with the controller
 * disabled, and when the hold ends the controller returns and the bicycle becomes the player's
 * child. Several tests act inside that hold, so the frame counts between calls matter. Values of
 * the player and its collider are read before a mount and compared after the dismount.
 */
#include "mechanisms/bicycle/bicycle.h"

#include <gtest/gtest.h>

#include <string>

#include "level/shipped_player_level.h"
#include "level/user_operation.h"
#include "mechanisms/view/matching_object.h"
#include "mechanisms/wind_level.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

// "Lying" waits on its side for three parts; "Ready" stands complete, ready to ride. Each part's
// first child is the part as mounted, hidden until matched.
constexpr std::string_view kObjects = R"(
  {"name": "Steps", "components": [{"type": "UserOperation", "operations": [
     {"key": 101, "target": "Lying"}, {"key": 101, "target": "Lying"}]}]},
  {"name": "Lying", "position": [8, 0.5, 0], "rotation": [0, 90, 90], "components": [
     {"type": "Bicycle", "MissingParts": ["./Seat", "./Bar", "./Chain"], "PlayerPlaceholder": "./Saddle"}],
   "children": [{"name": "Saddle", "position": [0, 1, 0]},
     {"name": "Seat", "components": [{"type": "BoxCollider", "isTrigger": true},
       {"type": "MatchingObject", "hideIfMatched": false}], "children": [{"name": "Mounted", "active": false}]},
     {"name": "Bar", "components": [{"type": "BoxCollider", "isTrigger": true},
       {"type": "MatchingObject", "hideIfMatched": false}], "children": [{"name": "Mounted", "active": false}]},
     {"name": "Chain", "components": [{"type": "BoxCollider", "isTrigger": true},
       {"type": "MatchingObject", "hideIfMatched": false}], "children": [{"name": "Mounted", "active": false}]}]},
  {"name": "Ready", "position": [-4, 0, 0], "rotation": [0, 90, 0], "components": [
     {"type": "Bicycle", "interactable": true, "canBeUse": true, "PlayerPlaceholder": "./Saddle",
      "SpeedScale": 2, "JumpHeight": 1, "RayOffset": 0.07, "CheckBelowRayOffset": 0.6,
      "CheckBelowRayLength": 0.8, "SidesRaySpeedScale": 2, "ColliderCenter": [0, 0.7, 0],
      "ColliderSize": [1.6, 1.4, 0.8]}],
   "children": [{"name": "Saddle", "position": [0, 0.2, 0]}]},
  {"name": "Gappy", "position": [14, 0, 0], "components": [
     {"type": "Bicycle", "interactable": true, "MissingParts": [null, "./Seat", null]}],
   "children": [{"name": "Seat", "components": [{"type": "BoxCollider", "isTrigger": true},
       {"type": "MatchingObject", "hideIfMatched": false}], "children": [{"name": "Mounted", "active": false}]}]})";

// No extra templates are named here; WindLevel supplies the level around the objects above.
class BicycleTest : public test::ShippedPlayerLevel {
protected:
    BicycleTest() : ShippedPlayerLevel({}) { WriteScene("Level_1", test::WindLevel(kObjects)); }

    // The name must belong to an object with a Bicycle, as the result is dereferenced unchecked.
    // Part hands back the pointer, which is the form OnMissingPartMatching takes.
    Bicycle& BicycleNamed(std::string_view name) { return *Object(name).GetComponent<Bicycle>(); }
    MatchingObject* Part(std::string_view path) { return Object(path).GetComponent<MatchingObject>(); }
};

// The sequence and the bicycle wait for each other. The first operation stands the bicycle up and
// moves the sequence on, but the second stays shut until the last part is in.
TEST_F(BicycleTest, StandsUpThenTakesItsPartsOnlyInOrderThenLetsTheSequenceGoOn) {
    StartAndLand();
    Bicycle& bicycle = BicycleNamed("Lying");
    UserOperation& steps = *Object("Steps").GetComponent<UserOperation>();
    EXPECT_FALSE(bicycle.interactable) << "tilted at start";
    // The first argument says whether the part itself matched. Even with true the bicycle may
    // refuse, here because it is still lying down.
    EXPECT_FALSE(bicycle.OnMissingPartMatching(true, Part("Lying/Seat"), nullptr))
        << "lying, it takes no part";

    bicycle.OnUserOperation(&steps);
    EXPECT_TRUE(bicycle.interactable);
    EXPECT_NEAR(bicycle.GetTransform().LocalEulerAngles().z, 0, 1e-3f);
    // Asserted because the checks on the second operation mean nothing unless the sequence has
    // moved on to it.
    ASSERT_EQ(steps.currOperationId, 1);
    EXPECT_FALSE(steps.operations[1].canOperate) << "mounting waits for the parts";

    struct Row {
        const char* part;
        bool accepted;
    };
    // The list order is seat, bar, chain. The bar is refused while the seat is due and accepted
    // once the seat is in, so a refusal must neither use up the part nor show its mounted form.
    for (const Row row : {Row{"Lying/Bar", false}, Row{"Lying/Seat", true}, Row{"Lying/Bar", true}}) {
        EXPECT_EQ(bicycle.OnMissingPartMatching(true, Part(row.part), nullptr), row.accepted) << row.part;
        EXPECT_EQ(Object(row.part).FindChild("Mounted")->ActiveSelf(), row.accepted) << row.part;
        EXPECT_FALSE(bicycle.canBeUse);
    }
    // The chain is the part now due, so the refusal comes from the false argument alone. The call
    // after it shows that a failed try does not cost the chain its turn.
    EXPECT_FALSE(bicycle.OnMissingPartMatching(false, Part("Lying/Chain"), nullptr))
        << "a failed match stays failed";
    EXPECT_TRUE(bicycle.OnMissingPartMatching(true, Part("Lying/Chain"), nullptr));
    EXPECT_TRUE(bicycle.canBeUse);
    EXPECT_TRUE(steps.operations[1].canOperate);
    EXPECT_FALSE(bicycle.OnMissingPartMatching(true, Part("Lying/Chain"), nullptr))
        << "complete, it takes no more";
}

// The list is null, seat, null. Index 0 counts as matched from the start, so the seat at index 1
// is due at once, and the null after it does not keep the bicycle from being complete. This one
// starts upright and interactable, so no operation has to stand it up first.
TEST_F(BicycleTest, AMissingEntryInThePartsListCountsAsInPlace) {
    StartAndLand();
    Bicycle& bicycle = BicycleNamed("Gappy");
    EXPECT_TRUE(bicycle.PartMatched(0));
    EXPECT_FALSE(bicycle.PartMatched(1));
    EXPECT_TRUE(bicycle.OnMissingPartMatching(true, Part("Gappy/Seat"), nullptr));
    EXPECT_TRUE(bicycle.canBeUse) << "the one real part completes it";
}

// The same operation call mounts when nobody is riding and dismounts when somebody is. It is given
// no sequence, so the bicycle must cope with a null one.
TEST_F(BicycleTest, RidingGivesThePlayerTheBicyclesSettingsAndDismountingGivesThemBack) {
    StartAndLand();
    Bicycle& bicycle = BicycleNamed("Ready");
    BoxCollider& proxy = *controller->ColliderProxy();
    const Vec3 centre = proxy.Center();
    const Vec3 size = proxy.Size();
    const float below = controller->CheckBelowRayOffset;
    const float walk = player->BehaviorParameters().MovementSpeed;
    const float jump = player->BehaviorParameters().JumpHeight;

    bicycle.OnUserOperation(nullptr);
    ASSERT_TRUE(bicycle.playerIsOn);
    EXPECT_FALSE(controller->Enabled()) << "held on the saddle";
    // The saddle is 0.2 above a bicycle at (-4, 0, 0), and the bicycle's turn about y does not
    // move a point on that axis.
    EXPECT_NEAR(glm::distance(controller->GetTransform().Position(), Vec3(-4, 0.2f, 0)), 0, 1e-4f);
    EXPECT_FLOAT_EQ(player->BehaviorParameters().MovementSpeed, walk * 2);
    EXPECT_FLOAT_EQ(player->BehaviorParameters().JumpHeight, 1);
    EXPECT_FLOAT_EQ(controller->CheckBelowRayOffset, 0.6f);
    EXPECT_FLOAT_EQ(controller->SidesRaySpeedScale, 2);
    EXPECT_EQ(proxy.Size(), Vec3(1.6f, 1.4f, 0.8f));
    EXPECT_FALSE(player->BehaviorState().CanFlip);

    // Long enough for the mount hold to end.
    Frames(20);
    EXPECT_TRUE(controller->Enabled());
    EXPECT_TRUE(player->BehaviorState().CanMoveFreely);
    EXPECT_EQ(bicycle.Object().Parent(), &player->Object()) << "the bicycle rides with the player";

    bicycle.OnUserOperation(nullptr);
    EXPECT_FALSE(bicycle.playerIsOn);
    EXPECT_EQ(bicycle.Object().Parent(), nullptr);
    EXPECT_FALSE(bicycle.Object().ActiveSelf()) << "hidden when not in use";
    EXPECT_FLOAT_EQ(player->BehaviorParameters().MovementSpeed, walk);
    EXPECT_FLOAT_EQ(player->BehaviorParameters().JumpHeight, jump);
    EXPECT_FLOAT_EQ(controller->CheckBelowRayOffset, below);
    // Compared exactly, without a tolerance: the collider must get back the very values it had
    // before the mount.
    EXPECT_EQ(proxy.Center(), centre);
    EXPECT_EQ(proxy.Size(), size);
    EXPECT_TRUE(player->BehaviorState().CanFlip);
}

// Scaling by 0 could not be undone: the speed would become 0, and 0 / 0 is not a number. The check
// between mount and dismount shows that the speed is left alone from the start and not repaired
// later.
TEST_F(BicycleTest, ASpeedScaleOfZeroLeavesTheSpeedsAloneRatherThanBreakThemAtTheDismount) {
    StartAndLand();
    Bicycle& bicycle = BicycleNamed("Ready");
    bicycle.SpeedScale = 0;
    const float walk = player->BehaviorParameters().MovementSpeed;
    const float run = player->BehaviorParameters().RunSpeed;
    bicycle.OnUse();
    EXPECT_FLOAT_EQ(player->BehaviorParameters().MovementSpeed, walk);
    bicycle.Unuse();
    EXPECT_FLOAT_EQ(player->BehaviorParameters().MovementSpeed, walk);
    EXPECT_FLOAT_EQ(player->BehaviorParameters().RunSpeed, run);
}

TEST_F(BicycleTest, ARespawnPutsAStandingBicycleBackButLeavesARiddenOneWithItsRider) {
    StartAndLand();
    Bicycle& bicycle = BicycleNamed("Ready");
    bicycle.OnUse();
    Frames(20);
    ASSERT_EQ(bicycle.Object().Parent(), &player->Object());
    // Read after the bicycle has become the player's child, so it is its place relative to the
    // rider. If that is unchanged, the bicycle still goes wherever the respawn puts the player.
    const Vec3 local = bicycle.GetTransform().LocalPosition();
    bicycle.onPlayerRespawnInThisCheckpoint(nullptr, player);
    EXPECT_EQ(bicycle.GetTransform().LocalPosition(), local);

    // Keeps the bicycle in the scene after the dismount, so the respawn has a standing one to put
    // back.
    bicycle.HideIfUnuse = false;
    bicycle.Unuse();
    // Moved and tilted by 30 degrees, so both the return to the scene position and the upright
    // pose have something to correct.
    bicycle.GetTransform().SetPosition(Vec3(5, 2, 0));
    bicycle.GetTransform().SetLocalEulerAngles(Vec3(0, 90, 30));
    bicycle.onPlayerRespawnInThisCheckpoint(nullptr, player);
    EXPECT_NEAR(glm::distance(bicycle.GetTransform().Position(), Vec3(-4, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(bicycle.GetTransform().LocalEulerAngles().z, 0, 1e-3f) << "a standing bicycle stays standing";
}

// Mounting saves the player's settings and dismounting writes them back, so each must act once per
// ride. A dismount with no mount would write back values never saved and hide the bicycle. A
// second mount would make the speed walk * 4 and save the bicycle's jump height of 1 as if it were
// the player's.
TEST_F(BicycleTest, OutOfTurnMountsAndDismountsAreIgnored) {
    StartAndLand();
    Bicycle& bicycle = BicycleNamed("Ready");
    BoxCollider& proxy = *controller->ColliderProxy();
    const Vec3 size = proxy.Size();
    const float walk = player->BehaviorParameters().MovementSpeed;
    const float jump = player->BehaviorParameters().JumpHeight;

    bicycle.Unuse();
    EXPECT_FLOAT_EQ(player->BehaviorParameters().JumpHeight, jump) << "never mounted: nothing to give back";
    EXPECT_EQ(proxy.Size(), size);
    EXPECT_TRUE(bicycle.Object().ActiveSelf());

    bicycle.OnUse();
    bicycle.OnUse();
    EXPECT_FLOAT_EQ(player->BehaviorParameters().MovementSpeed, walk * 2) << "scaled once";
    bicycle.Unuse();
    EXPECT_FLOAT_EQ(player->BehaviorParameters().MovementSpeed, walk);
    EXPECT_FLOAT_EQ(player->BehaviorParameters().JumpHeight, jump);
    EXPECT_EQ(proxy.Size(), size);
}

// The end of the hold would enable the controller and attach the bicycle. A dismount before then
// must still free the player, but must leave the bicycle behind.
TEST_F(BicycleTest, ADismountDuringTheMountHoldFreesThePlayerAndTakesNoBicycleAlong) {
    StartAndLand();
    Bicycle& bicycle = BicycleNamed("Ready");
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden when unused" : "left standing");
        // The first pass ends with the bicycle hidden, so the second has to show it again before
        // mounting.
        bicycle.Object().SetActive(true);
        bicycle.HideIfUnuse = hide;
        bicycle.OnUse();
        Frames(2);
        ASSERT_FALSE(controller->Enabled()) << "still held on the saddle";
        bicycle.Unuse();
        // Twice the wait that sees a normal hold through, so anything left over from the
        // interrupted mount would have shown itself by now.
        Frames(40);
        EXPECT_TRUE(controller->Enabled());
        EXPECT_TRUE(controller->IsGravityActive());
        EXPECT_TRUE(player->BehaviorState().CanMoveFreely);
        EXPECT_EQ(bicycle.Object().Parent(), nullptr);
        EXPECT_EQ(bicycle.Object().ActiveSelf(), !hide);
    }
}

// The player is moved from x = -4 to x = 6 during the hold. A bicycle attached at its old place
// would be about 10 units off, far beyond the 0.05 allowed.
TEST_F(BicycleTest, ARespawnDuringTheMountHoldBringsTheBicycleToTheRespawnedRider) {
    StartAndLand();
    Bicycle& bicycle = BicycleNamed("Ready");
    const Transform& saddle = Object("Ready/Saddle").GetTransform();
    bicycle.OnUse();
    Frames(2);
    // The checkpoint puts the player in place before it tells its listeners.
    controller->GetTransform().SetPosition(Vec3(6, 0.2f, 0));
    bicycle.onPlayerRespawnInThisCheckpoint(nullptr, player);
    Frames(40);
    ASSERT_EQ(bicycle.Object().Parent(), &player->Object());
    EXPECT_NEAR(glm::distance(saddle.Position(), controller->GetTransform().Position()), 0, 0.05f)
        << "the saddle is under the rider, not back where it was mounted";
}

}  // namespace
}  // namespace sl
