/*
 * Steps the smoothing functions frame by frame and checks the path as well as the end point.
 * SmoothDamp keeps its state in the velocity passed by reference, so one variable must follow one
 * moving value from call to call. The time step and an optional speed limit are arguments too.
 */
#include "platform/math/smoothing.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

constexpr float kFrame = 1.0f / 30;

TEST(SmoothDamp, ConvergesWithoutPassingTheTarget) {
    // One start below the target and one above, so overshoot is caught in both directions.
    for (float start : {0.0f, 20.0f}) {
        float x = start;
        float velocity = 0;
        float previousGap = std::abs(10 - x);
        for (int frame = 0; frame < 300; ++frame) {
            x = SmoothDamp(x, 10, velocity, 0.5f, kFrame);
            float gap = std::abs(10 - x);
            ASSERT_LE(gap, previousGap) << "frame " << frame;
            ASSERT_TRUE(start < 10 ? x <= 10 : x >= 10) << "passed the target at frame " << frame;
            previousGap = gap;
        }
        EXPECT_NEAR(x, 10, 1e-3f);
    }
}

TEST(SmoothDamp, ArrivesInAboutTheSmoothTimeAndHonoursTheSpeedLimit) {
    float x = 0;
    float velocity = 0;
    for (int frame = 0; frame < 30; ++frame) x = SmoothDamp(x, 10, velocity, 0.5f, kFrame);
    // After two smooth times a critically damped spring has closed most of the gap.
    EXPECT_GT(x, 9);

    float limited = 0;
    float limitedVelocity = 0;
    for (int frame = 0; frame < 30; ++frame) {
        float before = limited;
        // The last argument caps the speed at 2 per second, so one second of frames covers about 2
        // at most; the check for more than 1.5 shows that it is not held back much further.
        limited = SmoothDamp(limited, 100, limitedVelocity, 0.5f, kFrame, 2);
        ASSERT_LE((limited - before) / kFrame, 2.0f * 1.001f);
    }
    EXPECT_GT(limited, 1.5f);

    // A big step that would jump past the target stops on it with no velocity left.
    float v = 50;
    EXPECT_EQ(SmoothDamp(9.99f, 10, v, 0.1f, 1), 10);
    EXPECT_EQ(v, 0);
}

TEST(SmoothDamp, ZeroTimeStepChangesNothing) {
    float velocity = 3;
    // Already at its target and given no time, it must leave the velocity alone; deriving one from
    // distance over time would divide zero by zero.
    EXPECT_EQ(SmoothDamp(4, 4, velocity, 0.3f, 0), 4);
    EXPECT_EQ(velocity, 3);
    Vec3 v(1, 2, 3);
    EXPECT_EQ(SmoothDamp(Vec3(1), Vec3(1), v, 0.3f, 0), Vec3(1));
    EXPECT_EQ(v, Vec3(1, 2, 3));
}

TEST(SmoothDamp, VectorsApproachAlongTheLineAndStopOnTheTarget) {
    Vec3 position(0);
    Vec3 target(3, 0, 4);
    Vec3 velocity(0);
    // The length of (3, 0, 4), which is the starting gap.
    float previousGap = 5;
    for (int frame = 0; frame < 300; ++frame) {
        Vec3 before = position;
        position = SmoothDamp(position, target, velocity, 0.5f, kFrame, 4);
        float gap = glm::length(target - position);
        ASSERT_LE(gap, previousGap);
        ASSERT_LE(glm::length(position - before) / kFrame, 4 * 1.001f);
        // Never beyond the target along the line of approach.
        ASSERT_LE(glm::dot(position, glm::normalize(target)), 5 + 1e-4f);
        previousGap = gap;
    }
    EXPECT_TRUE(ApproxEqual(position, target));
}

TEST(SmoothStep, EasesAndClamps) {
    EXPECT_EQ(SmoothStep(2, 4, 0), 2);
    EXPECT_EQ(SmoothStep(2, 4, 0.5f), 3);
    EXPECT_EQ(SmoothStep(2, 4, 1), 4);
    EXPECT_EQ(SmoothStep(2, 4, 5), 4);
    EXPECT_EQ(SmoothStep(2, 4, -1), 2);
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(SmoothStep(0, 1, 0.25f), 0.15625f);
}

}  // namespace
}  // namespace sl
