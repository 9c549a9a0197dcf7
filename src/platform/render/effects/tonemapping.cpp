#include "platform/render/effects/tonemapping.h"

#include <algorithm>

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"

namespace sl {

bool Tonemapping::CheckResources() {
    material_ = Prepare(effect_shader::kTonemapping, material_);
    return material_ != nullptr;
}

void Tonemapping::Render(const RenderTextureRef& source, RenderTexture* destination) {
    Material& m = *material_;
    m.SetFloat("_Exposure", std::max(exposure, 0.0f));
    m.SetFloat("_WhitePoint", whitePoint);
    m.SetColor("_ColorFilter", colorFilter);
    m.SetFloat("_Saturation", saturation);
    m.SetFloat("_Contrast", contrast);
    bool grade = lutContribute > 0 && UsableColorTable(lutTexture);
    if (grade)
        m.EnableKeyword(kColorTableKeyword);
    else
        m.DisableKeyword(kColorTableKeyword);
    m.SetTexture("_LutTex", grade ? lutTexture : nullptr);
    m.SetFloat("_LutContribute", grade ? std::min(lutContribute, 1.0f) : 0.0f);
    Graphics::Blit(source, destination, &m);
}

}  // namespace sl
