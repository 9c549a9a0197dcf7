#include "platform/scene/mesh.h"

namespace sl {

void Mesh::RecalculateNormals() {
    std::vector<Vec3> normals(vertices_.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // Clockwise front faces in a left-handed frame.
        Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float len = glm::length(n);
        n = len > 0 ? n / len : Vec3(0);
    }
    SetNormals(std::move(normals));
}

}  // namespace sl
