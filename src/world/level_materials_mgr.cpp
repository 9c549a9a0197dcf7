#include "world/level_materials_mgr.h"

#include <algorithm>

namespace sl {

void LevelMaterialsMgr::ChangeMaterials() {
    Swap(Shaders, ShadersLQ);
}

void LevelMaterialsMgr::RestoreMaterials() {
    Swap(ShadersLQ, Shaders);
}

void LevelMaterialsMgr::Swap(const std::vector<Shader*>& from, const std::vector<Shader*>& to) {
    const std::size_t pairs = std::min(from.size(), to.size());
    for (const MaterialRef& material : Materials) {
        if (!material || !material->GetShader()) continue;
        for (std::size_t i = 0; i < pairs; ++i) {
            if (material->GetShader() != from[i] || !to[i]) continue;
            material->SetShader(to[i]);
            break;
        }
    }
}

}  // namespace sl
