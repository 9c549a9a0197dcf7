/*
 * Tests the videos that interrupt a level: internal videos shown in the office, house videos and
 * the final level-end video. Most tests begin with EnterLevelInProgress, which stores a running
 * level so that the hub wakes hidden over Level_0, then trigger a video through a level hook or a
 * direct call on the hub. An internal video's start follows a timetable, with the office opening
 * at four seconds and the level pausing at six, so the tests stop shortly before and after those
 * times in frames of 1/30 s. The hand-back has to undo the pause, the input block and the change
 * of music.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "level/switch_material.h"
#include "platform/animation/timeline.h"
#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "player/input_manager.h"
#include "story/hub/hub_groups.h"
#include "story/hub_fixture.h"
#include "world/effects/animated_textures.h"

namespace sl {
namespace {

// WriteOffice pastes this text into the `Office` component after its other settings, hence the
// leading comma; the paths start at the hub, where kScreens is added as children.
constexpr std::string_view kScreenSettings =
    R"(, "ScreenGame": "./ScreenGame", "PauseMenuRenderer": "./ScreenPause")";
// As the office has them: the game screen's switch starts off, the pause screen starts hidden.
constexpr std::string_view kScreens = R"(
    {"name": "ScreenGame", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
       {"type": "MeshMaterials", "materials": ["OfficeRoom/Screen"]}, {"type": "AnimatedTextures"},
       {"type": "SwitchMaterial", "MaterialToSwitch": "OfficeRoom/ScreenPaused", "enabled": false}]},
    {"name": "ScreenPause", "active": false, "components": [{"type": "MeshRenderer", "mesh": "Cube"},
       {"type": "MeshMaterials", "materials": ["OfficeRoom/Screen"]},
       {"type": "SwitchMaterial", "meshRenderer": "Hub/ScreenPause", "MaterialToSwitch": "OfficeRoom/ScreenPaused",
        "RestoreWhenDisabled": false, "enabled": false}]})";

// The level's hooks for an internal video's start and end, switched on by the test.
constexpr std::string_view kVideoHooks = R"(
  {"name": "VideoStart", "active": false, "components": [{"type": "LevelInternalStartVideo", "videoId": 1}]},
  {"name": "VideoEnd", "active": false, "components": [{"type": "LevelInternalEndVideo", "videoId": 0, "partId": 0}]},)";

// A small house and a hook that plays its video 2 with the level's camera and GUI switched off.
constexpr std::string_view kHouseAndHook = R"(
  {"name": "House", "components": [{"type": "House", "VideoTimes": [[0, 1], [0, 1], [0, 3]]}], "children": [
    {"name": "Events", "children": [{"name": "Video0"}, {"name": "Video1"},
      {"name": "Video2", "components": [{"type": "Timeline", "Duration": 4}]}]}]},
  {"name": "Play", "active": false, "components": [{"type": "PlayHouseVideo", "VideoId": 2, "PartId": 0,
     "DisableMainCam": true, "DisableGameUI": true}]},)";

class HubVideoTest : public test::HubLevels {
protected:
    /// Level 0 in progress with the hub hidden over it, as a continued game has it.
    void EnterLevelInProgress(std::string_view settings = "", std::string_view children = "",
                              std::string_view levelObjects = "") {
        // The screens in kScreens name materials from this folder, so it is made available before
        // any scene is written or loaded.
        UseShipped("Materials/OfficeRoom");
        WriteOffice(settings, 5, children);
        WriteHubLevel(0, levelObjects);
        // The first Store() call starts the Office scene, so the office and the level have to be
        // written before it.
        Store().SetInt("NextLevelId", 0);
        // Without a stage and with InLevel set, the hub takes the level as in progress and stays
        // hidden, as the assertion below requires.
        Store().SetInt("CurrentStageId", -1);
        Store().SetInt("InLevel", 1);
        EnterOffice();
        ASSERT_FALSE(hub->Object().ActiveSelf());
        // As the level's start does once the player plays on: only a running level pauses.
        GameManager::Instance()->LevelStart("Level_0");
    }
    void Activate(std::string_view path) {
        GetEngine().Scenes().ActiveScene()->FindPath(path)->SetActive(true);
    }
    /// The screen shows what its switch swaps in.
    bool ShowsSwitchedMaterial(std::string_view path) {
        // Find sees only objects active in the hierarchy, so a screen that is hidden counts as not
        // showing the material.
        SceneObject* screen = Find(path);
        if (!screen) return false;
        const SwitchMaterial* picture = screen->GetComponent<SwitchMaterial>();
        const MaterialList* materials = MaterialsOf(*screen->GetComponent<Renderer>());
        // MaterialToSwitch is checked for null first, or a screen with no material at all would
        // match a switch that has none.
        return picture && materials && picture->MaterialToSwitch &&
               materials->SharedMaterial() == picture->MaterialToSwitch;
    }
};

TEST_F(HubVideoTest, AnInternalVideoTakesTheLevelIntoTheOfficeAndTheHandBackReturnsIt) {
    EnterLevelInProgress(kScreenSettings, kScreens, kVideoHooks);
    Store().SetString("CurrBgMusic", "Tune");
    Activate("VideoStart");
    // Stands for the music changing during the video. "Tune" was in the store only up to this
    // line, so the start hook has to remember it as soon as it is activated.
    Store().SetString("CurrBgMusic", "PauseTune");
    Frames(110);
    EXPECT_FALSE(Shown("Hub/LevelInternalVideoStarts/IS1")) << "not before four seconds";
    EXPECT_TRUE(Shown("Main Camera"));

    // 110 frames are 3.67 s and these 15 make 4.17 s, just past the opening of the office.
    Frames(15);
    EXPECT_TRUE(Shown("Hub/LevelInternalVideoStarts/IS1"));
    EXPECT_TRUE(hub->Object().ActiveSelf()) << "the office comes up over the level";
    EXPECT_FALSE(Shown("Main Camera"));
    EXPECT_TRUE(ShowsSwitchedMaterial("Hub/ScreenGame"))
        << "the game screen shows the paused game once woken";
    EXPECT_FALSE(Find("Hub/ScreenGame")->GetComponent<AnimatedTextures>()->Enabled());
    GameManager& game = *GameManager::Instance();
    EXPECT_FALSE(game.Paused()) << "the level still runs until six seconds";

    // 185 frames in all, 6.17 s, just past the pause at six seconds.
    Frames(60);
    EXPECT_TRUE(game.Paused());
    ASSERT_TRUE(InputManager::Instance());
    EXPECT_FALSE(InputManager::Instance()->Enabled());
    EXPECT_TRUE(Shown("Hub/ScreenPause"));
    EXPECT_TRUE(ShowsSwitchedMaterial("Hub/ScreenPause")) << "the paused picture shows the first time";
    // The end hook goes by its own ids and not by the video that was started: video 0, part 0
    // fires IE0 and B0/P0 although video 1 is running.
    Activate("VideoEnd");
    EXPECT_TRUE(Shown("Hub/LevelInternalVideoEnds/IE0"));
    EXPECT_TRUE(Shown("Hub/LevelInternalVideoBackToOffices/B0/P0"));

    // The routine is started on the game manager because it has to go on after the office has
    // closed.
    game.Start(Office::OfficeSwitchToLevel(hub, 1, true));
    Frames(1);
    EXPECT_FALSE(Shown("Hub/OfficeCamera")) << "the office closes at once";
    EXPECT_TRUE(game.Paused());
    // After 36 frames, 1.2 s, the level must be running again; after the first frame it was still
    // paused.
    Frames(35);
    EXPECT_FALSE(game.Paused());
    EXPECT_TRUE(InputManager::Instance()->Enabled());
    EXPECT_TRUE(Shown("Main Camera"));
    EXPECT_EQ(Store().GetString("CurrBgMusic"), "Tune") << "the level's own music is written back";
}

TEST_F(HubVideoTest, AnInternalVideoEndedBeforeThePauseLeavesTheLevelRunning) {
    EnterLevelInProgress(kScreenSettings, kScreens, kVideoHooks);
    Activate("VideoStart");
    // At 3 s neither the office opening at four seconds nor the pause at six has happened yet, so
    // both are still pending when the level is handed back.
    Frames(90);  // a three-second video ends, and the level is handed back
    Activate("VideoEnd");
    GameManager& game = *GameManager::Instance();
    game.Start(Office::OfficeSwitchToLevel(hub, 1, true));
    // The total is now 240 frames, 8 s. A pause left over from the start would have struck at six
    // seconds and frozen a level that nobody would hand back.
    Frames(150);  // past the pause that the start scheduled at six seconds
    EXPECT_FALSE(game.Paused());
    ASSERT_TRUE(InputManager::Instance());
    EXPECT_TRUE(InputManager::Instance()->Enabled());
}

TEST_F(HubVideoTest, WithoutAGroupChildTheOfficeStaysHiddenAndTheLevelIsStillPaused) {
    EnterLevelInProgress();
    // The start group has three children, so 7 names none of them.
    hub->LevelInternalVideoStart(7);
    // 190 frames are 6.33 s, past both the opening and the pause.
    Frames(190);
    EXPECT_FALSE(hub->Object().ActiveSelf());
    EXPECT_TRUE(Shown("Main Camera"));
    EXPECT_TRUE(GameManager::Instance()->Paused()) << "the pause routine runs on its own";
}

TEST_F(HubVideoTest, AHouseVideoHookHidesTheLevelAndStartsNothingNewWhileItPlays) {
    EnterLevelInProgress("", "", kHouseAndHook);
    SceneObject& hook = *GetEngine().Scenes().ActiveScene()->FindPath("Play");
    hook.SetActive(true);
    // The hook hides camera and GUI during activation itself, as no frame has run yet.
    EXPECT_FALSE(Shown("Main Camera"));
    EXPECT_FALSE(Shown("GUI"));
    const Timeline& video = *GetEngine().Find("House/Events/Video2")->GetComponent<Timeline>();
    // One second into the video, well inside the three seconds that VideoTimes gives video 2.
    Frames(30);
    ASSERT_TRUE(video.IsPlaying());
    const double played = video.Time();
    EXPECT_GT(played, 0.5);
    // Triggers the hook a second time. A restart would put the video's time near zero, below
    // `played`, so the larger time checked next proves that it simply went on.
    hook.SetActive(false);
    hook.SetActive(true);
    Frames(1);
    EXPECT_GT(video.Time(), played) << "the video playing goes on from where it was";
}

TEST_F(HubVideoTest, TheLastLevelEndVideoFiresAtOnceWithAllFiveChildren) {
    EnterLevelInProgress();
    hub->LevelEndVideoStart(Office::kFinalVideo);
    // No frame has run, so the final video skips the four-second wait of the others. ES4 is the
    // fifth child, and seeing it also means that the hidden hub was opened.
    EXPECT_TRUE(Shown("Hub/LevelEndVideoStarts/ES4"));
    EXPECT_FALSE(GameManager::InLevel());
}

TEST_F(HubVideoTest, AFreshStartNeitherReadsNorStoresPositions) {
    WriteOffice();
    WriteHubLevel(0);
    Store().SetString("Target_Man", R"({"x":4.0,"y":9.0,"z":6.0})");
    // The Store() call above has already started the game, so the manager exists, and the flag is
    // set before the hub wakes and looks for positions.
    GameManager::Instance()->DeletePlayerPrefs = true;
    EnterOffice();
    EXPECT_FLOAT_EQ(HubChild("Man").GetTransform().Position().x, 1) << "stored positions are ignored";
    hub->Close(true);
    // Target_Man is left out because the test stored that key itself; only keys the hub alone
    // could have written tell anything.
    EXPECT_FALSE(Store().HasKey("Target_Woman") || Store().HasKey("Target_OfficeCamera") ||
                 Store().HasKey("Ortho_OfficeCamera"));
}

}  // namespace
}  // namespace sl
