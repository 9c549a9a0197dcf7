/*
 * Runs the story gallery on a scene, an item template and a pages text written by the test, and
 * drives it with keys and direct calls. Open takes the text and a plot id, starts the scene, opens
 * the board and waits for it to settle; the helpers and tests then work through the pointers it
 * stores, so it has to come first. In the text, # separates entries, a colon ends an entry's name
 * and | separates its pages, while the plot id picks the page an entry shows. The tests cover
 * locked and missing pages, paging, a language change, click events, settling, and texts that do
 * not match the scene.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "story/gq_gallery_manager.h"
#include "story/house/gq_gallery_item.h"
#include "story/story.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Three entries 400 wide, 100 apart, padded so that entry 0 starts centred in a 1000 wide view.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Progress", "components": [{"type": "Story"}], "children": [
    {"name": "Story", "components": [{"type": "gq_GalleryManager",
       "m_Items": [{"m_ItemName": "One", "m_ItemIcon": "Story/Entry0", "m_ItemInfo": "scene one",
                    "m_onClick": [{"target": "Progress/Story/Canvas/Clicked", "component": "InputField",
                                   "operation": "SetText", "argument": "opened"}]},
                   {"m_ItemName": "Two", "m_ItemIcon": "Story/Entry1", "m_ItemInfo": "scene two"},
                   {"m_ItemName": "Three", "m_ItemIcon": "Story/Entry2", "m_ItemInfo": "scene three"}],
       "FullWindowRoot": "Progress/Story/Canvas/StoryBoard/Full", "m_FullIcon": "Progress/Story/Canvas/StoryBoard/Full/Icon",
       "m_TextName": "Progress/Story/Canvas/StoryBoard/Full/Name", "m_FullInfoText": "Progress/Story/Canvas/StoryBoard/Full/Info",
       "FullButtonClose": "Progress/Story/Canvas/StoryBoard/Full/Close", "FullButtonNext": "Progress/Story/Canvas/StoryBoard/Full/Next",
       "FullButtonPrev": "Progress/Story/Canvas/StoryBoard/Full/Prev", "ItemTemplate": "template:TestItem",
       "GalleryPanel": "Progress/Story/Canvas/StoryBoard/List/Panel", "scrollRect": "Progress/Story/Canvas/StoryBoard/List",
       "srollBar": "Progress/Story/Canvas/StoryBoard/Bar", "scrollVelocity": [800, 0], "scrollInitialValue": 0,
       "Unknown": "Story/Unknown"}],
     "children": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
       {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
       {"name": "Clicked", "components": [{"type": "RectTransform"}, {"type": "InputField"}]},
       {"name": "StoryNotify", "components": [{"type": "RectTransform"}]},
       {"name": "StoryBoard", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]}], "children": [
         {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [1000, 500]},
            {"type": "ScrollRect", "content": "./Panel", "vertical": false, "movementType": "Clamped",
             "decelerationRate": 1, "horizontalScrollBar": "Progress/Story/Canvas/StoryBoard/Bar"}], "children": [
           {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
               "pivot": [0, 0.5], "sizeDelta": [2000, 500]},
              {"type": "HorizontalLayoutGroup", "padding": {"left": 300, "right": 300}, "spacing": 100,
               "childAlignment": "MiddleLeft", "childForceExpandWidth": false, "childForceExpandHeight": false}]},
           {"name": "Center", "components": [{"type": "RectTransform", "sizeDelta": [80, 500]},
              {"type": "gq_CenterHelper", "GalleryManager": "Progress/Story"}]}]},
         {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [1000, 20]}, {"type": "ScrollBar"}]},
         {"name": "Full", "active": false, "components": [{"type": "RectTransform"}], "children": [
           {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
           {"name": "Info", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
           {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
           {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
           {"name": "Prev", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}]}]}]},
  {"name": "MainUI", "tag": "MainUICanvas"}]})";

// One widget per scene record is built from this template. Its width of 400 is what the list's
// padding of 300 relies on: 300 + 200 puts the middle of entry 0 at 500, half of the 1000 wide
// view, and each further entry lies 500 to the right. Changing the width here means changing
// padding and panel size in the scene as well. The "." for Btn names the item itself, so the
// button sits on its root.
constexpr std::string_view kItem = R"({"version": 1, "object": {"name": "Item",
  "components": [{"type": "RectTransform", "sizeDelta": [400, 500]}, {"type": "Image"},
    {"type": "gq_GalleryItem", "Icon": "./Icon", "m_Text": "./Name", "Btn": ".", "Reflection": "./Reflection"},
    {"type": "Button"}, {"type": "Animation", "Clips": ["OnCenterR", "OnCenterL", "OnExitR", "OnExitL", "Gradient"],
                         "PlayAutomatically": false}],
  "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
               {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
               {"name": "Reflection", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}})";

// The fixture is built anew for each test, so files written by one test do not depend on another
// having run. The constructor only prepares content; no game runs until a test calls Open.
class GalleryTest : public test::GameFixture {
protected:
    GalleryTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Textures/Story"})
            UseShipped(file);
        WriteScene("Board", kScene);
        // The name has to match the "template:TestItem" that the scene gives as ItemTemplate, just
        // as "Board" has to match the name passed to Start.
        WriteTemplate("TestItem", kItem);
        // These are the five clips listed by the template's Animation. They share one short scale
        // track, since the tests look at the state of the entries and not at how they move.
        for (const char* clip : {"OnCenterR", "OnCenterL", "OnExitR", "OnExitL", "Gradient"})
            WriteContent(
                std::string("Animations/") + clip + ".json",
                R"({"length": 0.2, "tracks": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [1.1, 1.1, 1]]]}]})");
    }
    // The text has to be on disk before Start, and the plot id has to be set before the board
    // opens, because the opening already picks pages and locks by it.
    void Open(const std::string& gallery, int plot) {
        WriteContent("Data/English/UI/Gallery.txt", gallery);
        Start("Board");
        Frames(3);
        story = Story::Instance();
        ASSERT_TRUE(story);
        story->SetPlotId(plot);
        // Taken while the board is still closed. The same pointer then serves to see the object
        // hidden by the open board and shown again after it closes.
        mainUI = &Object("MainUI");
        story->ShowStoryBoard();
        manager = Object("FotrelManager").GetComponent<gq_GalleryManager>();
        ASSERT_TRUE(manager);
        // The wait ends early once the board is ready and is capped at 30 frames, one second at
        // the 30 frames per second used here, so a board that never gets ready cannot hang the
        // test.
        for (int i = 0; i < 30 && !manager->IsReady(); ++i) Frames(1);
        Frames(2);
    }
    // Children of the panel stand in record order, so i is also the index of the scene's record.
    // It must be below the child count, as neither the child nor its component is checked here.
    gq_GalleryItem& Widget(int i) {
        return *manager->GalleryPanel->Child(std::size_t(i)).GetComponent<gq_GalleryItem>();
    }
    // Reads the text on display, which is empty for a locked entry, and not the name held in the
    // record.
    std::string NameOf(int i) { return Widget(i).m_Text->GetText(); }
    std::string PictureOf(int i) { return Widget(i).Icon->Sprite; }
    // Serves only the children with a Text, which are Name and Info; the result of the component
    // lookup is used unchecked.
    std::string Board(std::string_view child) {
        return Object(std::string("Progress/FotrelManager/Canvas/StoryBoard/Full/") + std::string(child))
            .GetComponent<Text>()
            ->GetText();
    }
    // Asks for activity through all parents, so a button that is itself active still counts as
    // hidden while the full window around it is closed. A missing object counts as hidden too.
    bool Shown(std::string_view child) {
        SceneObject* object = GetEngine().Find(std::string("Progress/FotrelManager/Canvas/StoryBoard/Full/") +
                                               std::string(child));
        return object && object->ActiveInHierarchy();
    }
    // Press and release fall into different frames, so the game sees the key down for at least one
    // frame. The last frame lets it see the release before the next Tap presses again.
    void Tap(const char* key, int frames = 1) {
        Key(key, true);
        Frames(frames);
        Key(key, false);
        Frames(1);
    }

    // Set by Open and not owned. They point into the running game, so after game.reset() they must
    // not be used until Open has filled them again.
    Story* story = nullptr;
    gq_GalleryManager* manager = nullptr;
    SceneObject* mainUI = nullptr;
};

// Plot 2 asks each entry for its third page: One has "O2", Two has the locking page, and Three has
// only two pages and so falls back to "E0".
TEST_F(GalleryTest, TheBoardShowsThePlotsPagesLocksWhatIsNotReachedAndPagesBack) {
    Open("One:O0|O1|O2#Two:T0|T1|......#Three:E0|E1", 2);
    EXPECT_FALSE(mainUI->ActiveSelf()) << "hidden while the board is open";
    EXPECT_EQ(NameOf(0), "One");
    EXPECT_EQ(Widget(0).m_InfoItem, "O2");
    EXPECT_EQ(NameOf(1), "");
    EXPECT_EQ(PictureOf(1), "Story/Unknown") << "page \"......\" locks the entry";
    EXPECT_EQ(NameOf(2), "Three");
    EXPECT_EQ(Widget(2).m_InfoItem, "E0") << "an entry short of pages keeps its text";
    EXPECT_EQ(manager->CurrItemId(), 0);
    EXPECT_TRUE(Widget(0).OnCenter);

    Key("Right", true);
    Frames(1);
    Key("Right", false);
    // Polls instead of counting frames, because the time the list needs to slide 500 to the next
    // entry is no part of what is tested.
    for (int i = 0; i < 60 && manager->CurrItemId() != 1; ++i) Frames(1);
    ASSERT_EQ(manager->CurrItemId(), 1) << "the list moves to the next entry and stops there";
    EXPECT_TRUE(Widget(1).OnCenter);
    EXPECT_FALSE(Widget(0).OnCenter);
    Frames(3);

    Tap("Return");
    ASSERT_TRUE(Shown("Info")) << "the centred entry's button opens the full window";
    EXPECT_EQ(Board("Info"), "......");
    EXPECT_TRUE(Shown("Prev"));
    EXPECT_FALSE(Shown("Next"));
    // The window opened on page 2, the plot's page, which is the upper limit and hides Next. One
    // step left gives page 1 with both buttons, a second gives page 0, where Prev goes.
    Tap("Left");
    EXPECT_EQ(Board("Info"), "T1");
    EXPECT_TRUE(Shown("Next"));
    Tap("Left");
    EXPECT_EQ(Board("Info"), "T0");
    EXPECT_FALSE(Shown("Prev"));

    manager->ClosetFullWindow();
    // The last window was left on page 0. If the page were remembered, "T0" would show here
    // instead of page 2.
    Widget(1).OpenFullWindow();
    EXPECT_EQ(Board("Info"), "......") << "a reopened window starts at the plot's page";
    Tap("Left");
    EXPECT_EQ(Board("Info"), "T1");

    manager->ClosetFullWindow();
    Key("Right", true);
    Frames(1);
    Key("Right", false);
    for (int i = 0; i < 60 && manager->CurrItemId() != 2; ++i) Frames(1);
    ASSERT_EQ(manager->CurrItemId(), 2);
    Frames(3);
    Tap("Return");
    EXPECT_EQ(Board("Info"), "E0");
    // The page number starts at the plot's 2 although Three has no such page and shows "E0". Left
    // therefore leads to page 1, "E1", and Right back to page 2, where nothing is found and "E1"
    // stays.
    Tap("Left");
    EXPECT_EQ(Board("Info"), "E1");
    Tap("Right");
    EXPECT_EQ(Board("Info"), "E1") << "a page the file lacks keeps the text shown";
    EXPECT_FALSE(Shown("Next"));

    manager->ClosetFullWindow();
    Frames(1);
    Tap("Escape");
    EXPECT_FALSE(GetEngine().Find("Progress/FotrelManager"))
        << "cancel closes the board where there is no hub";
    EXPECT_TRUE(mainUI->ActiveSelf());
}

// The lock has to be applied to widgets that were only just created, both on the first opening and
// after a rebuild.
TEST_F(GalleryTest, NewWidgetsShowTheLockAtTheirFirstOpeningAlsoAtPlotZeroAndAfterALanguageChange) {
    WriteContent("Data/ChineseSimplified/UI/Gallery.txt", "一:一0#二:......#三:三0");
    Open("One:O0#Two:......#Three:E0", 0);
    EXPECT_EQ(NameOf(0), "One");
    EXPECT_EQ(NameOf(1), "") << "locked at plot 0";
    EXPECT_EQ(PictureOf(1), "Story/Unknown");
    EXPECT_FALSE(Shown("Prev"));
    EXPECT_FALSE(Shown("Next"));

    story->HideBoard();
    GameManager::Instance()->Language = "ChineseSimplified";
    // The language is switched with the board hidden, and InitDiary then rebuilds the entries from
    // the other language's text.
    story->InitDiary();
    Frames(3);
    story->ShowStoryBoard();
    // No frame runs between ShowStoryBoard and these checks, so names and locks must be in place
    // when the call returns.
    EXPECT_EQ(NameOf(0), "一");
    EXPECT_EQ(NameOf(1), "") << "still locked after the widgets were rebuilt";
}

TEST_F(GalleryTest, AnEntrysOwnClickEventFiresWhenItsWindowOpensAndPlotMinusOneOffersPrev) {
    Open("One:O0|O1#Two:T0|T1#Three:E0|E1", -1);
    const InputField& clicked = *Object("Progress/FotrelManager/Canvas/Clicked").GetComponent<InputField>();
    // Empty up to here, which shows that opening the board alone does not fire the entry's event;
    // only opening its window does.
    EXPECT_EQ(clicked.GetText(), "");
    Tap("Return");
    ASSERT_TRUE(Shown("Info"));
    EXPECT_EQ(clicked.GetText(), "opened");
    EXPECT_TRUE(Shown("Prev")) << "only plot 0 hides both page buttons";
    EXPECT_FALSE(Shown("Next"));
}

// Counts frames from the second ShowStoryBoard: that opening begins at 0 and closes at 6, and the
// next begins at 9.
TEST_F(GalleryTest, ABoardClosedOrReopenedBeforeItSettledWaitsForItsOwnSettle) {
    Open("One:O0#Two:T0#Three:E0", 0);
    constexpr int kSettleFrames = 15;  // half a second
    story->HideBoard();
    story->ShowStoryBoard();
    Frames(6);
    story->HideBoard();
    Frames(3);
    story->ShowStoryBoard();
    // This is 10 frames, which leads to frame 19. A settle left over from the opening at 0 would
    // have ended at 15 and made the board ready, while the current opening is only 10 frames old.
    Frames(kSettleFrames - 6 - 3 + 4);
    EXPECT_FALSE(manager->IsReady()) << "the first opening's settle is not this one's";
    // Now the current opening is 18 frames old, past its own 15.
    Frames(8);
    EXPECT_TRUE(manager->IsReady());
    story->HideBoard();
    story->ShowStoryBoard();
    Frames(3);
    story->HideBoard();
    // Together with the 3 frames before closing this makes 18, so a settle that went on after
    // HideBoard would have ended by now.
    Frames(kSettleFrames);
    EXPECT_FALSE(manager->IsReady()) << "a board closed before it settled stays unready";
}

TEST_F(GalleryTest, FileEntriesThatDoNotFitLeaveTheScenesTexts) {
    struct Case {
        const char* file;
        std::size_t pageLists;
        std::size_t widgets;
    };
    const Case cases[] = {
        {"One:O0|O1#Two:T0|T1", 0, 0},              // two entries for three records: ignored
        {"One:O0|O1#Malformed#Three:E0|E1", 1, 3},  // the parse ends at the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Drops the game of the previous case, so that Open starts the scene afresh with the new
        // text.
        game.reset();
        Open(c.file, 1);
        EXPECT_EQ(manager->Pages().size(), c.pageLists);
        ASSERT_EQ(manager->GalleryPanel->ChildCount(), c.widgets);
        // With no widgets there is no child to look at, and Widget would have nothing to return.
        if (c.widgets == 0) continue;
        EXPECT_EQ(Widget(0).m_InfoItem, "O1");
        EXPECT_EQ(NameOf(2), "Three");
        // The parse stopped before Three, so its record still holds the scene's own text, while
        // One, read before the stop, shows its page for plot 1.
        EXPECT_EQ(Widget(2).m_InfoItem, "scene three");
    }
}

}  // namespace
}  // namespace sl
