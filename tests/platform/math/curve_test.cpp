#include "platform/math/curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sl {
namespace {

TEST(AnimationCurve, HitsKeysExactlyAndHoldsOutsideThem) {
    // Flat-tangent pulse: up to 2 at a quarter second, back to 1 at half a second.
    AnimationCurve pulse({{0.5f, 1, 0, 0}, {0, 1, 0, 0}, {0.25f, 2, 0, 0}});
    ASSERT_EQ(pulse.Length(), 3);
    EXPECT_EQ(pulse.Keys()[0].time, 0);  // sorted on construction
    EXPECT_EQ(pulse.Evaluate(0), 1);
    EXPECT_EQ(pulse.Evaluate(0.25f), 2);
    EXPECT_EQ(pulse.Evaluate(0.5f), 1);
    EXPECT_EQ(pulse.Evaluate(-3), 1);
    EXPECT_EQ(pulse.Evaluate(7), 1);
    // Flat tangents give a smoothstep between keys: half way is half way, a quarter is 0.15625.
    EXPECT_FLOAT_EQ(pulse.Evaluate(0.125f), 1.5f);
    EXPECT_FLOAT_EQ(pulse.Evaluate(0.0625f), 1.15625f);
    EXPECT_FLOAT_EQ(pulse.Evaluate(0.375f), 1.5f);
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
    // Slopes of 1 at both ends of a rise of 1 over 1 make a straight line.
    AnimationCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.3f), 0.3f);
    // A steep start overshoots above the straight line early on.
    AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
    EXPECT_GT(steep.Evaluate(0.25f), 0.5f);
    // Hermite at t = 0.5 with span 2: (v0 + v1) / 2 + span * (m0 - m1) / 8.
    AnimationCurve wide({{0, 0, 0, 3}, {2, 1, 1, 0}});
    EXPECT_FLOAT_EQ(wide.Evaluate(1), 0.5f + 2 * (3 - 1) / 8.0f);
    // An infinite slope steps.
    AnimationCurve step({{0, 5, 0, INFINITY}, {1, 9, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 5);
    EXPECT_EQ(step.Evaluate(1), 9);
}

TEST(AnimationCurve, ConstructorsAndEdgeShapes) {
    AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(linear.Evaluate(2), 15);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(linear.Evaluate(0), 10);
    EXPECT_EQ(linear.Evaluate(4), 20);

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);

    EXPECT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.4f), 7);
    EXPECT_EQ(AnimationCurve::Linear(2, 4, 2, 8).Length(), 1);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_EQ(AnimationCurve({{3, 6, 0, 0}}).Evaluate(-1), 6);

    // Two keys at one time: a jump, the later key wins from that time on.
    AnimationCurve jump({{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
    EXPECT_EQ(jump.Evaluate(1), 5);
    EXPECT_LT(jump.Evaluate(0.99f), 1.01f);

    AnimationCurve added;
    added.AddKey({1, 1, 0, 0});
    added.AddKey({0, 0, 0, 0});
    EXPECT_EQ(added, AnimationCurve::EaseInOut(0, 0, 1, 1));
}

}  // namespace
}  // namespace sl
