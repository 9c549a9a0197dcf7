/*
 * Wraps an effect's own drawing in a check made before every picture, whether it draws its own
 * pass or folds into the shared one. Derived classes supply the resources and drawing; the helpers
 * here manage their materials, scratch pictures and colour tables.
 */
#include "platform/render/effects/post_effect.h"

#include <algorithm>

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {

void PostEffect::OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) {
    if (!CheckSupport() || !CheckResources()) {
        ReportAutoDisable();
        Graphics::Blit(source, destination);
        return;
    }
    Render(source, destination);
}

bool PostEffect::FoldInto(const RenderTextureRef& source, Material& pass) {
    if (!CheckSupport() || !CheckResources()) {
        ReportAutoDisable();
        return false;
    }
    Fold(source, pass);
    return true;
}

MaterialRef PostEffect::Prepare(std::string_view shaderName, MaterialRef material) {
    Shader* shader = FindEffectShader(shaderName);
    material = CheckShaderAndCreateMaterial(shader, std::move(material));
    // The program is looked up for the material's current keywords, so one variant can fail where
    // another builds.
    if (!material || !shader->GetProgram(material->KeywordBits())) return nullptr;
    return material;
}

RenderTexture& PostEffect::Scratch(RenderTextureRef& slot, int width, int height) {
    // Callers divide the picture size down, and a 3-pixel width divided by 4 gives 0.
    width = std::max(1, width);
    height = std::max(1, height);
    if (!slot) slot = std::make_shared<RenderTexture>(width, height, 0);
    slot->Resize(width, height);
    return *slot;
}

bool PostEffect::UsableColorTable(const TextureRef& table) {
    if (!table) return false;
    int n = table->Height();
    // A 256 x 16 strip passes, as 16 * 16 = 256; the lower bound keeps out 1 x 1, which would also
    // satisfy the equation.
    if (n >= 2 && table->Width() == n * n) return true;
    // Only the last refused table is remembered, through a weak pointer that doesn't keep it
    // alive, so two bad tables used in turn are logged each time.
    if (refusedTable_.lock() != table) {
        refusedTable_ = table;
        log::Warn("colour table \"{}\" on {} is {}x{}, not a strip of square slices; it is left out",
                  table->name, Object().Path(), table->Width(), table->Height());
    }
    return false;
}

TextureRef PostEffect::TableTexture(const TextureRef& table) {
    auto* picture = dynamic_cast<Texture2D*>(table.get());
    if (!picture) return table;
    // Tables can be rewritten in place: the copy follows the pixels.
    const Image& pixels = picture->Pixels();
    // Width is compared too, since equal bytes can be laid out in another shape.
    if (!tableCopy_ || copiedTable_.lock() != table || tableCopy_->Pixels().rgba != pixels.rgba ||
        tableCopy_->Width() != pixels.width) {
        tableCopy_ = std::make_shared<Texture2D>(pixels, false);
        tableCopy_->name = table->name;
        copiedTable_ = table;
    }
    // Outside the rebuild, so that a changed filter or wrap reaches the copy even when the pixels
    // stay the same.
    if (tableCopy_->Filter() != table->Filter()) tableCopy_->SetFilter(table->Filter());
    if (tableCopy_->Wrap() != table->Wrap()) tableCopy_->SetWrap(table->Wrap());
    return tableCopy_;
}

void PostEffect::OnDisable() {
    ReleaseResources();
}

}  // namespace sl
