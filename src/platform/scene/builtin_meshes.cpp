#include "platform/scene/builtin_meshes.h"

#include <array>
#include <cmath>
#include <map>

#include "platform/scene/run_wide.h"

namespace sl {
namespace {

constexpr int kRoundSegments = 24;   // around the y axis of round meshes
constexpr int kSphereRings = 16;     // pole to pole
constexpr int kCapsuleCapRings = 8;  // pole to equator of each end
constexpr int kPlaneCells = 10;      // per side
constexpr float kRadius = 0.5f;
constexpr float kTallHalfHeight = 1;  // capsule and cylinder
constexpr float kPlaneHalfSize = 5;
/// Triangles smaller than this (those meeting at a pole) are left out.
constexpr float kDegenerateArea = 1e-12f;

constexpr std::array<std::string_view, 6> kNames{"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};

struct SurfacePoint {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// Collects vertices and clockwise triangles.
class MeshBuilder {
public:
    std::uint32_t Add(const SurfacePoint& p) {
        positions_.push_back(p.position);
        normals_.push_back(glm::normalize(p.normal));
        uvs_.push_back(p.uv);
        return std::uint32_t(positions_.size() - 1);
    }

    /// a, b, c clockwise as seen from the front.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        if (glm::dot(n, n) < kDegenerateArea) return;
        indices_.insert(indices_.end(), {a, b, c});
    }

    /// A patch of columns x rows cells. `at(u, v, row)` gives the point at fractions u and v across
    /// it, where, seen from the front, u runs to the right and v upwards.
    template <class F>
    void Grid(int columns, int rows, F at) {
        auto first = std::uint32_t(positions_.size());
        for (int row = 0; row <= rows; ++row) {
            for (int column = 0; column <= columns; ++column) {
                Add(at(float(column) / float(columns), float(row) / float(rows), row));
            }
        }
        auto index = [&](int column, int row) { return first + std::uint32_t(row * (columns + 1) + column); };
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                std::uint32_t bottomLeft = index(column, row);
                std::uint32_t bottomRight = index(column + 1, row);
                std::uint32_t topLeft = index(column, row + 1);
                std::uint32_t topRight = index(column + 1, row + 1);
                Triangle(bottomLeft, topLeft, topRight);
                Triangle(bottomLeft, topRight, bottomRight);
            }
        }
    }

    MeshRef Finish(std::string_view name, bool closed = false) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::string(name);
        mesh->SetVertices(std::move(positions_));
        mesh->SetNormals(std::move(normals_));
        mesh->SetUvs(std::move(uvs_));
        mesh->SetIndices(std::move(indices_));
        if (closed) mesh->MarkClosed();
        return mesh;
    }

private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
};

/// One ring of a surface turned about the y axis.
struct ProfileRing {
    float radius;
    float y;
    Vec2 normal;  // radial and vertical parts
    float v;      // texture v
};

/// Turns a bottom-to-top profile about the y axis. u = 0 faces -z and runs towards +x.
void Lathe(MeshBuilder& builder, const std::vector<ProfileRing>& profile) {
    builder.Grid(kRoundSegments, int(profile.size()) - 1, [&](float u, float, int row) {
        const ProfileRing& ring = profile[std::size_t(row)];
        float angle = u * 2 * kPi;
        Vec3 around{std::sin(angle), 0, -std::cos(angle)};
        return SurfacePoint{around * ring.radius + Vec3(0, ring.y, 0),
                            around * ring.normal.x + Vec3(0, ring.normal.y, 0),
                            {u, ring.v}};
    });
}

/// Rings of a hemisphere-like arc from polar angle `from` to `to` (0 at the bottom pole) around a
/// centre at height `centreY`.
void AddArc(std::vector<ProfileRing>& profile, float from, float to, int rings, float centreY,
            float totalHalf) {
    for (int i = 0; i <= rings; ++i) {
        float polar = from + (to - from) * float(i) / float(rings);
        float y = centreY - kRadius * std::cos(polar);
        profile.push_back({kRadius * std::sin(polar),
                           y,
                           {std::sin(polar), -std::cos(polar)},
                           (y + totalHalf) / (2 * totalHalf)});
    }
}

