#pragma once
/// Bloom: what is brighter than `threshold` glows out over its surroundings. Its final blend can
/// also map the colours through a colour table, so that grading costs no pass of its own while bloom
/// is on.

#include "platform/render/effects/post_effect.h"
#include "platform/scene/type_info.h"

namespace sl {

/// A colour table (`lutTexture`, `lutContribute`) is a strip of n squares of n x n pixels, for
/// example 256 x 16: blue picks the square from the left, red grows to the right inside it and green
/// from the bottom row up.
class Bloom final : public PostEffect {
public:
    /// Perceived brightness (0 to 1) from which pixels glow.
    float threshold = 0.9f;
    /// How strongly the glow is added.
    float intensity = 0.7f;
    /// Width of the blur, in pixels of a quarter-size picture per tap.
    float blurSpread = 1;
    /// Blur passes; each widens the glow.
    int blurIterations = 2;
    TextureRef lutTexture;
    /// 0 leaves the colours alone, 1 maps them fully through `lutTexture`.
    float lutContribute = 0;

    static void Describe(TypeInfo<Bloom>& type) {
        type.Field("threshold", &Bloom::threshold)
            .Field("intensity", &Bloom::intensity)
            .Field("blurSpread", &Bloom::blurSpread)
            .Field("blurIterations", &Bloom::blurIterations)
            .Field("lutTexture", &Bloom::lutTexture)
            .Field("lutContribute", &Bloom::lutContribute);
    }

    FinalStage Stage() const override { return FinalStage::Bloom; }

private:
    bool CheckResources() override;
    void Render(const RenderTextureRef& source, RenderTexture* destination) override;
    void Fold(const RenderTextureRef& source, Material& pass) override;
    void ReleaseResources() override;
    /// Whether anything can glow: a threshold above every pixel, or no intensity, shows no glow.
    bool Glows() const;
    /// Draws the blurred bright parts of `source` into `glow_`.
    void DrawGlow(const RenderTextureRef& source);
    /// Whether the colour table takes part, and its weight (0 without it).
    float TableWeight();
    /// Blur passes, each across and then up, and their spread in glow pixels per tap.
    struct BlurPlan {
        int passes = 0;
        float spread = 0;
    };
    BlurPlan PlanBlur() const;

    MaterialRef prefilter_;
    MaterialRef blur_;
    MaterialRef composite_;
    RenderTextureRef glow_;
    RenderTextureRef spare_;
};

}  // namespace sl
