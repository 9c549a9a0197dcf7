#include "world/water_plane.h"

#include <gtest/gtest.h>

#include <string_view>

#include "level/shipped_player_level.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {
namespace {

// A surface far below the player, heading for -7 at two units a second.
constexpr std::string_view kWaterObjects = R"(
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [60, 1, 3]},
  {"name": "Water", "position": [0, -10, 0], "components": [{"type": "WaterPlane", "TargetLevel": -7, "MoveSpeed": 2}]}
)";

class WaterPlaneTest : public test::ShippedPlayerLevel {
protected:
    WaterPlaneTest() : ShippedPlayerLevel({}) {
        WriteScene("Level_1", test::ShippedPlayerScene(kWaterObjects));
    }

    WaterPlane& Water() { return *Object("Water").GetComponent<WaterPlane>(); }
    float Height() { return Object("Water").GetTransform().Position().y; }
    void SetHeight(float y) { Object("Water").GetTransform().SetPosition(Vec3(0, y, 0)); }
};

TEST_F(WaterPlaneTest, TheSurfaceStartsOnItsTargetAndMovesWithoutOvershoot) {
    Start("Level_1");
    EXPECT_FLOAT_EQ(Height(), -7) << "placed at once on the level data's target";

    Water().SetTargetLevel(-4);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("WaterLevel"), -4);
    Frames(30);  // one second: two units
    EXPECT_NEAR(Height(), -5, 0.1f);
    Frames(20);
    EXPECT_NEAR(Height(), -4, 1e-5f) << "the last step takes only the remainder";

    // The stored level wins over the level data, even when stored progress is otherwise ignored.
    GameManager::Instance()->DeletePlayerPrefs = true;
    Start("Level_1");
    EXPECT_FLOAT_EQ(Height(), -4);
}

TEST_F(WaterPlaneTest, ThePlayerDrownsOnlyOnceTheSurfaceIsAboveItsMiddle) {
    StartAndLand();
    const Bounds proxy = controller->ColliderProxy()->Bounds();
    const float line = proxy.Min().y + proxy.Size().y * Water().Ratio;
    Water().TargetLevel = line;
    SetHeight(line);
    Frames(3);
    EXPECT_EQ(level->PlayerKilledCount(), 0) << "exactly at the line is not over it";

    Water().TargetLevel = line + 0.01f;
    SetHeight(line + 0.01f);
    Frames(1);
    EXPECT_EQ(level->PlayerKilledCount(), 1);
}

}  // namespace
}  // namespace sl
