/*
 * Merges the leading run of foldable effects, and edge smoothing if wanted, into one blit.
 * Foldable picks the run; Draw then has each effect set its part on one material, which is kept
 * between calls and so must be reset first.
 */
#include "platform/render/effects/final_pass.h"

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"

namespace sl {

std::vector<PostEffect*> FinalPass::Foldable(const std::vector<ImageEffect*>& effects) {
    std::vector<PostEffect*> folded;
    FinalStage reached = FinalStage::None;
    for (ImageEffect* effect : effects) {
        auto* post = dynamic_cast<PostEffect*>(effect);
        FinalStage stage = post ? post->Stage() : FinalStage::None;
        // None is the lowest stage, so an effect without one ends the run, as does a repeated or
        // earlier stage: bloom, edge detection, tonemapping folds only the first two.
        if (stage <= reached) break;
        folded.push_back(post);
        reached = stage;
    }
    return folded;
}

bool FinalPass::Draw(const RenderTextureRef& source, RenderTexture* destination, bool smoothEdges,
                     const std::vector<PostEffect*>& folded) {
    Shader* shader = FindEffectShader(effect_shader::kFinalPass);
    material_ = ImageEffect::CheckShaderAndCreateMaterial(shader, material_);
    if (!material_) return false;
    Material& pass = *material_;
    for (std::string_view keyword : shader->Source().keywords) pass.DisableKeyword(keyword);
    // Pictures of effects that have left the run are let go.
    for (const char* picture : {"_BloomTex", "_BloomLutTex", "_ToneLutTex"})
        pass.SetTexture(picture, nullptr);
    if (smoothEdges) pass.EnableKeyword(kSmoothEdgesKeyword);
    for (PostEffect* effect : folded) effect->FoldInto(source, pass);
    // Checked only now, because the keywords set above choose the program variant.
    if (!shader->GetProgram(pass.KeywordBits())) return false;
    Graphics::Blit(source, destination, &pass);
    return true;
}

}  // namespace sl
