#pragma once
/// Tonemapping with colour grading: exposure and a highlight curve, then colour balance,
/// saturation, contrast and an optional colour table (the same kind of table as `Bloom`'s).

#include "platform/math/color.h"
#include "platform/render/effects/post_effect.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/type_info.h"

namespace sl {

class Tonemapping final : public PostEffect {
public:
    /// Multiplies the picture before the curve.
    float exposure = 1;
    /// The exposed value shown as white; values below it are bent to fit, so that brightness above 1
    /// keeps its detail. 1 leaves the range as it is.
    float whitePoint = 1;
    /// Multiplies each channel after the curve.
    Color colorFilter = Color::White();
    /// 0 grey, 1 as it is, above 1 more vivid.
    float saturation = 1;
    /// 1 as it is; above 1 spreads colours away from mid grey.
    float contrast = 1;
    TextureRef lutTexture;
    /// 0 leaves the colours alone, 1 maps them fully through `lutTexture`.
    float lutContribute = 1;

    static void Describe(TypeInfo<Tonemapping>& type) {
        type.Field("exposure", &Tonemapping::exposure)
            .Field("whitePoint", &Tonemapping::whitePoint)
            .Field("colorFilter", &Tonemapping::colorFilter)
            .Field("saturation", &Tonemapping::saturation)
            .Field("contrast", &Tonemapping::contrast)
            .Field("lutTexture", &Tonemapping::lutTexture)
            .Field("lutContribute", &Tonemapping::lutContribute);
    }

    FinalStage Stage() const override { return FinalStage::Tonemapping; }

private:
    bool CheckResources() override;
    void Render(const RenderTextureRef& source, RenderTexture* destination) override;
    void Fold(const RenderTextureRef& source, Material& pass) override;
    /// Sets the curve's values on `m`; returns the colour table's weight (0 without one).
    float SetCurve(Material& m);
    void ReleaseResources() override { material_.reset(); }

    MaterialRef material_;
};

}  // namespace sl
