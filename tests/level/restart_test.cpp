/*
 * Exercises the restart, restore and game-over panels by pressing their buttons or switching them
 * on, then checks labels, points, stored keys and the player's position. The panels sit under one
 * canvas in a level with two platforms. Each test calls StartLevel itself, because content files
 * that a panel reads at start-up must be written before that call. A reload replaces the level and
 * the player, while the GameManager pointer stays in use throughout.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/level_fixture.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "level/restart_chapter.h"
#include "level/restore_location.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/character_behavior.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

// After the fixture's managers, camera, input and player.
constexpr std::string_view kObjects = R"(
  {"name": "Points", "children": [{"name": "A", "position": [0, 1, 0], "components": [{"type": "CheckPoint"}]}]},
  {"name": "Platforms", "layer": "Platforms", "children": [
     {"name": "P0", "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
     {"name": "P1", "position": [10, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "RestartPanel", "template": "RestartPanel", "active": true},
     {"name": "RestorePanel", "template": "RestorePanel", "active": true},
     {"name": "GameOverPanel", "template": "GameOverPanel"}]})";

class RestartTest : public test::PlayerLevelFixture {
protected:
    static constexpr int kRespawnFrames = 40;  // over the 1 s respawn delay
    static constexpr int kLoadFrameLimit = 600;

    RestartTest()
        : PlayerLevelFixture(kObjects, {"Scenes/LoadingScreen.json", "Templates/RestartPanel.json",
                                        "Templates/RestorePanel.json", "Templates/GameOverPanel.json"}) {}

    // Fills game and level, which are null until then, so it must run before a test uses either.
    // The three frames let the panels start and read their label files.
    void StartLevel() {
        Start("Level_1");
        Frames(3);
        game = GameManager::Instance();
        level = LevelManager::Instance();
        ASSERT_TRUE(game && level);
    }
    SceneObject& Panel(std::string_view name) { return *Object("Canvas").FindChild(name); }
    Text& Label(std::string_view panel, std::string_view path) {
        return *Panel(panel).FindChild(path)->GetComponent<Text>();
    }
    /// A press of a panel's button, as a click or a submit makes it.
    void Press(std::string_view panel, std::string_view button) {
        Panel(panel).FindChild(button)->GetComponent<Button>()->Press();
    }
    // Reads the object's own flag, so a label counts as shown even when a parent above it is
    // switched off.
    bool Shown(std::string_view panel, std::string_view path) {
        return Panel(panel).FindChild(path)->ActiveSelf();
    }
    /// Runs frames until the level has been loaded again; false when it never was.
    bool ReloadsWithin(int frames) {
        // The Ref turns false when the old level is destroyed, which tells a fresh level from the
        // one still waiting to be unloaded. Call this straight after asking for the restart, while
        // the old level is still the instance.
        const Ref<LevelManager> old(LevelManager::Instance());
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // A true result leaves the fixture's level pointer pointing at the destroyed manager;
            // the caller has to fetch it again.
            if (!old && LevelManager::Instance() && ActiveSceneName() == "Level_1") return true;
        }
        return false;
    }

    GameManager* game = nullptr;
    LevelManager* level = nullptr;
};

TEST_F(RestartTest, RestartTakesTheLevelsPointsBackAndLoadsItAgainWithoutItsState) {
    StartLevel();
    // The shipped file's three lines label the panel.
    EXPECT_TRUE(Shown("RestartPanel", "Notice"));
    EXPECT_TRUE(Shown("RestartPanel", "Quit/QuitLabel"));
    EXPECT_EQ(Label("RestartPanel", "Restart/RestartLabel").GetText(), "Restart");

    // The zero case shows that a level without points still restarts in full and changes nothing
    // in the total.
    for (int score : {3, 0}) {
        const int before = game->Points();
        game->AddPoints(score);
        ASSERT_EQ(level->LevelScore(), score);
        Prefs().SetString("CoinList", "0,");
        // Fetched on each pass, because the reload replaces the player. The checks after the press
        // run before any frame, so they need the restart's effects to be immediate and the old
        // player to be still there.
        CharacterBehavior* player = game->Player();
        ASSERT_TRUE(player);
        Press("RestartPanel", "Restart");
        EXPECT_EQ(game->Points(), before) << "score " << score;
        EXPECT_FALSE(Prefs().HasKey("CoinList")) << "the level's keys are gone";
        EXPECT_FALSE(game->InLevelRunning);
        EXPECT_FALSE(player->Object().ActiveSelf());
        ASSERT_TRUE(ReloadsWithin(kLoadFrameLimit)) << "score " << score;
        Frames(3);
        level = LevelManager::Instance();
    }
}

TEST_F(RestartTest, RestartLabelsNeedExactlyThreeLinesAndRestartNeedsARunningLevel) {
    // Written before the level starts because the panel reads it then. Splitting at line feeds
    // gives "Again?", "Restart", "Cancel" and an empty fourth line, so no label is shown.
    WriteContent("Data/English/UI/RestartChapter.txt", "Again?\nRestart\nCancel\n");
    StartLevel();
    for (std::string_view label : {"Notice", "Restart/RestartLabel", "Quit/QuitLabel"})
        EXPECT_FALSE(Shown("RestartPanel", label)) << "a final line feed makes four lines: " << label;

    RestartChapter& panel = *Panel("RestartPanel").GetComponent<RestartChapter>();
    // Three lines exactly, so the labels appear. The split is at the line feed alone, which leaves
    // the carriage return in the first label.
    panel.Parse("Again?\r\nRestart\nCancel");
    EXPECT_TRUE(Shown("RestartPanel", "Notice"));
    EXPECT_EQ(Label("RestartPanel", "Notice").GetText(), "Again?\r") << "lines are taken whole";

    // An id of -1 means that no level is running; the restart then returns without hiding the
    // player or loading a scene.
    game->CurrentLevelId = -1;
    panel.RestartLevel();
    ASSERT_TRUE(game->Player());
    EXPECT_TRUE(game->Player()->Object().ActiveSelf());
    EXPECT_FALSE(ReloadsWithin(90)) << "no level running: nothing happens";
    Press("RestartPanel", "Quit");
    Frames(1);
    EXPECT_FALSE(Panel("RestartPanel").ActiveSelf()) << "quitting closes the panel";
}

TEST_F(RestartTest, RestorePanelLabelsByNameAndSendsThePlayerBackOnePlatform) {
    StartLevel();
    RestoreLocation& panel = *Panel("RestorePanel").GetComponent<RestoreLocation>();
    EXPECT_EQ(panel.Texts().size(), 4u);
    EXPECT_EQ(Label("RestorePanel", "Restore/RestoreLabel").GetText(), "Go back") << "the shipped file";

    struct Case {
        std::string_view file;
        std::string_view title;  // empty: hidden
        bool hint;
    };
    // A line is cut at its colons and the second piece is the text, so "Title:Stuck:really" gives
    // "Stuck", and the unknown name Nobody is passed over. In the second case the line without a
    // colon ends the reading: Title before it is kept, Hint after it is not applied.
    for (const Case& c : {Case{"Title:Stuck:really\nHint:Back\nNobody:x\n", "Stuck", true},
                          Case{"Title:Stuck\nno colon here\nHint:Back", "Stuck", false}}) {
        WriteContent("Data/English/UI/RestoreLocation.txt", c.file);
        // Loading again must first hide what an earlier file had shown: RestoreLabel was visible
        // from the shipped file and is named in neither case.
        panel.LoadConfig();
        Frames(1);
        EXPECT_EQ(Shown("RestorePanel", "Title"), !c.title.empty()) << c.file;
        EXPECT_EQ(Label("RestorePanel", "Title").GetText(), c.title) << c.file;
        EXPECT_EQ(Shown("RestorePanel", "Hint"), c.hint) << c.file;
        EXPECT_FALSE(Shown("RestorePanel", "Restore/RestoreLabel")) << "not named: stays hidden";
    }
    WriteContent("Data/English/UI/RestoreLocation.txt", "");
    {
        // The braces limit the expected error to this load and the frame after it.
        test::ExpectErrors errors(1);
        panel.LoadConfig();
        Frames(1);
    }
    EXPECT_FALSE(Shown("RestorePanel", "Title"));

    CheckPoint& point = *level->CurrentCheckPoint();
    CharacterBehavior& player = *level->Player();
    // A reset point records where the current checkpoint is, so the checkpoint is moved before
    // each call. The ring then holds x 0 for P0 and x 10 for P1.
    point.GetTransform().SetPosition(Vec3(0, 1, 0));
    level->SetResetPoint(&Object("Platforms/P0"), Vec3(0), Vec3(0, 0, 1));
    point.GetTransform().SetPosition(Vec3(10, 1, 0));
    level->SetResetPoint(&Object("Platforms/P1"), Vec3(0), Vec3(0, 0, 1));
    // The player starts from x 10, so ending at 0 proves that the restore moved it.
    player.GetTransform().SetPosition(Vec3(10, 1, 0));
    Press("RestorePanel", "Restore");
    Frames(1);
    EXPECT_FALSE(Panel("RestorePanel").ActiveSelf()) << "the panel closes as it restores";
    Frames(kRespawnFrames);
    EXPECT_NEAR(player.GetTransform().Position().x, 0, 1e-4);
    // Called directly, as the panel has closed. The first restore used up P1's point, so the
    // player stays at 0.
    panel.RestoreLastPoint();
    Frames(kRespawnFrames);
    EXPECT_NEAR(player.GetTransform().Position().x, 0, 1e-4) << "one point left: nowhere to go back to";
}

TEST_F(RestartTest, GameOverWipesTheStoreButTheGameModeAndTheStory) {
    StartLevel();
    // The value 0 is read back with a default of 1, so a deleted key cannot pass for a kept one.
    Prefs().SetInt("FullGameMode", 0);
    Prefs().SetInt("StoryBoardUnlocked", 1);
    Prefs().SetInt("Score", 7);
    Prefs().SetString("CoinList", "1,");
    Prefs().DeleteKey("PlotId");
    CharacterBehavior* player = game->Player();
    ASSERT_TRUE(player);
    // Showing the panel is what triggers the wipe; no button is involved.
    Panel("GameOverPanel").SetActive(true);
    Frames(1);
    EXPECT_EQ(Prefs().GetInt("FullGameMode", 1), 0);
    EXPECT_EQ(Prefs().GetInt("PlotId", 5), -1) << "absent before: -1 after";
    EXPECT_EQ(Prefs().GetInt("StoryBoardUnlocked"), 1);
    EXPECT_FALSE(Prefs().HasKey("Score"));
    EXPECT_FALSE(Prefs().HasKey("CoinList"));
    EXPECT_FALSE(game->InLevelRunning);
    EXPECT_FALSE(level->Enabled());
    EXPECT_FALSE(player->Object().ActiveSelf());
}

}  // namespace
}  // namespace sl
