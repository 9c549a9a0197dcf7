// The scripted camera cues: focus, locator, robot and the look cue.

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"
#include "story/cues/camera_locator.h"
#include "story/cues/camera_robot.h"
#include "story/cues/focus.h"
#include "story/cues/set_lookat_target.h"
#include "story/cues/third_person_user_control.h"
#include "story/cues_fixture.h"

namespace sl::test {
namespace {

// Drives the cues in the scene that StartWith writes, where the camera begins at (0, 2, -20)
// looking along +z. Cues are mostly written switched off, so that the test's own SetEnabled marks
// time zero for the delays it measures.
class CameraCues : public CuesLevel {
protected:
    // Looks the main camera up afresh on each call, so the result stays right after a test has
    // started another scene.
    Transform& CameraPose() { return Camera::Main()->GetTransform(); }
    void Enable(std::string_view path) { Object(path).ComponentAt(0).SetEnabled(true); }
};

// A negative smoothTime makes the cue jump inside SetEnabled, so the result is checked without
// running a frame. The target's x and y are taken over, while the depth along forwardDir stays the
// camera's own: (3, 4, 9) gives (3, 4, -20).
TEST_F(CameraCues, FocusJumpKeepsItsDepthAlongTheViewAndEndsAtOnce) {
    StartWith(R"({"name": "Target", "position": [3, 4, 9]},
      {"name": "Cue", "components": [{"type": "Focus", "enabled": false, "target": "Target",
        "forwardDir": [0, 0, 1], "smoothTime": -1}]})");
    auto& focus = Get<Focus>("Cue");
    focus.SetEnabled(true);
    EXPECT_EQ(CameraPose().Position(), (Vec3{3, 4, -20}));
    EXPECT_FALSE(focus.Enabled());
}

TEST_F(CameraCues, FocusJumpThatStaysOnHoldsTheGoal) {
    // No curve and no self-disabling: the per-frame step has no prepared move and must not run.
    StartWith(R"({"name": "Target", "position": [3, 4, 9]},
      {"name": "Cue", "components": [{"type": "Focus", "enabled": false, "target": "Target",
        "forwardDir": [0, 0, 1], "smoothTime": -1, "DisableWhenFocused": false, "smoothTimeCurve": []}]})");
    const float size = Camera::Main()->OrthographicSize();
    Get<Focus>("Cue").SetEnabled(true);
    // Half a second with the cue still on: a per-frame step would show up as a shift in position
    // or size.
    Seconds(0.5);
    EXPECT_EQ(CameraPose().Position(), (Vec3{3, 4, -20}));
    EXPECT_EQ(Camera::Main()->OrthographicSize(), size);
    EXPECT_TRUE(Get<Focus>("Cue").Enabled());
}

TEST_F(CameraCues, FocusLinearMoveFromALocatorTurnsToTheTarget) {
    StartWith(R"({"name": "Target", "position": [0, 0, 10]}, {"name": "Spot", "position": [10, 0, 0]},
      {"name": "Cue", "components": [{"type": "Focus", "enabled": false, "target": "Target",
        "camLocation": "Spot", "smoothTime": 2, "smoothTimeCurve": []}]})");
    auto& focus = Get<Focus>("Cue");
    focus.SetEnabled(true);
    Seconds(1);
    // Without a curve the move is linear, so x is halfway from 0 to 10 after one of its two
    // seconds. At 5 units a second the tolerance of 0.3 allows for 0.06 seconds.
    EXPECT_NEAR(CameraPose().Position().x, 5, 0.3f);
    Seconds(1.2);
    EXPECT_EQ(CameraPose().Position(), (Vec3{10, 0, 0})) << "the locator's place";
    const Vec3 view = CameraPose().Forward();
    // From (10, 0, 0) to the target at (0, 0, 10) the direction is (-10, 0, 10), which normalises
    // to about (-0.7071, 0, 0.7071).
    EXPECT_NEAR(view.x, -0.7071f, 1e-3f);
    EXPECT_NEAR(view.z, 0.7071f, 1e-3f);
    EXPECT_FALSE(focus.Enabled());
}

// With the locator on the target there is no direction between them to look along. The cue keeps
// the camera's view along +z and steps back by the distance: z is 10 - 5 = 5.
TEST_F(CameraCues, FocusLocatorOnTheTargetSkipsTheTurn) {
    StartWith(R"({"name": "Target", "position": [2, 2, 10]},
      {"name": "Cue", "components": [{"type": "Focus", "enabled": false, "target": "Target",
        "camLocation": "Target", "distance": 5, "smoothTime": -1}]})");
    Get<Focus>("Cue").SetEnabled(true);
    const Vec3 p = CameraPose().Position();
    EXPECT_EQ(p, (Vec3{2, 2, 5})) << "the camera's own view direction and the set distance";
    EXPECT_EQ(CameraPose().Forward(), (Vec3{0, 0, 1}));
}

// The target is 300 units away but the size has only to go from 6 to 5.5, so the size arrives long
// before the position. That alone ends the cue.
TEST_F(CameraCues, FocusEndsWhenTheSizeAloneHasArrived) {
    StartWith(R"({"name": "Target", "position": [300, 2, 0]},
      {"name": "Cue", "components": [{"type": "Focus", "enabled": false, "target": "Target",
        "orthoSize": 5.5, "smoothTimeCurve": [[0, 0.2], [10, 0.2]]}]})",
              R"("orthographic": true, "orthographicSize": 6)");
    auto& focus = Get<Focus>("Cue");
    focus.SetEnabled(true);
    // The bound of 200 frames makes a cue that does not end fail the next check instead of hanging
    // the test.
    for (int i = 0; i < 200 && focus.Enabled(); ++i) Frames(1);
    EXPECT_FALSE(focus.Enabled());
    EXPECT_FLOAT_EQ(Camera::Main()->OrthographicSize(), 5.5f);
    EXPECT_GT(glm::length(CameraPose().Position() - focus.TargetPosition()), 1.0f) << "still on its way";
}

TEST_F(CameraCues, LocatorMovesInTheDarkAndComesBack) {
    StartWith(R"({"name": "Spot", "position": [5, 5, 5], "rotation": [0, 90, 0]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fader", "active": false, "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]},
      {"name": "Cue", "components": [{"type": "CameraLocator", "enabled": false, "Locator": "Spot",
        "Fader": "Canvas/Fader"}]})");
    auto& cue = Get<CameraLocator>("Cue");
    cue.SetEnabled(true);
    Seconds(2.3);
    // 2.3 seconds in, just short of the move at 2.5; the next check, at 2.7, is just past it.
    EXPECT_EQ(CameraPose().Position(), (Vec3{0, 2, -20})) << "not before 2.5 s";
    Seconds(0.4);
    EXPECT_EQ(CameraPose().Position(), (Vec3{5, 5, 5}));
    Seconds(4);
    // Find passes over inactive objects, so finding nothing means that the fader has been switched
    // off again.
    EXPECT_FALSE(GetEngine().Find("Canvas/Fader")) << "clear again and hidden";
    cue.SetEnabled(false);
    Seconds(7);
    EXPECT_EQ(CameraPose().Position(), (Vec3{0, 2, -20}));
    // Switched off before its move: both moves still run in order and the restore wins.
    cue.SetEnabled(true);
    Seconds(1);
    cue.SetEnabled(false);
    // Now 2.6 seconds after switching on, so the first move has happened although the cue is off.
    // The way back counts its own 2.5 seconds from the switch-off at 1 second and falls due at
    // 3.5, before the last check at 3.6.
    Seconds(1.6);
    EXPECT_EQ(CameraPose().Position(), (Vec3{5, 5, 5}));
    Seconds(1);
    EXPECT_EQ(CameraPose().Position(), (Vec3{0, 2, -20}));
}

TEST_F(CameraCues, LocatorSwapsInASecondCamera) {
    StartWith(R"({"name": "Spot", "position": [5, 5, 5]},
      {"name": "Other", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fader", "active": false, "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]},
      {"name": "Cue", "components": [{"type": "CameraLocator", "enabled": false, "Cam": "Other",
        "Locator": "Spot", "Fader": "Canvas/Fader", "FadeDuration": 0.5, "DarkDuration": 0.5}]})");
    // Held from the start because the cue disables this camera, after which Camera::Main() cannot
    // be relied on to return it.
    Camera* main = Camera::Main();
    auto& cue = Get<CameraLocator>("Cue");
    cue.SetEnabled(true);
    Seconds(1.2);
    // The second camera's object starts inactive, so being found at all shows that the cue has
    // activated it.
    ASSERT_TRUE(GetEngine().Find("Other"));
    EXPECT_FALSE(main->Enabled());
    cue.SetEnabled(false);
    Seconds(1.2);
    EXPECT_FALSE(GetEngine().Find("Other"));
    EXPECT_TRUE(main->Enabled());
}

