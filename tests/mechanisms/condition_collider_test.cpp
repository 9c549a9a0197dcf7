/*
 * Checks that a bridge is solid only while the view matches one of its allowed directions, first
 * through the state of its components and then by walking the shipped player across. Each case
 * restarts the level, replaces the list of directions, runs frames so that the component can
 * react, and holds the right key until the player is across or the time is up. The walk confirms
 * that the switched components really decide whether the player is carried.
 */
#include "mechanisms/view/condition_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/shipped_player_level.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {
namespace {

// A road with a gap that a bridge closes only while it is solid.
constexpr std::string_view kBridge = R"(
  {"name": "Near", "template": "Platform", "position": [-2, -0.5, 0], "scale": [8, 1, 3]},
  {"name": "Bridge", "template": "Platform", "position": [4, -0.5, 0], "scale": [4, 1, 3],
   "components": [{"type": "ConditionCollider", "AllowDirections": [[0, 0, 1]]}]},
  {"name": "Far", "template": "Platform", "position": [10, -0.5, 0], "scale": [8, 1, 3]})";

class ConditionColliderTest : public test::ShippedPlayerLevel {
protected:
    ConditionColliderTest() : ShippedPlayerLevel({}) {
        WriteScene("Level_1", test::ShippedPlayerScene(kBridge));
    }
};

TEST_F(ConditionColliderTest, TheBridgeCarriesThePlayerOnlyWhileTheViewIsAllowed) {
    struct Case {
        const char* name;
        std::vector<Vec3> directions;
        bool componentOn;
        bool solid;
    };
    // The two angles bracket the limit: 17 degrees off still counts as allowed, 19 degrees does
    // not. The 17 degree case also lists a direction that does not match first, so a single match
    // anywhere in the list is enough.
    const float a17 = glm::radians(17.0f);
    const float a19 = glm::radians(19.0f);
    const std::vector<Case> cases = {
        {"looking along the allowed direction", {{0, 0, 1}}, true, true},
        {"17 degrees off", {{1, 0, 0}, {std::sin(a17), 0, std::cos(a17)}}, true, true},
        {"19 degrees off", {{std::sin(a19), 0, std::cos(a19)}}, true, false},
        {"another direction", {{1, 0, 0}}, true, false},
        {"no directions", {}, true, false},
        {"switched off: left solid", {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAndLand();
        SceneObject& bridge = Object("Bridge");
        auto* condition = bridge.GetComponent<ConditionCollider>();
        ASSERT_TRUE(condition);
        condition->AllowDirections = c.directions;
        condition->SetEnabled(true);
        Frames(1);
        // Switched off after a frame in which it made the bridge lose its solidity.
        if (!c.componentOn) condition->SetEnabled(false);
        Frames(1);
        // The proxy is a child of the bridge that bears the name of the walker it serves, here the
        // player.
        SceneObject* proxy = bridge.FindChild("Player");
        ASSERT_TRUE(proxy) << "the projection's proxy box for the player";
        EXPECT_EQ(bridge.GetComponent<PseudoPerspective>()->Enabled(), c.solid);
        EXPECT_EQ(bridge.GetComponent<BoxCollider>()->Enabled(), c.solid);
        EXPECT_EQ(proxy->ActiveSelf(), c.solid);

        Key("Right", true);
        // Near ends at x 2 and Far begins at x 6, so x 9 lies well beyond the bridge. A player who
        // falls never gets there, and the 90 frames end the loop instead.
        for (int i = 0; i < 90 && player->GetTransform().Position().x < 9; ++i) Frames(1);
        Key("Right", false);
        const Vec3 at = player->GetTransform().Position();
        if (c.solid) {
            EXPECT_GT(at.x, 8.9f) << "crossed";
            EXPECT_NEAR(at.y, 0, 0.05f);
        } else {
            EXPECT_LT(at.y, -0.5f) << "fell through the gap at x " << at.x;
        }
    }
}

}  // namespace
}  // namespace sl
