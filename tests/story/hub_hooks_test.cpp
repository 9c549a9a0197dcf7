/*
 * Tests the story hooks that switch between level and office: level-end and office switches, the
 * way back to the level, the intro sequence and the house camera. OpenOffice writes an office and
 * a Level_0, wakes the hub and runs until the opening fade is over; the tests then switch hooks on
 * and step frames of 1/30 s to watch stage, visibility and stored keys. Level objects are reached
 * through the active scene but hub objects through `hub`, because the hub lives on after Level_0
 * has replaced the office scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/render/render_targets.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "story/hub/game_intro.h"
#include "story/hub_fixture.h"

namespace sl {
namespace {

// OpenOffice writes only Level_0, so Intro0 matches the level that loads and Intro1 stands for an
// intro that must keep out of it.
constexpr std::string_view kIntros = R"({"name": "Intros", "children": [
      {"name": "Intro0", "components": [{"type": "GameIntro", "LevelId": 0}]},
      {"name": "Intro1", "components": [{"type": "GameIntro", "LevelId": 1}]}]})";

class HubHooksTest : public test::HubLevels {
protected:
    /// A new hub game over Level_0, with the level's `objects`, run until the office is open.
    void OpenOffice(std::string_view objects = "", std::string_view hubChildren = kIntros) {
        WriteOffice("", 5, hubChildren);
        WriteHubLevel(0, objects);
        EnterOffice();
        // 70 frames are about 2.3 s, enough for the two-second opening black to clear.
        Frames(70);
    }
    /// An object of the level, active or not.
    SceneObject& InLevel(std::string_view path) {
        // FindPath also reaches inactive objects, which Shown cannot see; the path must name an
        // object that exists in the level.
        return *GetEngine().Scenes().ActiveScene()->FindPath(path);
    }
    void Activate(std::string_view path) { InLevel(path).SetActive(true); }
    GameIntro& Intro(std::string_view name) {
        return *hub->Object()
                    .FindChild(std::string("Intros/") + std::string(name))
                    ->GetComponent<GameIntro>();
    }
};

TEST_F(HubHooksTest, ASwitchToTheOfficeActsOnlyBelowItsStageAndOnlyOnce) {
    std::string objects;
    for (int i = 0; i < 3; ++i) {
        objects += R"({"name": "Switch)" + std::to_string(i) + R"(", "active": false, "components": [
          {"type": "LevelSwitchToOffice", "StageId": 1, "StartDelay": 0.1, "SwitchDelay": 0.1,
           "triggersWhenSwitchDone": ["../Done"]}]},)";
    }
    objects += R"({"name": "Done", "active": false},)";
    OpenOffice(objects);
    struct Case {
        int stage;
        int after;
        bool acts;
    };
    // Every switch has StageId 1 and raises a lower stage by a single step: -1 becomes 0, not 1,
    // and 0 becomes 1, while at 1 it does nothing.
    const Case cases[] = {{-1, 0, true}, {0, 1, true}, {1, 1, false}};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        // Each round starts with the hub closed, so finding it active afterwards shows that this
        // round's switch opened it.
        hub->Close(false);
        hub->SetStageId(c.stage);
        Activate("Switch" + std::to_string(i));
        // Ten frames are 0.33 s, which covers both delays of 0.1 s.
        Frames(10);
        EXPECT_EQ(hub->StageId(), c.after) << "from stage " << c.stage;
        EXPECT_EQ(hub->Object().ActiveSelf(), c.acts) << "from stage " << c.stage;
        EXPECT_EQ(Shown("Done"), c.acts);
        // The three switches share Done, so it is hidden again; otherwise the next round would see
        // the old trigger.
        InLevel("Done").SetActive(false);
    }
    // Started hooks act once: showing the first again changes nothing.
    hub->Close(false);
    hub->SetStageId(-1);
    // Hiding the switch first makes the next activation a real change. If it acted again, the
    // stage would go from -1 to 0.
    InLevel("Switch0").SetActive(false);
    Activate("Switch0");
    Frames(10);
    EXPECT_EQ(hub->StageId(), -1);
}

TEST_F(HubHooksTest, EachStartedLevelEndHookRaisesTheStage) {
    OpenOffice(R"({"name": "End0", "active": false, "components": [{"type": "LevelEndStartVideo"}]},
      {"name": "End1", "active": false, "components": [{"type": "LevelEndStartVideo"}]},)");
    hub->SetStageId(-1);
    Activate("End0");
    // One frame lets the first hook start before the second is shown, so the stage goes -1, 0, 1.
    Frames(1);
    Activate("End1");
    Frames(1);
    EXPECT_EQ(hub->StageId(), 1);
}

TEST_F(HubHooksTest, BackToTheLevelUnlocksThePlayerAndKeepsTheOfficePositions) {
    OpenOffice(R"({"name": "Back", "active": false, "components": [
      {"type": "OfficeSwitchToLevel", "SwitchDelay": 0.2, "triggersWhenSwitchDone": ["../Done"]}]},
      {"name": "Done", "active": false},)");
    QuilloController* player = GetEngine().FindWithTag("Player")->GetComponent<QuilloController>();
    ASSERT_TRUE(player);
    player->IsLocked = true;
    InputManager::Instance()->ForbidInput = true;
    Activate("Back");
    Frames(1);
    EXPECT_TRUE(Shown("Done")) << "its triggers fire at once";
    EXPECT_FALSE(hub->Object().ActiveSelf());
    EXPECT_TRUE(Store().HasKey("Target_Man") && Store().HasKey("Ortho_OfficeCamera"));
    Frames(10);
    EXPECT_TRUE(player->IsLocked) << "the unlock waits half a second after the switch";
    // This makes 26 frames, 0.87 s, past the 0.2 s switch delay plus half a second; the check
    // before it stood at 11 frames, 0.37 s.
    Frames(15);
    EXPECT_FALSE(player->IsLocked);
    EXPECT_FALSE(InputManager::Instance()->ForbidInput);
    EXPECT_TRUE(InputManager::Instance()->Enabled());
}

TEST_F(HubHooksTest, TheIntroKeepsItsLevelDarkThenHandsItToTheTitleCardOnTime) {
    OpenOffice();
    EXPECT_FALSE(Shown("Main Camera") || Shown("GUI") || Shown("Culling")) << "the level is dark";
    EXPECT_FALSE(LevelManager::Instance()->Object().ActiveSelf());
    EXPECT_TRUE(Intro("Intro0").Armed());
    EXPECT_FALSE(Intro("Intro1").Armed()) << "another level's intro leaves this load alone";

    Intro("Intro0").SetEnabled(true);
    Intro("Intro1").SetEnabled(true);
    // Frames of 1/30 s from the intro's start, checked a little before and after each step.
    int frame = 0;
    // Takes seconds since the intro's start, not a step: at(10.1) after at(9.9) runs the 6 frames
    // from 297 to 303. Times must therefore not go backwards, and rounding keeps a product just
    // below a whole number from losing a frame.
    auto at = [&](double s) {
        const int target = int(std::lround(s * 30));
        Frames(target - frame);
        frame = target;
    };
    at(9.9);
    // GUI itself is still hidden, so Shown would be false either way; only the fader's own flag
    // tells whether it is on.
    EXPECT_FALSE(InLevel("GUI/Fader").ActiveSelf());
    at(10.1);
    EXPECT_TRUE(InLevel("GUI/Fader").ActiveSelf()) << "black at 10 s";
    at(11.9);
    EXPECT_FALSE(Shown("GUI"));
    at(12.1);
    EXPECT_TRUE(Shown("GUI")) << "the level GUI at 12 s";
    EXPECT_FALSE(hub->Object().ActiveSelf()) << "the office closes two frames later";
    EXPECT_TRUE(Store().HasKey("Target_OfficeCamera"));
    // The intro is a child of the hub, yet its sequence has to go on after the hub was switched
    // off at 12 s.
    at(16.9);
    EXPECT_FALSE(Shown("Main Camera"));
    EXPECT_TRUE(Intro("Intro0").Enabled());
    at(17.1);
    EXPECT_TRUE(Shown("GUI/Menu")) << "the title card at 17 s";
    EXPECT_FALSE(Intro("Intro0").Enabled());
    at(18.1);
    EXPECT_TRUE(Shown("Main Camera") && Shown("Culling")) << "the cameras at 18 s";
}

TEST_F(HubHooksTest, TheHouseCameraTakesTheScreenWhileItsHookIsActive) {
    // These children replace the intros, so nothing darkens the level and its main camera is
    // active at the start.
    OpenOffice("", R"({"name": "HouseView", "components": [{"type": "Camera"}, {"type": "CameraTarget"}]},
      {"name": "ToHouse", "active": false, "components": [{"type": "SwitchToHouse",
         "cameraHouse": "../HouseView", "cameraOffice": "../OfficeCamera"}]})");
    Camera& house = *HubChild("HouseView").GetComponent<Camera>();
    const RenderTextureRef picture = TargetTexture(house);
    ASSERT_TRUE(picture);
    SceneObject& main = InLevel("Main Camera");
    ASSERT_TRUE(main.ActiveSelf());
    HubChild("ToHouse").SetActive(true);
    // No frame runs between activation and these checks, so the hook has to act at once.
    EXPECT_FALSE(TargetTexture(house)) << "the house camera draws to the screen";
    EXPECT_FALSE(HubChild("OfficeCamera").ActiveSelf());
    EXPECT_FALSE(main.ActiveSelf());
    HubChild("ToHouse").SetActive(false);
    EXPECT_EQ(TargetTexture(house), picture);
    EXPECT_TRUE(HubChild("OfficeCamera").ActiveSelf());
    EXPECT_FALSE(main.ActiveSelf()) << "the level's camera stays off";
}

TEST_F(HubHooksTest, AnIntroGoneWithTheHubLeavesLaterLevelsAlone) {
    OpenOffice();
    // The credits destroy the hub with its intros still waiting for loads.
    GetEngine().Destroy(hub->Object());
    // The hub is gone after this frame, so `hub` must not be used from here on and the test asks
    // Office::Instance() instead.
    Frames(1);
    EXPECT_FALSE(Office::Instance());
    GetEngine().Scenes().LoadScene("Level_0");
    Frames(3);
    EXPECT_TRUE(Shown("Main Camera") && Shown("GUI")) << "no intro darkens the level";
}

}  // namespace
}  // namespace sl
