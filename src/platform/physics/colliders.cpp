/*
 * Holds the local dimensions of the box, sphere, capsule and mesh colliders and turns them into
 * world shapes on request. Setters store a value and call ShapeChanged, which marks the world's
 * entry; the geometry itself is made later, when BuildShape is called with the object's matrix.
 * The mesh collider adds a step in between, caching its vertices, indices and hull in local space
 * so that moving the object does not measure the mesh again.
 */
#include <algorithm>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/convex_hull.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace sl {

void BoxCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}
void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}
void BoxCollider::BuildShape(const glm::dmat4& world, detail::WorldShape& out) const {
    detail::MakeBox(world, detail::ToD(center_), detail::ToD(size_), out);
}
void BoxCollider::Describe(TypeInfo<BoxCollider>& type) {
    type.Base<Collider>()
        .Property("center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

void SphereCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void SphereCollider::BuildShape(const glm::dmat4& world, detail::WorldShape& out) const {
    detail::MakeSphere(world, detail::ToD(center_), radius_, out);
}
void SphereCollider::Describe(TypeInfo<SphereCollider>& type) {
    type.Base<Collider>()
        .Property("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

void CapsuleCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int direction) {
    // The value picks one of three axes, so 5 becomes 2 and -1 becomes 0. Setting it through the
    // described property passes here too.
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}
void CapsuleCollider::BuildShape(const glm::dmat4& world, detail::WorldShape& out) const {
    detail::MakeCapsule(world, detail::ToD(center_), radius_, height_, direction_, out);
}
void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

void MeshCollider::SetSharedMesh(MeshRef mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}
void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::Measure() const {
    // The cache is keyed by mesh and shape version, not by `convex_`, since both the triangles and
    // the hull are kept whichever way that is set. Skipping the work matters because
    // BuildConvexHull tries every triple of points: 100 distinct points make 161,700 triples.
    if (mesh_.get() == measuredMesh_ && ShapeVersion() == measuredVersion_) return;
    measuredMesh_ = mesh_.get();
    measuredVersion_ = ShapeVersion();
    localVertices_.clear();
    indices_.clear();
    // Without a mesh the lists stay empty, and so does the hull built from them.
    if (mesh_) {
        for (Vec3 v : mesh_->Vertices()) localVertices_.push_back(detail::ToD(v));
        indices_ = mesh_->Indices();
    }
    localHull_ = detail::BuildConvexHull(localVertices_);
}

void MeshCollider::BuildShape(const glm::dmat4& world, detail::WorldShape& out) const {
    Measure();
    // A mesh without indices has no triangles to offer, so its points are used as a hull even when
    // it is not marked convex.
    if (convex_ || indices_.empty()) {
        detail::MakeHull(world, localHull_, out);
        // Set after MakeHull so that it has the last word on the kind. ClosestPoint answers with
        // the queried position for this kind.
        if (localHull_.IsEmpty()) out.kind = detail::ShapeKind::None;
    } else {
        detail::MakeTriangles(world, localVertices_, indices_, localHull_, out);
    }
}

void MeshCollider::Describe(TypeInfo<MeshCollider>& type) {
    type.Base<Collider>()
        .Property("sharedMesh", &MeshCollider::SharedMesh, &MeshCollider::SetSharedMesh)
        .Property("convex", &MeshCollider::Convex, &MeshCollider::SetConvex);
}

}  // namespace sl
