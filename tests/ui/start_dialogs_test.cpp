/*
 * Builds small scenes from JSON text, starts them in the engine and checks the dialogs around the
 * start screen: texts filled from content files, the contact dialog, the ways a quit can go,
 * keyboard focus and the questionnaire. A test writes its content and scene first, starts the
 * scene, and in most tests steps a few frames before it reads the result. Scene text is pasted
 * together from string literals, so a change to a name or path in it must be matched in the tests
 * that look it up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "online/sdk_manager.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "story/office.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"
#include "ui/contact_email.h"
#include "ui/highlight_fix.h"
#include "ui/question.h"
#include "ui/quit_game.h"

namespace sl {
namespace {

// Stretches an object over its whole parent. It is a macro because adjacent string literals join
// at compile time, which lets the scene constants stay constexpr.
#define SL_RECT R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})"
// NAME must be a string literal for the same joining to work. The initial text "scene" differs
// from the values that the tests expect, so a text that was never filled can be told apart.
#define SL_TEXT(NAME) \
    R"({"name": ")" NAME R"(", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene"}]})"

// Kept apart from the quit scene so that a test can hand Prepare a game object with other
// settings.
constexpr std::string_view kGame =
    R"({"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]})";

/// Two name:text dialogs and the contact dialog, on one canvas.
constexpr std::string_view kDialogs = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Confirm", "components": [)" SL_RECT
                                      R"(, {"type": "ConfirmUI", "fileName": "Confirm"}], "children": [
      )" SL_TEXT("Question") "," SL_TEXT("Note") "," SL_TEXT("Question") "," SL_TEXT("Unlisted") R"(,
      {"name": "Hidden", "active": false, "components": [)" SL_RECT R"(, {"type": "Text", "text": "kept"}]}]},
    {"name": "Mode", "components": [)" SL_RECT R"(, {"type": "SelectGameMode"}], "children": [
      )" SL_TEXT("Title") R"(]},
    {"name": "Contact", "components": [)" SL_RECT
                          R"(, {"type": "ContactEmail", "Title": "Canvas/Contact/Title",
        "Content": "Canvas/Contact/Content", "Copy": "Canvas/Contact/Copy", "Cancel": "Canvas/Contact/Cancel",
        "Email": "Canvas/Contact/Email"}], "children": [
      )" SL_TEXT("Title") "," SL_TEXT("Content") "," SL_TEXT("Copy") "," SL_TEXT("Cancel") R"(,
      {"name": "Email", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "InputField",
          "textComponent": "./Text", "readOnly": true}], "children": [)" SL_TEXT("Text") R"(]}]}]}]})";

// GoogleTest makes a new fixture for each test, so the files prepared in the constructor are set
// up again before every test body.
class StartDialogsTest : public test::GameFixture {
protected:
    StartDialogsTest() {
        // The content of a real installation is the base; single files are then written by a test
        // where it needs known text.
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        // Written after the shipped data, so that the mode dialog has one known line unless a test
        // writes this file again.
        WriteContent("Data/English/UI/SelectGameMode.txt", "Title:Pick one\n");
    }

    /// The text at `path` when its object is active; "(hidden)" otherwise.
    std::string Shown(std::string_view path) {
        // A path that leads to no object also gives "(hidden)". An object that is found must carry
        // a Text of its own, because the component is used without a check.
        SceneObject* object = GetEngine().Find(path);
        return object ? object->GetComponent<Text>()->GetText() : "(hidden)";
    }
};

// Lines are applied in file order, so the later Question line replaces "Really?" with "second
// line". The line without a colon ends the reading, which is why "Unlisted:late" has no effect
// although a text of that name exists.
TEST_F(StartDialogsTest, NameTextLinesFillTheFirstTextOfThatNameAndEndAtALineWithoutColon) {
    WriteContent(
        "Data/English/UI/Confirm.txt",
        "Question:Really?: not this part\r\nQuestion:second line\nNote:kept\nno colon here\nUnlisted:late");
    WriteScene("Dialogs", kDialogs);
    Start("Dialogs");
    Frames(3);
    // The carriage return stays in the text, as the file has it.
    EXPECT_EQ(Shown("Canvas/Confirm/Question"), "second line");
    EXPECT_EQ(Shown("Canvas/Confirm/Note"), "kept");
    EXPECT_EQ(Shown("Canvas/Confirm/Unlisted"), "(hidden)") << "the parse ended before its line";
    EXPECT_EQ(Shown("Canvas/Mode/Title"), "Pick one");

    // Only the first of two same-named texts receives lines; the second stays hidden.
    SceneObject& confirm = Object("Canvas/Confirm");
    // Goes through the children by index because two of them are named Question, and a path could
    // not tell them apart. Scene order is Question, Note, Question, Unlisted, Hidden.
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < confirm.ChildCount(); ++i) {
        SceneObject& child = confirm.Child(i);
        if (child.ActiveSelf()) shown.push_back(child.Name() + "=" + child.GetComponent<Text>()->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Question=second line", "Note=kept"}));
    // Index 4 is Hidden, which the scene declares inactive. Its text is the scene's own, so the
    // dialog neither cleared nor filled it.
    EXPECT_EQ(confirm.Child(4).GetComponent<Text>()->GetText(), "kept") << "inactive at wake: not collected";
}

// The line is cut at its colons and the second piece is the text: "Question", "Really?" and " not
// this part\r". The carriage return sits in the third piece and goes away with it.
TEST_F(StartDialogsTest, FirstCutAtSecondColonAndMissingFileLeavesTextsHidden) {
    WriteContent("Data/English/UI/Confirm.txt", "Question:Really?: not this part\r\n");
    WriteScene("Dialogs", kDialogs);
    Start("Dialogs");
    Frames(3);
    EXPECT_EQ(Shown("Canvas/Confirm/Question"), "Really?");

    // Has to exist before the second start, since that start is the one expected to report an
    // error.
    test::ExpectErrors errors(1);
    WriteContent("Data/English/UI/SelectGameMode.txt", "");
    Start("Dialogs");
    Frames(3);
    EXPECT_EQ(Shown("Canvas/Mode/Title"), "(hidden)");
}

// The five lines are title, content, copy label, cancel label and address. A newline after the
// address counts as a sixth, empty line, so the second case is refused just like the four-line
// one.
TEST_F(StartDialogsTest, ContactNeedsExactlyFiveLinesAndCopiesTheAddress) {
    WriteContent("Data/English/UI/Confirm.txt", "Question:q");
    WriteScene("Dialogs", kDialogs);
    for (const auto& [file, filled] :
         {std::pair{"T\nC\nCopy\nClose\nme@example.com", true},
          std::pair{"T\nC\nCopy\nClose\nme@example.com\n", false}, std::pair{"T\nC\nCopy\nClose", false}}) {
        // The file is rewritten before each start, so every case is read by a newly started scene.
        WriteContent("Data/English/UI/ContactEmail.txt", file);
        Start("Dialogs");
        Frames(3);
        EXPECT_EQ(Shown("Canvas/Contact/Title"), filled ? "T" : "(hidden)") << file;
        // Looks for the object itself instead of calling Shown, because Email holds an input field
        // and its Text is on a child.
        EXPECT_EQ(GetEngine().Find("Canvas/Contact/Email") != nullptr, filled) << file;
    }
    // The loop ended on the four-line file, so a valid one must be in place again before copying
    // can be checked.
    WriteContent("Data/English/UI/ContactEmail.txt", "T\nC\nCopy\nClose\nme@example.com");
    Start("Dialogs");
    Frames(3);
    Object("Canvas/Contact").GetComponent<ContactEmail>()->CopyEmail();
    EXPECT_EQ(Input::Clipboard(), "me@example.com");
}

TEST_F(StartDialogsTest, ContactWithAMissingReferenceHidesItself) {
    WriteContent("Data/English/UI/Confirm.txt", "Question:q");
    // The scene constant is read-only, so the change is made in a copy.
    std::string scene(kDialogs);
    const std::string email = R"("Email": "Canvas/Contact/Email")";
    // If the wording in kDialogs changes and the search finds nothing, replace throws out_of_range
    // and the test fails instead of running on an unchanged scene.
    scene.replace(scene.find(email), email.size(), R"("Email": null)");
    WriteScene("Dialogs", scene);
    Start("Dialogs");
    Frames(3);
    EXPECT_FALSE(GetEngine().Find("Canvas/Contact"));
}

/// A store with progress and story keys, then the quit with `settings` beside `extraObjects`.
class QuitGameTest : public StartDialogsTest {
protected:
    // The arguments are pasted into the JSON as they are: settings holds members without braces,
    // and extraObjects must begin with a comma because it follows the game object directly.
    void Prepare(std::string_view settings, std::string_view extraObjects = "",
                 std::string_view game = kGame) {
        WriteScene("Quit", R"({"version": 1, "objects": [)" + std::string(game) + std::string(extraObjects) +
                               R"(, {"name": "Quit", "components": [{"type": "QuitGame", )" +
                               std::string(settings) + "}]}]}");
        Start("Quit");
        // The keys are set after the start because starting is what opens the store. The first
        // three are the story keys; NextLevelId stands for ordinary progress.
        Prefs().SetInt("PlotId", 6);
        Prefs().SetInt("StoryBoardUnlocked", 1);
        Prefs().SetInt("FullGameMode", 0);
        Prefs().SetInt("NextLevelId", 2);
    }
    void Quit() { Object("Quit").GetComponent<QuitGame>()->Quit(); }
    bool QuitAsked() { return GetEngine().QuitRequested(); }
};

// Shows both halves of the wipe: the progress key is gone while the three story keys keep the
// values that Prepare gave them.
TEST_F(QuitGameTest, WipeKeepsStoryKeysAndQuits) {
    Prepare(R"("ClearPlayerPrefs": true)");
    Quit();
    EXPECT_FALSE(Prefs().HasKey("NextLevelId"));
    EXPECT_EQ(Prefs().GetInt("PlotId"), 6);
    EXPECT_EQ(Prefs().GetInt("StoryBoardUnlocked"), 1);
    EXPECT_EQ(Prefs().GetInt("FullGameMode"), 0);
    EXPECT_TRUE(QuitAsked());
}

// With IsBanhao set on the game manager the same wipe removes the story keys as well.
TEST_F(QuitGameTest, ApprovalEditionDropsStoryKeys) {
    Prepare(
        R"("ClearPlayerPrefs": true)", "",
        R"({"name": "Game", "components": [{"type": "GameManager", "Language": "English", "IsBanhao": true}]})");
    Quit();
    EXPECT_FALSE(Prefs().HasKey("PlotId"));
    EXPECT_FALSE(Prefs().HasKey("FullGameMode"));
    EXPECT_TRUE(QuitAsked());
}

TEST_F(QuitGameTest, WithTheSdkQuitOnlyLogsOut) {
    Prepare(R"("ClearPlayerPrefs": false)", R"(, {"name": "Sdk", "components": [{"type": "SDKManager"}]})");
    // Plays the part of the host reporting a successful login, and must come before Quit for the
    // logout route to be taken.
    SDKManager::Instance()->OnSDKLogin(true);
    Quit();
    EXPECT_TRUE(HostCalled("SDKLogout"));
    EXPECT_FALSE(QuitAsked());
    // ClearPlayerPrefs is false here, so the progress key must still be there.
    EXPECT_EQ(Prefs().GetInt("NextLevelId"), 2);
}

// The engine has not been asked to quit after the first run, so the request seen at the end can
// only come from the second, where GameAllOver is true.
TEST_F(QuitGameTest, TheHubTakesTheQuitUnlessTheGameIsOver) {
    Prepare(R"("GameAllOver": false)",
            R"(, {"name": "Hub", "components": [{"type": "Office", "debug": true}]})");
    Quit();
    EXPECT_FALSE(QuitAsked());
    EXPECT_TRUE(Office::Instance()->IsQuitGame());
    Prepare(R"("GameAllOver": true)",
            R"(, {"name": "Hub", "components": [{"type": "Office", "debug": true}]})");
    Quit();
    EXPECT_TRUE(QuitAsked());
}

// Dialog starts inactive so that the test decides when it takes the focus.
constexpr std::string_view kWidgets = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Menu", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"},
        {"type": "HighlightFix", "HighlightEvent": "Sfx_Click"}]},
    {"name": "Other", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Dialog", "active": false, "components": [)" SL_RECT R"(,
        {"type": "NewGameConfirmMenu", "ButtonFirstSelect": "Canvas/Dialog/Cancel"}], "children": [
      {"name": "Cancel", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Language", "components": [)" SL_RECT R"(, {"type": "Text"}, {"type": "ShowLanguage"}]},
    {"name": "Survey", "components": [)" SL_RECT
                                      R"(, {"type": "Question", "url": "https://example.com/q"}]}]}]})";

TEST_F(StartDialogsTest, FocusKeeperHighlightLanguageLabelAndQuestionnaire) {
    WriteScene("Widgets", kWidgets);
    Start("Widgets");
    EventSystem& events = *EventSystem::Current();
    SceneObject& menu = Object("Canvas/Menu");
    HighlightFix& highlight = *menu.GetComponent<HighlightFix>();
    events.SetSelected(&menu);
    // The highlight flag is read after a frame has passed, while the selection itself is checked
    // at once after each change.
    Frames(1);
    EXPECT_TRUE(highlight.highlighted);

    // The dialog takes the focus while shown and gives it back when hidden.
    SceneObject* dialog = Object("Canvas").FindChild("Dialog");
    ASSERT_TRUE(dialog);
    // The dialog was fetched with FindChild because that also reaches inactive children.
    dialog->SetActive(true);
    EXPECT_EQ(events.Selected(), &Object("Canvas/Dialog/Cancel"));
    Frames(1);
    EXPECT_FALSE(highlight.highlighted) << "another control has the focus";
    dialog->SetActive(false);
    EXPECT_EQ(events.Selected(), &menu);

    // A pointer over the control selects it, unless it is inert.
    events.SetSelected(&Object("Canvas/Other"));
    PointerEvent pointer;
    // With the button inert, the pointer leaves the focus on Other; the same call moves it to Menu
    // once the button is interactive again.
    menu.GetComponent<Button>()->SetInteractable(false);
    highlight.OnPointerEnter(pointer);
    EXPECT_EQ(events.Selected(), &Object("Canvas/Other"));
    menu.GetComponent<Button>()->SetInteractable(true);
    highlight.OnPointerEnter(pointer);
    EXPECT_EQ(events.Selected(), &menu);

    // The label has no text in the scene, so "English" must have come from the game manager's
    // language.
    EXPECT_EQ(Object("Canvas/Language").GetComponent<Text>()->GetText(), "English");
    Object("Canvas/Survey").GetComponent<Question>()->OpenUrl();
    EXPECT_EQ(GetEngine().System<InputSystem>()->LastOpenedUrl(), "https://example.com/q");
}

TEST_F(StartDialogsTest, QuestionnaireHidesWhereTheHubRulesItOut) {
    // A non-empty hub text brings its own trailing comma, so that an empty one still leaves valid
    // JSON in front of the Survey object.
    struct Case {
        const char* hub;  // the hub object, or nothing
        const char* question;
        bool shown;
    };
    // The rows pin down how the settings combine. Without a hub the question shows, in a level or
    // not. With inLevel false a disabled hub hides it and an enabled one does not; with inLevel
    // and isFinal both true an enabled hub hides it.
    const Case cases[] = {
        {"", R"("inLevel": false)", true},
        {R"({"name": "Hub", "components": [{"type": "Office", "debug": true}]},)", R"("inLevel": false)",
         true},
        {R"({"name": "Hub", "components": [{"type": "Office", "debug": true, "enabled": false}]},)",
         R"("inLevel": false)", false},
        {R"({"name": "Hub", "components": [{"type": "Office", "debug": true}]},)",
         R"("inLevel": true, "isFinal": true)", false},
        {"", R"("inLevel": true, "isFinal": true)", true},
        {R"({"name": "Hub", "components": [{"type": "Office", "debug": true, "enabled": false}]},)",
         R"("inLevel": true)", true},
    };
    for (const Case& c : cases) {
        WriteScene("Survey", std::string(R"({"version": 1, "objects": [)") + c.hub +
                                 R"({"name": "Survey", "components": [{"type": "Question", )" + c.question +
                                 "}]}]}");
        Start("Survey");
        // Checked with no frame in between, so the question must have hidden itself by the time
        // Start returns.
        EXPECT_EQ(GetEngine().Find("Survey") != nullptr, c.shown) << c.hub << c.question;
        // The hub outlives its scene; the next case starts without it.
        if (Office* office = Office::Instance()) GetEngine().Destroy(office->Object());
        Frames(1);
    }
}

}  // namespace
}  // namespace sl
