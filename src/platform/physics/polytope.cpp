/*
 * Finds whether two convex polytopes overlap, and when a moving one first touches a still one, by
 * comparing their projected intervals along candidate axes. Boxes and triangles are first unpacked
 * into storage the caller owns, while hulls are viewed in place. ForEachAxis supplies the axes and
 * stops at the first one its visitor rejects, so a single separating axis ends a test early.
 * Collapsed normals and edges are kept as zero vectors or left out, and give no axis.
 */
#include "platform/physics/polytope.h"

#include <cmath>
#include <limits>

namespace sl::detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
/// Crossed edges closer to parallel than this give no axis (relative squared sine).
constexpr double kParallelEdgesSq = 1e-20;
/// Motion components below this along an axis count as none.
constexpr double kNoMotion = 1e-15;

DVec3 Normalise(const DVec3& v) {
    double len = glm::length(v);
    return len > 0 ? v / len : DVec3(0);
}

void Project(std::span<const DVec3> points, const DVec3& axis, double& low, double& high) {
    low = kInfinity;
    high = -kInfinity;
    for (const DVec3& p : points) {
        double d = glm::dot(p, axis);
        low = std::min(low, d);
        high = std::max(high, d);
    }
}

/// Calls `visit(axis)` for every candidate separating axis; stops when it returns false.
template <class F>
bool ForEachAxis(const Polytope& a, const Polytope& b, F&& visit) {
    for (const DPlane& f : a.faces) {
        if (f.normal != DVec3(0) && !visit(f.normal)) return false;
    }
    for (const DPlane& f : b.faces) {
        if (f.normal != DVec3(0) && !visit(f.normal)) return false;
    }
    for (const DVec3& ea : a.edges) {
        for (const DVec3& eb : b.edges) {
            DVec3 c = glm::cross(ea, eb);
            double sq = glm::dot(c, c);
            // The squared cross product is both squared lengths times the squared sine, so scaling
            // the limit by the lengths leaves a test of the angle alone. A zero edge gives 0 <= 0
            // and is skipped before the division.
            if (sq <= kParallelEdgesSq * glm::dot(ea, ea) * glm::dot(eb, eb)) continue;
            if (!visit(c / std::sqrt(sq))) return false;
        }
    }
    return true;
}

}  // namespace

void BoxPolytope(const WorldShape& box, SmallPolytope& out) {
    out.vertexCount = 0;
    for (int i = 0; i < 8; ++i) {
        DVec3 corner((i & 1) ? box.half.x : -box.half.x, (i & 2) ? box.half.y : -box.half.y,
                     (i & 4) ? box.half.z : -box.half.z);
        out.vertices[out.vertexCount++] = box.center + box.basis * corner;
    }
    // Face normals from crossed axes stay defined when another axis is scaled to zero.
    const DMat3& m = box.basis;
    // Opposite faces share an axis, so three normals do for six faces. With m[0] scaled to zero
    // the last two products become zero normals, which ForEachAxis passes over.
    out.faces[0] = {Normalise(glm::cross(m[1], m[2])), 0};
    out.faces[1] = {Normalise(glm::cross(m[2], m[0])), 0};
    out.faces[2] = {Normalise(glm::cross(m[0], m[1])), 0};
    out.faceCount = 3;
    out.edgeCount = 0;
    for (int i = 0; i < 3; ++i) {
        DVec3 e = Normalise(m[i]);
        if (e != DVec3(0)) out.edges[out.edgeCount++] = e;
    }
}

// A triangle without area gets a zero normal and a repeated corner a zero edge. Both stay in the
// arrays, since ForEachAxis skips them.
void TrianglePolytope(const DVec3& a, const DVec3& b, const DVec3& c, SmallPolytope& out) {
    out.vertices[0] = a;
    out.vertices[1] = b;
    out.vertices[2] = c;
    out.vertexCount = 3;
    out.faces[0] = {Normalise(glm::cross(b - a, c - a)), 0};
    out.faceCount = 1;
    out.edges[0] = Normalise(b - a);
    out.edges[1] = Normalise(c - b);
    out.edges[2] = Normalise(a - c);
    out.edgeCount = 3;
}

