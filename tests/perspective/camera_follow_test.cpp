#include <gtest/gtest.h>

#include <cmath>

#include "perspective/camera/follow_target.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The player has no controller, so the frame step leaves the camera alone and the tests drive
// the grounded rule themselves.
constexpr std::string_view kFollowScene = R"({"version": 1, "objects": [
  {"name": "Player", "tag": "Player", "position": [3, 1, 5]},
  {"name": "Cam", "tag": "MainCamera", "components": [
    {"type": "Camera"}, {"type": "FollowTarget", "distance": 12, "OffsetYaw": -0.5}]}]})";

// Ground ends at x = 2. The player's controller is off, so the test sets its grounded state.
constexpr std::string_view kInAirScene = R"({"version": 1, "objects": [
  {"name": "Ground", "layer": "Platforms", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior", "enabled": false}]},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 1, -12], "components": [
    {"type": "Camera"}, {"type": "FollowTarget", "OffsetYaw": 0, "PlatformMask": ["Platforms"]}]}]})";

class CameraFollowTest : public test::GameFixture {
protected:
    CameraFollowTest() {
        WriteScene("Follow", kFollowScene);
        WriteScene("InAir", kInAirScene);
    }

    void StartFollow() {
        Start("Follow");
        Frames(1);
        follow = Object("Cam").GetComponent<FollowTarget>();
        ASSERT_TRUE(follow && follow->Proxy());
    }
    Vec3 Camera() { return Object("Cam").GetTransform().Position(); }
    Vec3 Goal() { return follow->Proxy()->GetTransform().Position(); }

    FollowTarget* follow = nullptr;
};

TEST_F(CameraFollowTest, TheGoalSitsBehindTheTargetAtPitchAndSideOffset) {
    StartFollow();
    EXPECT_TRUE(follow->Proxy()->CompareTag("FollowTargetProxy"));
    follow->ForceFollowPlayer(true, false);
    const Vec3 expected{3 - 0.5f, 1 + 1, 5 - 12};
    EXPECT_TRUE(ApproxEqual(Camera(), expected));
    EXPECT_TRUE(ApproxEqual(Goal(), expected));
}

TEST_F(CameraFollowTest, SmoothFollowOfAMovingTargetSettlesWithoutOvershootOrWobble) {
    StartFollow();
    follow->ForceFollowPlayer(true, false);
    Transform& player = Object("Player").GetTransform();
    constexpr float kSpeed = 6;  // units a second along x
    float lastLag = 0;
    float lastChange = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        player.SetPosition(player.Position() + Vec3{kSpeed / 30, 0, 0});
        follow->ForceFollowPlayer(false, false);
        Frames(1);
        const float lag = follow->GoalPosition().x - Camera().x;
        ASSERT_GE(lag, 0) << "the camera passed its goal in frame " << frame;
        // The lag grows toward a constant and never swings back.
        const float change = lag - lastLag;
        EXPECT_GE(change, -1e-4f) << "frame " << frame;
        if (frame > 5) EXPECT_LE(change, lastChange + 1e-4f) << "frame " << frame;
        lastChange = change;
        lastLag = lag;
    }
    EXPECT_LT(lastChange, 1e-3f);
    // The goal object keeps the goal's place at the camera's height.
    EXPECT_NEAR(Goal().x, follow->GoalPosition().x, 1e-4);
    EXPECT_NEAR(Goal().y, Camera().y, 1e-4);
}

