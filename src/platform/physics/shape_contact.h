#pragma once
/// Overlap tests between two shapes and box sweeps against one shape, in double precision.
///
/// Overlaps: polytope pairs (boxes, hulls) by separating axes, round pairs (spheres, capsules)
/// by segment distance, box against sphere by the box's closest point; the rest by GJK distance
/// between cores. All are exact up to rounding. A non-convex mesh takes part by its hull.
///
/// Box sweeps: against boxes, hulls and mesh triangles by the swept separating-axis test, which
/// is exact; against spheres and capsules by conservative advancement on the GJK distance, which
/// converges on the exact distance to within `kSweepTolerance`.

#include "platform/physics/world_shape.h"

namespace sl::detail {

inline constexpr double kSweepTolerance = 1e-9;

/// True when the shapes overlap or touch.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

/// First contact of `box` moving along unit `dir` with `target` within `maxDistance`. A box that
/// starts overlapping the target gives none. The hit's normal is the target's surface normal.
bool SweepBox(const WorldShape& box, const DVec3& dir, double maxDistance, const WorldShape& target,
              ShapeHit& hit);

}  // namespace sl::detail