/// A flat disc at height y facing up (or down).
void Cap(MeshBuilder& builder, float y, bool up) {
    Vec3 normal{0, up ? 1.0f : -1.0f, 0};
    std::uint32_t centre = builder.Add({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int i = 0; i <= kRoundSegments; ++i) {
        // Increasing angle turns clockwise seen from above.
        float angle = float(i) / float(kRoundSegments) * 2 * kPi;
        Vec3 p{kRadius * std::sin(angle), y, kRadius * std::cos(angle)};
        std::uint32_t index = builder.Add({p, normal, {0.5f + p.x, 0.5f + p.z}});
        if (i == 0) continue;
        if (up)
            builder.Triangle(centre, index - 1, index);
        else
            builder.Triangle(centre, index, index - 1);
    }
}

MeshRef MakeCube() {
    MeshBuilder builder;
    struct Face {
        Vec3 normal;
        Vec3 up;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                          {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& face : faces) {
        // Seen from outside, looking along -normal, right is cross(normal, up) in this frame.
        Vec3 right = glm::cross(face.normal, face.up);
        builder.Grid(1, 1, [&](float u, float v, int) {
            return SurfacePoint{
                face.normal * 0.5f + right * (u - 0.5f) + face.up * (v - 0.5f), face.normal, {u, v}};
        });
    }
    return builder.Finish("Cube", true);
}

MeshRef MakeSphere() {
    std::vector<ProfileRing> profile;
    AddArc(profile, 0, kPi, kSphereRings, 0, kRadius);
    MeshBuilder builder;
    Lathe(builder, profile);
    return builder.Finish("Sphere", true);
}

MeshRef MakeCapsule() {
    std::vector<ProfileRing> profile;
    const float centre = kTallHalfHeight - kRadius;
    AddArc(profile, 0, kPi / 2, kCapsuleCapRings, -centre, kTallHalfHeight);
    AddArc(profile, kPi / 2, kPi, kCapsuleCapRings, centre, kTallHalfHeight);
    MeshBuilder builder;
    Lathe(builder, profile);
    return builder.Finish("Capsule", true);
}

MeshRef MakeCylinder() {
    MeshBuilder builder;
    Lathe(builder, {{kRadius, -kTallHalfHeight, {1, 0}, 0}, {kRadius, kTallHalfHeight, {1, 0}, 1}});
    Cap(builder, kTallHalfHeight, true);
    Cap(builder, -kTallHalfHeight, false);
    return builder.Finish("Cylinder", true);
}

MeshRef MakePlane() {
    MeshBuilder builder;
    // Seen from above with +z up the page, +x is to the right.
    builder.Grid(kPlaneCells, kPlaneCells, [](float u, float v, int) {
        return SurfacePoint{
            {(u * 2 - 1) * kPlaneHalfSize, 0, (v * 2 - 1) * kPlaneHalfSize}, axis::kUp, {u, v}};
    });
    return builder.Finish("Plane");
}

MeshRef MakeQuad() {
    MeshBuilder builder;
    builder.Grid(1, 1, [](float u, float v, int) {
        return SurfacePoint{{u - 0.5f, v - 0.5f, 0}, -axis::kForward, {u, v}};
    });
    return builder.Finish("Quad");
}

RunWide<std::map<std::string, MeshRef, std::less<>>> gShared;

}  // namespace

std::span<const std::string_view> BuiltinMeshNames() {
    return kNames;
}

MeshRef MakeBuiltinMesh(std::string_view name) {
    if (name == "Cube") return MakeCube();
    if (name == "Sphere") return MakeSphere();
    if (name == "Capsule") return MakeCapsule();
    if (name == "Cylinder") return MakeCylinder();
    if (name == "Plane") return MakePlane();
    if (name == "Quad") return MakeQuad();
    return nullptr;
}

MeshRef BuiltinMesh(std::string_view name) {
    auto it = gShared->find(name);
    if (it != gShared->end()) return it->second;
    MeshRef mesh = MakeBuiltinMesh(name);
    if (mesh) gShared->emplace(std::string(name), mesh);
    return mesh;
}

}  // namespace sl
