/*
 * Pins the scalar helpers at the inputs where simple formulas go wrong: ties, signed zero, equal
 * ends, negative angles and values outside the int range. Most results are compared exactly.
 */
#include "platform/math/scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sl {
namespace {

TEST(Scalar, RoundingTakesHalvesToEven) {
    // 0.49999997 would reach 1 if 0.5 were added and the sum floored, and 8388609 would become
    // 8388610, because floats of that size have no fractions.
    const std::pair<float, float> cases[] = {
        {0.5f, 0},    {1.5f, 2},
        {2.5f, 2},    {3.5f, 4},
        {-0.5f, 0},   {-1.5f, -2},
        {-2.5f, -2},  {89.5f, 90},
        {90.5f, 90},  {0.49999997f, 0},
        {1.4f, 1},    {-1.6f, -2},
        {1e9f, 1e9f}, {8388609.0f, 8388609.0f},
    };
    for (auto [in, out] : cases) {
        EXPECT_EQ(Round(in), out) << in;
        EXPECT_EQ(RoundToInt(in), static_cast<int>(out)) << in;
    }
    // NaN and out-of-range values get defined results here, whereas a plain cast to int would be
    // undefined.
    EXPECT_EQ(RoundToInt(NAN), 0);
    EXPECT_EQ(RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToInt(-2147483648.0f), std::numeric_limits<int>::min());
}

TEST(Scalar, SignOfZeroIsPlusOne) {
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-0.0f), 1);
    EXPECT_EQ(Sign(3), 1);
    EXPECT_EQ(Sign(-1e-30f), -1);
}

TEST(Scalar, LerpClampsAndInverseLerpUndoesIt) {
    EXPECT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_EQ(Lerp(2, 4, 2), 4);
    EXPECT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_EQ(LerpUnclamped(2, 4, 2), 6);
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(InverseLerp(2, 4, 9), 1);
    // Reversed ends work too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_EQ(InverseLerp(3, 3, 3), 0);
    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(MoveTowards(0, -10, 3), -3);
}

TEST(Scalar, WrappingAndAngles) {
    // For t = -1 and length 3, Repeat gives -1 + 3 = 2, while PingPong folds 5 of its period of 6
    // back to 1.
    const struct {
        float t, length, repeat, pingPong;
    } cases[] = {
        {0, 3, 0, 0}, {1, 3, 1, 1},  {3, 3, 0, 3},          {4, 3, 1, 2},
        {6, 3, 0, 0}, {-1, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.repeat) << c.t;
        EXPECT_FLOAT_EQ(PingPong(c.t, c.length), c.pingPong) << c.t;
    }
    // In float, 360 - 1e-9 rounds to 360, which lies outside the half-open range, so 0 is
    // expected.
    EXPECT_EQ(Repeat(-1e-9f, 360), 0);
    EXPECT_EQ(Repeat(5, 0), 0);

    EXPECT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_EQ(DeltaAngle(350, 10), 20);
    // A half turn is reported as +180 whichever way it was written.
    EXPECT_EQ(DeltaAngle(0, 180), 180);
    EXPECT_EQ(DeltaAngle(0, -180), 180);
    EXPECT_EQ(DeltaAngle(720, 90), 90);
}

TEST(Scalar, ApproximatelyIsRelative) {
    EXPECT_TRUE(Approximately(1, 1.0000001f));
    EXPECT_FALSE(Approximately(1, 1.00001f));
    EXPECT_TRUE(Approximately(100000, 100000.05f));
    EXPECT_TRUE(Approximately(0, 0));
    // The tolerance shrinks with the operands, so even a tiny value is not close to zero.
    EXPECT_FALSE(Approximately(0, 1e-30f));
    EXPECT_FALSE(Approximately(0, 0.0001f));
}

}  // namespace
}  // namespace sl
