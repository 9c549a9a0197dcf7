/*
 * Fixes the rotation conventions: angles in degrees, positive yaw taking forward to right,
 * positive pitch taking forward down, and roll applied before pitch before yaw. Quarter turns are
 * compared with exact equality because they must not pick up rounding error, while other angles
 * are compared within a tolerance. Since q and -q are one rotation, and several Euler triples can
 * describe one as well, many checks compare the rotations and not their components.
 */
#include "platform/math/rotation.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(Rotation, YawTurnsForwardToRightAndPitchTurnsForwardDown) {
    EXPECT_EQ(Rotate(FromEuler({0, 90, 0}), axis::kForward), axis::kRight);
    EXPECT_EQ(Rotate(FromEuler({0, -90, 0}), axis::kForward), -axis::kRight);
    EXPECT_EQ(Rotate(FromEuler({90, 0, 0}), axis::kForward), -axis::kUp);
    EXPECT_EQ(Rotate(FromEuler({0, 0, 90}), axis::kRight), axis::kUp);
}

TEST(Rotation, EulerOrderIsRollThenPitchThenYaw) {
    Quat q = FromEuler({90, 90, 0});
    // Pitch takes forward down; the yaw that follows leaves down alone.
    EXPECT_EQ(Rotate(q, axis::kForward), -axis::kUp);
    // Right is turned by the yaw alone: to -forward.
    EXPECT_EQ(Rotate(q, axis::kRight), -axis::kForward);
    // In a product the right factor acts first, so this is pitch and then yaw.
    EXPECT_TRUE(ApproxEqual(q, AngleAxis(90, axis::kUp) * AngleAxis(90, axis::kRight)));
}

// Degrees as x pitch, y yaw and z roll; out is the form ToEuler settles on. A pitch of 180 comes
// back as yaw 180 with roll 180.
struct EulerCase {
    Vec3 in;
    Vec3 out;
};

TEST(Rotation, EulerReadsBackInZeroTo360WithQuarterTurnsExact) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{0, 90, 0}, {0, 90, 0}},     {{0, 180, 0}, {0, 180, 0}},
        {{0, 270, 0}, {0, 270, 0}},       {{0, -90, 0}, {0, 270, 0}},   {{0, 450, 0}, {0, 90, 0}},
        {{90, 0, 0}, {90, 0, 0}},         {{-90, 0, 0}, {270, 0, 0}},   {{0, 0, 90}, {0, 0, 90}},
        {{0, 0, -180}, {0, 0, 180}},      {{0, 360, 0}, {0, 0, 0}},     {{30, 45, 60}, {30, 45, 60}},
        {{-30, 200, 10}, {330, 200, 10}}, {{180, 0, 0}, {0, 180, 180}}, {{90, 90, 0}, {90, 90, 0}},
    };
    for (const auto& c : cases) {
        Vec3 e = ToEuler(FromEuler(c.in));
        SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z << " got " << e.x
                                        << "," << e.y << "," << e.z);
        // Chosen from the expected angles: exact comparison applies when all three are multiples
        // of 90.
        bool quarter = std::fmod(c.out.x, 90.0f) == 0 && std::fmod(c.out.y, 90.0f) == 0 &&
                       std::fmod(c.out.z, 90.0f) == 0;
        if (quarter) {
            EXPECT_EQ(e, c.out);
            // Equality cannot tell -0 from 0, so the sign is checked separately.
            EXPECT_FALSE(std::signbit(e.x) || std::signbit(e.y) || std::signbit(e.z));
        } else {
            EXPECT_NEAR(e.x, c.out.x, 1e-3f);
            EXPECT_NEAR(e.y, c.out.y, 1e-3f);
            EXPECT_NEAR(e.z, c.out.z, 1e-3f);
        }
        EXPECT_TRUE(ApproxEqual(FromEuler(e), FromEuler(c.in)));
    }
}

