/*
 * Checks the vector helpers, mainly where a length of zero would otherwise cause a division by
 * zero. Such inputs yield a zero vector, a zero angle or the unchanged vector. Results that need a
 * square root are mostly compared within a tolerance.
 */
#include "platform/math/vector_ops.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(VectorOps, ZeroNormalisesToZero) {
    EXPECT_EQ(Normalized(Vec3(0)), Vec3(0));
    // Very short vectors count as zero and are not scaled up.
    EXPECT_EQ(Normalized(Vec3(1e-6f, 0, 0)), Vec3(0));
    EXPECT_EQ(Normalized(Vec3(0, 0, 5)), axis::kForward);
    EXPECT_TRUE(ApproxEqual(Normalized(Vec3(3, 4, 0)), Vec3(0.6f, 0.8f, 0)));
}

TEST(VectorOps, LengthLimitsAndMoves) {
    EXPECT_EQ(ClampMagnitude(Vec3(3, 4, 0), 10), Vec3(3, 4, 0));
    EXPECT_TRUE(ApproxEqual(ClampMagnitude(Vec3(3, 4, 0), 1), Vec3(0.6f, 0.8f, 0)));
    EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 6), 1.5f), Vec3(2, 4, 6));
    EXPECT_EQ(LerpUnclamped(Vec3(0), Vec3(2, 4, 6), 1.5f), Vec3(3, 6, 9));
    EXPECT_TRUE(ApproxEqual(MoveTowards(Vec3(0), Vec3(0, 0, 10), 4), Vec3(0, 0, 4)));
    // The distance is exactly the step of 5, so the target itself is returned.
    EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 3, 4), 5), Vec3(0, 3, 4));
    EXPECT_EQ(MoveTowards(Vec3(1), Vec3(1), 0), Vec3(1));
}

TEST(VectorOps, ProjectAndReflect) {
    // The normal need not be unit length: 2 * 5 / 25 times (0, 5, 0) removes exactly the y of 2.
    EXPECT_EQ(ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(1, 0, 3));
    EXPECT_EQ(ProjectOnPlane(Vec3(1, 2, 3), Vec3(0)), Vec3(1, 2, 3));
    EXPECT_EQ(Reflect(Vec3(1, -1, 0), axis::kUp), Vec3(1, 1, 0));
    EXPECT_EQ(Reflect(Vec3(0, 0, 2), -axis::kForward), Vec3(0, 0, -2));
}

TEST(VectorOps, AnglesAreSignedLikeYaw) {
    EXPECT_FLOAT_EQ(Angle(axis::kForward, axis::kRight), 90);
    EXPECT_FLOAT_EQ(Angle(axis::kForward, -axis::kForward), 180);
    EXPECT_EQ(Angle(Vec3(0), axis::kRight), 0);
    // Yaw +90 takes forward to right, so that turn is positive about up.
    EXPECT_FLOAT_EQ(SignedAngle(axis::kForward, axis::kRight, axis::kUp), 90);
    EXPECT_FLOAT_EQ(SignedAngle(axis::kForward, -axis::kRight, axis::kUp), -90);
    EXPECT_FLOAT_EQ(SignedAngle(axis::kForward, axis::kRight, -axis::kUp), -90);
    // Opposite vectors have a zero cross product, which gives no sign, so the half turn counts as
    // positive.
    EXPECT_FLOAT_EQ(SignedAngle(axis::kForward, -axis::kForward, axis::kUp), 180);
}

}  // namespace
}  // namespace sl
