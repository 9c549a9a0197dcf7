#pragma once
/// Ordered-dither camera effects: `Dithering` draws the picture in blocks of `ReduceResolution`
/// pixels snapped to a palette read from the first row of `PaletteTex`; `SimpleDithering` uses
/// the pattern alone. Both pass the picture on unchanged, and switch off, where they cannot run.

#include <vector>

#include "platform/math/color.h"
#include "platform/render/image_effect.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/type_info.h"

namespace sl {

class Dithering final : public ImageEffect {
public:
    Shader* ditheringShader = nullptr;
    MaterialRef ditheringMaterial;
    float ReduceResolution = 4;
    TextureRef PatternTex;
    TextureRef PaletteTex;
    std::vector<Color> Palette;

    static void Describe(TypeInfo<Dithering>& type) {
        type.Field("ditheringShader", &Dithering::ditheringShader)
            .Field("ditheringMaterial", &Dithering::ditheringMaterial)
            .Field("ReduceResolution", &Dithering::ReduceResolution)
            .Field("PatternTex", &Dithering::PatternTex)
            .Field("PaletteTex", &Dithering::PaletteTex)
            .Field("Palette", &Dithering::Palette);
    }

    /// Makes the material and reads the palette; false (and switched off) when it cannot run.
    virtual bool CheckResources();
    void OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) override;

private:
    void OnDisable() override { ditheringMaterial.reset(); }
};

class SimpleDithering final : public ImageEffect {
public:
    Shader* ditheringShader = nullptr;
    MaterialRef ditheringMaterial;
    TextureRef PatternTex;

    static void Describe(TypeInfo<SimpleDithering>& type) {
        type.Field("ditheringShader", &SimpleDithering::ditheringShader)
            .Field("ditheringMaterial", &SimpleDithering::ditheringMaterial)
            .Field("PatternTex", &SimpleDithering::PatternTex);
    }

    /// Makes the material; false (and switched off) when it cannot run.
    virtual bool CheckResources();
    void OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) override;

private:
    void OnDisable() override { ditheringMaterial.reset(); }
};

}  // namespace sl