TEST_F(CameraCues, LocatorStepsEndWithTheirScene) {
    StartWith(R"({"name": "Spot", "position": [5, 5, 5]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fader", "active": false, "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]},
      {"name": "Cue", "components": [{"type": "CameraLocator", "enabled": false, "Locator": "Spot",
        "Fader": "Canvas/Fader"}]})");
    Get<CameraLocator>("Cue").SetEnabled(true);
    Seconds(1);
    // The game manager lives on into the next scene; the cue's steps must not.
    StartWith("");
    Seconds(6);
    EXPECT_EQ(CameraPose().Position(), (Vec3{0, 2, -20}));
}

TEST_F(CameraCues, RobotGivesTheNearClipBackAlsoWhenSwitchedOffEarly) {
    struct Case {
        double offAfter;
    };
    // One case switches off before the near clip's time is up and one after it. The scene is
    // started anew for each, so the second does not inherit the first one's camera.
    for (Case c : {Case{1}, Case{4}}) {
        StartWith(R"({"name": "Rig", "children": [{"name": "Robot", "active": false,
            "components": [{"type": "CameraRobot", "MoveDelay": 0.5}]}]})",
                  R"("nearClipPlane": 0.3)");
        SceneObject* robot = Object("Rig").FindChild("Robot");
        ASSERT_TRUE(robot);
        robot->SetActive(true);
        // Set during activation itself: no frame has run yet.
        EXPECT_FLOAT_EQ(Camera::Main()->NearClipPlane(), CameraRobot::kNearClip);
        Seconds(c.offAfter);
        if (c.offAfter > CameraRobot::kNearClipSeconds) {
            EXPECT_FLOAT_EQ(Camera::Main()->NearClipPlane(), 0.3f) << "given back after its time";
        }
        // In the early case this has to restore the near clip; in the late case it must leave the
        // value already given back.
        robot->SetActive(false);
        EXPECT_FLOAT_EQ(Camera::Main()->NearClipPlane(), 0.3f) << c.offAfter;
    }
}

