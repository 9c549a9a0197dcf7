/*
 * Tests how the office hub wakes from the stored story and how it moves between office, level
 * video and farewell scene. A test writes the office and its levels, seeds the store while the hub
 * is still inactive, then calls EnterOffice, which wakes the hub and waits for a level to load.
 * That order matters: the first use of Store() already starts the Office scene, and the hub reads
 * the stored values when it wakes. Afterwards the tests call the hub directly and step frames of
 * 1/30 s, comparing visible objects, stage and next level with what the story calls for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "platform/math/json_text.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/transform.h"
#include "story/hub_fixture.h"

namespace sl {
namespace {

class HubTest : public test::HubLevels {};

TEST_F(HubTest, ANewHubGameOpensTheOfficeOverTheFirstLevel) {
    WriteOffice();
    WriteHubLevel(0);
    EnterOffice();
    EXPECT_EQ(ActiveSceneName(), "Level_0") << "the level replaces the office scene";
    EXPECT_EQ(hub->StageId(), 0);
    EXPECT_EQ(hub->NextLevelId(), 0);
    // The default of -9 is no stage used here, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(Store().GetInt("CurrentStageId", -9), 0);
    EXPECT_TRUE(Shown("Hub/Stages/S0"));
    // The fixture writes all stage children active, so S1 being hidden is the hub's doing.
    EXPECT_FALSE(Shown("Hub/Stages/S1"));
    EXPECT_TRUE(Shown("Hub/UI") && Shown("Hub/OfficeCamera") && Shown("Hub/Sound")) << "the office is open";
    EXPECT_TRUE(Shown("Hub/Man") && Shown("Hub/Woman"));
    EXPECT_FALSE(Shown("Hub/ManDummy") || Shown("Hub/WomanDummy"));
    ASSERT_TRUE(LevelManager::Instance());
    EXPECT_FALSE(LevelManager::Instance()->Object().ActiveSelf()) << "the level waits for the office";
    EXPECT_TRUE(Shown("Hub/UI/Fader"));
    // 70 frames are about 2.3 s, just past the two-second fade.
    Frames(70);
    EXPECT_FALSE(Shown("Hub/UI/Fader")) << "the black clears in two seconds";
}

// One stored story and the state expected after the hub wakes.
struct WakeCase {
    const char* what;
    // Without a value the key is not written at all, which is different from storing 0 or -1.
    std::optional<int> stage;
    std::optional<int> next;
    bool inLevel;
    const char* scene;
    int stageAfter;
    int nextAfter;
    // Whether the hub object itself is active at the end; a hub that hides itself can still be
    // read through its pointer.
    bool hubOpen;
};

class HubWakeTest : public test::HubLevels, public testing::WithParamInterface<WakeCase> {};

TEST_P(HubWakeTest, TheStoredStoryDecidesWhatLoadsAndWhetherTheHubComesUp) {
    const WakeCase& c = GetParam();
    WriteOffice();
    // Both levels exist in every case, so a wrong choice shows up as the wrong scene name and not
    // as a level that fails to load.
    for (int id : {0, 1}) WriteHubLevel(id);
    if (c.stage) Store().SetInt("CurrentStageId", *c.stage);
    if (c.next) Store().SetInt("NextLevelId", *c.next);
    if (c.inLevel) Store().SetInt("InLevel", 1);
    EnterOffice();
    EXPECT_EQ(ActiveSceneName(), c.scene);
    EXPECT_EQ(hub->StageId(), c.stageAfter);
    EXPECT_EQ(hub->NextLevelId(), c.nextAfter);
    EXPECT_EQ(hub->Object().ActiveSelf(), c.hubOpen);
    EXPECT_FALSE(LoadingSceneManager::LoadSceneDone()) << "no callback is left behind";
}

// In the first case stage 2 after level 0 moves the story on: Level_1 loads, the next level
// becomes 1 and the stage falls back to -1. In the other two, stage 1 stays and Level_0 loads
// again, with or without InLevel. The hub ends up hidden in all three.
INSTANTIATE_TEST_SUITE_P(Stages, HubWakeTest,
                         testing::Values(WakeCase{"first level won", 2, 0, false, "Level_1", -1, 1, false},
                                         WakeCase{"level in progress", 1, 0, true, "Level_0", 1, 0, false},
                                         WakeCase{"later office stage", 1, 0, false, "Level_0", 1, 0, false}),
                         [](const testing::TestParamInfo<WakeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "first
                             // level won" becomes "first_level_won".
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST_F(HubTest, StoredPositionsComeBackAndUnreadableOnesCountAsAbsent) {
    WriteOffice();
    WriteHubLevel(0);
    Store().SetString("Target_Man", R"({"x":4.0,"y":9.0,"z":6.0})");
    // The text breaks off after "y", so even the readable x of 4 must not be applied.
    Store().SetString("Target_Woman", R"({"x":4.0,"y")");
    Store().SetString("Rotation_Woman", "not a rotation");
    Store().SetString("Target_OfficeCamera", R"({"x":1.0,"y":8.0,"z":-3.0})");
    // A focus cue without a size stores -1.
    Store().SetFloat("Ortho_OfficeCamera", -1);
    EnterOffice();
    const Vec3 man = HubChild("Man").GetTransform().Position();
    EXPECT_FLOAT_EQ(man.x, 4);
    // The stored y of 9 is dropped for characters, while x and z are taken; the camera below takes
    // all three axes.
    EXPECT_FLOAT_EQ(man.y, 0.5f) << "the man keeps his height";
    EXPECT_FLOAT_EQ(man.z, 6);
    const Transform& woman = HubChild("Woman").GetTransform();
    EXPECT_FLOAT_EQ(woman.Position().x, -1) << "unreadable text leaves her where she stands";
    // A w of 1 is the identity rotation she has in the scene, so the unreadable text changed
    // nothing.
    EXPECT_FLOAT_EQ(woman.Rotation().w, 1);
    SceneObject& camera = HubChild("OfficeCamera");
    EXPECT_FLOAT_EQ(camera.GetTransform().Position().y, 8) << "the camera comes back on all axes";
    EXPECT_FLOAT_EQ(camera.GetComponent<Camera>()->OrthographicSize(), 5) << "a size of 0 or less is ignored";
}

TEST_F(HubTest, DebugModeWithNoLevelLoadsNothingAndStoresNothing) {
    WriteOffice(R"(, "debug": true, "StageId_DEBUG": -1, "LevelId_DEBUG": -1)");
    // No level will appear, so the wait runs out after 30 frames instead of ending early.
    EnterOffice(30);
    EXPECT_EQ(ActiveSceneName(), "Office");
    // In debug mode the setters must neither change the values, which stay at -1, nor write their
    // keys.
    hub->SetStageId(3);
    hub->SetNextLevelId(3);
    EXPECT_EQ(hub->StageId(), -1);
    EXPECT_EQ(hub->NextLevelId(), -1);
    EXPECT_FALSE(Store().HasKey("CurrentStageId") || Store().HasKey("NextLevelId"));
}

TEST_F(HubTest, ALevelEndVideoStopsTheLevelAndOpensTheOfficeLater) {
    WriteOffice();
    WriteHubLevel(0);
    EnterOffice();
    Frames(70);
    // Makes video 2 the one that belongs to the level played, so that its start raises the next
    // level from 2 to 3.
    hub->SetNextLevelId(2);
    Store().SetInt("InLevel", 1);
    Store().SetInt("CheckPointId", 2);
    // With the hub closed, ES2 can become visible only once the video start has opened the office
    // again.
    hub->Close(false);
    ASSERT_TRUE(LevelManager::Instance());
    hub->LevelEndVideoStart(2);
    EXPECT_FALSE(GameManager::InLevel());
    EXPECT_FALSE(Store().HasKey("CheckPointId")) << "the level's keys go at once";
    EXPECT_EQ(hub->NextLevelId(), 3);
    Frames(110);
    EXPECT_FALSE(Shown("Hub/LevelEndVideoStarts/ES2")) << "not before four seconds";
    // The two waits stop on either side of four seconds: 110 frames are 3.67 s and 125 are 4.17 s.
    Frames(15);
    EXPECT_TRUE(Shown("Hub/LevelEndVideoStarts/ES2"));
    // The next level is now 3, so video 2 no longer matches it and a repeated call must not count
    // up again.
    hub->LevelEndVideoStart(2);
    EXPECT_EQ(hub->NextLevelId(), 3) << "only the level played raises the next level";

    hub->LevelEndVideoEnd(1);
    EXPECT_TRUE(Shown("Hub/LevelEndVideoEnds/EE1"));
    // The group has five children, so 7 is out of range and has to be ignored without harm.
    hub->LevelEndVideoEnd(7);
    // The first number picks the video and the second the part: IE0 is shown along with P1 of
    // group B0, and P0 stays hidden.
    hub->LevelInternalVideoEnd(0, 1);
    EXPECT_TRUE(Shown("Hub/LevelInternalVideoEnds/IE0"));
    EXPECT_TRUE(Shown("Hub/LevelInternalVideoBackToOffices/B0/P1"));
    EXPECT_FALSE(Shown("Hub/LevelInternalVideoBackToOffices/B0/P0"));
    hub->LevelInternalVideoEnd(1, 5);
    EXPECT_TRUE(Shown("Hub/LevelInternalVideoBackToOffices/B1")) << "a part outside the group fires nothing";
}

TEST_F(HubTest, TheLastLevelEndVideoNeedsAllFiveChildren) {
    // Four children end at ES3, while the final video needs ES4. The check has to come before the
    // level is stopped, or the player would lose the level with no video to follow.
    WriteOffice("", 4);
    WriteHubLevel(0);
    EnterOffice();
    Store().SetInt("InLevel", 1);
    hub->LevelEndVideoStart(Office::kFinalVideo);
    EXPECT_TRUE(GameManager::InLevel()) << "the level is not stopped";
    EXPECT_FALSE(Shown("Hub/LevelEndVideoStarts/ES3"));
}

// One quit from a running level: the level decides which dummy sits in the office, the time played
// decides the farewell.
struct QuitCase {
    int next;
    const char* dummy;
    const char* other;
    /// How long the level has run when the player quits, and the farewell it picks.
    double played;
    const char* quit;
};

class HubQuitTest : public test::HubLevels, public testing::WithParamInterface<QuitCase> {};
using HubLevelsQuit = test::HubLevels;

TEST_P(HubQuitTest, QuittingFromALevelShowsTheFarewellSceneWithTheRightDummy) {
    const QuitCase& c = GetParam();
    WriteContent("QuitTimes.txt", "60|300");
    WriteOffice();
    WriteHubLevel(c.next);
    Store().SetInt("NextLevelId", c.next);
    // Stage -1 together with InLevel is the stored form of a level in progress, which keeps the
    // hub hidden on waking.
    Store().SetInt("CurrentStageId", -1);
    Store().SetInt("InLevel", 1);
    Store().SetString("Target_OfficeCamera", R"({"x":2.0,"y":7.0,"z":0.0})");
    EnterOffice();
    ASSERT_FALSE(hub->Object().ActiveSelf()) << "a level in progress runs with the hub hidden";
    ASSERT_TRUE(LevelManager::Instance());
    // Runs one long frame that tops the level's running time up to `played`: if 0.1 s have passed
    // and 30 are wanted, the frame lasts 29.9 s.
    Frames(1, c.played - std::chrono::duration<double>(LevelManager::Instance()->RunningTime()).count());
    hub->QuitGame();
    EXPECT_TRUE(hub->IsQuitGame());
    Frames(35);
    EXPECT_TRUE(Shown(std::string("Hub/QuitGames/") + c.quit));
    // Confirms that the three names in the loop below cover the whole group.
    EXPECT_EQ(HubChild("QuitGames").ChildCount(), 3u);
    for (const char* q : {"Q0", "Q1", "Q2"}) {
        if (std::string(q) != c.quit) EXPECT_FALSE(Shown(std::string("Hub/QuitGames/") + q)) << q;
    }
    EXPECT_TRUE(Shown(std::string("Hub/") + c.dummy));
    EXPECT_FALSE(Shown(std::string("Hub/") + c.other));
    EXPECT_FALSE(Shown("Hub/Man") || Shown("Hub/Woman"));
    // The x of 2 comes from the stored text; the scene itself places the camera at 0.
    EXPECT_FLOAT_EQ(HubChild("OfficeCamera").GetTransform().Position().x, 2);
    EXPECT_FALSE(Shown("Main Camera") || Shown("GUI"));
    EXPECT_FALSE(LevelManager::Instance()->Object().ActiveSelf());
}

TEST_F(HubLevelsQuit, AQuitFromThePauseScreenStillReachesTheFarewellScene) {
    WriteOffice();
    WriteHubLevel(1);
    Store().SetInt("NextLevelId", 1);
    Store().SetInt("CurrentStageId", -1);
    Store().SetInt("InLevel", 1);
    EnterOffice();
    ASSERT_TRUE(GameManager::Instance());
    GameManager::Instance()->InLevelRunning = true;  // past its title card
    GameManager::Instance()->Pause(true, true, true);
    Frames(1);
    ASSERT_TRUE(GameManager::Instance()->Paused());
    ASSERT_EQ(Time::TimeScale(), 0);
    hub->QuitGame();
    // Time scale is 0 while paused, so a farewell that waits on game time would never come unless
    // quitting ends the pause first.
    Frames(35);
    EXPECT_FALSE(GameManager::Instance()->Paused());
    EXPECT_TRUE(Shown("Hub/QuitGames/Q0")) << "the farewell waited on stopped time";
    EXPECT_FALSE(Shown("Main Camera") || Shown("GUI"));
}

INSTANTIATE_TEST_SUITE_P(Dummies, HubQuitTest,
                         testing::Values(QuitCase{3, "WomanDummy", "ManDummy", 30, "Q0"},
                                         QuitCase{2, "ManDummy", "WomanDummy", 400, "Q1"}));

}  // namespace
}  // namespace sl
