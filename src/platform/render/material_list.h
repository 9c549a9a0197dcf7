#pragma once
/// The materials a renderer draws with: shared ones, and the renderer's own copies made on first
/// access to `Material()`, so that changing a copy leaves every other user of the shared one alone.

#include <vector>

#include "platform/render/material.h"
#include "platform/scene/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/renderer.h"
#include "platform/scene/type_info.h"

namespace sl {

/// One material per sub-mesh; a renderer with none draws with the engine's default material.
class MaterialList {
public:
    MaterialList() = default;
    /// A copy (a clone's renderer) draws with the same materials but owns none of them, so that its
    /// first change makes a copy of its own and leaves the original's alone.
    MaterialList(const MaterialList& other)
        : materials_(other.materials_),
          owned_(other.materials_.size(), false),
          rendererValues_(other.rendererValues_) {}
    MaterialList& operator=(const MaterialList& other) {
        if (this != &other) *this = MaterialList(other);
        return *this;
    }
    MaterialList(MaterialList&&) noexcept = default;
    MaterialList& operator=(MaterialList&&) noexcept = default;
    ~MaterialList() = default;

    const std::vector<MaterialRef>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> materials);
    /// The first shared material, or none.
    MaterialRef SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(MaterialRef material);

    /// The renderer's own copy of its first material, made (and put in place) on first access.
    MaterialRef Material();
    /// Own copies of every material.
    const std::vector<MaterialRef>& Materials();

    /// The material drawing sub-mesh `index` (the last one serves further sub-meshes).
    MaterialRef ForSubMesh(std::size_t index) const;

    /// Values of this renderer alone over whichever materials it draws with (its lightmap), so
    /// that they leave its materials shared.
    PropertyBlock& RendererValues() { return rendererValues_; }
    const PropertyBlock& RendererValues() const { return rendererValues_; }

private:
    MaterialRef MakeOwn(std::size_t index);

    std::vector<MaterialRef> materials_;
    std::vector<bool> owned_;
    PropertyBlock rendererValues_;
};

/// Level data writes the shared materials as a list of material names.
template <>
struct FieldCodec<MaterialList> {
    static bool Read(const Value& v, MaterialList& out, FieldReader& r) {
        std::vector<MaterialRef> materials;
        if (!FieldCodec<std::vector<MaterialRef>>::Read(v, materials, r)) return false;
        out.SetSharedMaterials(std::move(materials));
        return true;
    }
    static Value Write(const MaterialList& in) {
        return FieldCodec<std::vector<MaterialRef>>::Write(in.SharedMaterials());
    }
    static void Remap(MaterialList&, const RefRemap&) {}
};

/// One mesh drawn by a renderer: `subMesh` picks its material; `overrides` (kept by the renderer)
/// replace material values for this draw alone, as a sprite's picture does.
struct DrawPart {
    MeshRef mesh;
    Mat4 model{1};
    std::size_t subMesh = 0;
    const PropertyBlock* overrides = nullptr;
};

/// Base of the render module's own renderers, which carry their materials themselves.
class MaterialRenderer : public Renderer {
public:
    MaterialList& Materials() const { return materials_; }
    /// The meshes to draw for `camera` (camera-facing ones are built for it).
    virtual void CollectParts(const Camera& camera, std::vector<DrawPart>& out) const = 0;

    static void Describe(TypeInfo<MaterialRenderer>& type);

private:
    // Own copies are made on access from const drawing code too.
    mutable MaterialList materials_;
};

/// The materials of the mesh renderer on the same object.
class MeshMaterials final : public Component {
public:
    MaterialList list;

    static void Describe(TypeInfo<MeshMaterials>& type);
};

/// The material list a renderer draws with: its own for a `MaterialRenderer`, its object's
/// `MeshMaterials` for a mesh renderer; none when it has neither.
MaterialList* MaterialsOf(const Renderer& renderer);
/// As `MaterialsOf`, but a mesh renderer drawn with the default material is first given a list
/// holding it, so that it can take its own copy.
MaterialList* MaterialsMadeFor(Renderer& renderer);

/// The engine's default lit white material, shared.
MaterialRef DefaultMaterial();

}  // namespace sl
