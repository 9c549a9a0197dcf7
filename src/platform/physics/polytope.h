#pragma once
/// Separating-axis tests between convex polytopes, still and swept. With translation only, the
/// candidate axes (face normals of both, crossed edge directions) do not change over the sweep,
/// so the times at which every axis overlaps give the exact first contact.

#include <span>

#include "platform/physics/world_shape.h"

namespace sl::detail {

/// A view of a convex polytope: its vertices, face normals (offsets unused) and edge directions.
struct Polytope {
    std::span<const DVec3> vertices;
    std::span<const DPlane> faces;
    std::span<const DVec3> edges;
};

/// Storage for a box or a triangle seen as a polytope.
struct SmallPolytope {
    DVec3 vertices[8];
    DPlane faces[3];
    DVec3 edges[3];
    int vertexCount = 0;
    int faceCount = 0;
    int edgeCount = 0;
    Polytope View() const {
        return {{vertices, std::size_t(vertexCount)},
                {faces, std::size_t(faceCount)},
                {edges, std::size_t(edgeCount)}};
    }
};

void BoxPolytope(const WorldShape& box, SmallPolytope& out);
void TrianglePolytope(const DVec3& a, const DVec3& b, const DVec3& c, SmallPolytope& out);
/// The polytope of a box or hull shape (the box's storage goes in `scratch`).
Polytope PolytopeOf(const WorldShape& shape, SmallPolytope& scratch);

/// True when the two polytopes overlap or touch.
bool PolytopesOverlap(const Polytope& a, const Polytope& b);
/// The same answer as PolytopesOverlap on the two boxes' polytopes, without building them.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b);

struct Sweep {
    double distance = 0;
    /// Normal of B's surface at the contact, pointing back against the motion.
    DVec3 normal{0};
};

/// First contact of A moving along unit `dir` with still B within `maxDistance`. A that starts
/// overlapping B gives no contact.
bool SweepPolytopes(const Polytope& a, const Polytope& b, const DVec3& dir, double maxDistance, Sweep& out);

}  // namespace sl::detail
