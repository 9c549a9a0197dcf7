/*
 * Shared helpers for image effects: reusing or making materials, switching off an effect that
 * cannot run, and gathering the active effects on a camera's object.
 */
#include "platform/render/image_effect.h"

#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {

bool ImageEffect::CheckSupport(bool needDepth) const {
    // GL ES 3.0 has off screen colour targets and depth textures everywhere.
    (void)needDepth;
    return true;
}

MaterialRef ImageEffect::CheckShaderAndCreateMaterial(Shader* shader, MaterialRef material) {
    if (!shader) return nullptr;
    // Keeping the material preserves the values already set on it, so repeated checks with the
    // same shader cost no new material.
    if (material && material->GetShader() == shader) return material;
    auto fresh = std::make_shared<Material>(shader);
    fresh->name = shader->Name();
    return fresh;
}

void ImageEffect::ReportAutoDisable() {
    log::Warn("the image effect on {} is not supported on this device and is switched off", Object().Path());
    SetEnabled(false);
}

// The list is a snapshot of raw, non-owning pointers.
std::vector<ImageEffect*> ImageEffect::On(const Component& camera) {
    std::vector<ImageEffect*> effects;
    for (ImageEffect* effect : camera.Object().GetComponents<ImageEffect>()) {
        if (effect->IsActiveAndEnabled()) effects.push_back(effect);
    }
    return effects;
}

}  // namespace sl