TEST_F(CameraCues, RobotSwitchedOffAndOnAgainStartsItsWaitsAfresh) {
    StartWith(R"({"name": "Robot", "components": [{"type": "CameraRobot", "enabled": false, "MoveDelay": 2},
        {"type": "Animator", "enabled": false}]})",
              R"("nearClipPlane": 0.3)");
    auto& robot = Get<CameraRobot>("Robot");
    auto& animator = Get<Animator>("Robot");
    robot.SetEnabled(true);
    Seconds(1.5);
    robot.SetEnabled(false);
    EXPECT_FLOAT_EQ(Camera::Main()->NearClipPlane(), 0.3f);
    robot.SetEnabled(true);
    Seconds(1);
    // 2.5 seconds after the first switch-on but only 1 after the second. With a delay of 2, an
    // enabled animator would mean that the old wait had survived.
    EXPECT_FALSE(animator.Enabled()) << "the first wait would have started the move by now";
    Seconds(0.6);
    // 3.1 seconds after the first switch-on, 1.6 after the second.
    EXPECT_FLOAT_EQ(Camera::Main()->NearClipPlane(), CameraRobot::kNearClip)
        << "the first wait would have given it back by now";
    Seconds(0.6);
    // 2.2 seconds into the second wait, so the delay of 2 has passed and the move has begun.
    EXPECT_TRUE(animator.Enabled());
    Seconds(1);
    EXPECT_FLOAT_EQ(Camera::Main()->NearClipPlane(), 0.3f);
}

TEST_F(CameraCues, LookCueSwitchedOffDuringItsDelayLooksAtNothing) {
    StartWith(R"({"name": "Thing", "position": [3, 1, 3]}, )" +
              CharacterJson("Man", 0, 0, R"(, {"type": "ThirdPersonUserControl", "StopMovement": true})") +
              R"(, {"name": "Cue", "components": [{"type": "SetLookatTarget", "enabled": false,
        "userControll": "Man", "target": "Thing", "delay": 1}]})");
    auto& cue = Get<SetLookatTarget>("Cue");
    cue.SetEnabled(true);
    Seconds(0.3);
    cue.SetEnabled(false);
    // Runs to 1.8 seconds, well past the delay of 1, so a delayed step still pending would have
    // set the target.
    Seconds(1.5);
    EXPECT_FALSE(Get<ThirdPersonUserControl>("Man").lookAtTarget);
}

TEST_F(CameraCues, LookCueEndsAfterItsDurationAndClearsTheLook) {
    StartWith(R"({"name": "Thing", "position": [3, 1, 3]}, )" +
              CharacterJson("Man", 0, 0, R"(, {"type": "ThirdPersonUserControl", "StopMovement": true})") +
              R"(, {"name": "Cue", "components": [{"type": "SetLookatTarget", "enabled": false,
        "userControll": "Man", "target": "Thing", "delay": 0.5, "duration": 3}]})");
    auto& cue = Get<SetLookatTarget>("Cue");
    auto& man = Get<ThirdPersonUserControl>("Man");
    cue.SetEnabled(true);
    Seconds(0.3);
    EXPECT_FALSE(man.lookAtTarget) << "not before the delay";
    Seconds(0.4);
    EXPECT_EQ(man.lookAtTarget.Get(), &Object("Thing"));
    // Reaches 3.7 seconds, past the delay of 0.5 and the duration of 3 together. The cue then
    // switches itself off and takes the look target with it.
    Seconds(3);
    EXPECT_FALSE(cue.Enabled());
    EXPECT_FALSE(man.lookAtTarget);
}

}  // namespace
}  // namespace sl::test
