/*
 * Checks how the camera changes between orthographic and perspective. Trigger zones on the
 * player's path carry a CameraModeSwitch that acts after a delay, at once or as a fade, and a
 * separate PerspectiveSwitch holds the player still while it shows the perspective view. The tests
 * switch a zone or component on, run frames at 30 a second up to either side of the expected
 * moment, and read the camera together with the follow and bounds components that the fade turns
 * off meanwhile.
 */
#include "perspective/camera/camera_modes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level/player_bounds.h"
#include "perspective/camera/follow_target.h"
#include "platform/scene/camera.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The shipped camera rig, a bare player whose proxy box stands in two switch zones (inactive until
// a test switches one on).
constexpr std::string_view kModesScene = R"({"version": 1, "objects": [
  {"name": "Rig", "template": "CameraRig", "position": [0, 0, -10]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "CharacterBehavior", "enabled": false},
    {"type": "PlayerBounds"}],
   "children": [{"name": "Proxy", "layer": "ChrProxy",
                 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}]}]},
  {"name": "ToOrtho", "active": false, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "CameraModeSwitch", "Mode": "ECM_ORTHO", "Delay": 0.1}]},
  {"name": "ToPerspective", "active": false, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "CameraModeSwitch", "Mode": "ECM_PERSPECTIVE", "Delay": 0.1, "FadeInTime": 1,
     "PerspectiveFovCurve": [[0, 0.5], [1, 1]]}]}]})";

constexpr std::string_view kSwitchScene = R"({"version": 1, "objects": [
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "QuilloController", "enabled": false}]},
  {"name": "Look", "components": [{"type": "PerspectiveSwitch", "playerLockTime": 0.5, "camFarPlane": 80}]}]})";

class CameraModesTest : public test::GameFixture {
protected:
    CameraModesTest() {
        // kModesScene builds its rig from the CameraRig template, so that file has to be in place
        // before Start loads the scene.
        UseShipped("Templates/CameraRig.json");
        WriteScene("Modes", kModesScene);
        WriteScene("Switch", kSwitchScene);
    }
    // Call this first in the tests that use the rig; the two pointers below are null until then.
    void StartModes() {
        Start("Modes");
        camera = Camera::Main();
        ASSERT_TRUE(camera);
        follow = camera->GetComponent<FollowTarget>();
        ASSERT_TRUE(follow);
    }
    // Goes through the scene's roots because the zones start inactive. It returns a reference, so
    // an unknown name has to throw instead of giving null.
    SceneObject& Zone(std::string_view name) {
        Scene* scene = GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == name) return scene->Root(i);
        }
        throw std::runtime_error("no zone");
    }

    Camera* camera = nullptr;
    FollowTarget* follow = nullptr;
};

TEST_F(CameraModesTest, TheRigCarriesTheCameraPieces) {
    StartModes();
    EXPECT_TRUE(camera->Object().FindChild("FollowTargetProxy"));
    SceneObject* culling = camera->Object().FindChild("CullingCam");
    ASSERT_TRUE(culling);
    EXPECT_TRUE(culling->CompareTag("CullingCam"));
}

TEST_F(CameraModesTest, ASwitchToOrthographicHappensAtOnceAndLeavesTheFollowOn) {
    StartModes();
    Zone("ToOrtho").SetActive(true);
    // The zone's delay of 0.1 seconds is 3 frames. Two frames must not be enough, and the 10 that
    // follow are well past it.
    Frames(2);
    EXPECT_FALSE(camera->Orthographic()) << "waits its delay";
    Frames(10);
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_TRUE(follow->Enabled());
    EXPECT_FALSE(Zone("ToOrtho").GetComponent<CameraModeSwitch>()->Fading());
}

