#include <gtest/gtest.h>

#include <string_view>

#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "story/hub_fixture.h"

namespace sl {
namespace {

// The house's view and the hook that gives it the screen, as the house canvas carries it.
constexpr std::string_view kHouseView = R"(
  {"name": "HouseView", "components": [{"type": "Camera"}, {"type": "CameraTarget"}]},
  {"name": "ToHouse", "active": false, "components": [{"type": "SwitchToHouse",
     "cameraHouse": "../HouseView", "cameraOffice": "../OfficeCamera"}]})";

class HouseHandBackTest : public test::HubLevels {};

// A level video puts the house on screen before the office has looked at the level's camera: the
// hand-back after it must still bring that camera back, or the level stays frozen without one.
TEST_F(HouseHandBackTest, TheLevelsCameraTakenByTheHouseComesBackWithTheLevel) {
    WriteOffice("", 5, kHouseView);
    WriteHubLevel(0);
    EnterOffice();
    Frames(70);
    SceneObject& main = *GetEngine().Scenes().ActiveScene()->FindPath("Main Camera");
    ASSERT_TRUE(main.ActiveSelf());
    HubChild("ToHouse").SetActive(true);
    ASSERT_FALSE(main.ActiveSelf()) << "the house takes the screen";
    HubChild("ToHouse").SetActive(false);
    EXPECT_FALSE(main.ActiveSelf()) << "the house gives the screen to the office, not the level";

    GameManager::Instance()->Start(Office::OfficeSwitchToLevel(hub, 0.1f, false));
    Frames(20);
    EXPECT_TRUE(main.ActiveSelf());
}

}  // namespace
}  // namespace sl
