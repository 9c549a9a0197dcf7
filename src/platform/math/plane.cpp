/*
 * Stores a plane as a unit normal and an offset, so one dot product gives the signed distance that
 * the side test, closest point and ray hit are built on.
 */
#include "platform/math/plane.h"

#include "platform/math/scalar.h"
#include "platform/math/vector_ops.h"

namespace sl {

Plane::Plane(Vec3 normal, float distance) : normal_(Normalized(normal)), distance_(distance) {}

Plane::Plane(Vec3 normal, Vec3 point) : normal_(Normalized(normal)), distance_(-glm::dot(normal_, point)) {}

// The cross product shrinks with the triangle's area, so tiny triangles count as collinear too:
// perpendicular edges of 0.003 give length 0.000009, under the cutoff in Normalized.
Plane::Plane(Vec3 a, Vec3 b, Vec3 c)
    : normal_(Normalized(glm::cross(b - a, c - a))), distance_(-glm::dot(normal_, a)) {}

float Plane::GetDistanceToPoint(Vec3 point) const {
    return glm::dot(normal_, point) + distance_;
}

bool Plane::GetSide(Vec3 point) const {
    return GetDistanceToPoint(point) > 0;
}

Vec3 Plane::ClosestPointOnPlane(Vec3 point) const {
    return point - normal_ * GetDistanceToPoint(point);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = glm::dot(ray.Direction(), normal_);
    if (Approximately(along, 0)) {
        enter = 0;
        return false;
    }
    // From 5 above a floor, looking straight down: -5 / -1 = 5.
    enter = -GetDistanceToPoint(ray.Origin()) / along;
    return enter > 0;
}

Plane Plane::Flipped() const {
    return {-normal_, -distance_};
}

}  // namespace sl
