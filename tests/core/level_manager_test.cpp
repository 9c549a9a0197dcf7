/*
 * Loads a small scene through the shared fixture and checks how the level manager starts, fires
 * triggers, yields to a hub and saves the boat. A test writes its scene text first and loads it
 * afterwards; variants are made by editing the text of kLevelScene and storing it as Level_1.
 * Load() hands back the manager of a level, while tests in which the level is held back or starts
 * with an error call Start and Frames and then fetch LevelManager::Instance(). What a level
 * remembers is read back through Store(), so those tests call SaveAllLevelPrefs before they look.
 */
#include <gtest/gtest.h>

#include "core/level_fixture.h"
#include "level/check_point.h"
#include "level/trigger.h"
#include "mechanisms/boat/boat_chapter2.h"
#include "platform/math/json_text.h"
#include "player/character_behavior.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

class LevelManagerTest : public test::LevelFixture {
protected:
    /// The fixture level with `from` replaced by `to` in its scene text.
    void WriteLevelWith(std::string_view from, std::string_view to) {
        // The edited text is stored under the scene name Level_1 at the end, so it has to come
        // after the plain level is written, or the edit would be lost.
        WriteLevel();
        std::string scene(test::kLevelScene);
        // The placeholder is seven characters long and has to be emptied before the text can serve
        // as a scene.
        scene.replace(scene.find("%LEVEL%"), 7, "");
        const std::size_t at = scene.find(from);
        // A fragment that is absent from the scene text fails here by name. The replacement
        // touches the first match alone, so `from` must be long enough to single out the intended
        // object.
        ASSERT_NE(at, std::string::npos) << from;
        scene.replace(at, from.size(), to);
        WriteScene("Level_1", scene);
    }
};

TEST_F(LevelManagerTest, AReloadFromARunningLevelStillPassesTheTitleCard) {
    WriteLevel();
    std::string scene(test::kLevelScene);
    // The lengths are literal counts: 7 for the placeholder and 46 for the plain GameManager
    // component below. If either text changes in the fixture, its number has to change with it.
    scene.replace(scene.find("%LEVEL%"), 7, "");
    // A title card with nothing to show hands over at once, unless a level still counts as running.
    scene.replace(scene.find(R"({"type": "GameManager", "Language": "English"})"), 46,
                  R"({"type": "GameManager", "Language": "English", "InLevelRunning": true})");
    const std::string gui = R"({"name": "GUI", "components": [{"type": "GUIManager"}]},)";
    // The search text starts with two spaces, so the insertion lands at the start of the Level_1
    // line, and the trailing comma in `gui` keeps the object list well formed.
    scene.insert(scene.find(R"(  {"name": "Level_1")"), gui + "\n");
    WriteScene("Level_1", scene);
    WriteContent("Data/English/UI/StartMenu.txt", "One,Where it starts,Level_1\n");
    LevelManager& level = Load();
    EXPECT_TRUE(level.LevelStarted());
    EXPECT_TRUE(GameManager::Instance()->InLevelRunning);
    EXPECT_EQ(Prefs().GetString("SceneName"), "Level_1");
}

TEST_F(LevelManagerTest, StartFindsThePlayerAndPlacesTheCameraAtTheCurrentCheckPoint) {
    WriteLevel();
    LevelManager& level = Load();
    ASSERT_TRUE(level.Player());
    // Both managers must hand out the same player, since code may reach it through either one.
    EXPECT_EQ(GameManager::Instance()->Player(), level.Player());
    EXPECT_TRUE(level.PlayerController());
    ASSERT_TRUE(level.CurrentCheckPoint());
    // Ka has index 0 in the name order of the parented checkpoints, and a level with no stored
    // progress begins there.
    EXPECT_EQ(level.CurrentCheckPoint()->Object().Name(), "Ka");
    // cameraDir (0, 0, 1) at distance 20 from (1, 0, 0).
    EXPECT_TRUE(ApproxEqual(Object("Camera").GetTransform().Position(), Vec3(1, 0, -20)));
    EXPECT_TRUE(level.LevelStarted());
}

