#pragma once
/// A mesh's vertex and index buffers on the GPU, rebuilt when the mesh's version changes, and the
/// cache that holds them for every mesh drawn. Needs a current context.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "platform/math/types.h"
#include "platform/scene/mesh.h"

namespace sl {

/// Vertex inputs every drawing shader declares, by location.
namespace attribute {
inline constexpr unsigned kPosition = 0;
inline constexpr unsigned kNormal = 1;
inline constexpr unsigned kUv = 2;
inline constexpr unsigned kColor = 3;
/// Four locations, one per matrix column.
inline constexpr unsigned kModel = 4;
}  // namespace attribute

/// Per-draw model matrices streamed to the GPU, one buffer reused by every instanced draw.
class InstanceBuffer {
public:
    InstanceBuffer() = default;
    ~InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;

    /// Sends the matrices and binds them as the model-matrix input of the bound vertex array.
    void Bind(std::span<const Mat4> models);

private:
    unsigned buffer_ = 0;
    std::size_t capacity_ = 0;
    std::uint32_t generation_ = 0;
};

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Sends the mesh when it changed since the last call; false when it has nothing to draw.
    bool Update(const Mesh& mesh);
    /// Binds the vertex array; the model matrix and a missing colour stream are constant inputs.
    void Bind() const;
    /// Draws `count` indices from `first` (all of them when count is 0).
    void Draw(std::uint32_t first = 0, std::uint32_t count = 0) const;
    /// Draws the whole mesh once per model matrix, read from `instances`.
    void DrawInstanced(InstanceBuffer& instances, std::span<const Mat4> models) const;
    std::uint32_t IndexCount() const { return indexCount_; }
    /// Differs after every upload, and between any two meshes of the run: equal stamps mean the
    /// same triangles.
    std::uint64_t ContentStamp() const { return contentStamp_; }
    /// The mesh's own mark, as of the last upload: see `Mesh::Closed`.
    bool Closed() const { return closed_; }
    /// Whether the mesh had colours of its own at the last upload; without, every vertex is white.
    bool HasColors() const { return hasColors_; }

private:
    void Release();

    unsigned vao_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::uint32_t indexCount_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t contentStamp_ = 0;
    std::uint32_t generation_ = 0;
    bool closed_ = false;
    bool hasColors_ = false;
};

/// GPU copies of the meshes drawn, dropped some time after their mesh is gone.
class GpuMeshCache {
public:
    /// The GPU copy of `mesh`, brought up to date; none when it has nothing to draw.
    GpuMesh* Get(const MeshRef& mesh);
    /// Forgets copies whose mesh no longer exists.
    void Prune();
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace sl
