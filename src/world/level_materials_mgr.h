#pragma once
/// The level's translucent materials, switched between their full shaders and cheaper twins. The
/// swap changes the shared materials, so every object that uses one follows at once.

#include <vector>

#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class LevelMaterialsMgr final : public Component {
public:
    /// Roots searched when the material list is collected for the level.
    std::vector<Ref<SceneObject>> TargetRoot;
    /// The full-quality shaders; `ShadersLQ[i]` is the cheaper twin of `Shaders[i]`.
    std::vector<Shader*> Shaders;
    std::vector<Shader*> ShadersLQ;
    /// The level's materials that use one of `Shaders`.
    std::vector<MaterialRef> Materials;

    static void Describe(TypeInfo<LevelMaterialsMgr>& type) {
        type.Field("TargetRoot", &LevelMaterialsMgr::TargetRoot)
            .Field("Shaders", &LevelMaterialsMgr::Shaders)
            .Field("ShadersLQ", &LevelMaterialsMgr::ShadersLQ)
            .Field("Materials", &LevelMaterialsMgr::Materials)
            .Operation("ChangeMaterials", &LevelMaterialsMgr::ChangeMaterials)
            .Operation("RestoreMaterials", &LevelMaterialsMgr::RestoreMaterials)
            .Operation("CollectMaterials", &LevelMaterialsMgr::CollectMaterials);
    }

    /// Each listed material on `Shaders[i]` takes `ShadersLQ[i]`.
    void ChangeMaterials();
    /// Each listed material on `ShadersLQ[i]` takes `Shaders[i]` back.
    void RestoreMaterials();
    /// Authoring step: fills the shader pairs when empty, then the material list from the mesh
    /// renderers under `TargetRoot`. Nothing calls it in play.
    void CollectMaterials();

private:
    /// Empty shader arrays take the default translucent pairs.
    void PrepareShaders();
    /// Lists once every shared material under the roots whose shader is one of `Shaders`.
    void FindMaterials();

    /// Every listed material whose shader is `from[i]` takes `to[i]`.
    void Swap(const std::vector<Shader*>& from, const std::vector<Shader*>& to);
};

}  // namespace sl
