#pragma once
/// The engine's numeric conventions: left-handed (right +x, up +y, forward +z),
/// 32-bit game numbers, degrees in settings, equality within small tolerances.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
using DVec3 = glm::dvec3;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

/// Vectors closer than this squared distance are equal.
inline constexpr float kVectorEqualSq = 1e-10f;
/// Rotations whose dot product exceeds this are equal.
inline constexpr float kQuatEqualDot = 0.999999f;

namespace axis {
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
}  // namespace axis

inline Quat IdentityQuat() {
    return Quat(1, 0, 0, 0);
}

inline bool ApproxEqual(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < kVectorEqualSq;
}
inline bool ApproxEqual(Quat a, Quat b) {
    return glm::abs(glm::dot(a, b)) > kQuatEqualDot;
}

}  // namespace sl
