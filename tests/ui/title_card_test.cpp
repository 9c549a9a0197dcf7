/*
 * Runs the level's opening card end to end: a logo, then a title part whose button lets the held
 * level go. The first two tests call the static parser and scale function directly. The others
 * share a fixture that writes small JSON scenes and text files, loads the game scene before the
 * level scene, and steps frames by hand. Frame counts therefore stand for elapsed time: a press
 * sent too early must do nothing, and one sent after the button's delay must start the level. The
 * manager instances and the list of level names are reached through static calls, and the list is
 * still there after a level reload.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "core/scenes/level_restarter.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"
#include "ui/gui_manager.h"
#include "ui/start_logo.h"
#include "ui/start_menu.h"

namespace sl {
namespace {

// Holds just the GameManager. The language given here matches the Data/English folder the fixture
// writes its texts into.
constexpr std::string_view kGameScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]}]})";

// A plain string literal, so the compiler joins it with the raw strings around it. The anchors at
// 0 and 1 with no size delta stretch each element over its parent.
#define SL_RECT R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})"

/// A level with the full card; `LOGO` is the logo's component settings.
#define SL_LEVEL(LOGO)                              \
    R"({"version": 1, "objects": [
  {"name": "Level_0", "components": [{"type": "LevelManager", "IntroFadeDuration": 0}]},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "GUI", "components": [)" SL_RECT R"(, {"type": "GUIManager",
        "StartLogo": "Canvas/GUI/Logo", "StartMenu": "Canvas/GUI/Menu", "LevelText": "Canvas/GUI/Level"}],
      "children": [
      {"name": "Level", "components": [)" SL_RECT R"(, {"type": "Text"}]},
      {"name": "Logo", "components": [)" SL_RECT R"(, )" LOGO R"(], "children": [
        {"name": "White", "components": [)" SL_RECT R"(, {"type": "Image", "imageType": "Filled"}]},
        {"name": "Iris", "components": [)" SL_RECT R"(, {"type": "Image", "imageType": "Filled"}]},
        {"name": "Title", "components": [)" SL_RECT R"(, {"type": "CanvasGroup"}]},
        {"name": "Notice", "components": [)" SL_RECT R"(, {"type": "CanvasGroup"}], "children": [
          {"name": "Text", "components": [)" SL_RECT R"(, {"type": "Text"}]}]}]},
      {"name": "Menu", "components": [)" SL_RECT R"(, {"type": "CanvasGroup"}, {"type": "StartMenu",
          "Title0": "Canvas/GUI/Menu/Title0", "Title1": "Canvas/GUI/Menu/Title1",
          "StartBtnText": "Canvas/GUI/Menu/Start/Label", "StartBtn": "Canvas/GUI/Menu/Start",
          "Group": "Canvas/GUI/Menu", "FadeDuration": 0.2, "Title0ActivatesDelay": [0.1, 0.3, 0.5, 0.6],
          "Title0ActivatesAnimation": ["Reveal", "Reveal", "Reveal", "Reveal"],
          "Title1ActivateDelay": 0.3, "StartBtnActivateDelay": 0.5}], "children": [
        {"name": "Title0", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene"}]},
        {"name": "Title1", "components": [)" SL_RECT R"(, {"type": "Text"}]},
        {"name": "Start", "components": [)" SL_RECT \
    R"(, {"type": "Image"}, {"type": "Button"}], "children": [
          {"name": "Label", "components": [)" SL_RECT R"(, {"type": "Text"}]}]}]}]}]}]})"

constexpr std::string_view kFullLogo = R"({"type": "StartLogo", "EyeWhite": "Canvas/GUI/Logo/White",
    "EyeIris": "Canvas/GUI/Logo/Iris", "Title": "Canvas/GUI/Logo/Title", "Notice": "Canvas/GUI/Logo/Notice",
    "NoticeText": "Canvas/GUI/Logo/Notice/Text", "FadeDuration": 0.2})";

// One record per line, with commas between fields and bars between the phrases of the first field.
// Record 0 serves Level_0 and record 1 serves Level_1, so Level_1 has the title "Linea".
constexpr std::string_view kTitles = "One|Two|Three,Second line,Press Enter\nUno|Dos,Linea,Enter\n";

// Builds the scenes and texts and drives the card. A test calls WriteLevel, then StartLevel, and
// then steps frames until the button is enabled before it calls SubmitStarting.
class TitleCardTest : public test::GameFixture {
protected:
    TitleCardTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Scenes/LoadingScreen.json"})
            UseShipped(file);
        // The titles and the notice are the test's own words, so the strings expected below do not
        // depend on shipped texts.
        WriteScene("Game", kGameScene);
        WriteContent("Data/English/UI/StartMenu.txt", kTitles);
        WriteContent("Data/English/UI/StartLogo.txt", "A notice.");
    }

    // Writes Level_0 with the given logo settings. Without the reference, the logo object stays in
    // the scene but the GUIManager does not name it.
    void WriteLevel(std::string_view logo, bool logoReferenced = true) {
        std::string scene = SL_LEVEL("@LOGO@");
        // SL_LEVEL joins literals at compile time and cannot take a runtime string, so a
        // six-character marker goes in first and is swapped here. If the marker were absent, find
        // would give npos and replace would throw.
        scene.replace(scene.find("@LOGO@"), 6, logo);
        if (!logoReferenced) {
            // This must match the scene text exactly, with its trailing comma and space, so that
            // the JSON stays valid after the cut. A mismatch makes erase throw instead of quietly
            // testing the wrong scene.
            const std::string reference = R"("StartLogo": "Canvas/GUI/Logo", )";
            scene.erase(scene.find(reference), reference.size());
        }
        WriteScene("Level_0", scene);
    }

    // The game scene goes first because the tests read GameManager::Instance() once the level is
    // up. The clip comes last, since Title0 exists only after the level scene has loaded.
    void StartLevel() {
        Start("Game");
        Frames(3);
        Start("Level_0");
        GiveRevealClip();
    }

    /// Title0's reveal clip, 0.4 s long.
    void GiveRevealClip() {
        SceneObject* title0 = GetEngine().Find("Canvas/GUI/Menu/Title0");
        if (!title0) return;
        auto clip = std::make_shared<AnimationClip>();
        // This name has to equal the "Reveal" entries of Title0ActivatesAnimation in the scene.
        // With half a clip being 0.2 s, the delays 0.1, 0.3 and 0.5 put the phrases on screen at
        // 0.3, 0.5 and 0.7 s.
        clip->name = "Reveal";
        clip->length = 0.4f;
        Animation& animation = title0->AddComponent<Animation>();
        // The reveal should run at the menu's delays, not by itself as soon as the component is
        // there.
        animation.PlayAutomatically = false;
        animation.AddClip(clip, "Reveal");
    }

    // A full key press that takes two frames, one with the key down and one with it up. Callers
    // that count frames must add these two. The release lets a later call be a new press.
    void Submit() {
        auto* input = GetEngine().System<InputSystem>();
        input->Push(InputEvent::Key(InputEvent::Kind::KeyDown, *KeyCodeOf("Return")));
        Frames(1);
        input->Push(InputEvent::Key(InputEvent::Kind::KeyUp, *KeyCodeOf("Return")));
        Frames(1);
    }
    // Searches all loaded scenes and also finds the object while it is inactive, which is the
    // state the tests check for. It throws when nothing matches, because a reference cannot be
    // null.
    SceneObject& LevelObject() {
        for (Scene* scene : GetEngine().Scenes().Loaded())
            if (SceneObject* level = scene->FindPath("Level_0")) return *level;
        throw std::runtime_error("no level object");
    }
    /// The submit that starts the level: the test level has no player, which its manager reports.
    void SubmitStarting() {
        // The expectation is scoped to this function, so it covers both frames of the press and
        // exactly one error. Use plain Submit where no level should start.
        test::ExpectErrors noPlayer(1);
        Submit();
    }
    // Needs a live GameManager, so call it only after StartLevel.
    bool Running() { return GameManager::Instance()->InLevelRunning; }
};

// Three fields are the minimum, not the exact count: "short,line" has two and is dropped, while
// "x,y,z,extra" has four and is kept with its fourth ignored. That leaves two records from three
// lines.
TEST(TitleCardParse, LinesOfThreeFieldsMakeOneRecordEach) {
    const auto names = GUIManager::ParseLevelNames("a|b|c,Second,Enter\r\nshort,line\nx,y,z,extra");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].title0s, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(names[0].title1, "Second");
    EXPECT_EQ(names[0].btn, "Enter\r") << "a carriage return stays";
    EXPECT_EQ(names[1].btn, "z");
    // A final newline must not add an empty record, so both texts give two.
    const auto withEnd = GUIManager::ParseLevelNames("a|b|c,Second,Enter\nx,y,z\n");
    const auto withoutEnd = GUIManager::ParseLevelNames("a|b|c,Second,Enter\nx,y,z");
    ASSERT_EQ(withEnd.size(), withoutEnd.size());
    EXPECT_EQ(withEnd[1].btn, withoutEnd[1].btn);
}

// The scale moves in steps, which is why exact float comparison works here.
TEST(TitleCardParse, LogoScalesByTheScreenShape) {
    struct Case {
        int width, height;
        float scale;
    };
    // The ratios probe both sides of the wide edge: 2100x1000 is 2.1 and still gives 1.0, while
    // 2270x1080 is about 2.102 and gives 0.8. On the narrow side, 1024x768 is about 1.33 and gives
    // 1.1, and 1700x1000 is 1.7 and gives 1.0.
    for (const Case& c : {Case{1920, 1080, 1.0f}, Case{2340, 1080, 0.8f}, Case{1024, 768, 1.1f},
                          Case{1700, 1000, 1.0f}, Case{2100, 1000, 1.0f}, Case{2270, 1080, 0.8f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(StartLogo::ScaleForScreen(c.width, c.height), c.scale);
    }
}

// Follows one card from start to finish, with a press before the button is enabled, one that
// starts the level and one while the title fades. Only the second may change the level's state.
TEST_F(TitleCardTest, HoldsTheLevelUntilStartAndStartsItOnce) {
    WriteLevel(kFullLogo);
    StartLevel();
    EXPECT_FALSE(LevelObject().ActiveSelf()) << "the card holds the level";
    Frames(2);
    GUIManager& gui = *GUIManager::Instance();
    StartMenu& menu = *gui.StartMenu;
    EXPECT_EQ(menu.Title0s(), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(menu.Title1->GetText(), "Second line");
    EXPECT_EQ(menu.StartBtnText->GetText(), "Press Enter") << "no controller: the label stays";
    EXPECT_EQ(Object("Canvas/GUI/Logo/Notice/Text").GetComponent<Text>()->GetText(), "A notice.");

    Frames(9);  // the logo has hidden; the button comes 0.5 s after the title part shows
    EXPECT_FALSE(gui.StartLogo->Object().ActiveSelf());
    EXPECT_FALSE(menu.StartBtn->Enabled());
    Submit();
    EXPECT_FALSE(Running()) << "Submit before the button is there does nothing";
    EXPECT_FALSE(LevelObject().ActiveSelf());

    // The early press has already used two frames of the button's delay. These fifteen pass the
    // rest of it and also the last phrase at 0.7 s.
    Frames(15);
    ASSERT_TRUE(menu.StartBtn->Enabled());
    // Phrase i takes its text half a clip after its delay; a fourth delay has no phrase to show.
    EXPECT_EQ(menu.Title0->GetText(), "Three");
    SubmitStarting();
    EXPECT_TRUE(Running());
    EXPECT_TRUE(LevelObject().ActiveSelf());
    EXPECT_EQ(gui.HeldLevelManager(), nullptr);
    // The fade lasts 0.2 s, so the title part is still there to receive this press. The level must
    // stay active and not be held again.
    Submit();  // while the title fades: a level is running
    EXPECT_TRUE(LevelObject().ActiveSelf());
    Frames(8);
    // Asked through the manager's handle, which turns false once the part is gone. The `menu`
    // reference above points at the destroyed object and must not be used from here on.
    EXPECT_FALSE(gui.StartMenu) << "the title part is destroyed after its fade";
}

// Reloads a started level through the loading screen and checks that the new card holds it and can
// start it again.
TEST_F(TitleCardTest, ReloadingARunningLevelShowsACardThatStillStarts) {
    WriteLevel(kFullLogo);
    StartLevel();
    Frames(26);
    SubmitStarting();
    ASSERT_TRUE(Running());
    // The second level scene of the run fills its card from the list, without the file.
    std::filesystem::remove(content.Path() / "Data/English/UI/StartMenu.txt");
    // The player walks into a restarter: the level reloads through the loading screen.
    Scene& scene = *GetEngine().Scenes().ActiveScene();
    // The test level has no player, so a bare object with the Player tag and a collider plays that
    // part.
    SceneObject& restarter = scene.AddRoot(std::make_unique<SceneObject>("Restarter"));
    SceneObject& walker = scene.AddRoot(std::make_unique<SceneObject>("Walker"));
    walker.SetTag("Player");
    Collider& body = walker.AddComponent<BoxCollider>();
    // Calls the trigger handler directly, so the test needs neither overlapping shapes nor a
    // physics step.
    static_cast<Component&>(restarter.AddComponent<LevelRestarter>()).OnTriggerEnter(body);
    Frames(1);
    ASSERT_EQ(ActiveSceneName(), "LoadingScreen");
    // Steps until the level is back but gives up after 90 frames, so a stuck load fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 90 && ActiveSceneName() != "Level_0"; ++i) Frames(1);
    ASSERT_EQ(ActiveSceneName(), "Level_0");
    // The reload built Title0 again from the scene JSON, which carries no clip, so the one given
    // in StartLevel is gone.
    GiveRevealClip();
    EXPECT_FALSE(Running()) << "the level manager's wake clears the running flag";
    EXPECT_FALSE(LevelObject().ActiveSelf());
    Frames(26);
    EXPECT_EQ(GUIManager::Instance()->StartMenu->Title1->GetText(), "Second line");
    SubmitStarting();
    EXPECT_TRUE(Running());
    EXPECT_TRUE(LevelObject().ActiveSelf());
}

// Checks how the HUD turns a level's object name into a title, and what it shows when there is
// none.
TEST_F(TitleCardTest, TheHudNamesTheLevelByItsTitle) {
    WriteLevel(kFullLogo);
    StartLevel();
    Frames(26);
    SubmitStarting();
    Frames(1);
    GUIManager& gui = *GUIManager::Instance();
    const Text& level = *gui.LevelText;
    EXPECT_EQ(level.GetText(), "Second line") << "the started level's second title line, not its scene name";

    struct Case {
        const char* name;
        const char* shown;
    };
    // Only a name whose number has a record is translated: Level_1 gives record 1. Level_7 is past
    // the two records, and Office and "Level_" carry no number, so these three are shown as they
    // are.
    for (const Case& c : {Case{"Level_1", "Linea"}, Case{"Level_7", "Level_7"}, Case{"Office", "Office"},
                          Case{"Level_", "Level_"}}) {
        gui.SetLevelName(c.name);
        EXPECT_EQ(level.GetText(), c.shown) << c.name;
    }

    // Titles that come in after the name was given replace it.
    GUIManager::LevelNames().reset();
    // With the list dropped there is no title to look up, so the raw name appears. Setting up the
    // menu brings the titles in again, and the label changes without a second SetLevelName.
    gui.SetLevelName("Level_1");
    EXPECT_EQ(level.GetText(), "Level_1");
    gui.SetupStartMenu(1);
    Frames(2);
    EXPECT_EQ(level.GetText(), "Linea");
}

// A logo that lacks a part and a logo that is not referenced must both be skipped, leaving a title
// part that works.
TEST_F(TitleCardTest, WithoutAWholeLogoTheCardGoesStraightToTheTitle) {
    const std::string noIris = R"({"type": "StartLogo", "EyeWhite": "Canvas/GUI/Logo/White",
        "Title": "Canvas/GUI/Logo/Title", "Notice": "Canvas/GUI/Logo/Notice"})";
    // The first pass keeps the reference but leaves out the iris; the second uses the whole logo
    // and cuts the reference.
    for (bool referenced : {true, false}) {
        SCOPED_TRACE(referenced ? "a part missing" : "no logo");
        WriteLevel(referenced ? noIris : std::string(kFullLogo), referenced);
        StartLevel();
        // Fewer than the 26 frames the other tests allow, because no logo comes before the
        // button's 0.5 s delay.
        Frames(20);
        GUIManager& gui = *GUIManager::Instance();
        ASSERT_TRUE(gui.StartMenu);
        EXPECT_TRUE(gui.StartMenu->StartBtn->Enabled()) << "the title part showed at once";
        SubmitStarting();
        EXPECT_TRUE(Running());
        EXPECT_TRUE(LevelObject().ActiveSelf());
        // Clears the flag so that the second pass does not begin with a level marked as running.
        GameManager::Instance()->InLevelRunning = false;
    }
}

}  // namespace
}  // namespace sl
