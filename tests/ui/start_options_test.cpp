/*
 * Runs the start screen's options in a full scene and checks when they can be pressed, where
 * Continue leads, what a new game erases, and how languages and labels are filled in. Most tests
 * seed the preference store through StartWith and then wait with UntilShown, because the buttons
 * stay inert until the labels, the show delay and the fade are done. What follows a press depends
 * on the stored keys: FullGameMode picks between the chapter levels and the hub. Time is counted
 * in frames, at thirty to the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/animation/timeline.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/files.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "story/story.h"
#include "support/game_fixture.h"
#include "ui/game_start_options.h"

namespace sl {
namespace {

// Must expand to a plain string literal, since the macros below join it to their neighbours simply
// by standing next to them.
#define SL_RECT R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})"
// LABEL is the name of the child object that holds the caption, not the caption itself. The scene
// passes "L" throughout, hence paths such as "New/L"; the caption reads "scene" until a label is
// applied.
#define SL_BUTTON(NAME, LABEL)                                                                          \
    R"({"name": ")" NAME R"(", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}],)" \
    R"( "children": [{"name": ")" LABEL R"(", "components": [)" SL_RECT                                 \
    R"(, {"type": "Text", "text": "scene"}]}]})"

/// The options with every reference set; `SETTINGS` adds or overrides component settings.
#define SL_START(SETTINGS)                                                                                 \
    R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}, {"type": "Story"}]},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Music", "children": [{"name": "Theme", "components": [{"type": "AudioSource", "volume": 1}]}]},
  {"name": "Intro", "active": false, "components": [{"type": "Timeline", "Duration": 60}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fader", "components": [)" SL_RECT R"(, {"type": "Image", "color": "#00000000"}]},
    {"name": "Options", "components": [)" SL_RECT R"(, {"type": "CanvasGroup"}, {"type": "GameStartOptions",
        "New": "Canvas/Options/New", "Continue": "Canvas/Options/Continue", "Select": "Canvas/Options/Select",
        "Checkpoint": "Canvas/Options/Checkpoint", "StoryBoard": "Canvas/Options/StoryBoard",
        "Quit": "Canvas/Options/Quit", "LanguageOption": "Canvas/Options/Language",
        "NewTitle": "Canvas/Options/New/L", "ContinueTitle": "Canvas/Options/Continue/L",
        "StoryBoardTitle": "Canvas/Options/StoryBoard/L", "QuitTitle": "Canvas/Options/Quit/L",
        "SelectChapterTitle": "Canvas/Options/Select/L", "CheckPointTitle": "Canvas/Options/Checkpoint/L",
        "GroupOptions": "Canvas/Options", "Music": "Music", "Fader": "Canvas/Fader", "DirectorStart": "Intro",
        "FadeTime": 0.5, "ShowDelay": 1, "ShowDelayCanContinue": 0.2,
        "NewGameConfirmUI": "Canvas/Options/Confirm", "SelectGameModeUI": "Canvas/Options/Mode")" SETTINGS \
    R"(}],
      "children": [)" SL_BUTTON("New", "L") "," SL_BUTTON("Continue", "L") "," SL_BUTTON(                  \
        "Select",                                                                                          \
        "L") "," SL_BUTTON("Checkpoint",                                                                   \
                           "L") "," SL_BUTTON("StoryBoard",                                                \
                                              "L") "," SL_BUTTON("Quit",                                   \
                                                                 "L") R"(,
        {"name": "Language", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Dropdown",
          "captionText": "./Caption"}], "children": [{"name": "Caption", "components": [)" SL_RECT R"(,
          {"type": "Text", "text": "scene"}]}]},
        {"name": "Mode", "components": [)" SL_RECT R"(]},
        {"name": "Confirm", "components": [)" SL_RECT R"(], "children": [
          {"name": "Panel", "components": [)" SL_RECT R"(], "children": [
            {"name": "Question", "components": [)" SL_RECT R"(], "children": [
              {"name": "Text", "components": [)" SL_RECT R"(, {"type": "Text"}]}]},
            {"name": "Btns", "components": [)" SL_RECT                                                     \
                                                                      R"(], "children": [)" SL_BUTTON(     \
                                                                          "Btn_Cancel",                    \
                                                                          "L") "," SL_BUTTON("Btn_Okay",   \
                                                                                             "L") R"(]}]}]}]}]}]})"

constexpr std::string_view kLevel = R"({"version": 1, "objects": [{"name": "Ground"}]})";
// Labels are matched by position: new, continue, story board, quit, select chapter, checkpoint,
// then the confirm question, its cancel and its okay. This is not the order of the buttons in the
// scene, where Select and Checkpoint come before StoryBoard and Quit.
constexpr std::string_view kLabels = "N,C,SB,Q,CH,CP,Sure?,No,Yes";

// The helpers take two kinds of path: Under expects one relative to the options, while ButtonAt
// and Label expect the full path from the canvas.
class StartOptionsTest : public test::GameFixture {
protected:
    StartOptionsTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Scenes/LoadingScreen.json"})
            UseShipped(file);
        WriteContent("Data/English/UI/GameStartOptions.txt", kLabels);
        // The default scene with all references set. A test that needs another one writes "Start"
        // again before starting it.
        WriteScene("Start", SL_START(""));
        // The target scenes hold a single object each, as the tests only look at the name of the
        // scene that becomes active.
        WriteScene("Level_0", kLevel);
        WriteScene("Level_3", kLevel);
        WriteScene("Office", kLevel);
    }

    GameStartOptions& Options() { return *Object("Canvas/Options").GetComponent<GameStartOptions>(); }
    /// An object under the options, active or not.
    SceneObject& Under(std::string_view path) {
        // FindChild also reaches inactive children, which is why Continue, StoryBoard, Mode and
        // Confirm are read through here while they may be hidden.
        SceneObject* object = Object("Canvas/Options").FindChild(path);
        // The function returns a reference, so a wrong path has to stop the test here instead of
        // giving a null object.
        if (!object) throw std::runtime_error("no object under the options: " + std::string(path));
        return *object;
    }
    Button& ButtonAt(std::string_view path) { return *Object(path).GetComponent<Button>(); }
    std::string Label(std::string_view path) { return Object(path).GetComponent<Text>()->GetText(); }
    float Alpha() { return Object("Canvas/Options").GetComponent<CanvasGroup>()->Alpha; }
    // Gives null when there is no event system, as well as when nothing is selected.
    SceneObject* Focus() { return EventSystem::Current() ? EventSystem::Current()->Selected() : nullptr; }

    /// Frames until the options are interactive (or a limit of ten seconds).
    void UntilShown() {
        // Watches the New button because it is offered with or without progress. 300 frames are
        // the ten seconds of the limit.
        for (int i = 0; i < 300 && !ButtonAt("Canvas/Options/New").Interactable(); ++i) Frames(1);
        // A fatal assertion in a helper leaves only the helper; the calling test carries on with
        // its next statement.
        ASSERT_TRUE(ButtonAt("Canvas/Options/New").Interactable()) << "the options never became interactive";
    }
    /// Frames until `scene` is the active scene (or a limit of ten seconds).
    void UntilScene(const std::string& scene) {
        for (int i = 0; i < 300 && ActiveSceneName() != scene; ++i) Frames(1);
        EXPECT_EQ(ActiveSceneName(), scene);
    }
    /// A first start that opens the store, then the options again over `keys`.
    void StartWith(const std::vector<std::pair<std::string, int>>& keys) {
        // Level_0 has no options in it, so the keys can be written before the options look at the
        // store for the first time.
        Start("Level_0");
        for (const auto& [key, value] : keys) Prefs().SetInt(key, value);
        Start("Start");
    }
};

TEST_F(StartOptionsTest, StayInertUntilLabelsThenFadeInWithLabelsAndFocus) {
    // No keys at all stands for a first run.
    StartWith({});
    EXPECT_FALSE(Under("Continue").ActiveSelf()) << "nothing to continue on a first run";
    EXPECT_FALSE(Under("StoryBoard").ActiveSelf());
    EXPECT_FALSE(ButtonAt("Canvas/Options/New").Interactable());
    EXPECT_FALSE(Under("Confirm").ActiveSelf());

    // Labels arrive within a few frames; the show delay of 1 s follows, then a 0.5 s fade.
    Frames(20);
    EXPECT_EQ(Label("Canvas/Options/New/L"), "N");
    // Twenty frames are about 0.67 s, less than the delay of 1 s, so the labels are already set
    // while the button is still inert.
    EXPECT_FALSE(ButtonAt("Canvas/Options/New").Interactable()) << "still waiting out the show delay";
    // Makes 45 frames, or 1.5 s. The delay only began after the labels had arrived, so the
    // half-second fade is under way but not finished, and the alpha lies strictly between 0 and 1.
    Frames(25);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    UntilShown();
    EXPECT_EQ(Alpha(), 1.0f);
    // Continue is hidden on a first run, so New gets the focus.
    EXPECT_EQ(Focus(), &Object("Canvas/Options/New"));

    const std::vector<std::pair<const char*, const char*>> labels = {
        {"New/L", "N"},
        {"Continue/L", "C"},
        {"StoryBoard/L", "SB"},
        {"Quit/L", "Q"},
        {"Select/L", "CH"},
        {"Checkpoint/L", "CP"},
        {"Confirm/Panel/Question/Text", "Sure?"},
        {"Confirm/Panel/Btns/Btn_Cancel/L", "No"},
        {"Confirm/Panel/Btns/Btn_Okay/L", "Yes"}};
    // Inactive objects are checked too: labels must reach Continue, StoryBoard and the confirm
    // dialog although none of them is shown yet.
    for (const auto& [path, label] : labels)
        EXPECT_EQ(Under(path).GetComponent<Text>()->GetText(), label) << path;

    // The dropdown lists the display names in the list's order, on the current language.
    Dropdown& languages = *Object("Canvas/Options/Language").GetComponent<Dropdown>();
    EXPECT_EQ(languages.Options, (std::vector<std::string>{"English", "简体中文"}));
    EXPECT_EQ(languages.Value(), 0);
    EXPECT_EQ(Label("Canvas/Options/Language/Caption"), "English");
}

// Continue has two answers to give, whether it is offered and which scene it loads, and both are
// derived from the store alone.
TEST_F(StartOptionsTest, ContinueRuleAndRouteFollowTheStore) {
    StartWith({});
    struct Case {
        std::vector<std::pair<std::string, int>> keys;
        bool canContinue;
        std::string scene;
    };
    // Rows with FullGameMode 0 lead to "Level_" plus NextLevelId, with 0 taken when that key is
    // absent; the others lead to Office. NextLevelId 3 allows continuing on the chapter route,
    // while 5 without FullGameMode does not. There InLevel 1 is what counts.
    const std::vector<Case> cases = {
        {{}, false, "Office"},
        {{{"InLevel", 1}}, true, "Office"},
        {{{"NextLevelId", 5}, {"InLevel", 0}, {"CurrentStageId", 1}}, false, "Office"},
        {{{"CurrentStageId", 2}, {"FullGameMode", 0}}, true, "Level_0"},
        {{{"NextLevelId", 3}, {"FullGameMode", 0}}, true, "Level_3"},
        {{{"NextLevelId", 0}, {"FullGameMode", 0}}, false, "Level_0"},
    };
    // One instance serves all the cases, because both functions read the store when called and
    // keep no earlier answer.
    GameStartOptions& options = Options();
    for (const Case& c : cases) {
        // Clears the previous case first; a leftover FullGameMode, for instance, would change the
        // route of the next one.
        Prefs().DeleteAll();
        for (const auto& [key, value] : c.keys) Prefs().SetInt(key, value);
        EXPECT_EQ(GameStartOptions::CanContinue(), c.canContinue)
            << c.keys.size() << " keys, case " << c.scene;
        EXPECT_EQ(options.ContinueSceneName(), c.scene);
    }
}

TEST_F(StartOptionsTest, ContinueOffersItselfSoonerAndLoadsTheStoredLevel) {
    // The first two keys make Continue possible with Level_3 as its target; the third one brings
    // up the story board button.
    StartWith({{"NextLevelId", 3}, {"FullGameMode", 0}, {"StoryBoardUnlocked", 1}});
    EXPECT_TRUE(Under("Continue").ActiveSelf());
    EXPECT_TRUE(Under("StoryBoard").ActiveSelf());
    UntilShown();
    // With progress stored, the focus goes to Continue instead of New.
    EXPECT_EQ(Focus(), &Under("Continue"));

    Options().ContinueGame();
    Frames(3);
    EXPECT_FALSE(ButtonAt("Canvas/Options/New").Interactable()) << "no second press while fading out";
    // The theme starts at volume 1 and sits on a child of the Music object, so a lower value shows
    // that the fade reaches the sources below it.
    EXPECT_LT(Object("Music/Theme").GetComponent<AudioSource>()->Volume(), 1.0f);
    UntilScene("Level_3");
}

TEST_F(StartOptionsTest, NewGameOnTheChapterRouteKeepsOnlyStoryKeysAndLoadsTheFirstLevel) {
    // InLevel and CheckPointId are progress that a new game has to drop; PlotId and
    // StoryBoardUnlocked are story keys that it has to keep.
    StartWith({{"InLevel", 1}, {"PlotId", 5}, {"StoryBoardUnlocked", 1}, {"CheckPointId", 3}});
    UntilShown();
    GameStartOptions& options = Options();

    // With progress to lose, New asks first, with the focus on the safe answer.
    options.NewGame();
    EXPECT_TRUE(Under("Confirm").ActiveSelf());
    EXPECT_FALSE(Under("Mode").ActiveSelf());
    EXPECT_EQ(Focus(), &Object("Canvas/Options/Confirm/Panel/Btns/Btn_Cancel"));

    // Mode 0 is the chapter route and is stored as FullGameMode 0, which is why that key appears
    // in the list below although it was not seeded.
    options.SelectGameMode(0);
    options.StartNewGame();
    // Read before another frame runs, to see the store just after the wipe. NextLevelId is not in
    // it yet; it is there once Level_0 has loaded.
    std::vector<std::string> keys;
    for (const PrefKey& key : Prefs().Keys()) keys.push_back(key.Name);
    // The comparison depends on order, so the names are listed alphabetically, as the store
    // returns them.
    EXPECT_EQ(keys, (std::vector<std::string>{"FullGameMode", "Language", "PlotId", "StoryBoardUnlocked"}));
    EXPECT_EQ(Prefs().GetString("Language"), "English");
    EXPECT_EQ(Prefs().GetInt("PlotId"), 5);
    EXPECT_EQ(Prefs().GetInt("FullGameMode"), 0);

    UntilScene("Level_0");
    // The fallback of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(Prefs().GetInt("NextLevelId", -1), 0);
}

TEST_F(StartOptionsTest, NewGameOnTheHubRoutePlaysTheIntroInsteadOfLoading) {
    StartWith({});
    UntilShown();
    Options().NewGame();
    EXPECT_TRUE(Under("Mode").ActiveSelf()) << "no progress: the mode choice at once";
    // Mode 1 takes the hub route, where the intro plays before any scene is loaded.
    Options().SelectGameMode(1);
    Options().StartNewGame();
    // Two seconds are well past the half-second fade but far short of the intro's 60, so the
    // timeline must still be playing.
    Frames(60);
    EXPECT_EQ(ActiveSceneName(), "Start");
    SceneObject& intro = Object("Intro");
    EXPECT_TRUE(intro.GetComponent<Timeline>()->IsPlaying());
    // The fader's colour is fully transparent in the scene, so an alpha of 1 shows that the fade
    // ran to its end.
    EXPECT_EQ(Object("Canvas/Fader").GetComponent<UiImage>()->GetColor().a, 1.0f);
    EXPECT_FALSE(GetEngine().Find("Canvas/Options")) << "the options leave with the intro";
    EXPECT_EQ(Prefs().GetInt("NextLevelId", -1), 0);
    EXPECT_EQ(Prefs().GetInt("PlotId"), -1);
}

TEST_F(StartOptionsTest, WithoutTheIntroNewCannotBeCommitted) {
    // The argument starts with a comma because it is appended to the component's settings.
    // DirectorStart then stands there twice, and the override relies on the later entry winning.
    WriteScene("Start", SL_START(R"(, "DirectorStart": null)"));
    StartWith({{"PlotId", 4}});
    UntilShown();
    Options().StartNewGame();
    // One second is twice the fade time, so a new game that had started after all would have shown
    // by now.
    Frames(30);
    EXPECT_EQ(Prefs().GetInt("PlotId"), 4) << "nothing wiped";
    EXPECT_TRUE(ButtonAt("Canvas/Options/New").Interactable());
}

TEST_F(StartOptionsTest, LanguageChoiceStoresTheKeyAndReloadsTheBoard) {
    StartWith({});
    UntilShown();
    Dropdown& languages = *Object("Canvas/Options/Language").GetComponent<Dropdown>();
    // Index 1 is the Chinese entry. Setting it sends the change through the options; what gets
    // stored is the language key, not the name shown in the list.
    languages.SetValue(1);
    EXPECT_EQ(GameManager::Instance()->Language, "ChineseSimplified");
    EXPECT_EQ(Prefs().GetString("Language"), "ChineseSimplified");
    EXPECT_EQ(Story::Instance()->DiaryLanguage(), "ChineseSimplified");
    EXPECT_EQ(Label("Canvas/Options/New/L"), "N") << "the labels held are applied at once";
    Frames(3);
    // Only the English labels are replaced in the fixture, so these come from the shipped Chinese
    // file. They take a few frames to arrive, and until then the old labels stay.
    EXPECT_EQ(Label("Canvas/Options/New/L"), "新游戏") << "then the new language's labels";
}

TEST_F(StartOptionsTest, WithoutAGameManagerSnapshotsAreLookedForInTheWritableFolder) {
    std::string scene = SL_START("");
    const std::string game = R"({"type": "GameManager", "Language": "English"}, )";
    // Removes only the game manager and leaves Story on the same object. If the text is not found,
    // erase throws and the test fails.
    scene.erase(scene.find(game), game.size());
    WriteScene("Start", scene);
    Start("Start");
    // The folder is looked at again on each call, so the answer can change below without another
    // start.
    EXPECT_FALSE(Options().HasCheckPoints());
    std::filesystem::create_directories(user.Path() / "Checkpoints");
    ASSERT_TRUE(WriteFileAtomic(user.Path() / "Checkpoints" / "notes.json", "{}"));
    EXPECT_FALSE(Options().HasCheckPoints()) << "only text snapshots count";
    // Differs from the file before it in being a .txt, and that is enough to turn the answer to
    // true.
    ASSERT_TRUE(WriteFileAtomic(user.Path() / "Checkpoints" / "0_1_1.txt", "InLevel:1:0"));
    EXPECT_TRUE(Options().HasCheckPoints());
}

// Data files can hold a language the list lacks and fewer labels than targets: fill what exists.
TEST_F(StartOptionsTest, UnlistedLanguageAndShortLabelListsSkipWhatTheyLack) {
    // Two labels for nine targets: New and Continue are filled by position, and Quit keeps the
    // scene's text.
    WriteContent("Data/English/UI/GameStartOptions.txt", "N,C");
    // The list leaves out English, which is the language that the scene's game manager starts
    // with.
    WriteContent("Localization.txt", "ChineseSimplified:简体中文\nGerman:Deutsch");
    StartWith({});
    UntilShown();
    EXPECT_EQ(Label("Canvas/Options/New/L"), "N");
    EXPECT_EQ(Under("Continue/L").GetComponent<Text>()->GetText(), "C");
    EXPECT_EQ(Label("Canvas/Options/Quit/L"), "scene");
    Dropdown& languages = *Object("Canvas/Options/Language").GetComponent<Dropdown>();
    // The entries follow the order of the file, and the current language is not added to them.
    EXPECT_EQ(languages.Options, (std::vector<std::string>{"简体中文", "Deutsch"}));
    EXPECT_EQ(Label("Canvas/Options/Language/Caption"), "") << "no listed option is shown as chosen";
    EXPECT_EQ(GameManager::Instance()->Language, "English") << "the choice itself is left alone";
}

}  // namespace
}  // namespace sl
