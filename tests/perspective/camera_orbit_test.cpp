/*
 * Checks the ways the camera turns around the player: quarter steps on request, turns started by
 * scene components, and a free mouse drag. A request to TouchOrbit is carried out over the
 * following frames, announced once at its start and once at its end, and finished by a snap to a
 * quarter. The scripted turns and the orbit switch work through that same TouchOrbit, so the tests
 * watch its state, the camera's yaw and the input locks. MouseOrbit is tested alone in its own
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "perspective/camera/camera_scripted_turns.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/input/input.h"
#include "platform/scene/camera.h"
#include "player/input_manager.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// A player at the origin and a camera 10 behind it looking along +z, turning 90 degrees a second.
constexpr std::string_view kOrbitScene = R"({"version": 1, "objects": [
  {"name": "Player", "tag": "Player"},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Flag", "active": false},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera"}, {"type": "TouchOrbit", "RotationDamping": 90}, {"type": "CameraAutoRotation"}]},
  {"name": "OrbitSwitch", "components": [{"type": "EnableTouchOrbit", "EnableTO": false,
    "OrbitDirection": "EOD_RIGHT"}]},
  {"name": "Turn", "components": [{"type": "CameraRotateTo", "cameraForward": [1, 0, 0],
    "OnlyActivateGO": true, "triggersWhenDone": ["Flag"]}]},
  {"name": "TurnBack", "components": [{"type": "CameraRotateTo", "angle": -90,
    "OnlyActivateGO": true, "triggersWhenDone": ["Flag"]}]}]})";

// A free drag orbit alone, 10 behind the player.
constexpr std::string_view kMouseOrbitScene = R"({"version": 1, "objects": [
  {"name": "Player", "tag": "Player"},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera"}, {"type": "MouseOrbit", "XSpeed": 2}]}]})";

class CameraOrbitTest : public test::GameFixture {
protected:
    CameraOrbitTest() {
        WriteScene("Orbit", kOrbitScene);
        WriteScene("MouseOrbit", kMouseOrbitScene);
    }

    // Starts the scene and counts the orbit's notifications from then on. The speed is in degrees
    // a second and replaces the scene's value after loading, so a test can choose a slow, fast or
    // zero speed.
    void StartOrbit(float speed = 90) {
        Start("Orbit");
        orbit = Object("Cam").GetComponent<TouchOrbit>();
        ASSERT_TRUE(orbit);
        orbit->RotationDamping = speed;
        InputManager::Instance()->SetIsMobile(true);
        orbit->OnRotationStarted.Add([this] { ++started; });
        orbit->OnDirChanged.Add([this] {
            ++dirChanged;
            // Notes whether the step still counts as running while listeners are told of the new
            // direction; after the frame has ended this could no longer be seen.
            inRotationAtDirChange = orbit->InRotation();
        });
    }
    float Yaw() { return Object("Cam").GetTransform().EulerAngles().y; }
    /// Frames until the step has ended; fails after `limit`.
    int RunUntilRested(int limit = 120) {
        // Runs a frame before it looks, so that a request made just before the call has a frame in
        // which to start. Looking first could report the end of a step that had not begun.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!orbit->InRotation()) return i;
        }
        ADD_FAILURE() << "the step never ended";
        return limit;
    }

    TouchOrbit* orbit = nullptr;
    int started = 0;
    int dirChanged = 0;
    bool inRotationAtDirChange = false;
};

TEST_F(CameraOrbitTest, OneRequestTurnsAQuarterAroundThePlayerAndNotifiesOnceAfterTheSnap) {
    StartOrbit();
    orbit->RotateRight();
    Frames(1);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(orbit->InRotation());
    // About 11 frames into the step, at 3 degrees a frame, the yaw should be a little above 30.
    // The bounds allow for a frame more or less at the start.
    Frames(10);
    const float midYaw = Yaw();
    EXPECT_GT(midYaw, 20);
    EXPECT_LT(midYaw, 40);  // 90 degrees a second
    EXPECT_EQ(dirChanged, 0);

    RunUntilRested();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(dirChanged, 1);
    EXPECT_TRUE(inRotationAtDirChange);
    // The yaw is compared exactly because the snap sets it. The position follows from it: looking
    // along +x from 10 behind the player at the origin puts the camera at x = -10, z = 0.
    EXPECT_EQ(Yaw(), 90);
    const Vec3 camera = Object("Cam").GetTransform().Position();
    EXPECT_NEAR(camera.x, -10, 1e-3);
    EXPECT_NEAR(camera.z, 0, 1e-3);
}

TEST_F(CameraOrbitTest, RequestsDuringAStepChainIntoOneStepTowardTheSum) {
    StartOrbit();
    // Right, right, left in quick succession: the sum is one quarter right, though the last
    // request was to the left.
    orbit->RotateRight();
    Frames(1);
    orbit->RotateRight();
    Frames(1);
    // The running sum is 90 + 90 - 90 = 90. Following the last request alone would end at -90, and
    // dropping the later ones would hide the chaining from the started and ended counts.
    orbit->RotateLeft();
    Frames(1);
    RunUntilRested();
    EXPECT_EQ(Yaw(), 90);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(dirChanged, 1);
    // One more second, to show that no request was left waiting to start a step of its own.
    Frames(30);
    EXPECT_EQ(Yaw(), 90);
}

TEST_F(CameraOrbitTest, ForbidContinuityDropsARequestDuringAStep) {
    StartOrbit();
    orbit->ForbidContinuity = true;
    orbit->RotateRight();
    Frames(2);
    // Comes while the first step is running. Had it been taken, the yaw would end at 180 instead
    // of 90.
    orbit->RotateRight();
    RunUntilRested();
    EXPECT_EQ(Yaw(), 90);
}

TEST_F(CameraOrbitTest, DoubleRotateTurnsAHalf) {
    StartOrbit();
    orbit->doubleRotate = true;
    orbit->RotateLeft();
    RunUntilRested();
    // Half a turn to the left and half a turn to the right end at the same yaw, and it reads as
    // 180, not -180.
    EXPECT_EQ(Yaw(), 180);
}

TEST_F(CameraOrbitTest, ASpeedOfZeroStillEndsTheStep) {
    StartOrbit(0);
    orbit->RotateRight();
    // At the stand-in speed of 120 a second, a quarter takes 0.75 s.
    const int frames = RunUntilRested(60);
    // 0.75 seconds are 22.5 frames, so 26 leaves a few for the start and the snap.
    EXPECT_LE(frames, 26);
    EXPECT_EQ(Yaw(), 90);
}

TEST_F(CameraOrbitTest, TheSnapRoundsHalvesToTheEvenQuarter) {
    // A quarter at 900 degrees a second takes about 3 frames, which keeps the four cases short.
    StartOrbit(900);
    struct Case {
        float wanted;
        // The wanted angle is divided by 90, rounded with halves going to the even number, and
        // multiplied again. 45 gives 0.5 and so 0; 135 gives 1.5, so 2 and 180; 225 gives 2.5,
        // also 2; 315 gives 3.5, so 4, which is a full turn and reads as 0.
        float yaw;
    };
    for (const Case c : {Case{45, 0}, Case{135, 180}, Case{225, 180}, Case{315, 0}}) {
        // Starting a quarter short of the wanted angle lets one ordinary right turn aim exactly at
        // it.
        orbit->SetCurrentAngle(c.wanted - 90);
        orbit->RotateRight();
        RunUntilRested();
        EXPECT_EQ(Yaw(), c.yaw) << "wanted " << c.wanted;
    }
}

TEST(TargetAngleTowardTest, TurnsToTheNearestQuarterAndOppositeIsPositive) {
    const Vec3 forward{0, 0, 1};
    EXPECT_EQ(TargetAngleToward(forward, {1, 0, 0}), 90);
    EXPECT_EQ(TargetAngleToward(forward, {-1, 0, 0}), -90);
    EXPECT_EQ(TargetAngleToward(forward, {0, 0, -1}), 180);
    EXPECT_EQ(TargetAngleToward({-1, 0, 0}, {1, 0, 0}), 180);
    // This direction is about 42 degrees to the side, nearer to 0 than to 90, so no turn is
    // needed.
    EXPECT_EQ(TargetAngleToward(forward, {0.9f, 0, 1}), 0);
}

TEST_F(CameraOrbitTest, AScriptedTurnLocksThePlayerAndFiresItsTriggersAtTheEnd) {
    StartOrbit();
    InputManager* input = InputManager::Instance();
    // Enabling the component starts the turn. From +z to its cameraForward of +x is a quarter to
    // the right.
    Object("Turn").GetComponent<CameraRotateTo>()->SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(orbit->InRotation());
    EXPECT_TRUE(input->ForbidInput);
    // Input requests are refused while a scripted step runs.
    orbit->RotateRight();
    RunUntilRested();
    EXPECT_EQ(Yaw(), 90);
    EXPECT_FALSE(input->ForbidInput);
    EXPECT_FALSE(input->ForbidRotation);
    EXPECT_TRUE(GetEngine().Find("Flag"));
    // The scripted turn works through the orbit's own settings, so angle and speed must hold the
    // scene's values afterwards, or the player's next turn would differ.
    EXPECT_EQ(orbit->RotationAngle, 90);
    EXPECT_EQ(orbit->RotationDamping, 90);
    EXPECT_FALSE(Object("Cam").GetComponent<CameraAutoRotation>()->Enabled());
}

TEST_F(CameraOrbitTest, ASecondScriptedTurnDuringTheFirstTakesItsCallback) {
    StartOrbit();
    auto* first = Object("Turn").GetComponent<CameraRotateTo>();
    // With its triggers emptied the first turn cannot activate "Flag", so finding that object at
    // the end proves the second one's triggers fired.
    first->OnlyActivateGO = false;
    first->triggersWhenDone.clear();
    first->SetEnabled(true);
    Frames(3);
    // Asks for -90 while the turn to +90 is under way; the yaw at the end shows that the new angle
    // is not taken over.
    Object("TurnBack").GetComponent<CameraRotateTo>()->SetEnabled(true);
    RunUntilRested();
    // The running turn goes on to its own end; the second one's triggers fire.
    EXPECT_EQ(Yaw(), 90);
    EXPECT_TRUE(GetEngine().Find("Flag"));
}

TEST_F(CameraOrbitTest, TheOrbitSwitchActsOnlyWhenSwitchedOnAndSetsTheDirections) {
    StartOrbit();
    auto* orbitSwitch = Object("OrbitSwitch").GetComponent<EnableTouchOrbit>();
    EXPECT_FALSE(orbitSwitch->Enabled());
    EXPECT_TRUE(orbit->Enabled()) << "nothing happens at level load";

    // EnableTO is false in the scene, so switching the component on turns the orbit off.
    orbitSwitch->SetEnabled(true);
    EXPECT_FALSE(orbit->Enabled());
    // The change of EnableTO does nothing by itself. The component has to go off and on again,
    // with the new value set in between.
    orbitSwitch->SetEnabled(false);
    orbitSwitch->EnableTO = true;
    orbitSwitch->SetEnabled(true);
    ASSERT_TRUE(orbit->Enabled());
    EXPECT_EQ(orbit->OrbitDirection, EOrbitDirection::EOD_RIGHT);

    // Only right turns now.
    orbit->RotateLeft();
    // Enough frames for an accepted request to have started, as one frame suffices in the tests
    // above.
    Frames(3);
    EXPECT_FALSE(orbit->InRotation());
    orbit->RotateRight();
    RunUntilRested();
    EXPECT_EQ(Yaw(), 90);
}

TEST_F(CameraOrbitTest, AMouseDragTurnsAroundThePlayerOnlyWhileTheLeftButtonIsHeld) {
    Start("MouseOrbit");
    InputSystem* input = GetEngine().System<InputSystem>();
    Transform& cam = Object("Cam").GetTransform();
    // The first move only gives the pointer a known place, so the next one is a movement of
    // exactly 50 pixels.
    input->Push(InputEvent::Mouse(InputEvent::Kind::MouseMove, 0, {100, 100}));
    Frames(1);
    input->Push(InputEvent::Mouse(InputEvent::Kind::MouseMove, 0, {150, 100}));
    Frames(1);
    EXPECT_EQ(cam.EulerAngles().y, 0) << "no button, no turn";

    // Pressed where the pointer already is, so the press itself brings no movement into the turn
    // measured next.
    input->Push(InputEvent::Mouse(InputEvent::Kind::MouseDown, 0, {150, 100}));
    Frames(1);
    // 50 pixels are 5 units of "Mouse X", twice that in degrees.
    input->Push(InputEvent::Mouse(InputEvent::Kind::MouseMove, 0, {200, 100}));
    Frames(1);
    EXPECT_NEAR(cam.EulerAngles().y, 10, 1e-3);
    // The drag must keep the distance of 10 to the player. After 10 degrees the camera's x is -10
    // * sin(10), about -1.74.
    EXPECT_NEAR(glm::length(cam.Position()), 10, 1e-4);
    EXPECT_NEAR(cam.Position().x, -10 * std::sin(10 * kDeg2Rad), 1e-4);
}

}  // namespace
}  // namespace sl