TEST_F(CameraFollowTest, ZoomChangesTheChosenValueWithinItsRange) {
    StartFollow();
    follow->zoomSpeed = 1;
    follow->mouseWheelOperation = MouseWheelOpertion::EMWO_DISTANCE;
    // No range: the distance rate divides by its top, so the input is ignored.
    follow->AdjustCamera(1);
    EXPECT_EQ(follow->distance, 12);

    follow->minDistance = 10;
    follow->maxDistance = 30;
    follow->AdjustCamera(1);
    EXPECT_LT(follow->distance, 12);  // a positive input comes closer
    for (int i = 0; i < 50; ++i) follow->AdjustCamera(1);
    EXPECT_EQ(follow->distance, 10);

    follow->mouseWheelOperation = MouseWheelOpertion::EMWO_PITCH_VERTICAL;
    follow->PitchMinMax = {0.05f, 5};
    for (int i = 0; i < 50; ++i) follow->AdjustCamera(1);
    EXPECT_EQ(follow->OffsetPitch(), 5);
    for (int i = 0; i < 50; ++i) follow->AdjustCamera(-1);
    EXPECT_EQ(follow->OffsetPitch(), 0.05f);

    follow->mouseWheelOperation = MouseWheelOpertion::EMWO_NONE;
    follow->AdjustCamera(1);
    EXPECT_EQ(follow->OffsetPitch(), 0.05f);
}

TEST_F(CameraFollowTest, DisablingTheFollowLeavesTheCameraAndPutsTheGoalAtTheGoalOnce) {
    StartFollow();
    const Vec3 before = Camera();
    follow->EnableFollow(false);
    EXPECT_FALSE(follow->followed);
    EXPECT_TRUE(ApproxEqual(Camera(), before));
    EXPECT_TRUE(ApproxEqual(Goal(), follow->GoalPosition()));
}

TEST_F(CameraFollowTest, AnOrbitStepRestoresForceFollowXAndTakesTheNewViewAtItsEnd) {
    StartFollow();
    follow->ForceFollowX = false;
    follow->OnCameraRotationStarted();
    follow->ForceFollowX = true;
    Object("Cam").GetTransform().SetEulerAngles({0, 90, 0});
    follow->OnCameraDirChanged();
    EXPECT_FALSE(follow->ForceFollowX);
    EXPECT_TRUE(ApproxEqual(follow->Dir(), {1, 0, 0}));
}

TEST_F(CameraFollowTest, InTheAirTheCameraHoldsItsHeightAndOverAHoleItsPlace) {
    Start("InAir");
    follow = Object("Cam").GetComponent<FollowTarget>();
    SceneObject* player = GetEngine().FindWithTag("Player");
    ASSERT_TRUE(follow && player);
    QuilloController* controller = player->GetComponent<QuilloController>();
    Transform& tm = player->GetTransform();
    auto move = [&](Vec3 position, bool grounded, int frames) {
        for (int i = 0; i < frames; ++i) {
            tm.SetPosition(position);
            controller->State().IsCollidingBelow = grounded;
            Frames(1);
        }
    };
    move({0, 0, 0}, true, 30);
    EXPECT_NEAR(Camera().y, 1, 1e-3);

    // Take off, then up and a little along: ground stays below, so the camera follows sideways only.
    move({0, 0, 0}, false, 1);
    move({0.5f, 1.5f, 0}, false, 20);
    EXPECT_TRUE(follow->FallingStart());
    EXPECT_NEAR(Camera().y, 1, 1e-3);
    EXPECT_NEAR(Camera().x, 0.5f, 0.05f);

    // Past the ledge and falling: the camera stays where ground was last seen, height included.
    move({1.5f, 0.5f, 0}, false, 20);
    const float lastGroundX = Camera().x;
    move({4, 0.05f, 0}, false, 5);
    move({4, -3, 0}, false, 30);
    EXPECT_NEAR(Camera().x, lastGroundX, 0.05f);
    EXPECT_LT(Camera().x, 2);
    EXPECT_NEAR(Camera().y, 1, 1e-3);

    // Landing lets the grounded rule catch up.
    move({4, -3, 0}, true, 40);
    EXPECT_FALSE(follow->FallingStart());
    EXPECT_NEAR(Camera().x, 4, 0.05f);
    EXPECT_NEAR(Camera().y, -2, 0.05f);
}

}  // namespace
}  // namespace sl
