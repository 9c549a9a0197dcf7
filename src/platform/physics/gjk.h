#pragma once
/// Distance between two convex sets given by support functions (GJK), in double precision.
/// Used where a closed form would need many special cases: round shapes against polytopes.

#include <span>

#include "platform/physics/world_shape.h"

namespace sl::detail {

/// A convex set seen only through its farthest point along a direction.
class SupportMap {
public:
    virtual DVec3 Support(const DVec3& d) const = 0;
    /// Any point of the set.
    virtual DVec3 Inside() const = 0;

protected:
    ~SupportMap() = default;
};

/// A shape's core (rounding radius left out), optionally moved by `offset`.
class ShapeSupport final : public SupportMap {
public:
    explicit ShapeSupport(const WorldShape& shape, const DVec3& offset = DVec3(0))
        : shape_(shape), offset_(offset) {}
    DVec3 Support(const DVec3& d) const override { return CoreSupport(shape_, d) + offset_; }
    DVec3 Inside() const override { return CoreCentre(shape_) + offset_; }

private:
    const WorldShape& shape_;
    DVec3 offset_;
};

/// The hull of a few points, optionally moved by `offset`.
class PointsSupport final : public SupportMap {
public:
    explicit PointsSupport(std::span<const DVec3> points, const DVec3& offset = DVec3(0))
        : points_(points), offset_(offset) {}
    DVec3 Support(const DVec3& d) const override;
    DVec3 Inside() const override { return points_.empty() ? offset_ : points_[0] + offset_; }

private:
    std::span<const DVec3> points_;
    DVec3 offset_;
};

struct GjkResult {
    double distance = 0;
    /// Nearest points on A and on B; meaningless when `overlap`.
    DVec3 pointA{0};
    DVec3 pointB{0};
    bool overlap = false;
};

GjkResult GjkDistance(const SupportMap& a, const SupportMap& b);

}  // namespace sl::detail