TEST_F(LevelManagerTest, ATriggerFiredFromCodeSwitchesItsTargetUpToItsCount) {
    WriteLevel();
    LevelManager& level = Load();
    Trigger& close = Get<Trigger>("Triggers/Close");
    // The trigger is entered in the level's record without having fired, which separates the
    // effect of the record from the trigger's own count.
    level.AddTriggerdTrigger(close.Index());
    close.StartTrigger();
    Frames(1);
    EXPECT_TRUE(Find("Gate").ActiveSelf()) << "a trigger the level records as fired stays spent";

    // Taking the record back is enough to let the same trigger fire, so the next call switches
    // Gate off.
    level.RestoreTriggerdTrigger(close.Index());
    close.StartTrigger();
    Frames(1);
    EXPECT_FALSE(Find("Gate").ActiveSelf());
    // Gate is switched on by hand so that a second firing would be visible; it stays on because
    // the one allowed firing was spent above.
    Find("Gate").SetActive(true);
    close.StartTrigger();
    Frames(1);
    EXPECT_TRUE(Find("Gate").ActiveSelf()) << "its one firing is used up";

    // This trigger's object starts out inactive, so the case also shows that a delayed firing does
    // not need an object that began the level switched on.
    Trigger& late = Get<Trigger>("Triggers/Asleep");
    late.Delay = 0.5f;
    late.StartTrigger();
    // The two checks bracket the delay of 0.5: after 5 frames Door is still off, after 20 in total
    // it is on.
    Frames(5);
    EXPECT_FALSE(Find("Door").ActiveSelf()) << "not before its delay";
    Frames(15);
    EXPECT_TRUE(Find("Door").ActiveSelf());
}

TEST_F(LevelManagerTest, TheHubHoldsALevelThatIsNotInProgress) {
    // A hub with its own screen, and a title card whose logo and menu the hub hides.
    WriteLevelWith(R"(  {"name": "Level_1")", R"(  {"name": "GUI", "components": [{"type": "GUIManager",
       "StartLogo": "Logo", "StartMenu": "Menu", "Buttons": "Pad"}]},
  {"name": "Logo", "components": [{"type": "StartLogo"}]},
  {"name": "Menu", "components": [{"type": "StartMenu"}]},
  {"name": "Pad", "components": [{"type": "CanvasGroup"}]},
  {"name": "Hub", "components": [{"type": "Office", "debug": true, "UI": "Hub/HubScreen"}],
   "children": [{"name": "HubScreen"}]},
  {"name": "Level_1")");
    // Start is used here because the level is not expected to begin. The manager can still be
    // reached through Instance() although its object is inactive.
    Start("Level_1");
    Frames(1);
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->Object().ActiveSelf()) << "the hub's intro hands the level over later";
    EXPECT_FALSE(level->LevelStarted());
    EXPECT_FALSE(Find("Logo").ActiveSelf());
    EXPECT_FALSE(Find("Menu").ActiveSelf());
    EXPECT_FALSE(Find("Pad").ActiveSelf()) << "the on-screen controls are off";
    EXPECT_TRUE(Find("Hub").ActiveSelf());

    // A level in progress closes the hub without storing its camera and characters. The hub
    // outlives its scene, so the level comes back without one of its own.
    WriteLevel();
    // The stored checkpoint id is what marks the level as in progress, and it must be in the store
    // before the scene loads.
    Store().SetInt("CheckPointId", 1);
    // The load goes through the running engine, so the hub from the first scene is still there to
    // be closed.
    GetEngine().Scenes().LoadScene("Level_1");
    Frames(2);
    level = LevelManager::Instance();
    ASSERT_TRUE(level);
    EXPECT_FALSE(Find("Hub").ActiveSelf());
    EXPECT_FALSE(Find("Hub/HubScreen").ActiveSelf());
    EXPECT_FALSE(Store().HasKey("Target_Man"));
    EXPECT_TRUE(level->Object().ActiveSelf());
}

TEST_F(LevelManagerTest, ALevelWithoutAPlayerSaysSoAndSpawnsNothing) {
    WriteLevel();
    std::string scene(test::kLevelScene);
    scene.replace(scene.find("%LEVEL%"), 7, "");
    // Both routes to a player are cut, the PlayerCharacter reference and the Player tag, so that
    // neither can stand in for the other.
    for (std::string_view drop : {R"("PlayerCharacter": "Player",)", R"("tag": "Player", )"})
        scene.erase(scene.find(drop), drop.size());
    WriteScene("Level_1", scene);
    {
        // The scope closes after the first frame, which ties the one expected error to the start
        // and leaves the ten later frames outside it.
        test::ExpectErrors errors(1);
        Start("Level_1");
        Frames(1);
    }
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->Player());
    EXPECT_TRUE(level->LevelStarted()) << "the rest of the start still runs";
    Frames(10);
    const std::vector<CharacterBehavior*> characters = GetEngine().FindObjectsOfType<CharacterBehavior>(true);
    // A spawned character would make this list two long; the one entry is the untagged character
    // from the scene.
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_TRUE(characters[0]->Object().ActiveSelf()) << "an untagged character is not taken for the player";
}

