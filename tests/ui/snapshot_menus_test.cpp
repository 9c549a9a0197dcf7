/*
 * Drives the chapter menu, the saved-games menu, the checkpoint picker and the hub through real
 * scenes, and checks what they show, what they leave in the preferences and which scene loads. The
 * string macros build one menu scene at compile time, and the fixture writes it beside a few tiny
 * level scenes. A test usually prepares files, calls `Open` to start the game and then the menus,
 * and activates one menu, which reads its data as it wakes. Choices are made by focusing a control
 * and calling the menu's handler, since the focus tells the handler which row is meant. Files,
 * preferences and localized text must therefore be ready before the menu opens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/render/image.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/files.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_image.h"
#include "story/office.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"
#include "ui/chapter_selection.h"
#include "ui/check_point_selection.h"
#include "ui/checkpoints_menu.h"

namespace sl {
namespace {

using test::ExpectErrors;

// These pieces are macros because adjacent string literals join at compile time, which lets the
// whole scene be one constexpr view. Their name arguments must be literals too.
#define SL_RECT R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})"
// The text "scene" is a marker: a label still showing it later was not written by the menu.
#define SL_TEXT(NAME) \
    R"({"name": ")" NAME R"(", "components": [)" SL_RECT R"(, {"type": "Text", "text": "scene"}]})"
// The mark of a chosen row. It is active in the scene, so finding it hidden after opening proves
// that the menu cleared it.
#define SL_SHADOW R"({"name": "Shadow", "components": [)" SL_RECT R"(, {"type": "Image"}]})"
// Rows are named by their position, and that name is how the tests address them.
#define SL_CHAPTER_ROW(NAME)                                                                            \
    R"({"name": ")" NAME R"(", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}],)" \
    R"( "children": [)" SL_TEXT("Label") "," SL_SHADOW R"(]})"
// Holds the parts a slot fills from a snapshot: picture, number and time, plus the mark.
#define SL_SLOT_ROW(NAME)                                                                               \
    R"({"name": ")" NAME R"(", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}],)" \
    R"( "children": [{"name": "Screenshot", "components": [)" SL_RECT                                   \
    R"(, {"type": "Image"}]},)" SL_TEXT("Number") "," SL_TEXT("Time") "," SL_SHADOW R"(]})"
/// A picker row: a toggle in its list's group, reporting to `OPERATION` of the picker, and its name.
#define SL_PICK_ROW(PICKER, OPERATION)                                                       \
    R"({"name": "0", "components": [)" SL_RECT R"(], "children": [)"                         \
    R"({"name": "Toggle", "components": [)" SL_RECT                                          \
    R"(, {"type": "Image"}, {"type": "Toggle", "group": "../..",)"                           \
    R"( "onValueChanged": [{"target": ")" PICKER R"(", "component": "CheckPointSelection",)" \
    R"( "operation": ")" OPERATION R"(", "dynamic": true}]}]},)" SL_TEXT("Text_Name") R"(]})"

// Fixes the language to English, which selects the first line of the chapter labels and the texts
// expected below.
constexpr std::string_view kGameScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]}]})";

// Every menu starts closed, as in the game, and wakes when it first opens.
// clang-format off
constexpr std::string_view kMenuScene = R"({"version": 1, "objects": [
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Opener", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Shot", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
        "anchorMax": [0.5, 0.5], "sizeDelta": [100, 100]}, {"type": "Image", "preserveAspect": true}]},
    {"name": "Chapters", "active": false, "components": [)" SL_RECT R"(, {"type": "ChapterSelection",
        "List": "Canvas/Chapters/List", "SelectBtn": "Canvas/Chapters/OK",
        "Notice": "Canvas/Chapters/Notice"}],
      "children": [)" SL_TEXT("Title") R"(,
        {"name": "List", "components": [)" SL_RECT R"(], "children": [)"
            SL_CHAPTER_ROW("0") "," SL_CHAPTER_ROW("1") "," SL_CHAPTER_ROW("2") ","
            SL_CHAPTER_ROW("3") "," SL_CHAPTER_ROW("4") "," SL_CHAPTER_ROW("5") R"(]},
        {"name": "OK", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}],
         "children": [)" SL_TEXT("Label") R"(]},
        {"name": "Notice", "active": false, "components": [)" SL_RECT R"(, {"type": "Text"}]}]},
    {"name": "Saves", "active": false, "components": [)" SL_RECT R"(, {"type": "CheckpointsMenu",
        "Title": "Canvas/Saves/Title", "Load": "Canvas/Saves/LoadBtn/Label",
        "Back": "Canvas/Saves/BackBtn/Label", "Notice": "Canvas/Saves/Notice", "List": "Canvas/Saves/List"}],
      "children": [)" SL_TEXT("Title") "," SL_TEXT("Notice") R"(,
        {"name": "LoadBtn", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}],
         "children": [)" SL_TEXT("Label") R"(]},
        {"name": "BackBtn", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}],
         "children": [)" SL_TEXT("Label") R"(]},
        {"name": "List", "components": [)" SL_RECT R"(], "children": [)"
            SL_SLOT_ROW("0") "," SL_SLOT_ROW("1") "," SL_SLOT_ROW("2") "," SL_SLOT_ROW("3") R"(]}]},
    {"name": "Picker", "active": false, "components": [)" SL_RECT R"(, {"type": "CheckPointSelection",
        "LevelLists": "Canvas/Picker/Levels", "CheckPointLists": "Canvas/Picker/Points"}],
      "children": [
        {"name": "Levels", "components": [)" SL_RECT R"(, {"type": "ToggleGroup"}], "children": [)"
            SL_PICK_ROW("Canvas/Picker", "PickLevel") R"(]},
        {"name": "Points", "components": [)" SL_RECT R"(, {"type": "ToggleGroup"}], "children": [)"
            SL_PICK_ROW("Canvas/Picker", "Pick") R"(]}]},
    {"name": "ScenePicker", "active": false, "components": [)" SL_RECT R"(,
        {"type": "CheckPointSelection", "CheckPointLists": "Canvas/ScenePicker/Points"}],
      "children": [
        {"name": "Points", "components": [)" SL_RECT R"(, {"type": "ToggleGroup"}], "children": [)"
            SL_PICK_ROW("Canvas/ScenePicker", "Pick") R"(]}]}]},
  {"name": "CheckPoints", "children": [
    {"name": "C", "components": [{"type": "CheckPoint", "Index": 2}]},
    {"name": "A", "components": [{"type": "CheckPoint", "Index": 0}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "B", "components": [{"type": "CheckPoint", "Index": 1}]}]}]},
  {"name": "Loose", "components": [{"type": "CheckPoint", "Index": 3}]}]})";
// clang-format on

#undef SL_PICK_ROW
#undef SL_SLOT_ROW
#undef SL_CHAPTER_ROW
#undef SL_SHADOW
#undef SL_TEXT
#undef SL_RECT

// One bare object is enough, as the tests check just which scene became active.
constexpr std::string_view kLevel = R"({"version": 1, "objects": [{"name": "Ground"}]})";

// Writes content and scenes up front but starts none, so that a test can still add snapshots or a
// level table before anything reads them.
class SnapshotMenusTest : public test::GameFixture {
protected:
    SnapshotMenusTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "Data", "Scenes/LoadingScreen.json"})
            UseShipped(file);
        // Six labels per language, handed out by position: "T" goes to the title, "P" to row 0,
        // and "IV" to row 4.
        WriteContent("ChapterSelection.txt", "English:T|P|I|II|III|IV\nChineseSimplified:题|序|一|二|三|四");
        WriteScene("Game", kGameScene);
        WriteScene("Menus", kMenuScene);
        // Level_2, Level_7 and Level_8 have no scene here, and the tests for unknown levels rely
        // on the last two staying absent.
        for (const char* level : {"Level_0", "Level_1", "Level_3"}) WriteScene(level, kLevel);
    }

    /// The game, then the menus over a store that holds `keys` as well.
    void Open(const std::vector<std::pair<std::string, int>>& keys = {}) {
        // The game runs first so its manager exists when a menu wakes. Keys go in after that and
        // before the menus, so they are the last word on what the menus find.
        Start("Game");
        Frames(3);
        for (const auto& [key, value] : keys) Prefs().SetInt(key, value);
        Start("Menus");
    }
    /// An object under an active root, active or not.
    SceneObject& Any(const std::string& path) {
        // Splits at the first slash: "Canvas/Saves/List" becomes the root "Canvas", found by
        // `Object`, and "Saves/List", found below it. Without a slash the whole path is the root.
        const std::size_t slash = path.find('/');
        SceneObject* object = &Object(path.substr(0, slash));
        if (slash != std::string::npos) object = object->FindChild(path.substr(slash + 1));
        // Turns a mistyped path into a named failure rather than a null dereference.
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    /// `path` becomes active and runs a frame.
    SceneObject& Show(const std::string& path) {
        SceneObject* object = &Any(path);
        // Activation comes first so that the frame after it runs with the menu open.
        object->SetActive(true);
        Frames(1);
        return *object;
    }
    // The handlers take their row from the current selection, so this must come before calling
    // them.
    void Focus(SceneObject& object) { EventSystem::Current()->SetSelected(&object); }
    SceneObject* Focused() { return EventSystem::Current()->Selected(); }
    std::string TextOf(std::string_view path) { return Object(path).GetComponent<Text>()->GetText(); }
    bool Interactable(std::string_view path) { return Object(path).GetComponent<Button>()->Interactable(); }
    void UntilScene(const std::string& scene) {
        // Gives a load up to 300 frames and stops as soon as it arrives. The check after the loop
        // is what fails when it doesn't.
        for (int i = 0; i < 300 && ActiveSceneName() != scene; ++i) Frames(1);
        EXPECT_EQ(ActiveSceneName(), scene);
    }
    /// A snapshot file of the game's own naming, written `secondsAgo`, with a 16 x 9 picture.
    void WriteSnapshot(int index, std::string_view lines, int secondsAgo) {
        // Index 0 gives "Checkpoints/0_16_9", shared by the text and the picture so that the two
        // belong together.
        const std::string stem = "Checkpoints/" + std::to_string(index) + "_16_9";
        const std::filesystem::path text = user.Path() / (stem + ".txt");
        // A failed ASSERT leaves this helper alone; the calling test carries on, with the failure
        // recorded.
        ASSERT_TRUE(CreateFolders(text.parent_path()));
        ASSERT_TRUE(WriteFileAtomic(text, std::string(lines)));
        ASSERT_TRUE(Image(16, 9).Save(user.Path() / (stem + ".jpg")));
        // Done after the write, which would otherwise leave the file stamped with the present.
        // Larger values make older snapshots.
        ASSERT_TRUE(SetFileTime(text, std::chrono::system_clock::now() - std::chrono::seconds(secondsAgo)));
    }
    /// Chooses slot `index` as a press on its row does, then loads it.
    void LoadSlot(int index) {
        // The number is the row, not the snapshot's file index. They match just when the files
        // were written with ages rising by index, because rows are sorted newest first.
        Focus(Object("Canvas/Saves/List/" + std::to_string(index)));
        Menu().CheckPointSelected();
        Menu().LoadButtonPressed();
    }
    // Goes through `Any` because a successful load closes the menu, and a test may still need the
    // component.
    CheckpointsMenu& Menu() { return *Any("Canvas/Saves").GetComponent<CheckpointsMenu>(); }
    /// Focuses a picker row's toggle and turns it on, as a click does.
    void Click(const std::string& rowPath) {
        // Focus precedes the change, because the toggle's event reaches the picker during
        // `SetIsOn`, and the picker may ask which row is selected.
        SceneObject& toggle = Object(rowPath + "/Toggle");
        Focus(toggle);
        toggle.GetComponent<Toggle>()->SetIsOn(true);
    }
    /// The names shown by the active rows under `path`.
    std::vector<std::string> RowNames(const std::string& path) {
        std::vector<std::string> names;
        SceneObject& rows = Object(path);
        for (std::size_t i = 0; i < rows.ChildCount(); ++i) {
            // Hidden rows are left over from a longer list, so they don't count as shown.
            if (rows.Child(i).ActiveSelf())
                names.push_back(TextOf(path + "/" + rows.Child(i).Name() + "/Text_Name"));
        }
        return names;
    }
};

TEST_F(SnapshotMenusTest, ChapterMenuLabelsByPositionMarksTheChoiceAndKeepsLaterRowsInert) {
    Open();
    // Selected before the menu opens, so there is a known control for the focus to return to.
    Focus(Object("Canvas/Opener"));
    ChapterSelection& menu = *Show("Canvas/Chapters").GetComponent<ChapterSelection>();

    // Six labels for nine texts: the title and the five chapters take them, the rest keep theirs.
    EXPECT_EQ(TextOf("Canvas/Chapters/Title"), "T");
    EXPECT_EQ(TextOf("Canvas/Chapters/List/0/Label"), "P");
    EXPECT_EQ(TextOf("Canvas/Chapters/List/4/Label"), "IV");
    EXPECT_EQ(TextOf("Canvas/Chapters/List/5/Label"), "scene");
    EXPECT_EQ(TextOf("Canvas/Chapters/OK/Label"), "scene");
    // Inactive in the scene, so the menu itself showed it.
    EXPECT_TRUE(Object("Canvas/Chapters/Notice").ActiveSelf());
    // Nothing is chosen yet. The button opens up with the first choice, checked after the loop
    // below.
    EXPECT_FALSE(Interactable("Canvas/Chapters/OK"));
    EXPECT_TRUE(Interactable("Canvas/Chapters/List/4"));
    // The row that received no label can't be pressed either.
    EXPECT_FALSE(Interactable("Canvas/Chapters/List/5"));
    EXPECT_EQ(Focused(), &Object("Canvas/Chapters/List/0")) << "keys and pads start inside the menu";
    EXPECT_FALSE(Any("Canvas/Chapters/List/0/Shadow").ActiveSelf());

    // Two choices in a row: the second must replace the first, both as the chosen number and as
    // the mark.
    for (int row : {1, 3}) {
        Focus(Object("Canvas/Chapters/List/" + std::to_string(row)));
        menu.ChapterSelected();
    }
    EXPECT_EQ(menu.ChapterId(), 3);
    EXPECT_TRUE(Interactable("Canvas/Chapters/OK"));
    EXPECT_FALSE(Any("Canvas/Chapters/List/1/Shadow").ActiveSelf()) << "the mark moves";
    EXPECT_TRUE(Object("Canvas/Chapters/List/3/Shadow").ActiveSelf());
    // A focused control outside the list chooses nothing.
    Focus(Object("Canvas/Opener"));
    menu.ChapterSelected();
    EXPECT_EQ(menu.ChapterId(), 3);

    // Cancelling closes the menu from inside, so the focus must be restored without the caller's
    // help.
    menu.OnCancel();
    EXPECT_FALSE(Any("Canvas/Chapters").ActiveSelf());
    EXPECT_EQ(Focused(), &Object("Canvas/Opener")) << "closing gives the focus back";
}

TEST_F(SnapshotMenusTest, ChapterStartInALevelKeepsOnlyTheSettingsAndLoadsTheChapter) {
    // A mixture on purpose: movement, bloom and the story are to survive, while the vignette, key
    // swap and checkpoint are to go. Their values differ from the fallbacks used below where that
    // matters.
    Open({{"MovementMode", 1},
          {"Bloom", 0},
          {"Vignette", 0},
          {"SwitchKeys", 1},
          {"PlotId", 5},
          {"CheckPointId", 2}});
    // The volume is a float that has to keep its type as well as its value when the store is
    // rebuilt.
    Prefs().SetFloat("CurrBgMusicVolume", 0.25f);
    Prefs().SetFloat("OrbitSpeed", 50);
    Prefs().SetString("Language", "English");
    ChapterSelection& menu = *Show("Canvas/Chapters").GetComponent<ChapterSelection>();

    struct Case {
        int chapter;
        int stage;
    };
    // Chapter 0 begins at stage 0 and chapter 3 at -1. The order matters: 3 comes last, stays
    // selected, and is the level that OK loads at the end.
    for (Case c : {Case{0, 0}, Case{3, -1}}) {
        menu.select(c.chapter);
        menu.SetupPlayerPrefs();
        // The fallback -9 is none of the expected values, so a missing key fails instead of
        // passing as a default.
        EXPECT_EQ(Prefs().GetInt("NextLevelId", -9), c.chapter);
        EXPECT_EQ(Prefs().GetInt("CurrentStageId", -9), c.stage) << c.chapter;
        EXPECT_EQ(Prefs().GetInt("InLevel"), 1);
    }
    PrefStore& prefs = Prefs();
    EXPECT_EQ(prefs.GetInt("MovementMode"), 1);
    // The fallback is 1, so the expected 0 must really be stored.
    EXPECT_EQ(prefs.GetInt("Bloom", 1), 0);
    EXPECT_EQ(prefs.GetInt("PlotId"), 5);
    EXPECT_EQ(prefs.TypeOf("CurrBgMusicVolume"), PrefType::Float);
    EXPECT_FLOAT_EQ(prefs.GetFloat("CurrBgMusicVolume"), 0.25f);
    // Absent settings are written with their defaults.
    EXPECT_EQ(prefs.GetInt("Detail"), 2);
    EXPECT_EQ(prefs.GetInt("RotationMethod"), 1);
    EXPECT_EQ(prefs.GetInt("StoryBoardUnlocked", -9), 0);
    for (const char* gone : {"Vignette", "SwitchKeys", "OrbitSpeed", "Language", "CheckPointId"})
        EXPECT_FALSE(prefs.HasKey(gone)) << gone;

    // Raised so that OK has something to clear: the flag must drop before the next level loads.
    GameManager::Instance()->InLevelRunning = true;
    menu.OKPressed();
    EXPECT_FALSE(GameManager::Instance()->InLevelRunning);
    UntilScene("Level_3");
}

TEST_F(SnapshotMenusTest, SnapshotValuesAreTypedByTheirText) {
    struct Case {
        const char* value;
        PrefType type;
    };
    // Whole numbers become ints and a number with one point becomes a float. Everything else stays
    // text: lists with commas, JSON, the empty value, "1.2.3" with its two points, and
    // 99999999999, which is beyond a 32-bit int's 2147483647.
    const Case cases[] = {{"3,7,", PrefType::String},
                          {"2", PrefType::Int},
                          {"120.0000", PrefType::Float},
                          {"Level_2", PrefType::String},
                          {R"({"x":1.5,"y":0.0,"z":2.0})", PrefType::String},
                          {",5,", PrefType::String},
                          {" ,5", PrefType::String},
                          {"", PrefType::String},
                          {"99999999999", PrefType::String},
                          {"-4", PrefType::Int},
                          {"1.2.3", PrefType::String}};
    // The quotes in the message make an empty or space-led value visible when a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(CheckpointsMenu::ValueType(c.value), c.type) << '"' << c.value << '"';
}

TEST_F(SnapshotMenusTest, SlotsShowTheSnapshotsNewestFirstWithTheirPictures) {
    // Ages of 30, 10 and 20 seconds put file 1 first, then 2, then 0, so neither file order nor
    // its reverse would pass for newest first.
    WriteSnapshot(0, "LevelScore:1\n", 30);
    WriteSnapshot(1, "LevelScore:2\n", 10);
    WriteSnapshot(2, "LevelScore:3\n", 20);
    Open();
    Focus(Object("Canvas/Opener"));
    Show("Canvas/Saves");
    // Leaves the menu a few frames to fill the slots and pictures before they are read.
    Frames(2);

    EXPECT_EQ(TextOf("Canvas/Saves/Title"), "Saved Games");
    EXPECT_EQ(TextOf("Canvas/Saves/BackBtn/Label"), "Back");
    // With no slot chosen, the focus starts on the button that leaves the menu.
    EXPECT_EQ(Focused(), &Object("Canvas/Saves/BackBtn"));
    EXPECT_FALSE(Interactable("Canvas/Saves/LoadBtn"));
    // Fixed width with the year first, so comparing two of these as strings compares the times.
    const std::regex time(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    for (int row = 0; row < 3; ++row) {
        const std::string path = "Canvas/Saves/List/" + std::to_string(row);
        EXPECT_EQ(TextOf(path + "/Number"), std::to_string(row + 1));
        EXPECT_TRUE(std::regex_match(TextOf(path + "/Time"), time)) << TextOf(path + "/Time");
        EXPECT_TRUE(Object(path + "/Screenshot").GetComponent<UiImage>()->HasPicture()) << row;
        EXPECT_TRUE(Interactable(path));
    }
    // Row 0 is 10 seconds old and row 1 is 20, so row 1 has the smaller string.
    EXPECT_LT(TextOf("Canvas/Saves/List/1/Time"), TextOf("Canvas/Saves/List/0/Time")) << "newest first";
    // The spare slot is emptied, not skipped: its number would otherwise still read "scene".
    EXPECT_EQ(TextOf("Canvas/Saves/List/3/Number"), "");
    EXPECT_FALSE(Any("Canvas/Saves/List/3/Screenshot").ActiveSelf());
    EXPECT_FALSE(Interactable("Canvas/Saves/List/3"));

    // No pause while the menu is open.
    EXPECT_FALSE(GameManager::Instance()->CanPause());
    Focus(Object("Canvas/Saves/List/2"));
    Menu().CheckPointSelected();
    EXPECT_TRUE(Object("Canvas/Saves/List/2/Shadow").ActiveSelf());
    EXPECT_TRUE(Interactable("Canvas/Saves/LoadBtn"));
    // Closed by deactivating the object and not through a menu call, so allowing pauses again and
    // returning the focus must both follow from the menu going inactive.
    Object("Canvas/Saves").SetActive(false);
    EXPECT_TRUE(GameManager::Instance()->CanPause());
    EXPECT_EQ(Focused(), &Object("Canvas/Opener"));
}

TEST_F(SnapshotMenusTest, LoadReplaysTheSnapshotKeepsTheStoryAndEntersItsScene) {
    // Covers a list with commas, an int, a float, a scene name, a line without a colon that must
    // be passed over, and a last line without a line break.
    WriteSnapshot(
        0,
        "CheckPointList:3,7,\nTriggerList:,5,\nLevelScore:2\nCamFarPlane:120.0000\nSceneName:Level_1\n"
        "PlotId:2\nNo colon here\nNextLevelId:1",
        5);
    // The stored story number 5 is ahead of the snapshot's 2, and "Junk" stands for progress that
    // the replay must clear.
    Open({{"PlotId", 5}, {"Junk", 1}});
    Show("Canvas/Saves");
    GameManager::Instance()->InLevelRunning = true;
    LoadSlot(0);

    PrefStore& prefs = Prefs();
    EXPECT_EQ(prefs.GetString("CheckPointList"), "3,7,");
    EXPECT_EQ(prefs.GetString("TriggerList"), ",5,");
    // The type is checked beside the value, since the snapshot holds plain text and the type has
    // to be worked out from it.
    EXPECT_EQ(prefs.TypeOf("LevelScore"), PrefType::Int);
    EXPECT_EQ(prefs.GetInt("LevelScore"), 2);
    EXPECT_EQ(prefs.TypeOf("CamFarPlane"), PrefType::Float);
    EXPECT_FLOAT_EQ(prefs.GetFloat("CamFarPlane"), 120);
    EXPECT_EQ(prefs.GetInt("PlotId"), 5) << "the story never goes back";
    // The snapshot has no such line, so loading adds the key itself.
    EXPECT_EQ(prefs.GetInt("InLevel"), 1);
    EXPECT_FALSE(prefs.HasKey("Junk"));
    EXPECT_FALSE(GameManager::Instance()->InLevelRunning);
    EXPECT_FALSE(Any("Canvas/Saves").ActiveSelf());
    // The scene comes from the snapshot's SceneName line.
    UntilScene("Level_1");
}

TEST_F(SnapshotMenusTest, ASnapshotWithoutLinesOrWithoutAKnownSceneChangesNothing) {
    // Ages rise with the index, so slot and file numbers agree. The cases are an empty file, a
    // name with a path in it, and a level without a scene.
    WriteSnapshot(0, "", 10);
    WriteSnapshot(1, "SceneName:../Level_1\nLevelScore:4\n", 20);
    WriteSnapshot(2, "SceneName:Level_8\n", 30);
    // The replay keeps the last of two names, so that is the one checked.
    WriteSnapshot(3, "SceneName:Level_1\nLevelScore:4\nSceneName:Level_8\n", 40);
    Open({{"LevelScore", 9}});
    Show("Canvas/Saves");
    {
        // Counts the errors logged within this block: four loads are refused, but just three of
        // them log.
        ExpectErrors errors(3);
        for (int slot : {0, 1, 2, 3}) LoadSlot(slot);
    }
    // A load started by mistake would need time to show, so frames run before the scene is
    // checked.
    Frames(3);
    // The snapshots carry a score of 4, so 9 shows that neither the clearing nor the replay began.
    EXPECT_EQ(Prefs().GetInt("LevelScore"), 9);
    EXPECT_FALSE(Prefs().HasKey("InLevel"));
    EXPECT_EQ(ActiveSceneName(), "Menus");
}

TEST_F(SnapshotMenusTest, LevelTableRowsFollowThePickedLevelAndTheChoiceLoadsIt) {
    // Two entries are usable. "no count" has no colon, "many" is no number, and counts of 0 and
    // 100000 are turned down; the trailing bar adds no row either.
    WriteContent("CheckPoints.txt", "Level_0:3|Level_1:5|no count|Level_2:many|Level_3:0|Level_4:100000|");
    Open({{"PlotId", 4}, {"FullGameMode", 0}, {"CheckPointId", 1}});
    Prefs().SetString("CheckPointPosition", "{}");
    Focus(Object("Canvas/Opener"));
    Show("Canvas/Picker");
    // Gives the picker time to build its rows and make its first pick.
    Frames(3);
    CheckPointSelection& picker = *Object("Canvas/Picker").GetComponent<CheckPointSelection>();

    EXPECT_EQ(RowNames("Canvas/Picker/Levels"),
              (std::vector<std::string>{"Chapter 0 : Level_0", "Chapter 1 : Level_1"}));
    EXPECT_EQ(picker.CurrentLevelIndex(), 0) << "the first level is picked at once";
    // A count of 3 gives the numbers 0 to 2.
    EXPECT_EQ(RowNames("Canvas/Picker/Points"), (std::vector<std::string>{"0", "1", "2"}));
    // The focus lands in the checkpoint list, although a level is picked first.
    EXPECT_EQ(Focused(), &Object("Canvas/Picker/Points/0/Toggle"));

    // Going from 3 to 5 rows, back to 3 and up to 5 again shows that hidden rows are reused and
    // that none are added twice.
    Click("Canvas/Picker/Levels/1");
    EXPECT_EQ(RowNames("Canvas/Picker/Points"), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    Click("Canvas/Picker/Levels/0");
    EXPECT_EQ(RowNames("Canvas/Picker/Points").size(), 3u) << "the extra rows hide";
    Click("Canvas/Picker/Levels/1");
    EXPECT_EQ(RowNames("Canvas/Picker/Points").size(), 5u);
    Click("Canvas/Picker/Points/2");
    EXPECT_EQ(picker.CurrentCheckPointIndex(), 2);
    // Turning on row 2 releases row 0, because both toggles belong to the list's group.
    EXPECT_FALSE(Object("Canvas/Picker/Points/0/Toggle").GetComponent<Toggle>()->IsOn());

    // Stores the choice and starts the load, clearing earlier progress such as the checkpoint
    // position while the story and game mode stay.
    picker.Select();
    PrefStore& prefs = Prefs();
    EXPECT_EQ(prefs.GetInt("CheckPointId"), 2);
    EXPECT_EQ(prefs.GetInt("PlotId"), 4);
    EXPECT_EQ(prefs.GetInt("FullGameMode", 1), 0) << "the game mode is kept";
    EXPECT_EQ(prefs.GetInt("NextLevelId"), 1);
    EXPECT_EQ(prefs.GetInt("CurrentStageId"), -1);
    EXPECT_FALSE(prefs.HasKey("CheckPointPosition"));
    EXPECT_FALSE(Any("Canvas/Picker").ActiveSelf());
    // The loading screen is entered within one frame, and the picked level follows from there.
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "LoadingScreen");
    UntilScene("Level_1");
}

TEST_F(SnapshotMenusTest, APickedLevelThatIsNoSceneLeavesTheProgress) {
    // A valid entry whose level has no scene, so the row appears and the refusal comes when it is
    // chosen.
    WriteContent("CheckPoints.txt", "Level_7:2");
    Open({{"CheckPointId", 1}, {"LevelScore", 3}});
    Show("Canvas/Picker");
    Frames(3);
    {
        ExpectErrors errors(1);
        // No click is needed, as the first level is picked on opening. The scene has to be checked
        // before the progress is cleared, or the values below would be lost.
        Object("Canvas/Picker").GetComponent<CheckPointSelection>()->Select();
    }
    EXPECT_EQ(Prefs().GetInt("CheckPointId"), 1);
    EXPECT_EQ(Prefs().GetInt("LevelScore"), 3);
    // The picker stays open, so another choice can still be made.
    EXPECT_TRUE(Object("Canvas/Picker").ActiveSelf());
}

TEST_F(SnapshotMenusTest, AnEmptyLevelTableLogsOnceAndPicksNothing) {
    WriteContent("CheckPoints.txt", "");
    Open({{"CheckPointId", 1}});
    {
        // Covers both the opening and the frames after it, so an error repeated per frame would
        // break the count of one.
        ExpectErrors errors(1);
        Show("Canvas/Picker");
        Frames(3);
    }
    CheckPointSelection& picker = *Object("Canvas/Picker").GetComponent<CheckPointSelection>();
    EXPECT_EQ(picker.CurrentLevelIndex(), CheckPointSelection::kNone);
    // The single row that the scene supplies is still there, and no copies were made of it.
    EXPECT_EQ(Object("Canvas/Picker/Levels").ChildCount(), 1u);
    // Choosing with nothing picked must do nothing: the stored checkpoint and the open picker
    // below are the proof.
    picker.Select();
    EXPECT_EQ(Prefs().GetInt("CheckPointId"), 1);
    EXPECT_TRUE(Object("Canvas/Picker").ActiveSelf());
}

TEST_F(SnapshotMenusTest, ScenePickerListsVisibleCheckpointsAndStoresTheirOwnNumber) {
    // This picker has no level list in the scene, so its rows come from the checkpoint objects and
    // not from a table.
    Open();
    Show("Canvas/ScenePicker");
    // "Loose" has no parent and "B" an inactive one; A and C remain, in name order.
    EXPECT_EQ(RowNames("Canvas/ScenePicker/Points"),
              (std::vector<std::string>{"CheckPoint_0", "CheckPoint_1"}));
    // The first row is turned on as soon as the list is filled.
    EXPECT_TRUE(Object("Canvas/ScenePicker/Points/CheckPoint_0/Toggle").GetComponent<Toggle>()->IsOn());

    // Rows are numbered by place: CheckPoint_1 is the second row, which belongs to C with its own
    // Index 2.
    Click("Canvas/ScenePicker/Points/CheckPoint_1");
    Object("Canvas/ScenePicker").GetComponent<CheckPointSelection>()->Select();
    EXPECT_EQ(Prefs().GetInt("CheckPointId"), 2) << "C's own number, not its row";
    Frames(1);
    // Without a level list the choice is just stored, and the scene stays as it is.
    EXPECT_EQ(ActiveSceneName(), "Menus");
}

TEST_F(SnapshotMenusTest, TheHubLoadsTheStoredLevelInPlaceOfItsOwnScene) {
    // The hub's own scene, which stays active whenever no level can be loaded.
    WriteScene("Office",
               R"({"version": 1, "objects": [{"name": "Hub", "components": [{"type": "Office"}]}]})");
    struct Case {
        // An empty optional removes the key, which is not the same case as a stored 0.
        std::optional<int> next;
        const char* scene;
        int errors;
    };
    Start("Game");
    // Absent is the first level; a negative one loads nothing; a level with no scene is the
    // loader's error and leaves the office scene.
    for (Case c : {Case{3, "Level_3", 0}, Case{std::nullopt, "Level_0", 0}, Case{-1, "Office", 0},
                   Case{7, "Office", 1}}) {
        if (c.next)
            Prefs().SetInt("NextLevelId", *c.next);
        else
            Prefs().DeleteKey("NextLevelId");
        // Each entry starts a new hub; the one kept from the last entry goes first.
        if (Office* hub = Office::Instance()) GetEngine().Destroy(hub->Object());
        // Set up before the scene starts and alive until the end of the pass, so it also counts an
        // error logged during loading.
        ExpectErrors errors(c.errors);
        Start("Office");
        // A fixed number of frames, because two of the cases expect to stay in the office and so
        // have no arrival to wait for.
        Frames(60);
        EXPECT_EQ(ActiveSceneName(), c.scene) << "next level " << c.next.value_or(-99);
    }
}

TEST_F(SnapshotMenusTest, APictureWithItsAspectKeptIsDrawnWholeAndCentred) {
    Open();
    UiImage& image = *Object("Canvas/Shot").GetComponent<UiImage>();
    // Twice as wide as high, so fitting it into a square must leave space on one axis.
    Image wide(4, 2);
    image.SetPicture(&wide);
    UiDrawList list;
    // Fills a local list directly, so the vertices can be measured without drawing a frame.
    image.Populate(list, UiDrawContext{});
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_TRUE(list.Batches()[0].bitmap);
    // The bounds start inside out, so the first vertex sets both, and a list without vertices
    // would give a negative size and fail.
    Vec2 low(1e9f), high(-1e9f);
    for (const UiVertex& v : list.Vertices()) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    // A 100 x 100 square shows a 2:1 picture as 100 x 50, with 25 free above and below.
    EXPECT_FLOAT_EQ(high.x - low.x, 100);
    EXPECT_FLOAT_EQ(high.y - low.y, 50);
    // Without the aspect kept, the picture stretches over the full 100 x 100.
    image.PreserveAspect = false;
    // Clears the list and then the bounds, so the second measurement sees the new vertices and
    // nothing from the first.
    list.Clear();
    image.Populate(list, UiDrawContext{});
    high = Vec2(-1e9f);
    low = Vec2(1e9f);
    for (const UiVertex& v : list.Vertices()) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    EXPECT_FLOAT_EQ(high.y - low.y, 100);
    // A null picture empties the element, and this happens while `wide` still exists.
    image.SetPicture(nullptr);
    EXPECT_FALSE(image.HasPicture());
}

}  // namespace
}  // namespace sl
