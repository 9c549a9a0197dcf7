#include "world/effects/dithering.h"

#include "platform/render/graphics.h"

namespace sl {
namespace {
constexpr std::string_view kPatternTex = "_PatternTex";

/// The base's support check and material for `shader`; reports and switches `effect` off when
/// either is missing.
bool PrepareMaterial(ImageEffect& effect, Shader* shader, MaterialRef& material) {
    if (effect.CheckSupport(false)) material = ImageEffect::CheckShaderAndCreateMaterial(shader, material);
    if (effect.CheckSupport(false) && material) return true;
    effect.ReportAutoDisable();
    return false;
}

/// Draws through `material` once it is ready, else passes the picture on unchanged.
void DrawThrough(const RenderTextureRef& source, RenderTexture* destination, Material* material) {
    if (!material) {
        Graphics::Blit(source, destination);
        return;
    }
    source->SetFilter(FilterMode::Bilinear);
    Graphics::Blit(source, destination, material);
}
}  // namespace

bool Dithering::CheckResources() {
    const bool ready = PrepareMaterial(*this, ditheringShader, ditheringMaterial);
    // Read back for every picture: a palette texture is one short row of colours.
    if (const auto* palette = dynamic_cast<const Texture2D*>(PaletteTex.get())) {
        Palette.clear();
        for (int x = 0; x < palette->Width(); ++x) Palette.push_back(palette->GetPixel(x, 0));
    }
    return ready;
}

void Dithering::OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) {
    if (!CheckResources()) {
        DrawThrough(source, destination, nullptr);
        return;
    }
    Material& m = *ditheringMaterial;
    m.SetTexture(kPatternTex, PatternTex);
    m.SetFloat("_ReduceResolution", ReduceResolution);
    m.SetInt("_PaletteSize", int(Palette.size()));
    std::vector<Vec4> colors;
    colors.reserve(Palette.size());
    for (const Color& color : Palette) colors.push_back(color.ToVec4());
    Shader::SetGlobalVectorArray("_Palette", std::move(colors));
    DrawThrough(source, destination, &m);
}

bool SimpleDithering::CheckResources() {
    return PrepareMaterial(*this, ditheringShader, ditheringMaterial);
}

void SimpleDithering::OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) {
    if (!CheckResources()) {
        DrawThrough(source, destination, nullptr);
        return;
    }
    ditheringMaterial->SetTexture(kPatternTex, PatternTex);
    DrawThrough(source, destination, ditheringMaterial.get());
}

}  // namespace sl
