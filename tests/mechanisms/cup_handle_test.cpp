/*
 * Lets the shipped player pick up and put down a cup and checks that everything the carrying
 * changes comes back exactly. Begin writes the level for the wanted depth, mass and saving, lands
 * the player, and records the player's mass, movement values and proxy box; ExpectRestored
 * compares against that record. The tests then end the carrying in different ways: a plain
 * put-down, a dialogue that holds it, switching the handle off, watering, and death. The last test
 * follows the cup through saving and clearing the level's preferences. The current dialogue is
 * static state shared between tests, so the test that sets it also clears it.
 */
#include "mechanisms/water/cup_handle.h"

#include <gtest/gtest.h>

#include <string>

#include "core/level_manager.h"
#include "level/shipped_player_level.h"
#include "mechanisms/scene_path.h"
#include "mechanisms/water/water_container.h"
#include "platform/math/json_text.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/dialogue_trigger.h"

namespace sl {
namespace {

// The shipped player on the ground, a camera 20 in front of it, and a still cup at depth `cupZ`
// with one handle on its left side and a "Friendly" object far off.
std::string HandleLevel(float cupZ, float cupMass, bool save) {
    // The ray lengths and offsets of the cup's controller are all 1, so after a pick-up each of
    // them reads directly as the factor it was scaled by.
    return R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [0, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1, "cameraDistance": 20}]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0]},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [40, 1, 3]},
  {"name": "Talk", "components": [{"type": "DialogueTrigger", "enabled": false}]},
  {"name": "Shelf", "children": [{"name": "Cup", "position": [1.5, 0, )" +
           std::to_string(cupZ) + R"(], "components": [
     {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [0.6, 0.6, 0.6]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": )" +
           std::to_string(cupMass) + R"(},
     {"type": "QuilloController", "FixedGrounded": true, "CheckSidesRayLength": 1, "CheckSidesRayOffset": 1,
      "CheckAboveRayLength": 1, "CheckAboveRayOffset": 1, "CheckBelowRayLength": 1, "CheckBelowRayOffset": 1},
     {"type": "WaterContainer", "Handle": "Shelf/Cup/Handle", "SavePlayerPrefs": )" +
           std::string(save ? "true" : "false") + R"(}],
   "children": [{"name": "Look", "position": [0, 0.3, 0], "scale": [0.6, 0.6, 0.6],
                 "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
                {"name": "Handle", "position": [-0.4, 0.3, 0], "components": [
                   {"type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.6, 0.6]}, {"type": "CupHandle"}]}]}]}]})";
}

class CupHandleTest : public test::ShippedPlayerLevel {
protected:
    SceneObject& Any(std::string_view path) { return test::AnyObject(GetEngine(), path); }
    CupHandleTest() : ShippedPlayerLevel({}) {}

    // Builds the level and records the player's untouched state. It has to run before the first
    // pick-up, since values read while the cup is carried would be the slowed ones.
    void Begin(float cupZ = 0.0f, float cupMass = 0.25f, bool save = false) {
        WriteScene("Level_1", HandleLevel(cupZ, cupMass, save));
        StartAndLand();
        // A fatal failure inside StartAndLand leaves only that function, so it is checked here
        // before player and controller are used.
        if (HasFatalFailure()) return;
        // The cup's controller renames it.
        cup = Any("Shelf").GetComponentInChildren<WaterContainer>();
        ASSERT_TRUE(cup);
        handle = cup->HandleObject.Get();
        ASSERT_TRUE(handle);
        // The proxy is fetched and measured after two frames, so the recorded box is the one in
        // use during play.
        Frames(2);
        proxy = controller->ColliderProxy();
        ASSERT_TRUE(proxy);
        mass = controller->Rb()->Mass();
        params = player->BehaviorParameters();
        centre = proxy->Center();
        size = proxy->Size();
    }
    // Compares with EXPECT_EQ and not with a tolerance: the old values have to be put back as they
    // were. Multiplying by 0.75 and dividing again could miss them by a rounding error. The cup
    // must also hang under Shelf again.
    void ExpectRestored() {
        EXPECT_EQ(controller->Rb()->Mass(), mass);
        EXPECT_EQ(player->BehaviorParameters().MovementSpeed, params.MovementSpeed);
        EXPECT_EQ(player->BehaviorParameters().RunSpeed, params.RunSpeed);
        EXPECT_EQ(player->BehaviorParameters().JumpHeight, params.JumpHeight);
        EXPECT_EQ(proxy->Center(), centre);
        EXPECT_EQ(proxy->Size(), size);
        EXPECT_FALSE(handle->Handled());
        EXPECT_EQ(cup->Object().Parent(), &Any("Shelf"));
    }

    CupHandle* handle = nullptr;
    WaterContainer* cup = nullptr;
    BoxCollider* proxy = nullptr;
    float mass = 0;
    CharacterBehaviorParameters params;
    Vec3 centre{0}, size{0};
};

TEST_F(CupHandleTest, CarryingSlowsAndWidensThePlayerAndPuttingDownRestoresItExactly) {
    Begin();
    handle->HandleCup();
    ASSERT_TRUE(handle->Handled());
    SceneObject& attach = *player->Object().FindChild("AttachPoint");
    EXPECT_EQ(cup->Object().Parent(), &attach);
    // The cup's mass is added to the player's and also sets the slowdown: with mass 0.25 the
    // factor is 1 - 0.25 = 0.75 for walking, running and jumping alike.
    EXPECT_NEAR(controller->Rb()->Mass(), mass + 0.25f, 1e-6f);
    EXPECT_NEAR(player->BehaviorParameters().MovementSpeed, 0.75f * params.MovementSpeed, 1e-5f);
    EXPECT_NEAR(player->BehaviorParameters().RunSpeed, 0.75f * params.RunSpeed, 1e-5f);
    EXPECT_NEAR(player->BehaviorParameters().JumpHeight, 0.75f * params.JumpHeight, 1e-5f);
    EXPECT_FALSE(cup->GetComponent<QuilloController>()->Enabled()) << "not a walker while carried";
    // Hung by the handle: the handle's side distance beyond the attach point, on the facing side.
    const float side = player->IsFacingRight() ? 1.0f : -1.0f;
    // The handle sits at x -0.4 in the cup, so with the handle at the attach point the cup's
    // origin lies 0.4 further out. The cup stands at the player's depth here, so no rescaling
    // changes that distance.
    EXPECT_NEAR(cup->GetTransform().Position().x, attach.GetTransform().Position().x + side * 0.4f, 1e-4f);
    // The proxy is widened in a later frame and not within HandleCup, so its bounds can be checked
    // only after some frames.
    Frames(2);
    EXPECT_GT(proxy->Bounds().Max().x, cup->GetTransform().Position().x) << "the proxy covers the cup";

    handle->UnHandle();
    ExpectRestored();
    EXPECT_TRUE(cup->GetComponent<QuilloController>()->Enabled());

    // Put down before the widening has run: the widening never comes.
    handle->HandleCup();
    handle->UnHandle();
    // As many frames as the widening was given above, so one that was still pending would show up
    // in the comparison.
    Frames(2);
    ExpectRestored();
}

TEST_F(CupHandleTest, ACupOfMassOneOrMoreStopsThePlayerWhileCarried) {
    Begin(0.0f, 1.5f);
    handle->HandleCup();
    // With mass 1.5 the rule 1 - mass would give -0.5. The factor stops at 0, so the player stands
    // still and does not move backwards.
    EXPECT_EQ(player->BehaviorParameters().MovementSpeed, 0.0f);
    EXPECT_EQ(player->BehaviorParameters().JumpHeight, 0.0f);
    handle->UnHandle();
    ExpectRestored();
}

struct DepthCase {
    const char* name;
    float cupZ;  // the player stands at depth 20
    // Expected scale of the cup after the pick-up, and of each ray length and offset of its
    // controller.
    float factor;
};

// Adds the parameter to the cup fixture, so Begin can be called with the depth of the case.
class CupScaleTest : public CupHandleTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(CupScaleTest, PickingUpRescalesTheCupToThePlayersDepth) {
    const DepthCase& c = GetParam();
    Begin(c.cupZ);
    const auto* cupController = cup->GetComponent<QuilloController>();
    handle->HandleCup();
    EXPECT_NEAR(cup->GetTransform().LocalScale().x, c.factor, 1e-4f);
    for (float ray : {cupController->CheckSidesRayLength, cupController->CheckSidesRayOffset,
                      cupController->CheckAboveRayLength, cupController->CheckAboveRayOffset,
                      cupController->CheckBelowRayLength, cupController->CheckBelowRayOffset})
        EXPECT_NEAR(ray, c.factor, 1e-4f);
}

// The depths are worked back from the ratio of player depth to cup depth. For 0.97 the cup stands
// at z 20 / 0.97 - 20, about 0.62, so its depth is 20.62 and 20 / 20.62 gives 0.97. A ratio of
// 0.985 is close enough to 1 that the cup keeps its size.
INSTANTIATE_TEST_SUITE_P(Ratios, CupScaleTest,
                         testing::Values(DepthCase{"NearlyBeside", 20.0f / 0.985f - 20.0f, 1.0f},
                                         DepthCase{"Deeper", 20.0f / 0.97f - 20.0f, 0.97f}),
                         [](const testing::TestParamInfo<DepthCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // contain only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(CupHandleTest, ADialogueHoldsThePutDownButNotWateringNorSwitchingTheHandleOff) {
    Begin();
    DialogueTrigger* talk = Any("Talk").GetComponent<DialogueTrigger>();
    handle->HandleCup();
    DialogueTrigger::sCurrDialogue() = talk;
    handle->UnHandle();
    EXPECT_TRUE(handle->Handled()) << "no put-down during a dialogue";
    // The cup is still held, so this second pick-up must change nothing. If it recorded the slowed
    // values as the originals, the restore below would fail.
    handle->HandleCup();
    // Switching the handle off releases the cup although the dialogue is still running.
    handle->SetEnabled(false);
    ExpectRestored();

    handle->SetEnabled(true);
    // The dialogue is cleared for the pick-up and set again before the watering, so the release
    // below happens in spite of it.
    DialogueTrigger::sCurrDialogue() = {};
    handle->HandleCup();
    DialogueTrigger::sCurrDialogue() = talk;
    cup->Watering(*proxy);
    ExpectRestored();
    EXPECT_FALSE(cup->Enabled());
    // The current dialogue does not belong to the fixture, so left set it would carry over into
    // later tests.
    DialogueTrigger::sCurrDialogue() = {};
}

TEST_F(CupHandleTest, ADeadPlayerDropsTheCup) {
    Begin();
    handle->HandleCup();
    player->Kill(false);
    Frames(1);
    EXPECT_FALSE(handle->Handled());
    EXPECT_EQ(cup->Object().Parent(), &Any("Shelf"));
}

TEST_F(CupHandleTest, EveryLevelSaveWritesTheCupAndTheClearDeletesIt) {
    Begin(0.0f, 0.25f, true);
    PrefStore& store = Prefs();
    // Makes sure that the values read below come from this save and not from an earlier one.
    ASSERT_FALSE(store.HasKey("CupPosition"));
    level->SaveAllLevelPrefs();
    // Position and scale are stored as JSON text and in world space, so the strings match only if
    // both sides use the same formatting.
    EXPECT_EQ(store.GetString("CupPosition"), ToJsonText(cup->GetTransform().Position()));
    EXPECT_EQ(store.GetString("CupScale"), ToJsonText(cup->GetTransform().LossyScale()));
    EXPECT_EQ(store.GetFloat("CupMass"), 0.25f);
    // The default of -1 tells a missing key from a stored 0, which stands for a cup that is not
    // full.
    EXPECT_EQ(store.GetInt("CupFull", -1), 0);

    level->ClearAllLevelPrefs();
    for (const char* key : {"CupPosition", "CupScale", "CupMass", "CupFull"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    // Clearing deletes the stored keys but leaves the cup taking part in later saves.
    level->SaveAllLevelPrefs();
    EXPECT_TRUE(store.HasKey("CupPosition")) << "a cleared level still saves its cup";
}

}  // namespace
}  // namespace sl
