/*
 * Checks the story's stored progress, the typewriter and the skip hint in one small scene that
 * holds all three. The fixture takes the settings from shipped files but writes the typed text and
 * the hint itself, so the expected strings do not depend on shipped wording. Progress is read back
 * both from the Story object and from the preferences, and visibility by looking objects up by
 * path.
 */
#include "story/story.h"

#include <gtest/gtest.h>

#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "story/skip_dialogue.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The tests look the board up as Progress/FotrelManager and not under the name Story written here.
// After starts inactive, so finding it later shows that the typewriter switched it on.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Progress", "components": [{"type": "Story"}], "children": [
    {"name": "Story", "components": [{"type": "gq_GalleryManager"}], "children": [
      {"name": "Canvas", "children": [{"name": "StoryNotify"}, {"name": "StoryBoard"}]}]}]},
  {"name": "After", "active": false},
  {"name": "Writer", "components": [{"type": "TypeWriter", "wordFileName": "Opening", "text": "./Text",
     "goesToActivate": ["After"]}], "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
  {"name": "Hint", "components": [{"type": "CanvasGroup"}, {"type": "SkipDialogue"}],
   "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})";

class StoryTest : public test::GameFixture {
protected:
    StoryTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Story", kScene);
        WriteContent("Data/English/UI/Opening.txt", "天亮了");
        WriteContent("Data/English/UI/SkipDialogue.txt", "Skip >>");
    }
    // Gives null for an object that is hidden as well as for one that does not exist, which is how
    // the tests tell what is shown.
    SceneObject* Find(std::string_view path) { return GetEngine().Find(path); }
    std::string TextOf(std::string_view path) { return Object(path).GetComponent<Text>()->GetText(); }
};

TEST_F(StoryTest, TheStoryMovesOneStepAtATimeAndNeverBack) {
    Start("Story");
    Story& story = *Story::Instance();
    EXPECT_FALSE(Find("Progress/FotrelManager")) << "the board starts hidden";
    story.SetPlotId(2);

    struct Case {
        int notify;
        int plot;
        bool noticeShown;
    };
    // Starting from plot 2, a notice of 5 moves on by one to 3 and not to 5, and a second one to
    // 4. Then 2 and 4 are not ahead, so the plot stays, though the notice is still shown.
    const Case cases[] = {{5, 3, true}, {5, 4, true}, {2, 4, true}, {4, 4, true}};
    for (const Case& c : cases) {
        story.Notify(c.notify);
        EXPECT_EQ(story.PlotId(), c.plot) << "notify " << c.notify;
        EXPECT_EQ(bool(Find("Progress/FotrelManager/Canvas/StoryNotify")), c.noticeShown);
        EXPECT_FALSE(Find("Progress/FotrelManager/Canvas/StoryBoard"));
    }
    EXPECT_EQ(Prefs().GetInt("StoryBoardUnlocked", 0), 1);

    // Stored behind the story's back, so the check below also shows that PlotId follows the
    // preference and not a copy of its own.
    Prefs().SetInt("PlotId", 6);
    story.SetPlotId(1);
    EXPECT_EQ(story.PlotId(), 6) << "a smaller number keeps the stored one";
    story.ShowStoryBoard();
    EXPECT_TRUE(Find("Progress/FotrelManager/Canvas/StoryBoard"));
    EXPECT_FALSE(Find("Progress/FotrelManager/Canvas/StoryNotify"));
    story.HideBoard();
    EXPECT_FALSE(Find("Progress/FotrelManager"));
}

TEST_F(StoryTest, TheTypewriterTypesOneCharacterPerIntervalThenActivatesItsObjects) {
    Start("Story");
    int frames = 0;
    // Waits for the first character without fixing the frame, with a cap so that a writer that
    // does not start cannot hang the test.
    while (TextOf("Writer/Text").empty() && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(TextOf("Writer/Text"), "天") << "after the one-second delay";
    // A character takes six frames: five leave the text as it is and the sixth adds one. Each of
    // these characters is several bytes long, so the text must grow by whole characters.
    Frames(5);
    EXPECT_EQ(TextOf("Writer/Text"), "天");
    Frames(1);
    EXPECT_EQ(TextOf("Writer/Text"), "天亮");
    EXPECT_FALSE(Find("After"));
    Frames(6);
    EXPECT_EQ(TextOf("Writer/Text"), "天亮了");
    EXPECT_TRUE(Find("After"));
}

TEST_F(StoryTest, TheSkipHintShowsItsFileAndPulsesFromClearEachTimeItIsShown) {
    Start("Story");
    Frames(2);
    Text& label = *Object("Hint/Label").GetComponent<Text>();
    EXPECT_EQ(label.GetText(), "Skip >>");
    EXPECT_TRUE(label.Enabled());
    CanvasGroup& group = *Object("Hint").GetComponent<CanvasGroup>();
    Frames(10);
    const float pulsing = group.Alpha;
    EXPECT_GT(pulsing, 0);
    SkipDialogue& hint = *Object("Hint").GetComponent<SkipDialogue>();
    hint.SetEnabled(false);
    Frames(5);
    EXPECT_EQ(group.Alpha, pulsing) << "hidden, it stops pulsing";
    // Checked with no frame between, so enabling itself puts the alpha back to 0.
    hint.SetEnabled(true);
    EXPECT_EQ(group.Alpha, 0);
}

TEST_F(StoryTest, WithoutItsFileTheSkipHintLogsAndStaysHidden) {
    std::filesystem::remove(content.Path() / "Data/English/UI/SkipDialogue.txt");
    // Set up before the start, because the missing file is reported while the scene runs.
    test::ExpectErrors errors(1);
    Start("Story");
    Frames(3);
    EXPECT_FALSE(Object("Hint/Label").GetComponent<Text>()->Enabled());
}

}  // namespace
}  // namespace sl
