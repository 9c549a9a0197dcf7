/*
 * Turns a picture into a four-vertex quad for the draw list. The setters store their value and
 * raise dirty_; CollectParts rebuilds the mesh and texture override when it next runs, so several
 * changes in a row cost one rebuild. That work happens in const methods, which is why the cached
 * members are mutable.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/scene/run_wide.h"
#include "platform/scene/transform.h"

namespace sl {
namespace {

RunWide<MaterialRef> gDefaultSprite;

}  // namespace

MaterialRef DefaultSpriteMaterial() {
    if (!*gDefaultSprite) {
        *gDefaultSprite = Material::Create("Sightline/Sprite");
        (*gDefaultSprite)->name = "Sprites-Default";
    }
    return *gDefaultSprite;
}

void SpriteRenderer::SetSprite(TextureRef sprite) {
    sprite_ = std::move(sprite);
    dirty_ = true;
}

void SpriteRenderer::SetColor(const Color& color) {
    color_ = color;
    dirty_ = true;
}

void SpriteRenderer::SetFlipX(bool flip) {
    flipX_ = flip;
    dirty_ = true;
}

void SpriteRenderer::SetFlipY(bool flip) {
    flipY_ = flip;
    dirty_ = true;
}

// Zero, negative and NaN values all fail the test and become the default, so Size() never divides
// by zero.
void SpriteRenderer::SetPixelsPerUnit(float ppu) {
    pixelsPerUnit_ = ppu > 0 ? ppu : kDefaultPixelsPerUnit;
    dirty_ = true;
}

// A 200 x 100 picture at 100 pixels per unit gives 2 x 1.
Vec2 SpriteRenderer::Size() const {
    if (!sprite_ || sprite_->Width() <= 0) return Vec2(1);
    return Vec2(float(sprite_->Width()), float(sprite_->Height())) / pixelsPerUnit_;
}

sl::Bounds SpriteRenderer::LocalBounds() const {
    return sl::Bounds(Vec3(0), Vec3(Size(), 0));
}

void SpriteRenderer::Rebuild() const {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "Sprite";
    }
    Vec2 half = Size() * 0.5f;
    // A flip swaps the texture coordinates and leaves the corners alone, so the winding stays the
    // same: with flipX_ the left edge samples u = 1 and the right edge 1 - 1 = 0.
    float u0 = flipX_ ? 1.0f : 0.0f;
    float v0 = flipY_ ? 1.0f : 0.0f;
    mesh_->SetVertices(
        {{-half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}, {half.x, -half.y, 0}});
    mesh_->SetNormals(std::vector<Vec3>(4, -axis::kForward));
    mesh_->SetUvs({{u0, v0}, {u0, 1 - v0}, {1 - u0, 1 - v0}, {1 - u0, v0}});
    mesh_->SetColors(std::vector<Vec4>(4, color_.ToVec4()));
    // Clockwise as seen from -z.
    mesh_->SetIndices({0, 1, 2, 0, 2, 3});
    // Starting from an empty block drops the previous picture's override when the sprite has been
    // cleared.
    overrides_ = {};
    if (sprite_) overrides_.Set("_MainTex", TextureSlot{sprite_});
    dirty_ = false;
}

void SpriteRenderer::CollectParts(const Camera&, std::vector<DrawPart>& out) const {
    if (dirty_) Rebuild();
    if (Materials().SharedMaterials().empty()) Materials().SetSharedMaterial(DefaultSpriteMaterial());
    // The part points at this renderer's own override block, so it must not be used after the
    // renderer is gone.
    out.push_back({mesh_, GetTransform().LocalToWorld(), 0, &overrides_});
}

void SpriteRenderer::Describe(TypeInfo<SpriteRenderer>& type) {
    type.Base<MaterialRenderer>()
        .Property("sprite", &SpriteRenderer::Sprite, &SpriteRenderer::SetSprite)
        .Property("color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor)
        .Property("flipX", &SpriteRenderer::FlipX, &SpriteRenderer::SetFlipX)
        .Property("flipY", &SpriteRenderer::FlipY, &SpriteRenderer::SetFlipY)
        .Property("pixelsPerUnit", &SpriteRenderer::PixelsPerUnit, &SpriteRenderer::SetPixelsPerUnit);
}

}  // namespace sl
