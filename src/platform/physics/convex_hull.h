#pragma once
/// Convex hull of a point set as planes, vertices and edge directions. Built by testing every
/// plane through three points, which is exact and simple for the small meshes colliders use
/// (a view pyramid has five points); a flat set gets its side planes as well.

#include <span>

#include "platform/physics/world_shape.h"

namespace sl::detail {

/// Empty when the points span no plane (fewer than three, or all on one line).
ConvexHull BuildConvexHull(std::span<const DVec3> points);

}  // namespace sl::detail
