/*
 * Manages which materials a renderer draws with and when a shared one is swapped for a private
 * copy. Two parallel lists carry this: the materials and a flag per slot telling whether it is
 * already the renderer's own. Setting a shared material clears the flag, and the next access
 * through Material or Materials copies again. The free functions find the list for a given
 * renderer, or attach one to a mesh renderer's object.
 */
#include "platform/render/material_list.h"

#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

RunWide<MaterialRef> gDefault;

}  // namespace

void MaterialList::SetSharedMaterials(std::vector<MaterialRef> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

// Replaces the first slot only; further sub-meshes keep their materials and flags.
void MaterialList::SetSharedMaterial(MaterialRef material) {
    if (materials_.empty()) materials_.resize(1);
    owned_.resize(materials_.size(), false);
    materials_.front() = std::move(material);
    owned_.front() = false;
}

// `index` must lie within materials_. A slot is copied once, and later calls return that same
// copy.
MaterialRef MaterialList::MakeOwn(std::size_t index) {
    owned_.resize(materials_.size(), false);
    if (!owned_[index]) {
        // An empty slot is filled with a copy of the default material.
        const MaterialRef& shared = materials_[index] ? materials_[index] : DefaultMaterial();
        auto copy = std::make_shared<sl::Material>(*shared);
        copy->name = shared->name + " (Instance)";
        materials_[index] = std::move(copy);
        owned_[index] = true;
    }
    return materials_[index];
}

MaterialRef MaterialList::Material() {
    if (materials_.empty()) materials_.resize(1);
    return MakeOwn(0);
}

const std::vector<MaterialRef>& MaterialList::Materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) MakeOwn(i);
    return materials_;
}

MaterialRef MaterialList::ForSubMesh(std::size_t index) const {
    if (materials_.empty()) return nullptr;
    // With two materials, sub-mesh 5 uses index 1.
    return materials_[std::min(index, materials_.size() - 1)];
}

void MeshMaterials::Describe(TypeInfo<MeshMaterials>& type) {
    type.SingleOnObject().Field("materials", &MeshMaterials::list);
}

void MaterialRenderer::Describe(TypeInfo<MaterialRenderer>& type) {
    type.Base<Renderer>().Field("materials", &MaterialRenderer::materials_);
}

MaterialList* MaterialsOf(const Renderer& renderer) {
    if (auto* own = dynamic_cast<const MaterialRenderer*>(&renderer)) return &own->Materials();
    auto* mesh = renderer.Object().GetComponent<MeshMaterials>();
    return mesh ? &mesh->list : nullptr;
}

MaterialList* MaterialsMadeFor(Renderer& renderer) {
    if (MaterialList* list = MaterialsOf(renderer)) return list;
    // Other kinds of renderer get no list, so callers must handle null.
    if (!dynamic_cast<MeshRenderer*>(&renderer)) return nullptr;
    MeshMaterials& added = renderer.Object().AddComponent<MeshMaterials>();
    added.list.SetSharedMaterial(DefaultMaterial());
    return &added.list;
}

MaterialRef DefaultMaterial() {
    if (!*gDefault) {
        *gDefault = Material::Create("Sightline/Lit");
        (*gDefault)->name = "Default-Material";
    }
    return *gDefault;
}

}  // namespace sl
