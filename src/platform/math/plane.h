#pragma once
/// An infinite plane: points p with dot(normal, p) + distance == 0.

#include "platform/math/ray.h"
#include "platform/math/types.h"

namespace sl {

/// A plane with a unit normal; the normal's side is the positive side.
class Plane {
public:
    /// A plane through the origin facing up.
    Plane() = default;
    /// The normal is normalised; `distance` is the origin's signed distance to the plane.
    Plane(Vec3 normal, float distance);
    /// The plane through `point` facing along `normal`.
    Plane(Vec3 normal, Vec3 point);
    /// The plane through three points, facing along cross(b - a, c - a). Collinear points give a
    /// zero normal.
    Plane(Vec3 a, Vec3 b, Vec3 c);

    Vec3 Normal() const { return normal_; }
    float Distance() const { return distance_; }

    /// Signed distance: positive on the normal's side.
    float GetDistanceToPoint(Vec3 point) const;
    /// True on the normal's side; a point on the plane is not.
    bool GetSide(Vec3 point) const;
    Vec3 ClosestPointOnPlane(Vec3 point) const;
    /// Distance along the ray to the plane in `enter`; true only when it lies ahead of the origin.
    /// A parallel ray gives false with `enter` 0; a plane behind gives false with `enter` negative.
    bool Raycast(const Ray& ray, float& enter) const;
    /// The same plane facing the other way.
    Plane Flipped() const;

private:
    Vec3 normal_{axis::kUp};
    float distance_ = 0;
};

}  // namespace sl
