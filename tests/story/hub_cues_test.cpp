// The cues in the office hub: what the focus and walk cues store for the hub to come back to.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/math/json_text.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "story/cues/ai_character_control.h"
#include "story/cues/focus.h"
#include "story/cues/set_target.h"
#include "story/cues/third_person_character.h"
#include "story/hub_fixture.h"

namespace sl::test {
namespace {

class HubCues : public HubLevels {};

// Both cues run from the moment their object becomes active. The visitor is neither of the hub's
// own two characters, so his walk must leave the store untouched.
TEST_F(HubCues, FocusWithoutASizeStoresMinusOneAndAStrangerWalksUnrecorded) {
    WriteOffice("", 5, R"({"name": "Focus", "active": false, "components": [{"type": "Focus",
        "cam": "Hub/OfficeCamera", "target": "Hub/Spot", "distance": 4, "forwardDir": [0, -1, 0],
        "smoothTime": -1}]},
      {"name": "Spot", "position": [3, 0, 1]},
      {"name": "Visitor", "position": [0, 0, 3], "components": [{"type": "ThirdPersonCharacter"},
        {"type": "AICharacterControl", "enabled": false}]},
      {"name": "Walk", "active": false, "components": [{"type": "SetTarget", "character": "Hub/Visitor",
        "target": "Hub/Spot", "speed": -1}]})");
    WriteHubLevel(0);
    EnterOffice();
    ASSERT_TRUE(Shown("Hub/OfficeCamera"));
    HubChild("Focus").SetActive(true);
    // The fallback of 0 differs from the expected -1, so a key that was never written fails the
    // check.
    EXPECT_FLOAT_EQ(Store().GetFloat("Ortho_OfficeCamera", 0), -1) << "kept as it stands";
    // The stored place is the target moved back against the view direction: (3, 0, 1) minus 4
    // times (0, -1, 0) gives (3, 4, 1).
    EXPECT_EQ(Store().GetString("Target_OfficeCamera"), ToJsonText(Vec3{3, 4, 1}));
    HubChild("Walk").SetActive(true);
    Frames(3);
    EXPECT_TRUE(HubChild("Visitor").GetComponent<AICharacterControl>()->Enabled()) << "the walk starts";
    const Vec3 visitor = HubChild("Visitor").GetTransform().Position();
    // Three frames are a tenth of a second, too short to walk from (0, 0, 3), so with a speed of
    // -1 he is placed on the target directly.
    EXPECT_FLOAT_EQ(visitor.x, 3);
    EXPECT_FLOAT_EQ(visitor.z, 1);
    EXPECT_FALSE(Store().HasKey("Target_Man") || Store().HasKey("Target_Woman"));
}

// The cues start disabled, so each can be run by hand once the walker and the flag are set.
TEST_F(HubCues, StoredOnlyForTheHubsOwnCharactersAndCameraAndNotWhilePrefsAreDeleted) {
    WriteOffice("", 5, R"({"name": "Spot", "position": [3, 0, 1]},
      {"name": "Other", "components": [{"type": "Camera"}]},
      {"name": "Cues", "components": [{"type": "SetTarget", "enabled": false, "target": "Hub/Spot", "speed": -1},
        {"type": "Focus", "enabled": false, "cam": "Hub/Other", "target": "Hub/Spot", "smoothTime": -1}]})");
    WriteHubLevel(0);
    EnterOffice();
    for (const char* name : {"Man", "Woman"}) {
        SceneObject& walker = HubChild(name);
        walker.AddComponent<ThirdPersonCharacter>();
        // The control starts switched off, so it is the cue that turns it on when the character is
        // first sent.
        walker.AddComponent<AICharacterControl>().SetEnabled(false);
    }
    // Clears whatever was stored while entering the office, so keys found later come from the
    // cues.
    Store().DeleteAll();
    auto& walk = *HubChild("Cues").GetComponent<SetTarget>();
    auto& focus = *HubChild("Cues").GetComponent<Focus>();
    GameManager& game = *GameManager::Instance();
    struct Case {
        const char* walker;
        bool deleting;
        const char* stored;  // none: nothing may be stored
    };
    for (Case c : {Case{"Man", true, nullptr}, Case{"Man", false, "Target_Man"},
                   Case{"Woman", false, "Target_Woman"}}) {
        game.DeletePlayerPrefs = c.deleting;
        walk.character = HubChild(c.walker).GetComponent<AICharacterControl>();
        walk.GotoTarget();
        EXPECT_TRUE(walk.character->Enabled()) << c.walker << ": the walk starts either way";
        // Both keys are checked for each walker, so a target stored under the other character's
        // name fails as well.
        for (const char* key : {"Target_Man", "Target_Woman"}) {
            const bool expected = c.stored && std::string_view(key) == c.stored;
            EXPECT_EQ(Store().HasKey(key), expected) << c.walker << " " << c.deleting << " " << key;
            if (expected) EXPECT_EQ(Store().GetString(key), ToJsonText(Vec3{3, 0, 1}));
        }
        // Without this, the man's key would still be there in the woman's case and fail it.
        Store().DeleteAll();
    }
    // Storing has to be allowed here, so that the missing keys below can only be due to the other
    // camera.
    game.DeletePlayerPrefs = false;
    focus.SetEnabled(true);
    EXPECT_EQ(HubChild("Other").GetTransform().Position().x, 3) << "the focus itself runs";
    EXPECT_FALSE(Store().HasKey("Target_OfficeCamera") || Store().HasKey("Ortho_OfficeCamera"))
        << "another camera than the hub's";
}

}  // namespace
}  // namespace sl::test
