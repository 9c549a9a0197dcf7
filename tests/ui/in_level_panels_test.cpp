/*
 * Runs the pause screen, the level end panel, the fight lost panel and the settings notice inside
 * one written level. Each panel is switched on like any scene object, reads its texts from a file
 * that arrives a frame later, and affects the game meanwhile by taking the focus, forbidding pause
 * or locking the player. The tests replace or remove those files, or add an office hub or an SDK
 * manager to the level, before the game opens it. NoticeTest extends the fixture with an active
 * player and a running count of seconds, since the notice is tested by time.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "online/sdk_manager.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "story/office.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"
#include "ui/fight_lost_ui.h"
#include "ui/gui_manager.h"
#include "ui/level_end_ui.h"
#include "ui/pause_menu.h"
#include "ui/settings_notice.h"

namespace sl {
namespace {

// Fills the parent. Both macros stay defined until the end of the file and are removed there.
#define SL_RECT R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})"
// NAME must be a string literal, because it is joined to the raw strings around it.
#define SL_BUTTON(NAME) \
    R"({"name": ")" NAME R"(", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}]})"

/// A level with a GUI that carries the pause screen and the three in-level panels; "@EXTRA@" takes
/// more root objects (an office hub, an SDK manager).
constexpr std::string_view kLevel = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_2", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
    "PlayerCharacter": "Player"}]},@EXTRA@
  {"name": "Player", "tag": "Player", "components": [
    {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior", "enabled": false}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "GUI", "components": [)" SL_RECT R"(, {"type": "GUIManager", "PauseScreen": "Canvas/GUI/Pause",
        "GUIEventSystem": "Events"}], "children": [
      {"name": "Pause", "active": false, "components": [)" SL_RECT R"(, {"type": "AudioSource"},
          {"type": "PauseMenu", "ResumeBtn": "./Resume"}], "children": [
        {"name": "Title", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene"}]},
        {"name": "Unnamed", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene"}]},
        )" SL_BUTTON("Resume") R"(, )" SL_BUTTON("Other") R"(,
        {"name": "Late", "active": false, "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button",
            "onSelect": [{"target": "..", "component": "PauseMenu", "operation": "EnableControlls",
                          "argument": false}]}]},
        {"name": "Page", "active": false, "components": [)" SL_RECT R"(, {"type": "Image"},
            {"type": "SettingsPage"}], "children": [)" SL_BUTTON("Toggle") R"(]}]},
      {"name": "LevelEnd", "active": false, "components": [)" SL_RECT R"(, {"type": "LevelEndUI",
          "Notice": "./Notice", "Continue": "./Continue", "Quit": "./Quit", "NextLevelName": "Level_3"}],
       "children": [
        {"name": "Notice", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene notice"}]},
        {"name": "Continue", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene continue"}]},
        {"name": "Quit", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene quit"}]}]},
      {"name": "FightLost", "active": false, "components": [)" SL_RECT R"(, {"type": "FightLostUI",
          "Notice": "./Notice", "Continue": "./Buttons/Continue/Label", "Skip": "./Buttons/Skip/Label",
          "ContinueBtn": "./Buttons/Continue", "SkipBtn": "./Buttons/Skip"}], "children": [
        {"name": "Notice", "components": [)" SL_RECT R"(, {"type": "Text"}]},
        {"name": "Buttons", "components": [)" SL_RECT R"(], "children": [
          {"name": "Continue", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}],
           "children": [{"name": "Label", "components": [)" SL_RECT R"(, {"type": "Text"}]}]},
          {"name": "Skip", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}],
           "children": [{"name": "Label", "components": [)" SL_RECT R"(, {"type": "Text"}]}]},
          )" SL_BUTTON("Elsewhere") R"(]}]},
      {"name": "Notice", "active": false, "components": [)" SL_RECT R"(, {"type": "CanvasGroup"},
          {"type": "SettingsNotice", "SettingsName": "Hint", "LockPlayer": true}], "children": [
        {"name": "Text", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene hint"}]}]}]}]}]})";

// Ends with a comma because the player's object follows the placeholder; the comma before the
// placeholder is already in the level, so an empty text also leaves valid JSON.
constexpr std::string_view kOffice = R"(
  {"name": "Office", "components": [{"type": "Office", "debug": true}]},)";
// Follows the same rule about the closing comma.
constexpr std::string_view kSdk = R"(
  {"name": "Sdk", "components": [{"type": "SDKManager"}]},)";

// The constructor prepares files only. A test may still change them or rewrite the level, and then
// calls Open to start the game.
class InLevelPanelsTest : public test::GameFixture {
protected:
    InLevelPanelsTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Scenes/LoadingScreen.json"})
            UseShipped(file);
        // Three kinds of line: one without a colon, one that names the Title text and has a second
        // colon, and one that names no text of the screen.
        WriteContent("Data/English/UI/PauseMenu.txt", "no colon here\nTitle:Pause:d\nNobody:y\n");
        // No line break at the end: the panel wants exactly three lines, and a final break would
        // count as a fourth, empty one.
        WriteContent("Data/English/UI/LevelEnd.txt", "Well done.\nOn\nLeave");
        WriteContent("Data/English/UI/FightLost.txt", "Lost.\nAgain\nSkip it");
        WriteContent("Data/English/UI/Hint.txt", "Hold on.\n");
        WriteLevel("");
        // The level that the end panel leads to. No Level_8 is written, which the test of an
        // unknown level relies on.
        WriteScene("Level_3", R"({"version": 1, "objects": [{"name": "Nothing"}]})");
    }

    // Must run before the level is loaded. The 7 is the length of "@EXTRA@", which occurs once in
    // the text.
    void WriteLevel(std::string_view extra) {
        std::string scene(kLevel);
        scene.replace(scene.find("@EXTRA@"), 7, extra);
        WriteScene("Level_2", scene);
    }
    void Open() {
        Start("Level_2");
        Frames(3);
    }

    GameManager& Game() { return *GameManager::Instance(); }
    EventSystem& Events() { return *Object("Events").GetComponent<EventSystem>(); }
    // Searches the active scene by path and also finds hidden objects, which Object does not; the
    // panels start hidden.
    SceneObject& Inactive(std::string_view path) {
        SceneObject* object = GetEngine().Scenes().ActiveScene()->FindPath(path);
        if (!object) throw std::runtime_error("no such object");
        return *object;
    }
    /// Opens a panel and runs the frame its file arrives in.
    SceneObject& Show(std::string_view path) {
        SceneObject& panel = Inactive(path);
        panel.SetActive(true);
        Frames(1);
        return panel;
    }
    // Goes through Object, so it also fails when the text or a parent of it is hidden.
    std::string TextOf(std::string_view path) { return Object(path).GetComponent<Text>()->GetText(); }
    // Reads the object's own flag, so a text can count as shown while the panel around it is
    // closed.
    bool Shown(std::string_view path) { return Inactive(path).ActiveSelf(); }
};

TEST_F(InLevelPanelsTest, PauseFocusesResumeOnlyWhileTimeIsSlowedOrStopped) {
    Open();
    GUIManager& gui = *GUIManager::Instance();
    struct Case {
        float scale;
        bool resumeFocused;
    };
    for (const Case& c : {Case{0, true}, Case{0.5f, true}, Case{1, false}}) {
        Time::SetTimeScale(c.scale);
        // Starts each case without a focus, so that a selection left by the case before cannot
        // pass for a new one.
        Events().SetSelected(nullptr);
        gui.SetPause(true);
        SceneObject* resume = GetEngine().Find("Canvas/GUI/Pause/Resume");
        EXPECT_EQ(Events().Selected() == resume, c.resumeFocused) << "time scale " << c.scale;
        // At normal speed the pause leaves the focus empty rather than giving it to some other
        // element.
        if (!c.resumeFocused) EXPECT_EQ(Events().Selected(), nullptr);
        gui.SetPause(false);
    }
    // The time scale is static and not part of the fixture, so the test puts it back itself.
    Time::SetTimeScale(1);
}

TEST_F(InLevelPanelsTest, PauseReopensOnItsOwnPageWhateverWasLeftOpenOverIt) {
    Open();
    GUIManager& gui = *GUIManager::Instance();
    // With time stopped, opening the screen focuses the resume button, which the last check needs.
    Time::SetTimeScale(0);
    gui.SetPause(true);
    Show("Canvas/GUI/Pause/Page");
    // The focus sits inside the page, so reopening has to close the page and also move the focus
    // off its toggle.
    Events().SetSelected(&Object("Canvas/GUI/Pause/Page/Toggle"));
    // Resuming from the page (the pause key toggles) leaves it open inside the shut screen.
    gui.SetPause(false);
    gui.SetPause(true);
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/GUI/Pause/Page")) << "the page would cover the focused resume button";
    EXPECT_EQ(Events().Selected(), GetEngine().Find("Canvas/GUI/Pause/Resume"));
    gui.SetPause(false);
    Time::SetTimeScale(1);
}

TEST_F(InLevelPanelsTest, PauseFileLabelsNamedTextsAndHidesTheRest) {
    Open();
    Game().Pause(true, false, true);
    // The frame in which the file's texts arrive.
    Frames(1);
    // The line without ':' is passed over, not the end of the list.
    EXPECT_TRUE(Shown("Canvas/GUI/Pause/Title"));
    EXPECT_EQ(TextOf("Canvas/GUI/Pause/Title"), "Pause");  // cut at the second ':'
    // No line of the file names this text, so its scene text must not show.
    EXPECT_FALSE(Shown("Canvas/GUI/Pause/Unnamed"));
    Game().UnPause(true, false, true);

    // A missing file leaves every text hidden.
    std::filesystem::remove(content.Path() / "Data/English/UI/PauseMenu.txt");
    test::ExpectErrors errors(1);
    // Title was shown by the first load, so finding it hidden afterwards is the work of this
    // second, failing one.
    Inactive("Canvas/GUI/Pause").GetComponent<PauseMenu>()->LoadConfig();
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/GUI/Pause/Title"));
}

TEST_F(InLevelPanelsTest, ControlsSwitchOffOnlyForThoseCollectedAtWake) {
    Open();
    GUIManager& gui = *GUIManager::Instance();
    // The first opening wakes the menu, which collects its buttons then. Late is still inactive at
    // that point and so is not among them.
    gui.SetPause(true);
    SceneObject& late = Inactive("Canvas/GUI/Pause/Late");
    late.SetActive(true);
    Events().SetSelected(&late);  // its select event switches the controls off
    EXPECT_FALSE(Object("Canvas/GUI/Pause/Resume").GetComponent<Button>()->Interactable());
    EXPECT_FALSE(Object("Canvas/GUI/Pause/Other").GetComponent<Button>()->Interactable());
    // Late triggered the switch but stays usable, as it is not in the collected set.
    EXPECT_TRUE(Object("Canvas/GUI/Pause/Late").GetComponent<Button>()->Interactable());
    // The GUI manager passes the call on to the menu, which switches the same collected buttons
    // back on.
    gui.EnablePauseMenuControlls(true);
    EXPECT_TRUE(Object("Canvas/GUI/Pause/Resume").GetComponent<Button>()->Interactable());
}

TEST_F(InLevelPanelsTest, LevelEndStoresTheNextLevelAndForbidsPauseWhileShown) {
    Open();
    ASSERT_EQ(Game().CurrentLevelId, 2);
    SceneObject& panel = Inactive("Canvas/GUI/LevelEnd");
    // Activated by hand rather than with Show, whose frame would already bring the file in; the
    // next check needs the moment before that.
    panel.SetActive(true);
    auto* notice = Object("Canvas/GUI/LevelEnd/Notice").GetComponent<Text>();
    EXPECT_FALSE(notice->Enabled()) << "the scene's text would show until the file's arrives";
    Frames(1);
    EXPECT_TRUE(notice->Enabled());
    EXPECT_EQ(Prefs().GetInt("NextLevelId"), 3);
    EXPECT_EQ(TextOf("Canvas/GUI/LevelEnd/Notice"), "Well done.");
    EXPECT_EQ(TextOf("Canvas/GUI/LevelEnd/Quit"), "Leave");
    // The panel forbids pausing while it is shown, so the request has no effect; closing it lifts
    // the ban.
    Game().Pause(true, false, true);
    EXPECT_FALSE(Game().Paused());
    panel.SetActive(false);
    EXPECT_TRUE(Game().CanPause());
}

TEST_F(InLevelPanelsTest, LevelEndUnderTheHubHidesItselfAndWritesNothing) {
    // Replaces the level written by the constructor, so it comes before Open.
    WriteLevel(kOffice);
    Open();
    Inactive("Canvas/GUI/LevelEnd").SetActive(true);
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/GUI/LevelEnd"));
    EXPECT_FALSE(Prefs().HasKey("NextLevelId"));
    // By hiding itself the panel also gives up its ban on pausing.
    EXPECT_TRUE(Game().CanPause());
}

TEST_F(InLevelPanelsTest, LevelEndFileOfOtherThanThreeLinesKeepsTheSceneTexts) {
    // The final line break makes four lines of three, the last one empty, so the file is not used.
    // The texts still have to be enabled again, now with the scene's words.
    WriteContent("Data/English/UI/LevelEnd.txt", "Well done.\nOn\nLeave\n");
    Open();
    Show("Canvas/GUI/LevelEnd");
    EXPECT_TRUE(Object("Canvas/GUI/LevelEnd/Notice").GetComponent<Text>()->Enabled());
    EXPECT_EQ(TextOf("Canvas/GUI/LevelEnd/Notice"), "scene notice");
    EXPECT_EQ(TextOf("Canvas/GUI/LevelEnd/Continue"), "scene continue");
}

TEST_F(InLevelPanelsTest, LevelEndQuitClearsAndStopsTheLevelThenLeavesByTheFirstWayThere) {
    struct Case {
        std::string_view extra;
        const char* expected;
    };
    // One case for each way out: with neither manager the application quits, with an SDK manager
    // the host is asked to log out, and with a hub the hub quits. The checks below let the SDK
    // come before the hub.
    for (const Case& c :
         {Case{"", "application quits"}, Case{kSdk, "SDK logs out"}, Case{kOffice, "hub quits"}}) {
        SCOPED_TRACE(c.expected);
        // Start creates a game only when there is none, so dropping the old one gives each case a
        // new game on the rewritten level.
        game.reset();
        WriteLevel(c.extra);
        Open();
        if (SDKManager* sdk = SDKManager::Instance()) sdk->OnSDKLogin(true);
        // Planted so that its removal can be seen.
        Prefs().SetInt("CheckPointId", 4);
        Inactive("Canvas/GUI/LevelEnd").GetComponent<LevelEndUI>()->QuitGame();
        EXPECT_FALSE(Prefs().HasKey("CheckPointId"));
        EXPECT_FALSE(LevelManager::Instance()->Enabled());
        EXPECT_FALSE(Game().InLevelRunning);
        SDKManager* sdk = SDKManager::Instance();
        Office* office = Office::Instance();
        // Each way is also checked for not being taken when another applies.
        EXPECT_EQ(GetEngine().QuitRequested(), !sdk && !office);
        EXPECT_EQ(HostCalled("SDKLogout"), bool(sdk));
        EXPECT_EQ(office && office->IsQuitGame(), bool(office) && !sdk);
    }
}

TEST_F(InLevelPanelsTest, QuittingTheApplicationWithTheLevelEndShownKeepsNoLevelState) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "panel shown" : "panel hidden");
        game.reset();
        Open();
        if (shown) Show("Canvas/GUI/LevelEnd");
        // Stored after the panel opened, so a missing key means that quitting removed it and not
        // the opening.
        Prefs().SetInt("CheckPointId", 4);
        GetEngine().Quit();
        Frames(1);
        // With the panel hidden the checkpoint survives the quit; with it shown the checkpoint is
        // gone.
        EXPECT_EQ(Prefs().HasKey("CheckPointId"), !shown);
    }
}

TEST_F(InLevelPanelsTest, LevelEndContinueLoadsTheNextLevelAndRefusesAnUnknownOne) {
    Open();
    LevelEndUI& panel = *Show("Canvas/GUI/LevelEnd").GetComponent<LevelEndUI>();
    // No scene of this name exists in the scratch content.
    panel.NextLevelName = "Level_8";
    Prefs().SetInt("CheckPointId", 4);
    {
        // The inner scope limits the expected error to the refused call; when it ends, the count
        // is checked and reset before the valid one.
        test::ExpectErrors errors(1);
        panel.ContinueGame();
    }
    // The refusal comes before anything is cleared, so the player can stay in the level with the
    // checkpoint intact.
    EXPECT_TRUE(Prefs().HasKey("CheckPointId"));
    EXPECT_TRUE(Game().InLevelRunning);

    panel.NextLevelName = "Level_3";
    panel.ContinueGame();
    EXPECT_FALSE(Prefs().HasKey("CheckPointId"));
    // Ten seconds of frames, time to pass through the loading screen and into the next level.
    Frames(300);
    EXPECT_EQ(ActiveSceneName(), "Level_3");
}

TEST_F(InLevelPanelsTest, FightLostKeepsTheFocusOnContinueOrSkipAndClosesOnDeath) {
    Open();
    Show("Canvas/GUI/FightLost");
    EXPECT_EQ(TextOf("Canvas/GUI/FightLost/Buttons/Skip/Label"), "Skip it");
    SceneObject& cont = Object("Canvas/GUI/FightLost/Buttons/Continue");
    EXPECT_EQ(Events().Selected(), &cont);
    EXPECT_FALSE(Game().CanPause());

    // A third button of the same panel takes the focus; by the next frame the panel has given it
    // back to Continue.
    Events().SetSelected(&Object("Canvas/GUI/FightLost/Buttons/Elsewhere"));
    Frames(1);
    EXPECT_EQ(Events().Selected(), &cont);
    SceneObject& skip = Object("Canvas/GUI/FightLost/Buttons/Skip");
    // Skip is one of the two allowed elements, so this selection stays.
    Events().SetSelected(&skip);
    Frames(1);
    EXPECT_EQ(Events().Selected(), &skip);

    // The panel listens to the player's death while open, and closing also allows pausing again.
    LevelManager::Instance()->OnPlayerDie.Invoke();
    EXPECT_FALSE(Shown("Canvas/GUI/FightLost"));
    EXPECT_TRUE(Game().CanPause());
}

TEST_F(InLevelPanelsTest, FightLostTextsStayHiddenUnlessTheFileHasThreeLines) {
    // Four lines again because of the final break. Unlike the level end panel, this one then shows
    // no text instead of the scene's.
    WriteContent("Data/English/UI/FightLost.txt", "Lost.\nAgain\nSkip it\n");
    Open();
    Show("Canvas/GUI/FightLost");
    EXPECT_FALSE(Shown("Canvas/GUI/FightLost/Notice"));
    EXPECT_FALSE(Shown("Canvas/GUI/FightLost/Buttons/Continue/Label"));
}

// Holds the notice's tests, which need the player's controller and a count of seconds.
class NoticeTest : public InLevelPanelsTest {
protected:
    /// The notice looks the player up by its tag, which finds only an active one.
    void Open() {
        // Hides the base version, so it calls that by name and then makes the player active for
        // the notice to find.
        InLevelPanelsTest::Open();
        PlayerObject().SetActive(true);
    }
    SceneObject& PlayerObject() {
        // True includes inactive objects, so the player is found before Open has activated it.
        for (SceneObject* object : GetEngine().AllObjects(true)) {
            if (object->Tag() == "Player") return *object;
        }
        throw std::runtime_error("no player");
    }
    QuilloController& Controller() { return *PlayerObject().GetComponent<QuilloController>(); }
    // True when both the controller and the input manager are locked. Tests that expect no lock at
    // all read the two flags separately.
    bool Locked() { return Controller().IsLocked && InputManager::Instance()->ForbidInput; }
    float Alpha() { return Inactive("Canvas/GUI/Notice").GetComponent<CanvasGroup>()->Alpha; }
    /// Runs frames up to `seconds` after the notice's text arrived.
    void RunTo(double seconds) {
        // Half a frame of tolerance absorbs the rounding of the summed thirtieths: for 2 seconds
        // the loop stops after 60 frames, even if the sum falls a little short of 2.
        while (elapsed_ + kFrameSeconds / 2 < seconds) {
            Frames(1);
            elapsed_ += kFrameSeconds;
        }
    }
    // Kept between calls, so RunTo takes a time since the arrival and not a duration: RunTo(3.1)
    // after RunTo(2) runs 33 more frames.
    double elapsed_ = 0;
};

TEST_F(NoticeTest, ShowsItsWholeFileAndLocksThePlayerUntilItsFadeOut) {
    Open();
    Show("Canvas/GUI/Notice");
    // The text keeps its line break, because the file is shown whole and not split into lines.
    EXPECT_EQ(TextOf("Canvas/GUI/Notice/Text"), "Hold on.\n");
    EXPECT_TRUE(Locked());
    RunTo(2);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(Locked());
    // The lock is released before the notice is gone: the player is free by 3.1 seconds, and the
    // object is hidden by 4.1.
    RunTo(3.1);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(GameManager::Instance()->CanMove);
    RunTo(4.1);
    EXPECT_FALSE(Shown("Canvas/GUI/Notice"));
}

TEST_F(NoticeTest, DisabledMidShowStaysLockedUntilHide) {
    Open();
    SceneObject& notice = Show("Canvas/GUI/Notice");
    RunTo(1);
    notice.GetComponent<SettingsNotice>()->SetEnabled(false);
    // Well past the 4.1 seconds at which a running notice has closed itself, so the disabled one
    // has stopped its timing and holds the lock.
    RunTo(5);
    EXPECT_TRUE(Locked());
    // Hide works on the disabled component too, and releases the player and closes the notice at
    // once.
    notice.GetComponent<SettingsNotice>()->Hide();
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(notice.ActiveSelf());
}

TEST_F(NoticeTest, HiddenBeforeItsFileArrivesNeverLocks) {
    Open();
    SceneObject& notice = Inactive("Canvas/GUI/Notice");
    notice.SetActive(true);
    // Both switches happen without a frame between them, so the text can only arrive when the
    // notice is already hidden.
    notice.SetActive(false);
    Frames(2);
    // Read one by one, because Locked() would be false even if one of the two were still set.
    EXPECT_FALSE(Controller().IsLocked);
    EXPECT_FALSE(InputManager::Instance()->ForbidInput);
}

TEST_F(NoticeTest, MissingFileLogsItsNameAndNeitherShowsNorLocks) {
    // Takes away the file that the constructor wrote, before the game starts.
    std::filesystem::remove(content.Path() / "Data/English/UI/Hint.txt");
    Open();
    test::ExpectErrors errors(1);
    Show("Canvas/GUI/Notice");
    // At this time a notice with its file is fully visible and holds the lock, so the absence of
    // both means it never began.
    RunTo(2);
    EXPECT_FALSE(Shown("Canvas/GUI/Notice/Text"));
    EXPECT_FALSE(Controller().IsLocked);
}

#undef SL_BUTTON
#undef SL_RECT

}  // namespace
}  // namespace sl
