/*
 * Checks how lit stars are restored from the pref store, scored, saved and cleared. The fixture
 * builds a scene whose star children sit at indexes 0 to 6; a test writes the stored list, loads
 * the level so the stars read it, then switches children by index and looks at the score, the
 * lines and the stored text. A pref has to be written before the load that is to read it.
 */
#include "world/sky/orion_stars.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "level/shipped_player_level.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "ui/checkpoints_menu.h"

namespace sl {
namespace {

// Each entry ends with a comma, so the text is valid JSON only when another child follows it, as
// LinkGroup does.
std::string StarChildren() {
    std::string stars;
    for (int i = 0; i < OrionStars::kStarCount; ++i)
        stars += R"({"name": "Star)" + std::to_string(i) +
                 R"(", "active": false, "components": [{"type": "OrionStar"}]},)";
    return stars;
}

// Seven unlit stars and the lines, beside the shipped player; the level counts up to 20 points.
std::string StarObjects() {
    return R"({"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [60, 1, 3]},
      {"name": "Orion", "components": [{"type": "OrionStars"}], "children": [)" +
           StarChildren() + R"({"name": "LinkGroup"}]})";
}

class OrionStarsTest : public test::ShippedPlayerLevel {
protected:
    OrionStarsTest() : ShippedPlayerLevel({}) {
        std::string scene = test::ShippedPlayerScene(StarObjects());
        const std::string manager = R"("type": "LevelManager",)";
        // Splices the score total in right after the manager's type. If that text were absent,
        // find would give npos and replace would throw, so a changed scene layout shows up here.
        scene.replace(scene.find(manager), manager.size(), manager + R"( "LevelScoreTotal": 20,)");
        WriteScene("Level_1", scene);
    }

    SceneObject& Stars() { return Object("Orion"); }
    void Light(int i) { Stars().Child(std::size_t(i)).SetActive(true); }
    bool Lit(int i) { return Stars().Child(std::size_t(i)).ActiveSelf(); }
    bool LinesShown() { return Stars().FindChild("LinkGroup")->ActiveSelf(); }
    int Score() { return Prefs().GetInt("LevelScore", 0); }
    // The dash marks a missing key and keeps it apart from a stored empty string.
    std::string Stored() { return Prefs().GetString(OrionStars::kStarsKey, "-"); }
};

TEST_F(OrionStarsTest, StoredStarsComeBackUnscoredAndTheRestCompleteTheLines) {
    const struct {
        const char* stored;
        std::vector<int> lit;
    } cases[] = {
        {"0,3,5", {0, 3, 5}}, {"3", {3}}, {"1,x,2.5, 4,9,-1,,6", {1, 4, 6}},  // only whole numbers of stars
    };
    Start("Level_1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs().DeleteKey("LevelScore");
        Prefs().SetString(OrionStars::kStarsKey, c.stored);
        StartAndLand();
        for (int i = 0; i < OrionStars::kStarCount; ++i)
            EXPECT_EQ(Lit(i), std::find(c.lit.begin(), c.lit.end(), i) != c.lit.end()) << "star " << i;
        EXPECT_EQ(Score(), 0) << "a restored star scores nothing";
        EXPECT_FALSE(LinesShown());
    }

    // The last case left 1, 4 and 6 lit, so this lights 0, 2, 3 and 5: four points, with none for
    // the restored three.
    for (int i = 0; i < OrionStars::kStarCount; ++i) {
        if (!Lit(i)) Light(i);
    }
    Frames(2);
    EXPECT_EQ(Score(), 4) << "each newly lit star scores once";
    EXPECT_TRUE(LinesShown());
    GameManager::Instance()->DeletePlayerPrefs = true;
    Prefs().SetString(OrionStars::kStarsKey, "0,3,5");
    StartAndLand();
    for (int i = 0; i < OrionStars::kStarCount; ++i)
        EXPECT_FALSE(Lit(i)) << "stored progress ignored: star " << i;
}

TEST_F(OrionStarsTest, LitStarsAreWrittenOnEverySaveAndNothingAfterAClear) {
    Start("Level_1");
    Prefs().SetString(OrionStars::kStarsKey, "6");
    StartAndLand();
    Prefs().SetString(OrionStars::kStarsKey, "earlier");
    Stars().Child(6).SetActive(false);
    level->SaveAllLevelPrefs();
    EXPECT_EQ(Stored(), "earlier") << "with none lit the stored value stays";

    // Lit in the order 5, 2 but stored as 2,5: the list goes by index.
    Light(5);
    Light(2);
    level->SaveAllLevelPrefs();
    EXPECT_EQ(Stored(), "2,5") << "a level save writes them, so a snapshot taken after it has them";

    level->ClearAllLevelPrefs();
    EXPECT_EQ(Stored(), "-");
    // Stars 2 and 5 are still lit, so a save that ignored the clear would bring 2,5 back.
    level->SaveAllLevelPrefs();
    Stars().GetComponent<OrionStars>()->OnLevelPrefsSave();  // as the application quit calls it
    EXPECT_EQ(Stored(), "-") << "nothing is written back after a clear";
}

TEST_F(OrionStarsTest, ASnapshotRestoresOneLitStarAsText) {
    Start("Level_1");
    // A lone 3 could pass for an int, yet the key has to be stored as a string.
    CheckpointsMenu::ParseCheckpoint({"OrionStars:3", "LevelScore:1"});
    EXPECT_EQ(Prefs().TypeOf(OrionStars::kStarsKey), PrefType::String);
    StartAndLand();
    EXPECT_TRUE(Lit(3));
    EXPECT_EQ(Score(), 1);
}

}  // namespace
}  // namespace sl
