/*
 * Covers the save panel from its text file to the snapshots it produces. The fixture writes the
 * content file and both scenes, boots, then loads the level, where the panel matches its text
 * children to lines by object name. Saves go through the panel into the manager's checkpoint list,
 * and quitting and starting again over the same folders shows what was kept.
 */
#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "core/save/checkpoint_save_read.h"
#include "core/save/save_game.h"
#include "core_files_fixture.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

// The two Title texts share a name on purpose, Unnamed has no line in the file, and Hidden is
// inactive from the start.
constexpr std::string_view kLevel = R"({"version": 1, "objects": [
  {"name": "Level_1", "components": [{"type": "LevelManager"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "CharacterBehavior"}]},
  {"name": "SavePoint", "components": [{"type": "CheckpointSaveRead"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "SavePanel", "components": [{"type": "RectTransform"}, {"type": "SaveGame"}], "children": [
      {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "a"}]},
      {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "b"}]},
      {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Unnamed", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})";

class SavePanelTest : public test::CoreFilesFixture {
protected:
    SavePanelTest() {
        WriteManagerScene("Boot", R"("Language": "English")");
        WriteScene("Level_1", kLevel);
        // Each line is a child's name, a colon and its text; a further colon ends the text.
        // "Nobody" matches no child and must do no harm.
        WriteContent("Data/English/UI/SaveGame.txt", "Title:Save:now\nHint:Keep going\nNobody:x\n");
    }
    void StartLevel() {
        Start("Boot");
        GetEngine().Scenes().LoadScene("Level_1");
        Frames(3);
    }
    SaveGame& Panel() { return *Object("Canvas/SavePanel").GetComponent<SaveGame>(); }
    std::vector<SceneObject*> Children() {
        SceneObject& panel = Panel().Object();
        std::vector<SceneObject*> children;
        for (std::size_t i = 0; i < panel.ChildCount(); ++i) children.push_back(&panel.Child(i));
        return children;
    }
};

TEST_F(SavePanelTest, NamedTextsShowTheirLineAndTheOthersStayHidden) {
    StartLevel();
    const std::vector<SceneObject*> c = Children();
    // Five texts stand in the scene, but the inactive one is not collected.
    ASSERT_EQ(Panel().Texts().size(), 4u);
    EXPECT_TRUE(c[0]->ActiveSelf());
    EXPECT_EQ(c[0]->GetComponent<Text>()->GetText(), "Save");  // only what stands between the colons
    EXPECT_FALSE(c[1]->ActiveSelf());                          // the second of the same name
    EXPECT_EQ(c[1]->GetComponent<Text>()->GetText(), "b");
    EXPECT_TRUE(c[2]->ActiveSelf());
    EXPECT_EQ(c[2]->GetComponent<Text>()->GetText(), "Keep going");
    EXPECT_FALSE(c[3]->ActiveSelf());
}

TEST_F(SavePanelTest, WithoutItsFileThePanelStaysHiddenButStillSaves) {
    // Has to precede StartLevel, since the panel reads its file while the level starts.
    RemoveContent("Data/English/UI/SaveGame.txt");
    {
        // The scope spans only the start, so the single expected error must come from there and
        // not from the save further down.
        test::ExpectErrors errors(1);
        StartLevel();
    }
    EXPECT_TRUE(Logged(log::Level::Error, "SaveGame::LoadConfig>+++++++ Error! +++++++"));
    for (SceneObject* child : Children()) EXPECT_FALSE(child->ActiveSelf()) << child->Path();
    Panel().Save();
    Frames(1);
    ASSERT_TRUE(Manager().CheckpointList());
    EXPECT_EQ(Manager().CheckpointList()->size(), 1u);
}

TEST_F(SavePanelTest, SavesTakeSnapshotsThatTheNextRunReadsBackNewestFirst) {
    StartLevel();
    for (int i = 1; i <= 5; ++i) {
        // A different score per save marks each snapshot, so their order can be told later.
        Prefs().SetInt("LevelScore", i);
        Panel().Save();
        Frames(1);
    }
    // This save adds no snapshot of its own: otherwise score 5 would appear twice in the list read
    // back.
    Object("SavePoint").GetComponent<CheckpointSaveRead>()->Save();
    // Quit runs the orderly shutdown before the engine is destroyed, and the next start then has
    // only the stored files to go by.
    game->Quit(kFrameSeconds);
    game.reset();

    Start("Boot");
    ASSERT_TRUE(Manager().HasCheckPoints());
    const std::vector<GameManager::Lines>& list = *Manager().CheckpointList();
    // Five saves were made but four are kept; the oldest, with score 1, is gone.
    ASSERT_EQ(list.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Index 0 is the newest: the expected scores run 5, 4, 3, 2. The search compares whole
        // lines, so a score of 50 would not pass for 5.
        const std::string score = "LevelScore:" + std::to_string(5 - i);
        EXPECT_NE(std::find(list[std::size_t(i)].begin(), list[std::size_t(i)].end(), score),
                  list[std::size_t(i)].end())
            << "snapshot " << i << " lacks " << score;
    }
    EXPECT_EQ(Prefs().GetInt("LevelScore"), 5);
    EXPECT_EQ(Prefs().GetString("SceneName"), "Level_1");
}

}  // namespace
}  // namespace sl
