/*
 * Builds world-space collision shapes from a transform and local dimensions, then answers ray,
 * nearest-point and support queries on them. The Make functions bake the matrix into a WorldShape,
 * so the queries need no transform and work in world distances. RaycastShape and ClosestPoint
 * switch on the shape's kind, which decides which other fields are meaningful. CoreSupport,
 * CoreRadius and CoreCentre describe a shape as a core plus a rounding radius, and ClosestPoint
 * hands hulls to GJK through ShapeSupport. Ray directions must be unit length, because the sphere
 * and capsule formulas drop the squared length of the direction.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/gjk.h"

namespace sl::detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
/// Determinants below this make a box flat: it keeps its bounds but cannot be hit.
constexpr double kMinDeterminant = 1e-30;
/// Direction components below this count as parallel to a slab.
constexpr double kParallel = 1e-300;
/// Stands in for 1/0 in slab tests: times stay finite (no 0 * infinity) yet beyond any distance.
constexpr double kHugeInverse = 1e300;
/// Triangle determinants below this are edge-on to the ray.
constexpr double kTriangleEdgeOn = 1e-18;

// The w of 1 makes the translation apply; the resulting w is dropped without a divide, so the
// matrix must be affine.
DVec3 TransformPoint(const DMat4& m, const DVec3& p) {
    return DVec3(m * glm::dvec4(p, 1.0));
}

// A zero vector comes back as zero rather than NaN, so degenerate edges and triangles yield a zero
// direction.
DVec3 Normalise(const DVec3& v) {
    double len = glm::length(v);
    return len > 0 ? v / len : DVec3(0);
}

/// Nearest point to `p` on the segment a..b.
DVec3 ClosestOnSegment(const DVec3& a, const DVec3& b, const DVec3& p) {
    DVec3 ab = b - a;
    double len2 = glm::dot(ab, ab);
    // Coincident ends would divide by zero below. Spheres stored with p0 equal to p1 rely on this
    // exit.
    if (len2 <= 0) return a;
    double t = std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0);
    return a + ab * t;
}

/// Ray against a sphere from outside: entry distance, false when missed or behind.
bool RaySphere(const DRay& ray, const DVec3& centre, double radius, double& t) {
    DVec3 oc = ray.origin - centre;
    // With a unit direction the quadratic is t² + 2bt + c = 0, so its roots are -b ± sqrt(b² - c).
    // From (-5,0,0) along +x towards a radius 2 sphere at the origin, b = -5, c = 21, disc = 4 and
    // t = 3.
    double b = glm::dot(oc, ray.dir);
    double c = glm::dot(oc, oc) - radius * radius;
    double disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Slab test in the box's local space: the ray is inside while it lies between all three pairs of
// faces, so the hit is the latest entry, provided it comes no later than the earliest exit.
bool RayBox(const WorldShape& s, const DRay& ray, double maxDistance, ShapeHit& hit) {
    if (!s.invertible) return false;
    DVec3 o = s.inverse * (ray.origin - s.center);
    // The local direction is deliberately left unnormalised, so t stays a world distance. With a
    // scale of 2, half 0.5 and a ray from x = -5 along +x, o = -2.5 and d = 0.5, giving t = 4, the
    // distance to the world face at x = -1.
    DVec3 d = s.inverse * ray.dir;
    double enter = -kInfinity, exit = kInfinity;
    int axis = -1;
    double sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < kParallel) {
            // A ray parallel to this slab never crosses its faces, so it either misses outright or
            // is left unconstrained by this axis.
            if (std::abs(o[i]) > s.half[i]) return false;
            continue;
        }
        double t1 = (-s.half[i] - o[i]) / d[i];
        double t2 = (s.half[i] - o[i]) / d[i];
        double near = std::min(t1, t2), far = std::max(t1, t2);
        // The axis with the latest entry owns the face that is hit. On a tie, as at an exact edge,
        // the lower axis keeps it.
        if (near > enter) {
            enter = near;
            axis = i;
            sign = d[i] > 0 ? -1.0 : 1.0;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    // A ray from inside enters behind its origin: it starts inside and so misses.
    if (axis < 0 || enter < 0 || enter > maxDistance) return false;
    DVec3 localNormal(0);
    localNormal[axis] = sign;
    hit.distance = enter;
    hit.point = ray.origin + ray.dir * enter;
    // Normals go through the inverse transpose, since the basis itself would tilt them under
    // non-uniform scale.
    hit.normal = Normalise(glm::transpose(s.inverse) * localNormal);
    return true;
}

// Takes the nearest entry among the two end spheres and the cylinder wall between them. The
// minimum is right only because an origin inside the capsule has already been rejected.
bool RayCapsule(const WorldShape& s, const DRay& ray, double maxDistance, ShapeHit& hit) {
    const double r = s.radius;
    DVec3 nearest = ClosestOnSegment(s.p0, s.p1, ray.origin);
    DVec3 away = ray.origin - nearest;
    if (glm::dot(away, away) < r * r) return false;

    double best = kInfinity;
    double t = 0;
    if (RaySphere(ray, s.p0, r, t)) best = std::min(best, t);
    if (RaySphere(ray, s.p1, r, t)) best = std::min(best, t);
    DVec3 ba = s.p1 - s.p0;
    DVec3 oa = ray.origin - s.p0;
    double baba = glm::dot(ba, ba);
    if (baba > 0) {
        double bard = glm::dot(ba, ray.dir);
        double baoa = glm::dot(ba, oa);
        double rdoa = glm::dot(ray.dir, oa);
        double oaoa = glm::dot(oa, oa);
        // Quadratic for the infinite cylinder, multiplied through by baba to avoid normalising the
        // axis. For p0 = (0,0,0), p1 = (0,2,0), r = 0.5 and a ray from (-3,1,0) along +x: a = 4, b
        // = -12, c = 35, h = 4 and tc = 2.5.
        double a = baba - bard * bard;
        double b = baba * rdoa - baoa * bard;
        double c = baba * oaoa - baoa * baoa - r * r * baba;
        double h = b * b - a * c;
        // When the ray runs along the axis a falls to zero and the wall cannot be entered from
        // outside; the end spheres cover that case.
        if (a > 0 && h >= 0) {
            double tc = (-b - std::sqrt(h)) / a;
            double y = baoa + tc * bard;
            // y is the hit's position along the axis scaled by baba, so 0 to baba spans the
            // segment. Outside it the cylinder does not exist and the end spheres decide.
            if (tc >= 0 && y > 0 && y < baba) best = std::min(best, tc);
        }
    }
    // A miss leaves best infinite, which this comparison rejects for a finite maxDistance.
    if (best > maxDistance) return false;
    hit.distance = best;
    hit.point = ray.origin + ray.dir * best;
    // Measuring from the nearest segment point gives the right normal for both the wall and the
    // rounded ends.
    hit.normal = Normalise(hit.point - ClosestOnSegment(s.p0, s.p1, hit.point));
    return true;
}

// Clips the ray against each plane's half-space. Planes facing the ray push the entry later, the
// others pull the exit earlier, and the ray hits if an interval remains. Plane normals must point
// outward.
bool RayHull(const ConvexHull& hull, const DRay& ray, double maxDistance, ShapeHit& hit) {
    if (hull.planes.empty()) return false;
    double enter = -kInfinity, exit = kInfinity;
    DVec3 normal(0);
    for (const DPlane& p : hull.planes) {
        double denom = glm::dot(p.normal, ray.dir);
        double dist = glm::dot(p.normal, ray.origin) - p.offset;
        if (std::abs(denom) < kParallel) {
            // A parallel ray outside even one plane can never get into the hull.
            if (dist > 0) return false;
            continue;
        }
        double t = -dist / denom;
        if (denom < 0) {
            if (t > enter) {
                enter = t;
                normal = p.normal;
            }
        } else {
            exit = std::min(exit, t);
        }
        if (enter > exit) return false;
    }
    // A negative entry means the origin is already inside or the hull lies behind, and both count
    // as a miss.
    if (enter < 0 || enter > maxDistance) return false;
    hit.distance = enter;
    hit.point = ray.origin + ray.dir * enter;
    hit.normal = normal;
    return true;
}

// Tests every triangle and keeps the nearest hit. There is no notion of inside here, so a ray
// starting within a closed mesh hits its wall.
bool RayTriangles(const WorldShape& s, const DRay& ray, double maxDistance, ShapeHit& hit) {
    if (!s.indices) return false;
    const auto& v = s.meshVertices;
    const auto& idx = *s.indices;
    double best = kInfinity;
    DVec3 bestNormal(0);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        // Triangles with an out-of-range index are skipped, and the loop bound ignores an
        // incomplete trailing triple.
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
        const DVec3& a = v[idx[i]];
        DVec3 e1 = v[idx[i + 1]] - a;
        DVec3 e2 = v[idx[i + 2]] - a;
        DVec3 p = glm::cross(ray.dir, e2);
        double det = glm::dot(e1, p);
        if (std::abs(det) < kTriangleEdgeOn) continue;
        double inv = 1.0 / det;
        DVec3 s0 = ray.origin - a;
        // u and w are the hit's weights for the second and third corners; the point is within the
        // triangle when neither is negative and their sum is at most 1. Taking the absolute value
        // of det above lets both windings through.
        double u = glm::dot(s0, p) * inv;
        if (u < 0 || u > 1) continue;
        DVec3 q = glm::cross(s0, e1);
        double w = glm::dot(ray.dir, q) * inv;
        if (w < 0 || u + w > 1) continue;
        double t = glm::dot(e2, q) * inv;
        if (t < 0 || t >= best) continue;
        best = t;
        bestNormal = Normalise(glm::cross(e1, e2));
    }
    if (best > maxDistance) return false;
    // Either face may be hit; report the side the ray came from.
    if (glm::dot(bestNormal, ray.dir) > 0) bestNormal = -bestNormal;
    hit.distance = best;
    hit.point = ray.origin + ray.dir * best;
    hit.normal = bestNormal;
    return true;
}

// Works out whether p projects onto a corner, an edge or the interior, testing corners and edges
// first. The final weights are valid only once all those regions are ruled out, so the order
// matters.
DVec3 ClosestOnTriangle(const DVec3& p, const DVec3& a, const DVec3& b, const DVec3& c) {
    DVec3 ab = b - a, ac = c - a, ap = p - a;
    double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    DVec3 bp = p - b;
    double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    double vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a
    // to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    DVec3 cp = p - c;
    double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

void BoundsOfPoints(const std::vector<DVec3>& points, DAabb& out) {
    // Starts from a fresh box so that bounds left in a reused output do not leak in.
    out = DAabb{};
    for (const DVec3& p : points) out.Add(p);
}

}  // namespace

// Expects a unit direction and does not normalise it. The two reciprocals differ only where a
// component is zero: infinity in invDir, a large finite value in slabInv.
DRay::DRay(const DVec3& o, const DVec3& unitDir) : origin(o), dir(unitDir) {
    for (int i = 0; i < 3; ++i) {
        invDir[i] = dir[i] != 0 ? 1.0 / dir[i] : kInfinity;
        slabInv[i] = dir[i] != 0 ? invDir[i] : kHugeInverse;
    }
}

DVec3 ToD(Vec3 v) {
    return DVec3(v);
}
Vec3 ToF(const DVec3& v) {
    return Vec3(v);
}
DMat4 ToD(const Mat4& m) {
    return DMat4(m);
}

// Keeps the half size in local units and leaves all scale, rotation and shear in the basis.
void MakeBox(const DMat4& world, const DVec3& center, const DVec3& size, WorldShape& out) {
    out.kind = ShapeKind::Box;
    out.basis = DMat3(world);
    out.center = TransformPoint(world, center);
    // Negative sizes are folded to positive, because clamping and slab tests need -half to be no
    // greater than half.
    out.half = glm::abs(size) * 0.5;
    double det = glm::determinant(out.basis);
    out.invertible = std::abs(det) > kMinDeterminant;
    // The identity is only a placeholder for a flat box; users of the inverse must check
    // invertible first.
    out.inverse = out.invertible ? glm::inverse(out.basis) : DMat3(1);
    DVec3 extents(0);
    // Sums how far each scaled box axis reaches along the world axes. A cube with half size 1
    // turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x and y.
    for (int column = 0; column < 3; ++column) extents += glm::abs(out.basis[column]) * out.half[column];
    out.bounds.min = out.center - extents;
    out.bounds.max = out.center + extents;
}

void MakeSphere(const DMat4& world, const DVec3& center, double radius, WorldShape& out) {
    out.kind = ShapeKind::Sphere;
    DMat3 linear(world);
    // The shape stays a sphere under uneven scale by taking the largest axis: scale (1,3,2) with
    // radius 0.5 gives 1.5.
    double scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    out.p0 = out.p1 = TransformPoint(world, center);
    out.radius = std::abs(radius) * scale;
    out.bounds.min = out.p0 - DVec3(out.radius);
    out.bounds.max = out.p0 + DVec3(out.radius);
}

void MakeCapsule(const DMat4& world, const DVec3& center, double radius, double height, int direction,
                 WorldShape& out) {
    out.kind = ShapeKind::Capsule;
    // Out-of-range axis numbers are pulled to the nearest valid one, which keeps the column
    // lookups in bounds.
    direction = std::clamp(direction, 0, 2);
    DMat3 linear(world);
    DVec3 axis = linear[direction];
    double axisScale = glm::length(axis);
    // The radius follows the larger scale of the two axes across the capsule; for direction 1
    // those are columns 2 and 0.
    double radiusScale =
        std::max(glm::length(linear[(direction + 1) % 3]), glm::length(linear[(direction + 2) % 3]));
    out.radius = std::abs(radius) * radiusScale;
    // Height includes both round ends, so the radius comes off each half. Height 2 with radius 0.5
    // at unit scale leaves 0.5. A capsule too short for its radius collapses to a sphere.
    double halfSegment = std::max(0.0, std::abs(height) * axisScale * 0.5 - out.radius);
    DVec3 mid = TransformPoint(world, center);
    DVec3 unit = axisScale > 0 ? axis / axisScale : DVec3(0);
    out.p0 = mid - unit * halfSegment;
    out.p1 = mid + unit * halfSegment;
    out.bounds.min = glm::min(out.p0, out.p1) - DVec3(out.radius);
    out.bounds.max = glm::max(out.p0, out.p1) + DVec3(out.radius);
}

// Transforms vertices, planes and edge directions, replacing whatever the output hull held. Bounds
// come first so that even a flattened hull has them.
void MakeHull(const DMat4& world, const ConvexHull& local, WorldShape& out) {
    out.kind = ShapeKind::Hull;
    DMat3 linear(world);
    DVec3 translation(world[3]);
    out.hull.vertices.resize(local.vertices.size());
    for (std::size_t i = 0; i < local.vertices.size(); ++i)
        out.hull.vertices[i] = TransformPoint(world, local.vertices[i]);
    BoundsOfPoints(out.hull.vertices, out.bounds);
    // Cleared before the early return so a flattened hull does not keep planes or edges from an
    // earlier build.
    out.hull.planes.clear();
    out.hull.edges.clear();
    if (std::abs(glm::determinant(linear)) <= kMinDeterminant) {
        out.kind = ShapeKind::None;  // flattened by a zero scale: bounds only
        return;
    }
    // Planes go through the inverse transpose, which keeps them outward under mirroring too.
    DMat3 normalMatrix = glm::transpose(glm::inverse(linear));
    out.hull.planes.resize(local.planes.size());
    for (std::size_t i = 0; i < local.planes.size(); ++i) {
        DVec3 n = normalMatrix * local.planes[i].normal;
        // Substituting the transformed point into the local plane equation adds n·translation to
        // the offset. That holds for the unnormalised n, so normal and offset are both divided by
        // the length afterwards.
        double offset = local.planes[i].offset + glm::dot(n, translation);
        double len = glm::length(n);
        out.hull.planes[i] = {n / len, offset / len};
    }
    out.hull.edges.resize(local.edges.size());
    // Edges are directions, so they take the linear part only and no translation.
    for (std::size_t i = 0; i < local.edges.size(); ++i)
        out.hull.edges[i] = Normalise(linear * local.edges[i]);
}

void MakeTriangles(const DMat4& world, const std::vector<DVec3>& local,
                   const std::vector<std::uint32_t>& indices, const ConvexHull& localHull, WorldShape& out) {
    // Must run first: it sets the kind and bounds, which are then overwritten with those of the
    // mesh. A flattened hull therefore still ends up as Triangles.
    MakeHull(world, localHull, out);
    out.kind = ShapeKind::Triangles;
    out.meshVertices.resize(local.size());
    for (std::size_t i = 0; i < local.size(); ++i) out.meshVertices[i] = TransformPoint(world, local[i]);
    // Only the address is kept, so the caller's index list must outlive the shape and stay in
    // place.
    out.indices = &indices;
    BoundsOfPoints(out.meshVertices, out.bounds);
}

// Unlike the solid shape tests, a ray starting inside the box succeeds, with enter at 0. The
// outputs are the part of the ray within the box, clipped to 0..maxDistance, and are meaningful
// only on true.
bool RayAabb(const DRay& ray, const DAabb& box, double maxDistance, double& enter, double& exit) {
    enter = 0;
    exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Handling zero components here keeps the infinite invDir out of the products below, where
        // 0 * infinity would give NaN.
        if (ray.dir[i] == 0) {
            if (ray.origin[i] < box.min[i] || ray.origin[i] > box.max[i]) return false;
            continue;
        }
        double t1 = (box.min[i] - ray.origin[i]) * ray.invDir[i];
        double t2 = (box.max[i] - ray.origin[i]) * ray.invDir[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    return true;
}

// Writes hit only when it returns true. Rays starting inside a box, sphere, capsule or hull miss
// it.
bool RaycastShape(const WorldShape& shape, const DRay& ray, double maxDistance, ShapeHit& hit) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, ray, maxDistance, hit);
        case ShapeKind::Sphere: {
            DVec3 oc = ray.origin - shape.p0;
            if (glm::dot(oc, oc) < shape.radius * shape.radius) return false;
            double t = 0;
            if (!RaySphere(ray, shape.p0, shape.radius, t) || t > maxDistance) return false;
            hit.distance = t;
            hit.point = ray.origin + ray.dir * t;
            hit.normal = Normalise(hit.point - shape.p0);
            return true;
        }
        case ShapeKind::Capsule:
            return RayCapsule(shape, ray, maxDistance, hit);
        case ShapeKind::Hull:
            return RayHull(shape.hull, ray, maxDistance, hit);
        case ShapeKind::Triangles:
            return RayTriangles(shape, ray, maxDistance, hit);
        case ShapeKind::None:
            return false;
    }
    return false;
}

// For solid shapes a point already inside is its own answer, up to rounding for boxes. Triangles
// are treated as a surface, so a point enclosed by a mesh still moves to the nearest face.
DVec3 ClosestPoint(const WorldShape& shape, const DVec3& p) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            if (!shape.invertible) return glm::clamp(p, shape.bounds.min, shape.bounds.max);
            // Clamping each local axis separately finds the nearest point as long as the basis
            // columns are perpendicular.
            DVec3 local = glm::clamp(shape.inverse * (p - shape.center), -shape.half, shape.half);
            return shape.center + shape.basis * local;
        }
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            DVec3 core = ClosestOnSegment(shape.p0, shape.p1, p);
            DVec3 away = p - core;
            double len = glm::length(away);
            // The inside check also prevents a division by zero when p lies on the core.
            return len <= shape.radius ? p : core + away * (shape.radius / len);
        }
        case ShapeKind::Hull: {
            bool inside = true;
            for (const DPlane& plane : shape.hull.planes) {
                if (glm::dot(plane.normal, p) > plane.offset) {
                    inside = false;
                    break;
                }
            }
            if (inside) return p;
            // The outside point is wrapped as a sphere so GJK can measure it against the hull. The
            // hull is passed first and pointA is read, so the argument order matters.
            WorldShape point;
            point.kind = ShapeKind::Sphere;
            point.p0 = point.p1 = p;
            return GjkDistance(ShapeSupport(shape), ShapeSupport(point)).pointA;
        }
        case ShapeKind::Triangles: {
            if (!shape.indices) return p;
            const auto& v = shape.meshVertices;
            const auto& idx = *shape.indices;
            // Stays p if no triangle has valid indices.
            DVec3 best = p;
            double bestDist = kInfinity;
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
                DVec3 q = ClosestOnTriangle(p, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
                double d = glm::dot(q - p, q - p);
                if (d < bestDist) {
                    bestDist = d;
                    best = q;
                }
            }
            return best;
        }
        case ShapeKind::None:
            return glm::clamp(p, shape.bounds.min, shape.bounds.max);
    }
    return p;
}

// Returns the core point farthest along d, which need not be unit length. Rounding is left out: a
// sphere answers with its centre and a capsule with an end, and CoreRadius supplies the rest.
DVec3 CoreSupport(const WorldShape& shape, const DVec3& d) {
    switch (shape.kind) {
        case ShapeKind::Box: {
            // The transpose gives the dot product of d with each box axis, and its sign alone
            // picks the corner. Without an inverse involved, this works for flat boxes too.
            DVec3 local = glm::transpose(shape.basis) * d;
            DVec3 corner;
            for (int i = 0; i < 3; ++i) corner[i] = local[i] >= 0 ? shape.half[i] : -shape.half[i];
            return shape.center + shape.basis * corner;
        }
        case ShapeKind::Sphere:
            return shape.p0;
        case ShapeKind::Capsule:
            return glm::dot(shape.p1 - shape.p0, d) >= 0 ? shape.p1 : shape.p0;
        case ShapeKind::Hull:
        case ShapeKind::Triangles: {
            // Scanning the mesh vertices makes a triangle shape act as its convex hull here, so
            // hollows are filled.
            const auto& v = shape.kind == ShapeKind::Hull ? shape.hull.vertices : shape.meshVertices;
            if (v.empty()) return DVec3(0);
            std::size_t best = 0;
            double bestDot = glm::dot(v[0], d);
            for (std::size_t i = 1; i < v.size(); ++i) {
                double dot = glm::dot(v[i], d);
                if (dot > bestDot) {
                    bestDot = dot;
                    best = i;
                }
            }
            return v[best];
        }
        case ShapeKind::None:
            return DVec3(0);
    }
    return DVec3(0);
}

double CoreRadius(const WorldShape& shape) {
    return shape.kind == ShapeKind::Sphere || shape.kind == ShapeKind::Capsule ? shape.radius : 0.0;
}

// Hulls and meshes give their first vertex, a point belonging to the shape but not its centroid,
// so do not use this as a centre of mass.
DVec3 CoreCentre(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return shape.center;
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            return (shape.p0 + shape.p1) * 0.5;
        case ShapeKind::Hull:
            return shape.hull.vertices.empty() ? DVec3(0) : shape.hull.vertices[0];
        case ShapeKind::Triangles:
            return shape.meshVertices.empty() ? DVec3(0) : shape.meshVertices[0];
        case ShapeKind::None:
            return DVec3(0);
    }
    return DVec3(0);
}

}  // namespace sl::detail
