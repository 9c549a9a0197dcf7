/*
 * Runs AutoRotate components frame by frame in a small scene and reads back the transforms they
 * leave. One object turns about a pivot up to an angle limit, one turns freely about its own axes,
 * and one turns only while the camera sees it. The camera's TouchOrbit is disabled in the scene,
 * so the tests invoke its events by hand to hold and release the turn.
 */
#include "core/auto_rotate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "perspective/camera/touch_orbit.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The arm starts 1 m in front of the pivot and turns about the pivot's up axis; 70 degrees a
// second does not divide the 90-degree limit into whole frames, so the last step is partial.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "TouchOrbit", "enabled": false}]},
  {"name": "Pivot"},
  {"name": "Arm", "position": [0, 0, 1],
   "components": [{"type": "AutoRotate", "Target": "Pivot", "RotationSpeed": [0, 70, 0], "Angle": 90}]},
  {"name": "Spinner", "components": [{"type": "AutoRotate", "RotationSpeed": [0, 0, 30]}]},
  {"name": "Shy", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "Cube"},
    {"type": "AutoRotate", "RotationSpeed": [0, 0, 30], "CheckVisibility": true}]}]})";

class AutoRotateTest : public test::GameFixture {
protected:
    AutoRotateTest() { WriteScene("Turning", kScene); }

    Vec3 ArmPosition() { return Object("Arm").GetTransform().Position(); }
    TouchOrbit& Orbit() { return *Object("Camera").GetComponent<TouchOrbit>(); }
};

TEST_F(AutoRotateTest, APivotTurnStopsAtItsAngleAndStaysThereAfterLaterOrbitSteps) {
    Start("Turning");
    // At 70/30 = 2.33 degrees a frame, 38 frames give 88.67 degrees and the 39th may add only the
    // last 1.33. The other frames must add nothing: sixty unlimited frames would reach 140
    // degrees.
    Frames(60);
    EXPECT_NEAR(ArmPosition().x, 1, 1e-3);
    EXPECT_NEAR(ArmPosition().z, 0, 1e-3);
    const AutoRotate& arm = *Object("Arm").GetComponent<AutoRotate>();
    EXPECT_FLOAT_EQ(arm.TurnedAngle(), 90);

    // The end of an orbit step lets it turn again, but the limit is already reached.
    Orbit().OnRotationStarted.Invoke();
    Orbit().OnDirChanged.Invoke();
    Frames(30);
    EXPECT_NEAR(ArmPosition().x, 1, 1e-3);
    EXPECT_NEAR(ArmPosition().z, 0, 1e-3);
}

TEST_F(AutoRotateTest, AnOrbitStepHoldsTheTurnUntilItEnds) {
    Start("Turning");
    Frames(10);
    const Vec3 held = ArmPosition();
    const Quat spin = Object("Spinner").GetTransform().Rotation();
    Orbit().OnRotationStarted.Invoke();
    Frames(10);
    EXPECT_NEAR(glm::distance(ArmPosition(), held), 0, 1e-5);
    EXPECT_NEAR(glm::dot(Object("Spinner").GetTransform().Rotation(), spin), 1, 1e-6);
    Orbit().OnDirChanged.Invoke();
    Frames(5);
    // Five frames turn the arm about 11.7 degrees at 1 m from the pivot, which moves it about 0.2,
    // well over the 0.05 asked for.
    EXPECT_GT(glm::distance(ArmPosition(), held), 0.05f);
}

TEST_F(AutoRotateTest, WithoutAPivotItTurnsAboutItsOwnAxesAndStopsWhilePaused) {
    Start("Turning");
    const Quat start = Object("Spinner").GetTransform().Rotation();
    Frames(30);
    const Quat turned = Object("Spinner").GetTransform().Rotation();
    // The dot product of two unit quaternions is the cosine of half the angle between them. The
    // abs is needed because q and -q are the same rotation, and the min keeps a rounded 1.0000001
    // out of acos, which would return NaN.
    EXPECT_NEAR(glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(start, turned))))), 30, 0.05);
    EXPECT_NEAR(glm::eulerAngles(turned * glm::inverse(start)).z, glm::radians(30.0f), 1e-3)
        << "about its own z";
    Time::SetTimeScale(0);
    const Quat before = Object("Spinner").GetTransform().Rotation();
    Frames(10);
    EXPECT_NEAR(glm::dot(Object("Spinner").GetTransform().Rotation(), before), 1, 1e-6);
}

TEST_F(AutoRotateTest, WithCheckVisibilityItTurnsOnlyWhileSeen) {
    Start("Turning");
    Frames(2);
    AutoRotate& shy = *Object("Shy").GetComponent<AutoRotate>();
    EXPECT_TRUE(shy.Enabled());
    Object("Shy").GetTransform().SetPosition(Vec3(0, 0, -50));  // behind the camera
    Frames(2);
    // Being out of sight shows in the component's own enabled flag, which comes back on without
    // any call from the test once the object is in view again.
    EXPECT_FALSE(shy.Enabled());
    const Quat held = Object("Shy").GetTransform().Rotation();
    Frames(10);
    EXPECT_NEAR(glm::dot(Object("Shy").GetTransform().Rotation(), held), 1, 1e-6);
    Object("Shy").GetTransform().SetPosition(Vec3(0, 0, 5));
    Frames(2);
    EXPECT_TRUE(shy.Enabled());
}

}  // namespace
}  // namespace sl
