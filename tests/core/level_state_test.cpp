/*
 * Checks that what a player changed in a level is written to the store at a save and applied again
 * at the next load. The list encoding is tested alone first; after that, tests either play and
 * save or fill the store by hand, then load and look at the scene. The store must be filled before
 * the Load() that is meant to read it, which is why some tests first open the scene Empty or load
 * the level twice. The rest cover when a save is refused, what a clear removes and how the level's
 * records treat repeated or opposite entries.
 */
#include <gtest/gtest.h>

#include "core/level_fixture.h"
#include "core/pref_list_encoding.h"
#include "level/check_point.h"
#include "level/coin_sprite.h"
#include "level/level_zone.h"
#include "level/trigger.h"
#include "mechanisms/light/laser.h"
#include "mechanisms/light/light_link_port.h"
#include "mechanisms/path/path_movement.h"
#include "mechanisms/water/water_box_sign.h"
#include "perspective/items/camera_pickups.h"
#include "perspective/items/inventory.h"
#include "platform/math/json_text.h"
#include "player/character_behavior.h"
#include "world/simple_translation.h"

namespace sl {
namespace {

// Turns a stored id list into a set, so a comparison ignores the order of the ids and repeats.
std::set<int> IdsOf(std::string_view text) {
    std::vector<int> ids = PrefListEncoding::ParseIds(text);
    return {ids.begin(), ids.end()};
}

TEST(PrefListEncodingTest, ListsReadBackSkippingBadParts) {
    // The set is already sorted, so 3 and 0 come out as "0,3,", with a comma after the last id
    // too.
    EXPECT_EQ(PrefListEncoding::FormatIds(std::set<int>{3, 0}), "0,3,");
    // Empty, blank and non-numeric parts are passed over one by one: of the five parts 1, 2 and
    // nothing else remain. The closing comma is optional on reading, as the next line shows.
    EXPECT_EQ(PrefListEncoding::ParseIds("1,,x, ,2,"), (std::vector<int>{1, 2}));
    EXPECT_EQ(PrefListEncoding::ParseIds("7"), std::vector<int>{7});

    std::vector<float> distances(32, 5.0f);
    // Values are written over the front of an existing array. Three parts change the first three
    // places, and the other places keep their old 5.
    PrefListEncoding::ParseFloatsInto("-1,12.5,30,", distances);
    EXPECT_EQ(distances[0], -1.0f);
    EXPECT_EQ(distances[1], 12.5f);
    EXPECT_EQ(distances[2], 30.0f);
    EXPECT_EQ(distances[3], 5.0f);
    EXPECT_EQ(PrefListEncoding::FormatFloats({-1.0f, 12.5f}), "-1,12.5,");

    const std::string three = PrefListEncoding::FormatVectors({Vec3(1, 2, 3), Vec3(0), Vec3(-1, 0, 4)});
    ASSERT_TRUE(PrefListEncoding::ParseVectors(three, 3));
    EXPECT_EQ((*PrefListEncoding::ParseVectors(three, 3))[2], Vec3(-1, 0, 4));
    // The count must match exactly, because a list made for a different number of objects would
    // put positions on the wrong ones.
    EXPECT_FALSE(PrefListEncoding::ParseVectors(three, 2)) << "a list for another count is ignored whole";
    // The second entry is cut-off JSON. The count is still two, so the list is accepted and that
    // place alone stays empty.
    const auto broken = PrefListEncoding::ParseVectors(ToJsonText(Vec3(1)) + "|{\"x\":|", 2);
    ASSERT_TRUE(broken);
    EXPECT_TRUE((*broken)[0]);
    EXPECT_FALSE((*broken)[1]) << "only the broken entry is dropped";

    // "x:1" has no numeric id and "3" has no status, so both are dropped, while the pairs on
    // either side are kept.
    EXPECT_EQ(PrefListEncoding::ParsePortStates("2:1,x:1,3,4:2,"),
              (std::vector<std::pair<int, int>>{{2, 1}, {4, 2}}));
}

class LevelStateTest : public test::LevelFixture {
protected:
    /// Plays the level far enough to change one thing of each kind, and saves.
    void PlayAndSave(LevelManager& level) {
        // Making checkpoint 1 current also marks it as reached, so with the 3 added next the saved
        // list holds 1 and 3.
        level.SetCurrentCheckPointIndex(1);
        level.AddCheckedCheckPoint(3);
        Trigger& close = Get<Trigger>("Triggers/Close");
        level.AddTriggerdTrigger(close.Index());
        // The trigger is not fired here; its record and the switch of its target are entered
        // directly. Gate is therefore switched off by the next load, not by this one.
        level.AddTriggeredObjects(close.Target.Get(), close.Index(), false);
        level.GetCoin(2);
        level.GetFragment(1);
        Get<PathMovement>("Lift").SetEnabled(true);
        Get<Laser>("Laser").Spawn();
        level.LightingLinkPort(Get<LightLinkPort>("PortB").Index(), EPS_LINKED);
        Find("Tank/Full").SetActive(true);
        Get<LevelZone>("Zone").DestorySelf();
        Get<SimpleTranslation>("Drift").SetEnabled(true);
        Find("Models").GetTransform().SetLocalScale(Vec3(-1, 1, 1));
        // Fetched after the current index was set, so the edits below go to checkpoint 1.
        CheckPoint& current = *level.CurrentCheckPoint();
        current.GetTransform().SetPosition(Vec3(7, 1, 0));
        current.extraLayerDistances[2] = 12.5f;
        current.cameraDistance = 9.0f;
        level.AddLevelScore(2);
        // The save has to come last, since it writes the state as it stands at this moment.
        level.SaveAllLevelPrefs();
    }
};

TEST_F(LevelStateTest, SavedStateComesBackWhenTheLevelLoadsAgain) {
    WriteLevel();
    LevelManager& level = Load();
    int saves = 0;
    // Listeners run once per save, which lets other parts store their own keys along with the
    // level's.
    level.OnPrefsSave.Add([&] { ++saves; });
    PlayAndSave(level);
    Frames(1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(IdsOf(Store().GetString("CheckPointList")), (std::set<int>{1, 3}));
    EXPECT_EQ(Store().GetInt("CheckPointId", -1), -1) << "the checkpoint setter writes it, not the save";
    EXPECT_EQ(Store().GetString("TriggerList"), "1,");
    EXPECT_EQ(Store().GetString("TriggeredGoList"), "1,");
    // An entry is port index and status: port 1, saved with EPS_LINKED, gives "1:2,".
    EXPECT_EQ(Store().GetString("LinkPortLightenedList"), "1:2,");
    EXPECT_EQ(Store().GetString("WaterBoxSignFullList"), "0,");
    EXPECT_EQ(Store().GetString("LevelZoneDestroyed"), "0,");
    EXPECT_EQ(Store().GetString("PathMovementList"), "0,1,") << "Belt runs from the start, Lift since";
    EXPECT_FALSE(Store().HasKey("CoinEnabledList"));
    EXPECT_EQ(Store().GetInt("LevelScore"), 2);

    // The stored current checkpoint comes from its setter.
    Store().SetInt("CheckPointId", 1);
    // The second load reads the store left by the first. Objects are looked up by path again from
    // here on, and `level` is not used any more.
    LevelManager& again = Load();
    EXPECT_EQ(again.CurrentCheckPointIndex(), 1);
    EXPECT_TRUE(again.IsCheckPointChecked(3));
    EXPECT_TRUE(again.IsTriggerTriggerd(1));
    EXPECT_FALSE(Get<Trigger>("Triggers/Close").Enabled()) << "a fired trigger stays spent";
    EXPECT_FALSE(Find("Gate").ActiveSelf()) << "its switch is applied again";
    EXPECT_TRUE(again.IsFragmentGot(1));
    EXPECT_TRUE(again.IsCoinGot(2));
    EXPECT_FALSE(Find("Coins/O2").ActiveSelf()) << "taken orbs stay taken without the sprites' list";
    EXPECT_TRUE(Get<PathMovement>("Lift").Enabled());
    EXPECT_EQ(Get<PathMovement>("Lift").Speed, 200.0f) << "a one-shot mover catches up";
    EXPECT_TRUE(Get<SimpleTranslation>("Drift").Enabled());
    EXPECT_TRUE(Get<Laser>("Laser").Enabled());
    EXPECT_TRUE(Get<LightLinkPort>("PortB").bLighten);
    EXPECT_EQ(Get<LightLinkPort>("PortB").Status(), EPS_LINKED);
    EXPECT_TRUE(Find("Tank/Full").ActiveSelf());
    EXPECT_TRUE(again.IsLevelZoneDestroyed(0));
    // A frame passes so that the destruction begun by the load can take effect before the zone is
    // searched for.
    Frames(1);
    EXPECT_EQ(GetEngine().Find("Zone"), nullptr) << "a destroyed zone is destroyed again";
    EXPECT_EQ(Find("Models").GetTransform().LocalScale(), Vec3(-1, 1, 1));
    EXPECT_EQ(again.LevelScore(), 2);
    const CheckPoint& current = *again.CurrentCheckPoint();
    EXPECT_EQ(current.GetTransform().Position(), Vec3(7, 1, 0));
    EXPECT_EQ(current.extraLayerDistances[2], 12.5f);
    // Layer 3 was not edited, so it comes back as -1 beside the restored 12.5 of layer 2.
    EXPECT_EQ(current.extraLayerDistances[3], -1.0f);
    EXPECT_EQ(current.cameraDistance, 9.0f);
}

TEST_F(LevelStateTest, FragmentsTakenBeforeTheSpawnSurviveAnEarlySave) {
    WriteLevel();
    // This first load gives the test a store to write to; the fragment list is then read by the
    // second load.
    Load();
    Store().SetString("FragmentList", "0,");
    LevelManager& level = Load();
    // No frame runs between load and save, so the save falls before the player's spawn. It must
    // write back the fragments it was given instead of an empty list.
    level.SaveAllLevelPrefs();
    EXPECT_EQ(Store().GetString("FragmentList"), "0,");
}

TEST_F(LevelStateTest, TheSecondPhaseWaitsForALevelThatKeepsTriggers) {
    WriteLevel(R"(, "AllowTriggerReentrance": true)");
    // The scene Empty holds no level, so the store can be filled before the level loads for the
    // first time.
    Start("Empty");
    Store().SetString("TriggerList", "1,");
    Store().SetString("TriggeredGoList", "1,");
    // The two trigger lists and this one belong to what is held back when triggers may fire again.
    // The checkpoint and orb lists below are restored regardless.
    Store().SetString("PathMovementList", "1,");
    Store().SetString("CheckPointList", "0,");
    Store().SetString("CoinList", "0,");
    LevelManager& level = Load();
    EXPECT_FALSE(level.IsTriggerTriggerd(1));
    EXPECT_FALSE(Get<Trigger>("Triggers/Close").Enabled()) << "limited triggers are still spent";
    EXPECT_TRUE(Find("Gate").ActiveSelf());
    EXPECT_FALSE(Get<PathMovement>("Lift").Enabled());
    EXPECT_TRUE(level.IsCheckPointChecked(0));
    EXPECT_FALSE(Find("Coins/O0").ActiveSelf()) << "orbs do not depend on it";
}

TEST_F(LevelStateTest, BadStoredDataIsSkippedItemByItem) {
    WriteLevel();
    Start("Empty");
    // Each stored value below is bad in its own way: an id past the end, cut-off JSON or an
    // unknown status. Valid entries in the same list must still be applied.
    Store().SetInt("CheckPointId", 9);
    Store().SetString("CoinEnabledList", "0,1,7,");
    Store().SetString("CoinList", "2,8,");
    Store().SetString("PositionOfModels", "{\"x\":1,");
    Store().SetString("LinkPortLightenedList", "0:7,1:1,");
    LevelManager& level = Load();
    EXPECT_EQ(level.CurrentCheckPointIndex(), 0) << "an id past the checkpoints falls back to the first";
    EXPECT_TRUE(Find("Coins/Plain").ActiveSelf());
    // With an enabled list in the store the bubble and the dialogue come up hidden, although a
    // fresh level shows both.
    EXPECT_FALSE(Find("Bubbles/M1/Bubble").ActiveSelf());
    EXPECT_FALSE(Find("Dialogues/D0").ActiveSelf());
    // Id 2 is applied although id 8 beside it matches no orb.
    EXPECT_FALSE(Find("Coins/O2").ActiveSelf());
    EXPECT_EQ(Find("Models").GetTransform().Position(), Vec3(0));
    EXPECT_FALSE(Get<LightLinkPort>("PortA").bLighten) << "an unknown status is skipped";
    EXPECT_TRUE(Get<LightLinkPort>("PortB").bLighten);
}

TEST_F(LevelStateTest, ASaveOutsideARunningLevelWritesNothing) {
    WriteLevel();
    LevelManager& level = Load();
    int saves = 0;
    level.OnPrefsSave.Add([&] { ++saves; });
    // Taking an orb gives the save something to write, so the missing key below proves that the
    // save was refused.
    level.GetCoin(1);
    GameManager::Instance()->LevelStop();
    level.SaveAllLevelPrefs();
    // The save stops before its listeners are called, so no other part stores anything either.
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(Store().HasKey("CoinList"));
}

TEST_F(LevelStateTest, TheClearDropsTheLevelKeysButKeepsDeathsAndTheScene) {
    WriteLevel();
    LevelManager& level = Load();
    int clears = 0;
    level.OnPrefsClear.Add([&] { ++clears; });
    PlayAndSave(level);
    Store().SetInt("PlayerKilledCount", 4);
    Store().SetString("Boat_Name", "Boat");
    // The enabled sprites are kept in static state that outlives a scene, so the clear has to
    // empty it as well as delete its key.
    CoinSprite::AddEnabled(0);
    EXPECT_EQ(Store().GetString("SceneName"), "Level_1");
    level.ClearAllLevelPrefs();
    EXPECT_EQ(clears, 1);
    // The keys are a sample across kinds, among them Boat_Name, which the test wrote itself.
    for (const char* key : {"LevelScore", "CheckPointList", "TriggerList", "CoinEnabledList", "Boat_Name",
                            "ExtraLayerDistances", "LevelZoneDestroyed", "ScaleOfModels"}) {
        EXPECT_FALSE(Store().HasKey(key)) << key;
    }
    EXPECT_TRUE(CoinSprite::sCoinsEnabled().empty());
    EXPECT_EQ(Store().GetInt("PlayerKilledCount"), 4);
    EXPECT_EQ(Store().GetString("SceneName"), "Level_1");
}

TEST_F(LevelStateTest, RegistryRecordsFollowTheirRules) {
    WriteLevel();
    LevelManager& level = Load();
    SceneObject& door = Find("Door");
    // Door is switched on by trigger 3 and off by trigger 5, and the pair leaves no entry. The
    // call with no target adds none either, so the whole key is absent after the save.
    level.AddTriggeredObjects(&door, 3, true);
    level.AddTriggeredObjects(&door, 5, false);
    level.AddTriggeredObjects(nullptr, 1, true);
    level.AddTriggerdTrigger(0);
    // The second status for port 2 is ignored, so the save below writes "2:1," and not "2:2,".
    level.LightingLinkPort(2, EPS_LINKING);
    level.LightingLinkPort(2, EPS_LINKED);
    level.DarkingLinkPort(4, EPS_UNLINK);
    level.SaveAllLevelPrefs();
    EXPECT_FALSE(Store().HasKey("TriggeredGoList")) << "opposite switches cancel";
    EXPECT_EQ(Store().GetString("LinkPortLightenedList"), "2:1,") << "a port keeps its first status";
    // Lighting a port takes it out of the darkened record, so port 4 cannot be in both.
    level.LightingLinkPort(4, EPS_LINKED);
    EXPECT_FALSE(level.IsLinkPortDarkened(4));

    // The score is capped by equality only.
    level.AddLevelScore(4);
    // The score goes 4, 6, then 5 after the -1. Adding 3 would give 8, which is refused, and the
    // score stays at 5.
    level.AddLevelScore(2);
    EXPECT_EQ(level.LevelScore(), 6);
    level.AddLevelScore(-1);
    EXPECT_EQ(level.LevelScore(), 5);
    level.AddLevelScore(3);
    EXPECT_EQ(level.LevelScore(), 5);
    // No save has run since the score changed, so the stored 5 was written by AddLevelScore
    // itself.
    EXPECT_EQ(Store().GetInt("LevelScore"), 5);

    // Trigger 0 is still recorded, but with reentrance allowed the query answers false, so the
    // trigger can fire again.
    level.AllowTriggerReentrance = true;
    EXPECT_FALSE(level.IsTriggerTriggerd(0));

    // Only a checkpoint never reached becomes current.
    level.AddCheckedCheckPoint(1);
    // Checkpoint 1 was marked as reached just above, so the request is ignored and the current
    // index stays 0.
    level.SetCurrentCheckPointIndex(1);
    EXPECT_EQ(level.CurrentCheckPointIndex(), 0);
}

TEST_F(LevelStateTest, TakenPickupsGoBackIntoTheInventoryAndMovedOnesStayMoved) {
    WriteLevel();
    std::string scene(test::kLevelScene);
    scene.replace(scene.find("%LEVEL%"), 7, "");
    // The number 29 is the length of the plain CharacterBehavior component. The inventory is put
    // beside it because the taken pickup is looked for on the player's object.
    scene.replace(scene.find(R"({"type": "CharacterBehavior"})"), 29,
                  R"({"type": "CharacterBehavior"}, {"type": "Inventory"})");
    // TiltB is placed before TiltA in the scene so that name order and scene order differ: TiltA
    // must get id 0 and TiltB id 1.
    scene.replace(
        scene.find(R"(  {"name": "Models")"), 0,
        R"(  {"name": "TiltB", "position": [2, 0, 0], "components": [{"type": "PerspectiveModifier"}]},
  {"name": "TiltA", "position": [1, 0, 0], "components": [{"type": "PerspectiveModifier"}]},
  {"name": "Freeze", "components": [{"type": "CameraFixedModifier", "FixedLocation": true}]},
)");
    WriteScene("Level_1", scene);
    Load();
    Store().SetString("PerspectiveModifierList", "0,");
    Store().SetString("PerspectiveModifierDestroyed", "1,");
    // Locations are stored in id order. TiltA moves from (1, 0, 0) to (4, 1, 0), while TiltB is
    // given the place it already has.
    Store().SetString("PerspectiveModifierLocations",
                      PrefListEncoding::FormatVectors({Vec3(4, 1, 0), Vec3(2, 0, 0)}));
    Store().SetString("CameraFixedModifierLocations", PrefListEncoding::FormatVectors({Vec3(9, 9, 9)}));
    Store().SetString("CameraFixedModifierShow", "0,");

    LevelManager& level = Load();
    PerspectiveModifier& a = Get<PerspectiveModifier>("TiltA");
    EXPECT_EQ(a.GetTransform().Position(), Vec3(4, 1, 0));
    // A pickup that is moved by the load also takes its respawn scale; TiltB, which did not move,
    // keeps scale 1 below.
    EXPECT_EQ(a.GetTransform().LocalScale(), a.RespawnScale);
    EXPECT_TRUE(level.IsPerspectiveModifierGot(0));
    EXPECT_FALSE(Find("TiltA").ActiveSelf()) << "a taken pickup is in the pack, not in the level";
    ASSERT_TRUE(level.Player());
    const Inventory* inventory = level.Player()->Object().GetComponent<Inventory>();
    ASSERT_TRUE(inventory);
    // One of the two pickups is in the pack: the destroyed one is hidden but not handed to the
    // player.
    EXPECT_EQ(inventory->Count(), 1);
    EXPECT_TRUE(level.IsPerspectiveModifierDestroyed(1));
    EXPECT_FALSE(Find("TiltB").ActiveSelf());
    EXPECT_EQ(Find("TiltB").GetTransform().LocalScale(), Vec3(1)) << "already where it was stored";

    // Freeze has FixedLocation set, so the stored (9, 9, 9) is ignored while its shown state is
    // still restored.
    EXPECT_EQ(Find("Freeze").GetTransform().Position(), Vec3(0)) << "a fixed pickup is never moved";
    EXPECT_TRUE(Find("Freeze").ActiveSelf());
    level.SaveAllLevelPrefs();
    EXPECT_EQ(Store().GetString("CameraFixedModifierShow"), "0,") << "shown again, and kept so";
}

}  // namespace
}  // namespace sl
