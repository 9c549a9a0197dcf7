#pragma once
/// A collider's shape carried into world space in double precision, and the closed-form ray,
/// closest-point and support queries on it. Everything the casts and contact tests need comes
/// from here, so the colliders only describe their local shape once.

#include <cstdint>
#include <vector>

#include "platform/math/types.h"

namespace sl::detail {

using DMat3 = glm::dmat3;
using DMat4 = glm::dmat4;
using DQuat = glm::dquat;

/// Axis-aligned box in double; `min > max` on some axis means empty.
struct DAabb {
    DVec3 min{1, 1, 1};
    DVec3 max{-1, -1, -1};

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    bool Overlaps(const DAabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool Contains(const DAabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && max.x >= o.max.x &&
               max.y >= o.max.y && max.z >= o.max.z;
    }
    void Add(const DVec3& p) {
        if (IsEmpty()) {
            min = max = p;
            return;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

/// A half-line with a unit direction; `invDir` holds the reciprocals for slab tests, and
/// `slabInv` the same with zero components' infinities replaced by a huge finite number.
struct DRay {
    DVec3 origin{0};
    DVec3 dir{0, 0, 1};
    DVec3 invDir{0};
    DVec3 slabInv{0};
    DRay() = default;
    DRay(const DVec3& o, const DVec3& unitDir);
};

/// Plane `normal . x = offset`, normal pointing out of the solid.
struct DPlane {
    DVec3 normal{0};
    double offset = 0;
};

/// A convex polytope in some frame: vertices, outward face planes and distinct edge directions.
struct ConvexHull {
    std::vector<DVec3> vertices;
    std::vector<DPlane> planes;
    std::vector<DVec3> edges;
    bool IsEmpty() const { return planes.empty(); }
};

enum class ShapeKind : std::uint8_t { None, Box, Sphere, Capsule, Hull, Triangles };

struct WorldShape {
    ShapeKind kind = ShapeKind::None;
    /// Box: world point = center + basis * local, local in [-half, half]. `inverse` is valid
    /// only when `invertible` (a zero scale flattens the box). The centre comes first: overlap
    /// tests over thousands of shapes often need nothing else.
    DVec3 center{0};
    DVec3 half{0};
    DMat3 basis{1};
    DMat3 inverse{1};
    bool invertible = false;
    /// Sphere: p0 is the centre. Capsule: the core segment p0..p1.
    DVec3 p0{0};
    DVec3 p1{0};
    double radius = 0;
    /// Hull: the world hull. Triangles: the hull around them, for contact tests.
    ConvexHull hull;
    /// Triangles: world vertices and indices into them, three a face.
    std::vector<DVec3> meshVertices;
    const std::vector<std::uint32_t>* indices = nullptr;
    DAabb bounds;

    bool IsPolytope() const { return kind == ShapeKind::Box || kind == ShapeKind::Hull; }
};

/// Closest approach of two shapes or cast result on a shape.
struct ShapeHit {
    double distance = 0;
    DVec3 point{0};
    DVec3 normal{0};
};

DVec3 ToD(Vec3 v);
Vec3 ToF(const DVec3& v);
DMat4 ToD(const Mat4& m);

/// Fills `out` with a box of local `center` and `size` under `world`.
void MakeBox(const DMat4& world, const DVec3& center, const DVec3& size, WorldShape& out);
/// A sphere whose radius follows the largest axis scale.
void MakeSphere(const DMat4& world, const DVec3& center, double radius, WorldShape& out);
/// A capsule along local axis `direction` (0 x, 1 y, 2 z); radius follows the larger other scale.
void MakeCapsule(const DMat4& world, const DVec3& center, double radius, double height, int direction,
                 WorldShape& out);
/// A hull given in local space, carried through `world` (mirroring keeps planes outward).
void MakeHull(const DMat4& world, const ConvexHull& local, WorldShape& out);
/// Triangles given in local space with their local hull; `indices` must outlive the shape.
void MakeTriangles(const DMat4& world, const std::vector<DVec3>& local,
                   const std::vector<std::uint32_t>& indices, const ConvexHull& localHull, WorldShape& out);

/// Slab test against an axis-aligned box: entry and exit along the ray, false when missed.
bool RayAabb(const DRay& ray, const DAabb& box, double maxDistance, double& enter, double& exit);

/// First surface hit no farther than `maxDistance`; a ray starting inside a solid misses it.
bool RaycastShape(const WorldShape& shape, const DRay& ray, double maxDistance, ShapeHit& hit);
/// Point of the shape (surface or inside) nearest to `p`; `p` itself when inside.
DVec3 ClosestPoint(const WorldShape& shape, const DVec3& p);
/// Farthest point of the shape's core (the shape less its rounding radius) along `d`.
DVec3 CoreSupport(const WorldShape& shape, const DVec3& d);
/// Radius added around the core: spheres and capsules.
double CoreRadius(const WorldShape& shape);
/// Some point inside the core, to start iterative searches.
DVec3 CoreCentre(const WorldShape& shape);

}  // namespace sl::detail
