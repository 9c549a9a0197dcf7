#include "platform/math/rotation.h"

#include <cmath>

namespace sl {
namespace {

/// Values this close to a whole number are snapped so quarter turns stay exact.
constexpr float kSnap = 1e-6f;

float Snap(float v) {
    float r = std::round(v);
    return std::abs(v - r) < kSnap ? r : v;
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}

}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

Quat FromEuler(Vec3 degrees) {
    return AngleAxis(degrees.y, axis::kUp) * AngleAxis(degrees.x, axis::kRight) *
           AngleAxis(degrees.z, axis::kForward);
}

Vec3 ToEuler(Quat q) {
    q = glm::normalize(q);
    // Matrix of y * x * z: m[1][2] = -sin(x) picks the pitch.
    Mat3 m = glm::mat3_cast(q);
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
    return {Wrap360(Snap(x * kRad2Deg)), Wrap360(Snap(y * kRad2Deg)), Wrap360(Snap(z * kRad2Deg))};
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
    Vec3 out = q * v;
    return {Snap(out.x), Snap(out.y), Snap(out.z)};
}

}  // namespace sl