TEST(Rotation, GimbalLockStillReproducesTheRotation) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line and just their combination
    // remains. It is read back as yaw with roll 0: (90, 30, 20) becomes yaw 30 - 20 = 10, and
    // (-90, 10, 50) becomes yaw 10 + 50 = 60.
    for (Vec3 in : {Vec3(90, 30, 20), Vec3(-90, 10, 50), Vec3(270, 0, 45)}) {
        Vec3 e = ToEuler(FromEuler(in));
        EXPECT_TRUE(ApproxEqual(FromEuler(e), FromEuler(in))) << e.x << "," << e.y << "," << e.z;
        EXPECT_EQ(e.z, 0);
    }
}

TEST(Rotation, QuarterTurnsBuiltStepByStepStayExact) {
    Quat q = IdentityQuat();
    for (int step = 0; step < 3; ++step) q = AngleAxis(90, axis::kUp) * q;
    // Multiplying on the right puts the roll before the yaw of 270 gathered above.
    q = q * FromEuler({0, 0, 90});
    EXPECT_EQ(ToEuler(q), Vec3(0, 270, 90));
    // The roll gives (-100000, 0.3, -2.5); yaw 270 then moves -z to x and x to z.
    EXPECT_EQ(Rotate(q, Vec3(0.3f, 100000, -2.5f)), Vec3(2.5f, 0.3f, -100000));
    EXPECT_EQ(ToEuler(AngleAxis(90, axis::kUp) * q), Vec3(0, 0, 90));
}

TEST(Rotation, RotateKeepsSmallAndLargeVectors) {
    EXPECT_EQ(Rotate(IdentityQuat(), Vec3(1e-7f, 0, 0)), Vec3(1e-7f, 0, 0));
    EXPECT_EQ(Rotate(FromEuler({0, 90, 0}), Vec3(0, 0, 100000)), Vec3(100000, 0, 0));
    Vec3 odd = Rotate(FromEuler({0, 90, 0}), Vec3(0, 0.3f, 2.5f));
    EXPECT_TRUE(ApproxEqual(odd, Vec3(2.5f, 0.3f, 0)));
}

TEST(Rotation, LookRotationFacesTheDirectionWithUpKeptUp) {
    Quat q = LookRotation(axis::kRight);
    EXPECT_EQ(Rotate(q, axis::kForward), axis::kRight);
    EXPECT_EQ(Rotate(q, axis::kUp), axis::kUp);
    EXPECT_TRUE(ApproxEqual(q, FromEuler({0, 90, 0})));

    Quat tilted = LookRotation(Vec3(0, 1, 1));
    EXPECT_TRUE(ApproxEqual(Rotate(tilted, axis::kForward), glm::normalize(Vec3(0, 1, 1))));
    EXPECT_GT(Rotate(tilted, axis::kUp).y, 0);

    // A zero direction cannot be faced, so no rotation is the answer.
    EXPECT_TRUE(ApproxEqual(LookRotation(Vec3(0)), IdentityQuat()));
    // Looking straight up still faces up.
    EXPECT_TRUE(ApproxEqual(Rotate(LookRotation(axis::kUp), axis::kForward), axis::kUp));
}

TEST(Rotation, SlerpClampsAndTakesTheShortArc) {
    Quat a = IdentityQuat();
    Quat b = FromEuler({0, 90, 0});
    EXPECT_TRUE(ApproxEqual(Slerp(a, b, 0.5f), FromEuler({0, 45, 0})));
    EXPECT_TRUE(ApproxEqual(Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(ApproxEqual(Slerp(a, b, -1.0f), a));
    // -b is the same rotation: the path must not go the long way round.
    EXPECT_TRUE(ApproxEqual(Slerp(a, -b, 0.5f), FromEuler({0, 45, 0})));
}

TEST(Rotation, QuatAngleIsTheTurnBetween) {
    EXPECT_NEAR(QuatAngle(IdentityQuat(), FromEuler({0, 90, 0})), 90, 1e-3f);
    EXPECT_NEAR(QuatAngle(FromEuler({0, 10, 0}), FromEuler({0, 350, 0})), 20, 1e-3f);
    // The sign of a quaternion must not count, or equal rotations would be reported a full turn
    // apart.
    EXPECT_EQ(QuatAngle(FromEuler({0, 30, 0}), -FromEuler({0, 30, 0})), 0);
}

}  // namespace
}  // namespace sl
