#include "platform/render/effects/bloom.h"

#include <algorithm>
#include <cmath>

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"

namespace sl {
namespace {

constexpr int kDownsample = kGlowDownsample;
constexpr int kMaxBlurIterations = 8;
/// `blurSpread` counts pixels of a quarter-size picture; the glow's pixels are larger.
constexpr float kSpreadToGlowPixels = 4.0f / float(kGlowDownsample);
/// Beyond this many glow pixels between taps a blur pass shows its taps as rings.
constexpr float kMaxPassSpread = 1.5f;
/// No pixel of the 8-bit pictures the effects read is brighter: from this threshold on nothing glows.
constexpr float kBrightest = 1.0f;

}  // namespace

Bloom::BlurPlan Bloom::PlanBlur() const {
    // Blurs add up as their variances do: the reach of every iteration, widening one by one, comes
    // from as few passes as can carry it without gaps.
    int iterations = std::clamp(blurIterations, 0, kMaxBlurIterations);
    float variance = 0;
    for (int i = 1; i <= iterations; ++i) {
        float spread = blurSpread * float(i) * kSpreadToGlowPixels;
        variance += spread * spread;
    }
    if (variance <= 0) return {};
    int passes = std::clamp(int(std::ceil(variance / (kMaxPassSpread * kMaxPassSpread))), 1, iterations);
    return {passes, std::sqrt(variance / float(passes))};
}

bool Bloom::Glows() const {
    return threshold < kBrightest && intensity != 0;
}

bool Bloom::CheckResources() {
    prefilter_ = Prepare(effect_shader::kBloomPrefilter, prefilter_);
    blur_ = Prepare(effect_shader::kBloomBlur, blur_);
    composite_ = Prepare(effect_shader::kBloomComposite, composite_);
    return prefilter_ && blur_ && composite_;
}

void Bloom::DrawGlow(const RenderTextureRef& source) {
    int width = source->Width() / kDownsample;
    int height = source->Height() / kDownsample;
    RenderTexture& glow = Scratch(glow_, width, height);
    RenderTexture& spare = Scratch(spare_, width, height);

    prefilter_->SetFloat("_Threshold", threshold);
    Graphics::Blit(source, &glow, prefilter_.get());
    BlurPlan plan = PlanBlur();
    for (int i = 0; i < plan.passes; ++i) {
        blur_->SetVector("_Direction", {plan.spread, 0, 0, 0});
        Graphics::Blit(glow_, &spare, blur_.get());
        blur_->SetVector("_Direction", {0, plan.spread, 0, 0});
        Graphics::Blit(spare_, &glow, blur_.get());
    }
}

float Bloom::TableWeight() {
    return lutContribute > 0 && UsableColorTable(lutTexture) ? std::min(lutContribute, 1.0f) : 0.0f;
}

void Bloom::Render(const RenderTextureRef& source, RenderTexture* destination) {
    bool glows = Glows();
    if (glows) DrawGlow(source);
    composite_->SetTexture("_BloomTex", glows ? glow_ : nullptr);
    composite_->SetFloat("_Intensity", glows ? intensity : 0.0f);
    float weight = TableWeight();
    if (weight > 0)
        composite_->EnableKeyword(kColorTableKeyword);
    else
        composite_->DisableKeyword(kColorTableKeyword);
    composite_->SetTexture("_LutTex", weight > 0 ? TableTexture(lutTexture) : nullptr);
    composite_->SetFloat("_LutContribute", weight);
    Graphics::Blit(source, destination, composite_.get());
}

void Bloom::Fold(const RenderTextureRef& source, Material& pass) {
    // A glow that cannot show costs its passes and the final pass's tap for nothing.
    if (Glows()) {
        DrawGlow(source);
        pass.EnableKeyword(kBloomKeyword);
        pass.SetTexture("_BloomTex", glow_);
        pass.SetFloat("_BloomIntensity", intensity);
    }
    float weight = TableWeight();
    if (weight > 0) pass.EnableKeyword(kBloomTableKeyword);
    pass.SetTexture("_BloomLutTex", weight > 0 ? TableTexture(lutTexture) : nullptr);
    pass.SetFloat("_BloomLutContribute", weight);
}

void Bloom::ReleaseResources() {
    prefilter_.reset();
    blur_.reset();
    composite_.reset();
    glow_.reset();
    spare_.reset();
}

}  // namespace sl