TEST_F(CameraModesTest, TheFadeToPerspectiveKeepsTheLookAtPointsSizeAndEndsExactly) {
    StartModes();
    // The rig starts in perspective, so the test sets the mode that the zone is meant to leave.
    camera->SetOrthographic(true);
    const Transform& tm = camera->GetTransform();
    // A point 20 ahead of the camera. With the full 60 degree view half the visible height there
    // is tan(30) * 20, about 11.55, and the fade has to keep that height while the angle changes.
    const Vec3 lookAt = tm.Position() + tm.Forward() * 20.0f;
    const float halfHeight = std::tan(30 * kDeg2Rad) * 20;
    Zone("ToPerspective").SetActive(true);
    auto* zone = Zone("ToPerspective").GetComponent<CameraModeSwitch>();
    // Counts the frames spent waiting out the zone's delay; the limit keeps a fade that never
    // starts from hanging the test.
    int frames = 0;
    while (!zone->Fading() && frames++ < 20) Frames(1);
    ASSERT_TRUE(zone->Fading());
    EXPECT_FALSE(camera->Orthographic());
    // The fade moves the camera itself, so the follow has to be off for as long as it lasts. Both
    // components are checked again at the end.
    EXPECT_FALSE(follow->Enabled());
    auto* bounds = GetEngine().FindWithTag("Player")->GetComponent<PlayerBounds>();
    EXPECT_FALSE(bounds->Enabled());
    Frames(10);
    ASSERT_TRUE(zone->Fading());
    const float fov = camera->FieldOfView();
    EXPECT_GT(fov, 30);
    EXPECT_LT(fov, 60);
    // Height kept means distance = half height / tan(half angle). A view of 45 degrees, for
    // example, puts the camera 11.55 / 0.414, about 27.9 from the point, and at 60 it is back at
    // 20.
    EXPECT_NEAR(glm::length(lookAt - tm.Position()), halfHeight / std::tan(fov * 0.5f * kDeg2Rad), 1e-3);
    // 40 frames since the fade began are 1.33 seconds, more than its FadeInTime of 1.
    Frames(30);
    EXPECT_FALSE(zone->Fading());
    // Compared exactly, because the last step has to set the final angle and not stop one frame's
    // worth short of it.
    EXPECT_EQ(camera->FieldOfView(), 60);
    EXPECT_NEAR(glm::length(lookAt - tm.Position()), 20, 1e-4);
    EXPECT_TRUE(follow->Enabled());
    EXPECT_TRUE(bounds->Enabled());
}

TEST_F(CameraModesTest, WithoutTheProcedureTheSwitchIsImmediateAndTheCameraStays) {
    StartModes();
    camera->SetOrthographic(true);
    const Vec3 before = camera->GetTransform().Position();
    // Set while the zone is still inactive, so the switch finds the value when the player is first
    // seen inside.
    Zone("ToPerspective").GetComponent<CameraModeSwitch>()->Procedure = false;
    Zone("ToPerspective").SetActive(true);
    Frames(10);
    EXPECT_FALSE(camera->Orthographic());
    EXPECT_EQ(camera->FieldOfView(), 60);
    EXPECT_TRUE(ApproxEqual(camera->GetTransform().Position(), before));
    EXPECT_TRUE(follow->Enabled());
}

TEST_F(CameraModesTest, APerspectiveLookHoldsThePlayerForItsTimeThenGoesBackToOrthographic) {
    Start("Switch");
    Camera* main = Camera::Main();
    auto* look = Object("Look").GetComponent<PerspectiveSwitch>();
    auto* controller = GetEngine().FindWithTag("Player")->GetComponent<QuilloController>();
    EXPECT_FALSE(look->Enabled());
    EXPECT_FALSE(main->Orthographic()) << "switching itself off at load changes nothing";
    main->SetOrthographic(true);
    // Gives the player a speed, so that the zero found after the look starts is the look's doing.
    controller->SetForce({2, 5});

    // Enabling the component is what starts the look; it switches itself off again when the lock
    // time is over.
    look->SetEnabled(true);
    EXPECT_FALSE(main->Orthographic());
    EXPECT_FLOAT_EQ(main->NearClipPlane(), 0.01f);
    EXPECT_EQ(main->FarClipPlane(), 80);
    EXPECT_FALSE(controller->IsGravityActive());
    EXPECT_EQ(controller->Speed(), (Vec2{0, 0}));
    // 12 frames are 0.4 seconds, inside the lock time of 0.5. Six more make 0.6, so the player
    // must be free and the camera orthographic by then.
    Frames(12);
    EXPECT_TRUE(look->Enabled());
    EXPECT_FALSE(controller->IsGravityActive());
    Frames(6);
    EXPECT_FALSE(look->Enabled());
    EXPECT_TRUE(controller->IsGravityActive());
    EXPECT_TRUE(main->Orthographic());
    EXPECT_EQ(main->FarClipPlane(), 80) << "the clip planes stay";
}

}  // namespace
}  // namespace sl
