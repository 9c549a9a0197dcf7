#pragma once
/// A half-line from an origin along a unit direction.

#include "platform/math/vector_ops.h"

namespace sl {

/// Origin and unit direction; the direction given is normalised (zero stays zero).
class Ray {
public:
    Ray() = default;
    Ray(Vec3 origin, Vec3 direction) : origin_(origin), direction_(Normalized(direction)) {}

    Vec3 Origin() const { return origin_; }
    Vec3 Direction() const { return direction_; }
    void SetOrigin(Vec3 origin) { origin_ = origin; }
    void SetDirection(Vec3 direction) { direction_ = Normalized(direction); }

    /// The point `distance` along the ray.
    Vec3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vec3 origin_{0};
    Vec3 direction_{axis::kForward};
};

}  // namespace sl
