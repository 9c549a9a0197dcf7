/*
 * Hands the outline settings to a shader, in a pass of its own (Render, which needs CheckResources
 * to have succeeded) or within a shared pass (Fold), both through SetLines.
 */
#include "platform/render/effects/edge_detection.h"

#include <algorithm>
#include <cmath>

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"

namespace sl {

bool EdgeDetection::CheckResources() {
    material_ = Prepare(effect_shader::kEdgeDetection, material_);
    return material_ != nullptr;
}

void EdgeDetection::SetLines(Material& m) {
    m.SetFloat("_Threshold", std::max(threshold, 0.0f));
    m.SetFloat("_SampleDistance", sampleDistance);
    // Distance 2 lands on texels, 1.5 between them and needs filtering. Render's material is kept
    // between calls, so the keyword must also be switched off when the distance changes.
    if (sampleDistance == std::round(sampleDistance))
        m.EnableKeyword(kWholePixelsKeyword);
    else
        m.DisableKeyword(kWholePixelsKeyword);
    m.SetColor("_EdgeColor", edgeColor);
    m.SetFloat("_EdgesOnly", std::clamp(edgesOnly, 0.0f, 1.0f));
    m.SetColor("_BackgroundColor", edgesOnlyBackground);
}

void EdgeDetection::Render(const RenderTextureRef& source, RenderTexture* destination) {
    SetLines(*material_);
    Graphics::Blit(source, destination, material_.get());
}

void EdgeDetection::Fold(const RenderTextureRef& source, Material& pass) {
    SetLines(pass);
    pass.EnableKeyword(kEdgesKeyword);
    if (sampleDistance == 1) pass.EnableKeyword(kEdgeStepOneKeyword);
}

}  // namespace sl
