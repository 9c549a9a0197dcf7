#include "platform/render/effects/bloom.h"

#include <algorithm>

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"

namespace sl {
namespace {

// The glow is drawn at a quarter of the picture's size: wide for little work.
constexpr int kDownsample = kEffectDownsample;
constexpr int kMaxBlurIterations = 8;

}  // namespace

bool Bloom::CheckResources() {
    prefilter_ = Prepare(effect_shader::kBloomPrefilter, prefilter_);
    blur_ = Prepare(effect_shader::kBloomBlur, blur_);
    composite_ = Prepare(effect_shader::kBloomComposite, composite_);
    return prefilter_ && blur_ && composite_;
}

void Bloom::Render(const RenderTextureRef& source, RenderTexture* destination) {
    int width = source->Width() / kDownsample;
    int height = source->Height() / kDownsample;
    RenderTexture& glow = Scratch(glow_, width, height);
    RenderTexture& spare = Scratch(spare_, width, height);

    prefilter_->SetFloat("_Threshold", threshold);
    Graphics::Blit(source, &glow, prefilter_.get());
    for (int i = 0; i < std::clamp(blurIterations, 0, kMaxBlurIterations); ++i) {
        // Later passes reach further, so a few of them give a wide, smooth glow.
        float spread = blurSpread * float(i + 1);
        blur_->SetVector("_Direction", {spread, 0, 0, 0});
        Graphics::Blit(glow_, &spare, blur_.get());
        blur_->SetVector("_Direction", {0, spread, 0, 0});
        Graphics::Blit(spare_, &glow, blur_.get());
    }

    composite_->SetTexture("_BloomTex", glow_);
    composite_->SetFloat("_Intensity", intensity);
    bool grade = lutContribute > 0 && UsableColorTable(lutTexture);
    if (grade)
        composite_->EnableKeyword(kColorTableKeyword);
    else
        composite_->DisableKeyword(kColorTableKeyword);
    composite_->SetTexture("_LutTex", grade ? lutTexture : nullptr);
    composite_->SetFloat("_LutContribute", grade ? std::min(lutContribute, 1.0f) : 0.0f);
    Graphics::Blit(source, destination, composite_.get());
}

void Bloom::ReleaseResources() {
    prefilter_.reset();
    blur_.reset();
    composite_.reset();
    glow_.reset();
    spare_.reset();
}

}  // namespace sl
