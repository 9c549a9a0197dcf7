/*
 * Turns meshes into GPU buffers and draws them, singly or instanced. The cache hands out one
 * GpuMesh per live mesh and calls Update on each request, which uploads only when the mesh's
 * version or the GL context has changed. Meshes and the instance buffer remember the context
 * generation they belong to, so names from a lost context are dropped, not deleted. These calls
 * need the GL context to be current.
 */
#include "platform/render/gpu_mesh.h"

#include <algorithm>
#include <vector>

#include "platform/render/gl_api.h"

namespace sl {
namespace {

/// Never reset: a stamp must not come back while anything remembers it.
std::uint64_t gContentStamp = 0;

/// Interleaved vertex: position, normal, uv, colour.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

/// GL takes offsets into the bound buffer in place of pointers.
const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// The pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment in the bound vertex
// array, so both must be bound before this runs.
void SetAttribute(unsigned location, int size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offset));
}

}  // namespace

GpuMesh::~GpuMesh() {
    Release();
}

void GpuMesh::Release() {
    // After a context change the same numbers may name other objects in the new context, so they
    // are deleted only in the context that made them.
    if (gl::ContextAlive() && generation_ == gl::ContextGeneration()) {
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    }
    vao_ = vertexBuffer_ = indexBuffer_ = 0;
    version_ = 0;
}

bool GpuMesh::Update(const Mesh& mesh) {
    if (generation_ != gl::ContextGeneration()) {
        // Names of a context that is gone mean nothing now.
        vao_ = vertexBuffer_ = indexBuffer_ = 0;
        version_ = 0;
        generation_ = gl::ContextGeneration();
    }
    // Without the vao_ test, a mesh at version 0 would match the initial version_ and never be
    // uploaded.
    if (version_ == mesh.Version() && vao_) return indexCount_ > 0;
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    const auto& colors = mesh.Colors();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = vertices[i];
        // Streams shorter than the positions are filled per vertex: normal up, uv zero, colour
        // white. The position count alone sets the size of the vertex buffer.
        Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0);
        Vec4 c = i < colors.size() ? colors[i] : Vec4(1);
        v = {{positions[i].x, positions[i].y, positions[i].z},
             {n.x, n.y, n.z},
             {uv.x, uv.y},
             {c.x, c.y, c.z, c.w}};
    }
    // Indices past the vertex list would read outside the buffer on some drivers.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.Indices().size());
    for (std::uint32_t index : mesh.Indices()) {
        if (index < positions.size()) indices.push_back(index);
    }
    // Keeps whole triangles only: 8 indices become 8 - 2 = 6.
    indices.resize(indices.size() - indices.size() % 3);

    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it is made while vao_ is
    // bound. Unbinding the array further down keeps later buffer binds from altering it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    SetAttribute(attribute::kPosition, 3, offsetof(Vertex, position));
    SetAttribute(attribute::kNormal, 3, offsetof(Vertex, normal));
    SetAttribute(attribute::kUv, 2, offsetof(Vertex, uv));
    SetAttribute(attribute::kColor, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
    indexCount_ = std::uint32_t(indices.size());
    version_ = mesh.Version();
    // Incremented before use, so the first upload gets 1 and 0 is left for a mesh never uploaded.
    contentStamp_ = ++gContentStamp;
    closed_ = mesh.Closed();
    hasColors_ = !colors.empty();
    return indexCount_ > 0;
}

void GpuMesh::Bind() const {
    glBindVertexArray(vao_);
}

void GpuMesh::Draw(std::uint32_t first, std::uint32_t count) const {
    // A range that runs past the end also falls back to the whole mesh: with 36 indices, first 30
    // and count 12 reach 42, so all 36 are drawn.
    if (count == 0 || first + count > indexCount_) {
        first = 0;
        count = indexCount_;
    }
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   BufferOffset(std::size_t(first) * sizeof(std::uint32_t)));
}

// The cache owns the result. The pointer lasts until the entry is pruned, cleared or replaced, so
// callers should ask again and not store it.
GpuMesh* GpuMeshCache::Get(const MeshRef& mesh) {
    if (!mesh) return nullptr;
    Entry& entry = entries_[mesh.get()];
    // A new mesh at the address of a freed one must not reuse its buffers.
    if (entry.gpu && entry.mesh.lock() != mesh) entry.gpu.reset();
    if (!entry.gpu) {
        entry.gpu = std::make_unique<GpuMesh>();
        entry.mesh = mesh;
    }
    return entry.gpu->Update(*mesh) ? entry.gpu.get() : nullptr;
}

// Entries hold their mesh weakly, so the cache never keeps one alive; erasing an entry destroys
// its GpuMesh, which deletes the GL buffers.
void GpuMeshCache::Prune() {
    std::erase_if(entries_, [](const auto& item) { return item.second.mesh.expired(); });
}

InstanceBuffer::~InstanceBuffer() {
    if (buffer_ && gl::ContextAlive() && generation_ == gl::ContextGeneration()) glDeleteBuffers(1, &buffer_);
}

void InstanceBuffer::Bind(std::span<const Mat4> models) {
    if (generation_ != gl::ContextGeneration()) {
        buffer_ = 0;
        // Zero capacity makes the new buffer get storage below before glBufferSubData writes into
        // it.
        capacity_ = 0;
        generation_ = gl::ContextGeneration();
    }
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    std::size_t bytes = models.size_bytes();
    if (bytes > capacity_) {
        // At least doubles, so a slowly growing count does not reallocate each time: from 640
        // bytes (10 matrices of 64), a need for 704 gives 1280.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), models.data());
    for (unsigned column = 0; column < 4; ++column) {
        unsigned location = attribute::kModel + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              BufferOffset(std::size_t(column) * sizeof(Vec4)));
        // A matrix input takes four consecutive locations of one column each. Divisor 1 steps them
        // once per instance and not once per vertex.
        glVertexAttribDivisor(location, 1);
    }
}

void GpuMesh::DrawInstanced(InstanceBuffer& instances, std::span<const Mat4> models) const {
    if (models.empty()) return;
    // Must come before instances.Bind, which writes its attribute pointers into whichever vertex
    // array is bound.
    glBindVertexArray(vao_);
    instances.Bind(models);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indexCount_), GL_UNSIGNED_INT, nullptr,
                            GLsizei(models.size()));
}

}  // namespace sl
