/*
 * Tests two world shapes for overlap and sweeps a box against a still shape. ShapesOverlap tries
 * cheap tests made for particular pairs first and leaves the remaining pairs to a GJK distance.
 * SweepBox uses the exact separating-axis sweep for flat-sided targets and steps forward by GJK
 * distances for round ones. The sweeps write `hit` only when they find a contact.
 */
#include "platform/physics/shape_contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/gjk.h"
#include "platform/physics/polytope.h"

namespace sl::detail {
namespace {

// A sweep that has not converged after this many steps counts as a miss.
constexpr int kMaxAdvanceSteps = 64;
/// Witness points are read this far (relatively) before the contact, where the shapes are apart.
constexpr double kWitnessBackOff = 1e-7;

// Round shapes are handled as a segment p0..p1 with a radius around it, so a sphere must have p1
// equal to p0.
bool IsRound(const WorldShape& s) {
    return s.kind == ShapeKind::Sphere || s.kind == ShapeKind::Capsule;
}
bool IsPolyLike(const WorldShape& s) {
    return s.kind == ShapeKind::Box || s.kind == ShapeKind::Hull || s.kind == ShapeKind::Triangles;
}

/// A point of `inner` lies within `outer`'s hull, so the two overlap. A view volume meets most
/// shapes with their middle inside it, and this costs a fraction of the separating-axis test.
bool HoldsPointOf(const WorldShape& outer, const WorldShape& inner) {
    // Without planes the loop below would accept every point. False means only that nothing was
    // proven, so the caller must still run the full test.
    if (outer.kind != ShapeKind::Hull || outer.hull.planes.empty()) return false;
    DVec3 point;
    if (inner.kind == ShapeKind::Box) {
        point = inner.center;
    } else if (!inner.hull.vertices.empty()) {
        point = inner.hull.vertices[0];
    } else {
        return false;
    }
    for (const DPlane& plane : outer.hull.planes) {
        if (glm::dot(plane.normal, point) > plane.offset) return false;
    }
    return true;
}

/// Squared distance between segments p1..q1 and p2..q2.
double SegmentDistanceSq(const DVec3& p1, const DVec3& q1, const DVec3& p2, const DVec3& q2) {
    DVec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    double a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    double s = 0, t = 0;
    if (a <= 0 && e <= 0) return glm::dot(r, r);
    if (a <= 0) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        double c = glm::dot(d1, r);
        if (e <= 0) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            double b = glm::dot(d1, d2);
            double denom = a * e - b * b;
            // Parallel segments give denom 0 and start from s = 0. Take x = 0..1 and, one unit
            // beside it, x = 3..5: t comes out as -1.5 and is clamped to 0, s is then solved again
            // as 3 and clamped to 1, and the squared distance is 4 + 1 = 5.
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    DVec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

/// The contact point on `target` once a sweep has found the distance: the nearest point to the
/// box just before it touches.
DVec3 WitnessOnTarget(const WorldShape& box, const DVec3& dir, double distance, const SupportMap& target,
                      const DVec3& normal) {
    // Touching shapes have no gap for GJK to measure, so the box is placed slightly short of the
    // contact: 1e-6 for a distance of 9. The 1 keeps a minimum step back near zero, and the clamp
    // keeps the box from going behind its start.
    double before = std::max(0.0, distance - kWitnessBackOff * (1 + distance));
    GjkResult r = GjkDistance(ShapeSupport(box, dir * before), target);
    return r.overlap ? target.Support(normal) : r.pointB;
}

// `target` and `targetSupport` must describe the same shape: the first gives distance and normal,
// the second the contact point.
bool SweepPolytopeTarget(const WorldShape& box, const DVec3& dir, double maxDistance, const Polytope& target,
                         const SupportMap& targetSupport, ShapeHit& hit) {
    SmallPolytope scratch;
    Polytope moving = PolytopeOf(box, scratch);
    Sweep sweep;
    if (!SweepPolytopes(moving, target, dir, maxDistance, sweep)) return false;
    hit.distance = sweep.distance;
    hit.normal = sweep.normal;
    hit.point = WitnessOnTarget(box, dir, sweep.distance, targetSupport, sweep.normal);
    return true;
}

bool SweepRound(const WorldShape& box, const DVec3& dir, double maxDistance, const WorldShape& target,
                ShapeHit& hit) {
    const double radius = CoreRadius(target);
    ShapeSupport still(target);
    double t = 0;
    for (int step = 0; step < kMaxAdvanceSteps; ++step) {
        GjkResult r = GjkDistance(ShapeSupport(box, dir * t), still);
        // GJK measures to the core point or segment, so the radius is taken off to get the gap to
        // the surface. An overlapped core means the surface is at least a full radius deep.
        double gap = r.overlap ? -radius : r.distance - radius;
        if (step == 0 && gap < -kSweepTolerance) return false;  // starts inside
        DVec3 towards = r.distance > 0 ? (r.pointB - r.pointA) / r.distance : -dir;
        if (gap <= kSweepTolerance) {
            hit.distance = t;
            hit.normal = -towards;
            hit.point = r.overlap ? still.Support(-dir) : r.pointB - towards * radius;
            return true;
        }
        double approach = glm::dot(dir, towards);
        if (approach <= 0) return false;  // moving apart from here on
        // Both shapes are convex, so the gap along `towards` closes no faster than `approach` and
        // the step cannot jump past the contact. A gap of 2 with approach 0.5 advances by 4.
        t += gap / approach;
        if (t > maxDistance) return false;
    }
    return false;
}

}  // namespace

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::None || b.kind == ShapeKind::None) return false;
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxesOverlap(a, b);
    if (IsPolyLike(a) && IsPolyLike(b)) {
        // Only a true answer is final here, and either shape may be the one that contains the
        // other, so both orders are tried.
        if (HoldsPointOf(a, b) || HoldsPointOf(b, a)) return true;
        SmallPolytope sa, sb;
        return PolytopesOverlap(PolytopeOf(a, sa), PolytopeOf(b, sb));
    }
    if (IsRound(a) && IsRound(b)) {
        double reach = a.radius + b.radius;
        return SegmentDistanceSq(a.p0, a.p1, b.p0, b.p1) <= reach * reach;
    }
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Sphere) {
        DVec3 d = ClosestPoint(a, b.p0) - b.p0;
        return glm::dot(d, d) <= b.radius * b.radius;
    }
    // The swapped call lands in the branch above, so this recurses just once.
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Box) return ShapesOverlap(b, a);
    // Mesh triangles meet round shapes through their hull, like every other contact test.
    if ((a.kind == ShapeKind::Triangles && a.hull.IsEmpty()) ||
        (b.kind == ShapeKind::Triangles && b.hull.IsEmpty()))
        return false;
    GjkResult r = GjkDistance(ShapeSupport(a), ShapeSupport(b));
    // GJK compares the cores, so the shapes touch once the cores are within the sum of their
    // radii.
    return r.overlap || r.distance <= CoreRadius(a) + CoreRadius(b);
}

