/*
 * Checks three level cues by what they leave on their materials and in the preferences: a card
 * that takes a picture from a file, a landmark that brightens when a trail passes through it, and
 * a highlight that pulses once switched on. The scene is written once per test, and a further
 * StartAndLand loads it afresh to stand for a later session. Materials and components are
 * therefore looked up again after a restart, while the preferences carry the state across.
 */
#include <gtest/gtest.h>

#include "level/shipped_player_level.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/collect/creature_intro.h"
#include "story/collect/guide_highlight.h"
#include "story/collect/land_mark.h"

namespace sl {
namespace {

// Trail_Sprite starts 12 units from Mark, so no visit counts before a test moves it. Both have
// kinematic bodies and trigger colliders, since a visit is noticed by overlap and nothing should
// push or drop them. The landmark's curve ends at 1, which is why a finished glow shows a
// _Progress of 1.
constexpr std::string_view kHints = R"(
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]},
  {"name": "Card", "components": [{"type": "MeshRenderer", "mesh": "Quad"}, {"type": "MeshMaterials", "materials": ["Level/Beacon"]},
     {"type": "CreatureIntro", "IntroRenderer": ["Card"]}]},
  {"name": "Mark", "tag": "LandMark", "position": [6, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Level/Beacon"]},
     {"type": "BoxCollider", "isTrigger": true},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "LandMark", "ProgressCurve": [[0, 0], [1, 1]]}]},
  {"name": "Trail_Sprite", "position": [-6, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
     "size": [0.3, 0.3, 0.3]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Glint", "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Level/Beacon"]},
     {"type": "GuideHighlight", "ColorScaleAnim": [[0, 0], [1, 2]]}]})";

/// A 1x1 picture.
constexpr unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                  0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                  0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                                  0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
                                  0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00,
                                  0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class LevelHintsTest : public test::ShippedPlayerLevel {
protected:
    LevelHintsTest() : ShippedPlayerLevel({}) { WriteScene("Level_1", test::ShippedPlayerScene(kHints)); }
    // Looks the object up at call time, so a call after a restart gives the new level's material.
    MaterialRef MaterialOf(std::string_view path) {
        return MaterialsOf(*Object(path).GetComponent<Renderer>())->Material();
    }
    /// The trail flies into the landmark and out again (this one, not the player's own).
    void Visit() {
        Transform& trail = GetEngine().Scenes().ActiveScene()->FindPath("Trail_Sprite")->GetTransform();
        // The three frames inside let the overlap be noticed. The 40 outside give the glow time to
        // finish, so the next visit starts from rest.
        trail.SetPosition({6, 1, 0});
        Frames(3);
        trail.SetPosition({-6, 1, 0});
        Frames(40);
    }
};

TEST_F(LevelHintsTest, AnIntroCardTakesItsPictureAndAnUndecodableOneCountsAsMissing) {
    const struct {
        const char* name;
        std::string file;
        bool textured;
    } cases[] = {
        {"a picture", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng), true},
        {"not a picture", "garbage", false},
        {"no file", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one content folder, so the picture of the case before has to go first.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove(content.Path() / "Data/English/Objects/Card.png");
        // An empty string stands for no file at all, not for an empty file.
        if (!c.file.empty()) WriteContent("Data/English/Objects/Card.png", c.file);
        StartAndLand();
        Frames(2);
        EXPECT_EQ(MaterialOf("Card")->GetMainTexture() != nullptr, c.textured);
    }
}

TEST_F(LevelHintsTest, EachTrailVisitBrightensTheLandmarkAStepAndTheValueIsKept) {
    StartAndLand();
    MaterialRef mark = MaterialOf("Mark");
    // A known start makes the steps exact: from 1, each visit adds 0.25 up to 1.75, and the stored
    // value has to match the material's.
    mark->SetFloat("_ColorScale", 1);
    for (float expected : {1.25f, 1.5f, 1.75f}) {
        Visit();
        EXPECT_FLOAT_EQ(mark->GetFloat("_ColorScale"), expected);
        EXPECT_FLOAT_EQ(Prefs().GetFloat("LandMarkClrScale"), expected);
        EXPECT_FLOAT_EQ(mark->GetFloat("_Progress"), 1) << "the glow ran to its end";
        EXPECT_FALSE(Object("Mark").GetComponent<LandMark>()->Animating());
    }
    Frames(1);
    StartAndLand();
    // This start did not set the scale by hand; the value arrives through LandMarkClrScale, stored
    // by the third visit.
    EXPECT_FLOAT_EQ(MaterialOf("Mark")->GetFloat("_ColorScale"), 1.75f) << "a resumed level takes the value";
    level->ClearAllLevelPrefs();
    EXPECT_FALSE(Prefs().HasKey("LandMarkClrScale"));
}

TEST_F(LevelHintsTest, AHighlightSwitchedOnIsRememberedUntilTheLevelStateIsCleared) {
    StartAndLand();
    GuideHighlight& glint = *Object("Glint").GetComponent<GuideHighlight>();
    EXPECT_FALSE(glint.Enabled()) << "off until level data switches it on";
    // Switching it on is what stores it, under a key equal to the object's name.
    glint.SetEnabled(true);
    Frames(15);
    EXPECT_GT(MaterialOf("Glint")->GetFloat("_ColorScale"), 0.5f) << "it pulses";
    EXPECT_EQ(Prefs().GetInt("Glint"), 1);

    StartAndLand();
    EXPECT_TRUE(Object("Glint").GetComponent<GuideHighlight>()->Enabled())
        << "a resumed level shows it again";
    // The highlight is still enabled here, so the restart below also shows that leaving the level
    // does not write the key back.
    level->ClearAllLevelPrefs();
    EXPECT_FALSE(Prefs().HasKey("Glint")) << "cleared while on";
    StartAndLand();
    EXPECT_FALSE(Object("Glint").GetComponent<GuideHighlight>()->Enabled());

    // The key is put back by hand so that there is something to remember; with DeletePlayerPrefs
    // set, the start must not act on it.
    Prefs().SetInt("Glint", 1);
    game->DeletePlayerPrefs = true;
    StartAndLand();
    EXPECT_FALSE(Object("Glint").GetComponent<GuideHighlight>()->Enabled()) << "a new game does not";
    game->DeletePlayerPrefs = false;
}

}  // namespace
}  // namespace sl
