/*
 * Feeds finger events through the input system frame by frame and checks which strokes are
 * reported as swipes, and how a finger position becomes a ray from the main camera. The fixture's
 * listener collects reported swipes in a vector that the tests inspect. Finger events use window
 * points with y running down, while swipes use screen points with y running up, so the tests
 * depend on the screen size set in SetUp.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"

namespace sl {
namespace {

using Kind = InputEvent::Kind;
constexpr double kFrame = 1.0 / 30;

class GesturesTest : public testing::Test {
protected:
    Engine engine;
    InputSystem& input = engine.AddSystem<InputSystem>();
    std::vector<Swipe> swipes;

    void SetUp() override {
        Screen::SetSize(800, 600);
        input.Gestures().OnSwipe.Add([this](const Swipe& s) { swipes.push_back(s); });
    }
    void Frame() { engine.RunFrame(kFrame); }
    void Finger(Kind kind, int id, Vec2 at) { input.Push(InputEvent::Finger(kind, id, at)); }
};

TEST_F(GesturesTest, QuickStrokeIsASwipeInScreenPoints) {
    Finger(Kind::TouchDown, 0, {100, 500});
    Frame();
    Finger(Kind::TouchMove, 0, {200, 480});
    Frame();
    Finger(Kind::TouchUp, 0, {300, 490});
    Frame();
    ASSERT_EQ(swipes.size(), 1u);
    const Swipe& s = swipes[0];
    // Window y 500 on a screen 600 high is 600 - 500 = 100. The end at 490 becomes 110, so the
    // stroke rises by 10.
    EXPECT_EQ(s.startPosition, Vec2(100, 100)) << "from the bottom left, as cameras take points";
    EXPECT_EQ(s.delta, Vec2(200, 10));
    EXPECT_EQ(s.direction, SwipeDirection::Right);
    // The press is seen in one frame and the release two frames later. About 200.25 points in 1/15
    // second make a velocity near 3004.
    EXPECT_NEAR(s.duration, 2 * kFrame, 1e-6);
    EXPECT_NEAR(s.velocity, glm::length(Vec2(200, 10)) / (2 * kFrame), 1e-2);
}

TEST_F(GesturesTest, TapsAndSlowDragsAreNoSwipes) {
    Finger(Kind::TouchDown, 0, {100, 100});
    Frame();
    Finger(Kind::TouchUp, 0, {110, 100});  // too short
    Frame();
    Finger(Kind::TouchDown, 1, {100, 100});
    Frame();
    for (int i = 0; i < 30; ++i) Frame();  // a second: held too long
    // The stroke is 300 points long, so only the time it took rules it out.
    Finger(Kind::TouchUp, 1, {100, 400});
    Frame();
    EXPECT_TRUE(swipes.empty());

    Finger(Kind::TouchDown, 2, {400, 100});
    Frame();
    // No move event comes before the release, so the release position alone has to complete the
    // stroke. The sideways drift of 10 loses to the 200 downwards.
    Finger(Kind::TouchUp, 2, {390, 300});
    Frame();
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].direction, SwipeDirection::Down) << "the window's y runs down the screen";
}

TEST_F(GesturesTest, FingerRayStartsAtTheMainCameraThroughTheFinger) {
    EXPECT_FALSE(FingerGestures::FingerRay(Vec2(400, 300))) << "no main camera";
    SceneObject& o = engine.CreateObject("Cam");
    o.AddComponent<Camera>();
    o.SetTag("MainCamera");
    std::optional<Ray> centre = FingerGestures::FingerRay(Vec2(400, 300));
    ASSERT_TRUE(centre);
    // The middle of an 800 by 600 window looks straight along the camera's forward axis, +z for an
    // object that was never turned.
    EXPECT_NEAR(centre->Direction().z, 1, 1e-5);
    std::optional<Ray> top = FingerGestures::FingerRay(Vec2(400, 10));
    ASSERT_TRUE(top);
    EXPECT_GT(top->Direction().y, 0.1f) << "a finger near the top of the window looks up";
}

}  // namespace
}  // namespace sl
