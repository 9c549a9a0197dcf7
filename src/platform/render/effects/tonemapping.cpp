/*
 * Grades the picture either in a full-screen pass of its own or folded into another pass's
 * material. Both paths call SetCurve first, which writes the shared curve values and returns the
 * weight that decides whether the colour table is used.
 */
#include "platform/render/effects/tonemapping.h"

#include <algorithm>

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"

namespace sl {

bool Tonemapping::CheckResources() {
    material_ = Prepare(effect_shader::kTonemapping, material_);
    return material_ != nullptr;
}

float Tonemapping::SetCurve(Material& m) {
    m.SetFloat("_Exposure", std::max(exposure, 0.0f));
    m.SetFloat("_WhitePoint", whitePoint);
    m.SetColor("_ColorFilter", colorFilter);
    m.SetFloat("_Saturation", saturation);
    m.SetFloat("_Contrast", contrast);
    // A weight of 0 means no table: it comes from a contribution of 0 or less or from an unusable
    // texture. A contribution of 1.5 is cut to 1.
    return lutContribute > 0 && UsableColorTable(lutTexture) ? std::min(lutContribute, 1.0f) : 0.0f;
}

void Tonemapping::Render(const RenderTextureRef& source, RenderTexture* destination) {
    Material& m = *material_;
    float weight = SetCurve(m);
    if (weight > 0)
        m.EnableKeyword(kColorTableKeyword);
    else
        m.DisableKeyword(kColorTableKeyword);
    m.SetTexture("_LutTex", weight > 0 ? TableTexture(lutTexture) : nullptr);
    m.SetFloat("_LutContribute", weight);
    Graphics::Blit(source, destination, &m);
}

void Tonemapping::Fold(const RenderTextureRef& source, Material& pass) {
    float weight = SetCurve(pass);
    pass.EnableKeyword(kTonemappingKeyword);
    if (weight > 0) pass.EnableKeyword(kToneTableKeyword);
    // Property names of their own keep this table apart from one the host pass may hold under
    // "_LutTex".
    pass.SetTexture("_ToneLutTex", weight > 0 ? TableTexture(lutTexture) : nullptr);
    pass.SetFloat("_ToneLutContribute", weight);
}

}  // namespace sl