// For a box the returned spans point into `scratch`, which must outlive the view and not be
// refilled meanwhile.
Polytope PolytopeOf(const WorldShape& shape, SmallPolytope& scratch) {
    if (shape.kind == ShapeKind::Box) {
        BoxPolytope(shape, scratch);
        return scratch.View();
    }
    return {shape.hull.vertices, shape.hull.planes, shape.hull.edges};
}

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    // A box's reach along an axis is the sum of its half edges' projections; its vertices need
    // not be built. The axes are those the polytope test takes for two boxes.
    const DVec3 reachA[3] = {a.basis[0] * a.half.x, a.basis[1] * a.half.y, a.basis[2] * a.half.z};
    const DVec3 reachB[3] = {b.basis[0] * b.half.x, b.basis[1] * b.half.y, b.basis[2] * b.half.z};
    const DVec3 between = b.center - a.center;
    // Both sides of the comparison grow with the axis length, so the axis need not be a unit
    // vector. With reaches 1 and 1, centres 2.5 apart are separate, while exactly 2 is touching
    // and counts as overlap.
    auto apartAlong = [&](const DVec3& axis) {
        double ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += std::abs(glm::dot(reachA[i], axis));
            rb += std::abs(glm::dot(reachB[i], axis));
        }
        return std::abs(glm::dot(between, axis)) > ra + rb;
    };
    for (const WorldShape* box : {&a, &b}) {
        const DMat3& m = box->basis;
        for (const DVec3& normal : {glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1])}) {
            if (normal != DVec3(0) && apartAlong(normal)) return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const DVec3 ea = Normalise(a.basis[i]);
        if (ea == DVec3(0)) continue;
        for (int j = 0; j < 3; ++j) {
            const DVec3 eb = Normalise(b.basis[j]);
            if (eb == DVec3(0)) continue;
            const DVec3 c = glm::cross(ea, eb);
            if (glm::dot(c, c) <= kParallelEdgesSq) continue;
            if (apartAlong(c)) return false;
        }
    }
    return true;
}

bool PolytopesOverlap(const Polytope& a, const Polytope& b) {
    if (a.vertices.empty() || b.vertices.empty()) return false;
    return ForEachAxis(a, b, [&](const DVec3& axis) {
        double minA, maxA, minB, maxB;
        Project(a.vertices, axis, minA, maxA);
        Project(b.vertices, axis, minB, maxB);
        return maxA >= minB && maxB >= minA;
    });
}

bool SweepPolytopes(const Polytope& a, const Polytope& b, const DVec3& dir, double maxDistance, Sweep& out) {
    if (a.vertices.empty() || b.vertices.empty()) return false;
    double enter = -kInfinity, exit = kInfinity;
    DVec3 normal(0);
    bool apart = !ForEachAxis(a, b, [&](const DVec3& axis) {
        double minA, maxA, minB, maxB;
        Project(a.vertices, axis, minA, maxA);
        Project(b.vertices, axis, minB, maxB);
        double speed = glm::dot(dir, axis);
        // Without motion along the axis, intervals that are apart now never meet, and the
        // divisions below would blow up.
        if (std::abs(speed) < kNoMotion) return maxA >= minB && maxB >= minA;
        // A's interval shifts by speed * t, so the two meet at t1 and part at t2. For A at 0..1, B
        // at 3..4 and speed 1 these are 2 and 4; a negative speed reverses their order, hence the
        // swap.
        double t1 = (minB - maxA) / speed;
        double t2 = (maxB - minA) / speed;
        if (t1 > t2) std::swap(t1, t2);
        // Contact needs overlap on every axis, so the latest entry is the contact time and its
        // axis the normal. The strict comparison keeps the earlier axis on a tie, so face normals
        // win over crossed edges.
        if (t1 > enter) {
            enter = t1;
            normal = speed < 0 ? axis : -axis;
        }
        exit = std::min(exit, t2);
        return enter <= exit && exit >= 0 && enter <= maxDistance;
    });
    // A negative `enter` means the two already overlapped at the start; 0 is a touching start and
    // counts as a contact.
    if (apart || enter < 0 || enter > maxDistance) return false;
    out.distance = enter;
    out.normal = normal;
    return true;
}

}  // namespace sl::detail
