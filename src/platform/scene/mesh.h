#pragma once
/// Triangle geometry shared by colliders and drawing. Changing it gives it a new `Version`, so
/// users that keep derived data (convex hulls, GPU buffers, bounds) know to rebuild.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/types.h"

namespace sl {

class Mesh {
public:
    std::string name;

    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec2>& Uvs() const { return uvs_; }
    const std::vector<Vec4>& Colors() const { return colors_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    /// Never the same for two contents in a run, whichever meshes they belong to: whoever keeps
    /// something derived from a mesh it may swap for another needs only the version.
    std::uint64_t Version() const { return version_; }
    /// Whether the triangles enclose a solid, wound outwards: then whatever looks at the mesh
    /// from outside meets a front face first. New positions or triangles take the mark away.
    bool Closed() const { return closed_; }
    void MarkClosed() {
        closed_ = true;
        version_ = NextVersion();
    }

    void SetVertices(std::vector<Vec3> v) {
        vertices_ = std::move(v);
        closed_ = false;
        version_ = NextVersion();
    }
    void SetNormals(std::vector<Vec3> n) {
        normals_ = std::move(n);
        version_ = NextVersion();
    }
    void SetUvs(std::vector<Vec2> uv) {
        uvs_ = std::move(uv);
        version_ = NextVersion();
    }
    void SetColors(std::vector<Vec4> c) {
        colors_ = std::move(c);
        version_ = NextVersion();
    }
    void SetIndices(std::vector<std::uint32_t> i) {
        indices_ = std::move(i);
        closed_ = false;
        version_ = NextVersion();
    }
    /// The same, copied into the mesh's own lists, which keep their capacity: geometry rewritten
    /// every frame allocates nothing once warm.
    void AssignVertices(std::span<const Vec3> v) {
        vertices_.assign(v.begin(), v.end());
        closed_ = false;
        version_ = NextVersion();
    }
    void AssignNormals(std::span<const Vec3> n) {
        normals_.assign(n.begin(), n.end());
        version_ = NextVersion();
    }
    void AssignUvs(std::span<const Vec2> uv) {
        uvs_.assign(uv.begin(), uv.end());
        version_ = NextVersion();
    }
    void AssignIndices(std::span<const std::uint32_t> i) {
        indices_.assign(i.begin(), i.end());
        closed_ = false;
        version_ = NextVersion();
    }
    /// Face normals averaged per vertex.
    void RecalculateNormals();

private:
    static std::uint64_t NextVersion() {
        static constinit std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Vec4> colors_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t version_ = NextVersion();
    bool closed_ = false;
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace sl