TEST_F(LevelManagerTest, ALevelThatIgnoresTheStoreStillStartsAtItsFirstCheckPoint) {
    WriteLevelWith(R"({"type": "GameManager", "Language": "English"})",
                   R"({"type": "GameManager", "Language": "English", "DeletePlayerPrefs": true})");
    LevelManager& level = Load();
    EXPECT_EQ(level.CurrentCheckPointIndex(), 0);
    ASSERT_TRUE(level.CurrentCheckPoint());
    EXPECT_EQ(level.CurrentCheckPoint()->Object().Name(), "Ka");
    // Twenty frames give the spawn routine time to reach the step that shows the player.
    Frames(20);
    ASSERT_TRUE(level.Player());
    EXPECT_TRUE(level.Player()->Object().ActiveSelf()) << "the spawn routine shows the player";
}

TEST_F(LevelManagerTest, ASpentTriggerIsRememberedWithWhatItSwitched) {
    WriteLevel();
    LevelManager& level = Load();
    Trigger& close = Get<Trigger>("Triggers/Close");
    // One firing does three things within a frame: it switches Gate off, enters the index in the
    // level's record and disables the trigger, whose count is one.
    close.StartTrigger();
    Frames(1);
    EXPECT_FALSE(Find("Gate").ActiveSelf());
    EXPECT_TRUE(level.IsTriggerTriggerd(close.Index()));
    EXPECT_FALSE(close.Enabled());
    level.SaveAllLevelPrefs();
    // Each list holds the index followed by a comma, so index 1 reads "1,". The first says which
    // triggers fired, the second which of them left a target switched.
    EXPECT_EQ(Store().GetString("TriggerList"), std::to_string(close.Index()) + ",");
    EXPECT_EQ(Store().GetString("TriggeredGoList"), std::to_string(close.Index()) + ",");

    // An unlimited trigger is never spent, so never remembered.
    Trigger& loose = Get<Trigger>("Triggers/Asleep");
    loose.StartTrigger();
    Frames(1);
    EXPECT_FALSE(level.IsTriggerTriggerd(loose.Index()));
    EXPECT_TRUE(loose.Enabled());
}

TEST_F(LevelManagerTest, TheBoatKeepsItsPlaceAtEachLevelSaveAndForgetsItAtTheClear) {
    WriteLevelWith(R"(  {"name": "Models")",
                   R"(  {"name": "Boat", "position": [3, 0, 2], "components": [{"type": "BoatChapter2"}]},
  {"name": "Models")");
    // The saves below follow the ride: before it, during it and after its rest. The first two
    // leave no boat keys, the third writes them.
    LevelManager& level = Load();
    level.SaveAllLevelPrefs();
    EXPECT_FALSE(Store().HasKey("Boat_Name")) << "a boat no path has moved keeps nothing";
    BoatChapter2& boat = *Object("Boat").GetComponent<BoatChapter2>();
    boat.MoveAlongThePath();
    level.SaveAllLevelPrefs();
    EXPECT_FALSE(Store().HasKey("Boat_Name")) << "mid-ride, before the ride has rested";
    boat.RestAtPathEnd();
    level.SaveAllLevelPrefs();
    EXPECT_EQ(Store().GetString("Boat_Name"), "Boat");
    // No frame runs between the ride's start and its rest, so the stored location is still the
    // scene's (3, 0, 2).
    EXPECT_EQ(Vec3FromJsonText(Store().GetString("Boat_Location")), std::optional<Vec3>(Vec3(3, 0, 2)));
    level.ClearAllLevelPrefs();
    EXPECT_FALSE(Store().HasKey("Boat_Name"));
    EXPECT_FALSE(Store().HasKey("Boat_Location"));
}

}  // namespace
}  // namespace sl
