/*
 * Switches shared materials between shaders paired by index; changing and restoring are the same
 * Swap with the lists exchanged. CollectMaterials prepares the data and must fill the shader lists
 * before it searches the roots, since the search keeps only materials whose shader is in Shaders.
 */
#include "world/level_materials_mgr.h"

#include <algorithm>

#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "world/shaders/effect_shaders.h"

namespace sl {

void LevelMaterialsMgr::ChangeMaterials() {
    Swap(Shaders, ShadersLQ);
}

void LevelMaterialsMgr::RestoreMaterials() {
    Swap(ShadersLQ, Shaders);
}

void LevelMaterialsMgr::CollectMaterials() {
    if (TargetRoot.empty()) return;
    PrepareShaders();
    FindMaterials();
}

void LevelMaterialsMgr::PrepareShaders() {
    auto fill = [](std::vector<Shader*>& shaders, bool lowQuality) {
        // Each list is tested by itself, so one that was set by hand is kept while an empty one
        // takes the defaults.
        if (!shaders.empty()) return;
        for (const effect_shader::TranslucentPair& pair : effect_shader::kTranslucentPairs)
            shaders.push_back(Shader::Find(lowQuality ? pair.lowQuality : pair.full));
    };
    fill(Shaders, false);
    fill(ShadersLQ, true);
}

void LevelMaterialsMgr::FindMaterials() {
    // Lists of unequal length cannot be paired. Returning before the clear keeps the materials
    // collected earlier.
    if (Shaders.empty() || Shaders.size() != ShadersLQ.size()) return;
    Materials.clear();
    for (const Ref<SceneObject>& root : TargetRoot) {
        if (!root) continue;
        for (MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>(true)) {
            MaterialList* list = MaterialsOf(*renderer);
            MaterialRef material = list ? list->SharedMaterial() : nullptr;
            if (!material || !material->GetShader()) continue;
            const bool ours =
                std::find(Shaders.begin(), Shaders.end(), material->GetShader()) != Shaders.end();
            if (ours && std::find(Materials.begin(), Materials.end(), material) == Materials.end())
                Materials.push_back(material);
        }
    }
}

void LevelMaterialsMgr::Swap(const std::vector<Shader*>& from, const std::vector<Shader*>& to) {
    const std::size_t pairs = std::min(from.size(), to.size());
    for (const MaterialRef& material : Materials) {
        if (!material || !material->GetShader()) continue;
        for (std::size_t i = 0; i < pairs; ++i) {
            // A pair with no replacement shader leaves the material as it is.
            if (material->GetShader() != from[i] || !to[i]) continue;
            material->SetShader(to[i]);
            // Stops after one change; otherwise a shader just set could match a later entry of
            // from and be swapped a second time.
            break;
        }
    }
}

}  // namespace sl
