/*
 * Builds a convex hull by brute force: each triple of distinct points proposes a plane, and it is
 * kept if no point lies beyond it. Vertices and edge directions are then read off the kept planes,
 * so the planes must be complete first. Normals point outwards, with dot(normal, p) <= offset for
 * the hull's points up to a tolerance. The work grows with about the fourth power of the point
 * count, which suits small sets.
 */
#include "platform/physics/convex_hull.h"

#include <cmath>
#include <vector>

namespace sl::detail {
namespace {

/// Tolerances relative to the size of the point set.
constexpr double kRelativeEpsilon = 1e-9;
/// Normals or edges this close to parallel are the same.
constexpr double kSameDirection = 1 - 1e-9;

// Both flags false means that every point lies in the plane within the tolerance, which is how a
// flat set is recognised.
struct Side {
    bool anyAbove = false;
    bool anyBelow = false;
};

Side SideOf(std::span<const DVec3> points, const DVec3& n, double offset, double eps) {
    Side s;
    for (const DVec3& p : points) {
        double d = glm::dot(n, p) - offset;
        if (d > eps) s.anyAbove = true;
        if (d < -eps) s.anyBelow = true;
        if (s.anyAbove && s.anyBelow) break;
    }
    return s;
}

void AddPlane(std::vector<DPlane>& planes, const DVec3& n, double offset, double eps) {
    // Many triples describe the same face: the four corners of a cube's face make four triples but
    // should leave one plane.
    for (const DPlane& p : planes) {
        if (glm::dot(p.normal, n) > kSameDirection && std::abs(p.offset - offset) <= eps) return;
    }
    planes.push_back({n, offset});
}

/// Adds the plane through the points with normal `n` when every point lies on one side of it.
void TryPlane(std::span<const DVec3> points, DVec3 n, const DVec3& through, double eps,
              std::vector<DPlane>& planes) {
    double len = glm::length(n);
    // Happens when the edge passed in for a flat set is parallel to the normal or has no length;
    // there is no plane to divide out.
    if (len <= 0) return;
    n /= len;
    double offset = glm::dot(n, through);
    Side side = SideOf(points, n, offset, eps);
    // Both tests pass for a flat set, which gives it two opposite faces. Negating normal and
    // offset together describes the same plane seen from the other side.
    if (!side.anyAbove) AddPlane(planes, n, offset, eps);
    if (!side.anyBelow) AddPlane(planes, -n, -offset, eps);
}

}  // namespace

ConvexHull BuildConvexHull(std::span<const DVec3> input) {
    ConvexHull hull;
    DAabb box;
    for (const DVec3& p : input) box.Add(p);
    if (box.IsEmpty()) return hull;
    double size = glm::length(box.max - box.min);
    // For a set 10 across this is 1e-8. The floor keeps it above zero when all points coincide.
    double eps = kRelativeEpsilon * std::max(size, 1e-30);

    std::vector<DVec3> points;
    for (const DVec3& p : input) {
        bool known = false;
        for (const DVec3& q : points) known = known || glm::length(p - q) <= eps;
        if (!known) points.push_back(p);
    }
    const std::size_t n = points.size();
    if (n < 3) return hull;

    DVec3 flatNormal(0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            for (std::size_t k = j + 1; k < n; ++k) {
                DVec3 normal = glm::cross(points[j] - points[i], points[k] - points[i]);
                // The cross product is an area, so the tolerance is scaled by a length once more:
                // 1e-8 * 10 = 1e-7 for a set 10 across.
                if (glm::length(normal) <= eps * size) continue;
                if (flatNormal == DVec3(0)) flatNormal = glm::normalize(normal);
                TryPlane(points, normal, points[i], eps, hull.planes);
            }
        }
    }
    if (flatNormal == DVec3(0)) return hull;  // all on one line
    // A flat set has only its two faces so far; its outline gives the side planes.
    Side side = SideOf(points, flatNormal, glm::dot(flatNormal, points[0]), eps);
    if (!side.anyAbove && !side.anyBelow) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                // This normal lies in the flat set's plane, square to the line between the two
                // points. For a square the four sides pass, while the diagonals have corners on
                // both sides and add nothing.
                TryPlane(points, glm::cross(points[j] - points[i], flatNormal), points[i], eps, hull.planes);
            }
        }
    }

    for (const DVec3& p : points) {
        bool onFace = false;
        for (const DPlane& plane : hull.planes)
            onFace = onFace || std::abs(glm::dot(plane.normal, p) - plane.offset) <= eps;
        // Points inside the hull drop out, but one in the middle of a face stays, although it is
        // no corner.
        if (onFace) hull.vertices.push_back(p);
    }
    // An edge is where two faces share two vertices.
    for (std::size_t a = 0; a < hull.planes.size(); ++a) {
        for (std::size_t b = a + 1; b < hull.planes.size(); ++b) {
            DVec3 dir = glm::cross(hull.planes[a].normal, hull.planes[b].normal);
            // Parallel faces, such as opposite sides of a box, meet in no line.
            if (glm::length(dir) <= 1e-9) continue;
            int shared = 0;
            for (const DVec3& p : hull.vertices) {
                if (std::abs(glm::dot(hull.planes[a].normal, p) - hull.planes[a].offset) <= eps &&
                    std::abs(glm::dot(hull.planes[b].normal, p) - hull.planes[b].offset) <= eps)
                    ++shared;
            }
            if (shared < 2) continue;
            dir = glm::normalize(dir);
            bool known = false;
            // The absolute value treats a direction and its reverse as one, so a box's twelve
            // edges leave three directions.
            for (const DVec3& e : hull.edges) known = known || std::abs(glm::dot(e, dir)) > kSameDirection;
            if (!known) hull.edges.push_back(dir);
        }
    }
    return hull;
}

}  // namespace sl::detail
