#pragma once
/// A collider from a mesh: its convex hull when `convex`, else its triangles (bodies still meet
/// those through the hull).

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/builtin_meshes.h"

namespace sl {

/// Edits to the mesh's vertices take effect at the next cast or step; the hull is rebuilt only then.
/// The hull is built by brute force, meant for the small meshes colliders use.
class MeshCollider final : public Collider {
public:
    const MeshRef& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshRef mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    /// Changes whenever the mesh's geometry does.
    std::uint64_t ShapeVersion() const { return mesh_ ? mesh_->Version() : 0; }

    static void Describe(TypeInfo<MeshCollider>& type);

protected:
    void BuildShape(const glm::dmat4& world, detail::WorldShape& out) const override;

private:
    /// Refreshes the local vertices, indices and hull when the mesh changed.
    void Measure() const;

    MeshRef mesh_;
    bool convex_ = false;
    mutable const Mesh* measuredMesh_ = nullptr;
    mutable std::uint64_t measuredVersion_ = 0;
    mutable std::vector<DVec3> localVertices_;
    mutable std::vector<std::uint32_t> indices_;
    mutable detail::ConvexHull localHull_;
};

}  // namespace sl