bool SweepBox(const WorldShape& box, const DVec3& dir, double maxDistance, const WorldShape& target,
              ShapeHit& hit) {
    switch (target.kind) {
        case ShapeKind::Box:
        case ShapeKind::Hull: {
            SmallPolytope scratch;
            return SweepPolytopeTarget(box, dir, maxDistance, PolytopeOf(target, scratch),
                                       ShapeSupport(target), hit);
        }
        // The sweep meets the mesh's real triangles, whereas ShapesOverlap judges it by its hull.
        case ShapeKind::Triangles: {
            if (!target.indices) return false;
            const auto& v = target.meshVertices;
            const auto& idx = *target.indices;
            bool found = false;
            // Shrinks to the nearest hit so far, so triangles farther away are turned down before
            // their contact point is worked out.
            double reach = maxDistance;
            // One or two leftover indices are ignored: 7 indices make two triangles. Adding to `i`
            // avoids the unsigned wrap that `size() - 2` would have on a short list.
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                // A triangle that names a vertex outside the array is skipped, and the rest of the
                // mesh still counts.
                if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
                SmallPolytope tri;
                TrianglePolytope(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], tri);
                ShapeHit h;
                if (SweepPolytopeTarget(box, dir, reach, tri.View(),
                                        PointsSupport({tri.vertices, std::size_t(tri.vertexCount)}), h) &&
                    (!found || h.distance < hit.distance)) {
                    hit = h;
                    reach = h.distance;
                    found = true;
                }
            }
            return found;
        }
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            return SweepRound(box, dir, maxDistance, target, hit);
        case ShapeKind::None:
            return false;
    }
    return false;
}

}  // namespace sl::detail
