/*
 * Builds steps, projections and angles from dot products, catching lengths too small to divide by
 * first. Plane and Ray normalise through Normalized, so its cutoff also decides which of their
 * directions become zero.
 */
#include "platform/math/vector_ops.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace sl {
namespace {

/// Shorter vectors have no usable direction.
constexpr float kNormalizeMinLength = 1e-5f;
/// Product of squared lengths below which an angle is meaningless.
constexpr float kAngleMinLengthProduct = 1e-15f;
/// Plane normals with a squared length below this are treated as missing.
constexpr float kProjectMinNormalSq = 1e-30f;

}  // namespace

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    Vec3 delta = target - current;
    float distanceSq = glm::dot(delta, delta);
    // Squaring hides the sign, hence the separate test: a step of -2 moves 2 away from the target.
    // From the origin to (3, 4, 0), a step of 2 gives (1.2, 1.6, 0).
    if (distanceSq == 0 || (maxDistanceDelta >= 0 && distanceSq <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(distanceSq) * maxDistanceDelta;
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float lengthSq = glm::dot(v, v);
    if (lengthSq <= maxLength * maxLength) return v;
    return v / std::sqrt(lengthSq) * maxLength;
}

Vec3 Normalized(Vec3 v) {
    float length = glm::length(v);
    return length > kNormalizeMinLength ? v / length : Vec3(0);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    float normalSq = glm::dot(planeNormal, planeNormal);
    if (normalSq < kProjectMinNormalSq) return v;
    // Dividing by the squared length cancels the normal's own scale.
    return v - planeNormal * (glm::dot(v, planeNormal) / normalSq);
}

Vec3 Reflect(Vec3 direction, Vec3 normal) {
    // Direction (1, -1, 0) off normal (0, 1, 0) gives (1, 1, 0).
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

float Angle(Vec3 from, Vec3 to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < kAngleMinLengthProduct) return 0;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    // Opposite directions have a zero cross product; Sign(0) is +1, which keeps the result at 180
    // instead of cancelling it.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

}  // namespace sl
