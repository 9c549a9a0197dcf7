#pragma once
/// The meshes every game has without loading a model: "Cube", "Sphere", "Capsule", "Cylinder",
/// "Plane" and "Quad". Sizes are in world units: the cube 1 x 1 x 1, the sphere 1 across, the
/// capsule and cylinder 1 across and 2 tall along y, the plane 10 x 10 on XZ facing up, the quad
/// 1 x 1 on XY facing -z (towards a camera looking along +z). All are centred on the origin and
/// carry normals and uvs; front faces wind clockwise, as the engine's left-handed frame wants.

#include <span>
#include <string>
#include <string_view>

#include "platform/scene/field_codec.h"
#include "platform/scene/mesh.h"

namespace sl {

/// The shared built-in mesh of that name, made once per run; none for another name.
MeshRef BuiltinMesh(std::string_view name);
std::span<const std::string_view> BuiltinMeshNames();

/// A fresh built-in mesh of that name, not shared; none for another name.
MeshRef MakeBuiltinMesh(std::string_view name);

/// Meshes in level data are named; `null` is no mesh.
template <>
struct FieldCodec<MeshRef> {
    static bool Read(const Value& v, MeshRef& out, FieldReader& r) {
        if (v.IsNull()) {
            out = nullptr;
            return true;
        }
        if (!v.IsString()) return r.Error("expected a mesh name or null"), false;
        MeshRef mesh = BuiltinMesh(v.AsString());
        if (!mesh) return r.Error("unknown mesh \"" + v.AsString() + "\""), false;
        out = std::move(mesh);
        return true;
    }
    static Value Write(const MeshRef& mesh) {
        if (!mesh) return nullptr;
        return mesh->name;
    }
    static void Remap(MeshRef&, const RefRemap&) {}
};

}  // namespace sl
