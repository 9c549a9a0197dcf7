/*
 * Checks the end credits from switching on to going back: what they wipe from the store, how
 * texts, fade and scroll follow one another, how the two panels close, and that leaving them
 * clears away the hub and the house. Most tests start a scene whose credits are inactive, prepare
 * what they need and then switch them on, which sets the sequence going. Progress is measured in
 * frames, with bands in place of exact values while something is still moving.
 */
#include "story/house/end_credits.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "story/house/house.h"
#include "story/office.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The credits wait inactive under "Root", so a test can set the store before they start.
std::string CreditsScene(bool banhao) {
    // The text is put together in three pieces so that the flag goes in as a bare JSON boolean.
    // Content is 2000 high in a view of 400, which leaves the credits a real distance to scroll.
    return std::string(R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English", "IsBanhao": )") +
           (banhao ? "true" : "false") + R"(}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Root", "components": [{"type": "Canvas"}], "children": [
    {"name": "Credits", "active": false, "components": [{"type": "RectTransform"},
      {"type": "EndCredits", "text": "./View/Content/Text", "scroll": "./View", "scrollSpeed": 0.5,
       "QuitPanel": "./Quit", "BackPanel": "./Back", "QuitText": "./Quit/Question",
       "QuitBtnText": "./Quit/Yes", "NoQuitBtnText": "./Quit/No"}],
     "children": [
      {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
         {"type": "ScrollRect", "content": "./Content", "horizontal": false}], "children": [
        {"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [400, 2000]}], "children": [
          {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
      {"name": "Quit", "children": [
        {"name": "Question", "components": [{"type": "Text"}]}, {"name": "Yes", "components": [{"type": "Text"}]},
        {"name": "No", "components": [{"type": "Text"}]}]},
      {"name": "Back"}]}]}]})";
}

class EndCreditsTest : public test::GameFixture {
protected:
    EndCreditsTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        // Split at the commas: the question, the yes button and the no button. The fourth part is
        // there to show that extra ones do no harm.
        WriteContent("Data/English/UI/EndCreditsQuitPanel.txt", "Leave the game?,Leave,Stay,Extra");
        WriteContent("Data/English/UI/EndCredits.txt", "Written and made here");
        // The two scenes differ only in IsBanhao.
        WriteScene("Credits", CreditsScene(false));
        WriteScene("CreditsApproval", CreditsScene(true));
        // A bare target scene, enough for going back to have somewhere to arrive.
        WriteScene("Start", R"({"version": 1, "objects": [{"name": "StartScreen"}]})");
    }
    // Goes through the active Root, because Credits itself is still switched off when the tests
    // first ask for it.
    SceneObject& Credits() { return *Object("Root").FindChild("Credits"); }
    EndCredits& Component() { return *Credits().GetComponent<EndCredits>(); }
    const Text& TextAt(std::string_view path) { return *Credits().FindChild(path)->GetComponent<Text>(); }
    // Reads the object's own switch, whatever its parents are set to.
    bool Shown(std::string_view path) { return Credits().FindChild(path)->ActiveSelf(); }
};

// Switching the credits on wipes progress. The normal edition keeps the story keys and the mode,
// the Banhao edition drops those too, and the user name survives in both.
TEST_F(EndCreditsTest, StartingEndsTheGameKeepingOnlyTheStoryAndModeKeys) {
    struct Case {
        const char* scene;
        bool keepsStory;
    };
    for (const Case c : {Case{"Credits", true}, Case{"CreditsApproval", false}}) {
        SCOPED_TRACE(c.scene);
        // Two scenes are started in one test, so what game holds from the first is let go before
        // the second loads.
        game.reset();
        Start(c.scene);
        PrefStore& store = Prefs();
        // Emptied after Start, so that nothing written while starting counts, and filled before
        // the credits are switched on.
        store.DeleteAll();
        store.SetInt("PlotId", 7);
        store.SetInt("StoryBoardUnlocked", 1);
        store.SetInt("NextLevelId", 3);
        store.SetString("UserName", "mira");
        // Set to true so that the check below can see the credits clear it.
        GameManager::SetInLevel(true);
        Credits().SetActive(true);
        Frames(2);
        EXPECT_FALSE(store.HasKey("NextLevelId"));
        EXPECT_FALSE(GameManager::InLevel());
        EXPECT_EQ(store.GetString("UserName", ""), "mira") << "the wipe keeps the account";
        EXPECT_EQ(store.HasKey("PlotId"), c.keepsStory);
        // No key is ever given -2, so reading it back means that the key is absent.
        EXPECT_EQ(store.GetInt("PlotId", -2), c.keepsStory ? 7 : -2);
        EXPECT_EQ(store.GetInt("StoryBoardUnlocked", -2), c.keepsStory ? 1 : -2);
        EXPECT_EQ(store.GetInt("FullGameMode", -2), c.keepsStory ? 1 : -2) << "absent reads as 1";
    }
}

