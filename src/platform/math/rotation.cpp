#include "platform/math/rotation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/math/scalar.h"

namespace sl {
namespace {

/// Rotation matrix entries this close to -1, 0 or 1 make a quarter-turn rotation, applied exactly.
constexpr float kAxisSnap = 1e-5f;
/// Euler angles this close to a whole degree read back as whole: float rotations carry an error
/// of a few units in the last place of 360.
constexpr float kDegreeSnap = 1e-4f;
/// cos 45 and sin 45, rounded once.
constexpr float kSqrtHalf = 0.70710678118654752f;

float SnapToWhole(float v, float tolerance) {
    float r = std::round(v);
    return std::abs(v - r) <= tolerance ? r : v;
}

/// Degrees in [0, 360), never negative zero.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d = 0;
    return d + 0.0f;
}

/// cos and sin of an angle in degrees; exact at multiples of 45 so quarter turns build exact rotations.
std::array<float, 2> CosSinDegrees(float degrees) {
    float d = Wrap360(degrees);
    if (std::fmod(d, 45.0f) == 0) {
        static const std::array<std::array<float, 2>, 8> kEighths = {{{1, 0},
                                                                      {kSqrtHalf, kSqrtHalf},
                                                                      {0, 1},
                                                                      {-kSqrtHalf, kSqrtHalf},
                                                                      {-1, 0},
                                                                      {-kSqrtHalf, -kSqrtHalf},
                                                                      {0, -1},
                                                                      {kSqrtHalf, -kSqrtHalf}}};
        return kEighths[static_cast<std::size_t>(d / 45.0f)];
    }
    float radians = d * kDeg2Rad;
    return {std::cos(radians), std::sin(radians)};
}

/// The rotation's matrix with entries snapped to -1, 0 or 1 when it is a quarter turn.
std::optional<Mat3> QuarterTurnMatrix(Quat q) {
    // Most objects are not turned at all; their axes are asked for many times a frame.
    if (q.x == 0 && q.y == 0 && q.z == 0 && q.w != 0) return Mat3(1.0f);
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Entries lie within [-1, 1]: the nearest whole number without a call to round.
            const float value = m[column][row];
            const float whole = value > 0.5f ? 1.0f : (value < -0.5f ? -1.0f : 0.0f);
            if (std::abs(value - whole) > kAxisSnap) return std::nullopt;
            m[column][row] = whole;
        }
    }
    return m;
}

}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) {
    // The half angle is reduced over 720 so that the sign of the result matches the unreduced formula.
    float half = std::fmod(degrees, 720.0f) * 0.5f;
    auto [c, s] = CosSinDegrees(half);
    Vec3 a = glm::normalize(axis) * s;
    return {c, a.x, a.y, a.z};
}

Quat FromEuler(Vec3 degrees) {
    return AngleAxis(degrees.y, axis::kUp) * AngleAxis(degrees.x, axis::kRight) *
           AngleAxis(degrees.z, axis::kForward);
}

Vec3 ToEuler(Quat q) {
    Mat3 m = QuarterTurnMatrix(q).value_or(glm::mat3_cast(glm::normalize(q)));
    // Matrix of y * x * z: row 1, column 2 is -sin(x).
    float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0;
    float z = 0;
    if (std::abs(sx) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(SnapToWhole(x * kRad2Deg, kDegreeSnap)), Wrap360(SnapToWhole(y * kRad2Deg, kDegreeSnap)),
            Wrap360(SnapToWhole(z * kRad2Deg, kDegreeSnap))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return IdentityQuat();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward along up: pick any right that is perpendicular.
        r = glm::cross(std::abs(f.y) < 0.9f ? axis::kUp : axis::kRight, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(Mat3(r, u, f)));
}

Vec3 Rotate(Quat q, Vec3 v) {
    // A quarter turn only moves and negates components, so it can be exact.
    if (auto m = QuarterTurnMatrix(q)) return *m * v + Vec3(0.0f);
    return q * v;
}

Quat Slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(glm::normalize(a), glm::normalize(b), Clamp01(t)));
}

float QuatAngle(Quat a, Quat b) {
    float cosine = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return cosine > kQuatEqualDot ? 0 : std::acos(cosine) * 2.0f * kRad2Deg;
}

}  // namespace sl