// The stages are met in turn: by frame 3 the texts are in and the fade has barely begun, by 33 it
// is about half done, by 64 it is complete, by 94 the scroll is about halfway, and by 134 it
// rests.
TEST_F(EndCreditsTest, TheTextsArriveInOrderThenTheCreditsFadeInAndScrollToTheBottom) {
    Start("Credits");
    Credits().SetActive(true);
    const Text& credits = TextAt("View/Content/Text");
    EXPECT_EQ(credits.GetColor().a, 0);
    Frames(3);
    EXPECT_EQ(TextAt("Quit/Question").GetText(), "Leave the game?");
    EXPECT_EQ(TextAt("Quit/Yes").GetText(), "Leave");
    EXPECT_EQ(TextAt("Quit/No").GetText(), "Stay") << "a fourth part is ignored";
    EXPECT_EQ(credits.GetText(), "Written and made here");
    EXPECT_LT(credits.GetColor().a, 0.1f);
    // Wide bounds, since only being partway matters and not the exact alpha.
    Frames(30);
    EXPECT_GT(credits.GetColor().a, 0.3f);
    EXPECT_LT(credits.GetColor().a, 0.7f);
    Frames(31);
    EXPECT_EQ(credits.GetColor().a, 1);
    ScrollRect& view = *Credits().FindChild("View")->GetComponent<ScrollRect>();
    Frames(30);
    // The vertical position counts down to 0 at the bottom.
    const float halfway = view.NormalizedPosition().y;
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    Frames(40);
    EXPECT_EQ(view.NormalizedPosition().y, 0) << "at rest at the bottom";
}

// The credits text has its own file, which is still there, yet it stays empty: the texts load one
// after another and a failure stops the rest. The single expected error says the same.
TEST_F(EndCreditsTest, WithoutTheQuitPanelFileNothingOfTheCreditsShows) {
    std::filesystem::remove(content.Path() / "Data/English/UI/EndCreditsQuitPanel.txt");
    Start("Credits");
    {
        test::ExpectErrors errors(1);
        Credits().SetActive(true);
        // More than the 64 frames after which the test above finds the fade complete, so an alpha
        // of 0 is not just an early look.
        Frames(90);
    }
    EXPECT_EQ(TextAt("View/Content/Text").GetText(), "");
    EXPECT_EQ(TextAt("View/Content/Text").GetColor().a, 0);
}

// closePanel closes one panel a call, and with both open the quit panel goes first.
TEST_F(EndCreditsTest, ThePanelsOpenAndTheQuitPanelClosesFirst) {
    Start("Credits");
    Credits().SetActive(true);
    EXPECT_FALSE(Shown("Quit"));
    EXPECT_FALSE(Shown("Back"));
    Component().QuitGame();
    Component().BackGame();
    EXPECT_TRUE(Shown("Quit"));
    EXPECT_TRUE(Shown("Back"));
    Component().closePanel();
    EXPECT_FALSE(Shown("Quit"));
    EXPECT_TRUE(Shown("Back"));
    Component().closePanel();
    EXPECT_FALSE(Shown("Back"));

    // With a controller, releasing Submit opens the quit panel; again, it stays open.
    InputSystem& input = *GetEngine().System<InputSystem>();
    // The pad is connected a frame ahead of its first button.
    input.Push(InputEvent::Pad(InputEvent::Kind::PadConnected, 1, "Pad"));
    Frames(1);
    // The second round tells opening from toggling: a toggle would have closed the panel again.
    for (int press = 0; press < 2; ++press) {
        input.Push(InputEvent::Pad(InputEvent::Kind::ButtonDown, 1, "A"));
        Frames(1);
        input.Push(InputEvent::Pad(InputEvent::Kind::ButtonUp, 1, "A"));
        Frames(1);
        EXPECT_TRUE(Shown("Quit"));
        EXPECT_FALSE(Shown("Back"));
    }
}

TEST_F(EndCreditsTest, GoingBackDestroysHubAndHouseBeforeTheStartScreenLoads) {
    // As shipped, the credits sit under the hub they destroy, so going back must outlive them.
    WriteScene("HubCredits", R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "House", "components": [{"type": "House"}]},
  {"name": "Hub", "components": [{"type": "Office", "debug": true, "StageId_DEBUG": -1, "LevelId_DEBUG": -1}],
   "children": [{"name": "LevelEndVideoEnds", "children": [{"name": "EE0", "active": false, "components": [{"type": "Canvas"}],
     "children": [{"name": "Credits", "active": false, "components": [{"type": "EndCredits"}]}]}]}]},
  {"name": "Root", "components": [{"type": "Canvas"}], "children": [
    {"name": "LevelCredits", "components": [{"type": "EndCredits", "InLevel": true}]}]}]})");
    Start("HubCredits");
    // Serves as a marker: ordinary credits delete this key, so its survival shows that the level
    // credits stepped aside before wiping.
    Prefs().SetInt("NextLevelId", 2);
    Frames(2);
    SceneObject& levelCredits = *Object("Root").FindChild("LevelCredits");
    EXPECT_FALSE(levelCredits.ActiveSelf()) << "level credits give way to the hub";
    levelCredits.SetActive(true);
    Frames(2);
    EXPECT_FALSE(levelCredits.ActiveSelf()) << "switched on again, they give way again";
    EXPECT_EQ(Prefs().GetInt("NextLevelId", 0), 2) << "and wipe nothing";

    // The credits and their parent EE0 both start inactive, so both have to be switched on, the
    // parent first.
    SceneObject& end = *Object("Hub").FindChild("LevelEndVideoEnds/EE0");
    end.SetActive(true);
    SceneObject& credits = *end.FindChild("Credits");
    credits.SetActive(true);
    Frames(1);
    // Not the same as BackGame, which opens the Back panel: backGame with a small b leaves the
    // credits.
    credits.GetComponent<EndCredits>()->backGame();
    Frames(1);
    // Both are gone after one frame, before the wait for the new scene begins.
    EXPECT_FALSE(Office::Instance());
    EXPECT_FALSE(House::Instance());
    // The load may take several frames; the loop stops as soon as the scene arrives and gives up
    // after ten.
    for (int i = 0; i < 10 && ActiveSceneName() != "Start"; ++i) Frames(1);
    EXPECT_EQ(ActiveSceneName(), "Start");
}

}  // namespace
}  // namespace sl
