#pragma once
/// A picture on a quad in the object's XY plane, facing -z, sized by the picture's pixels.

#include "platform/math/color.h"
#include "platform/render/material_list.h"
#include "platform/render/texture.h"
#include "platform/scene/color_codec.h"

namespace sl {

class SpriteRenderer final : public MaterialRenderer {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    TextureRef Sprite() const { return sprite_; }
    void SetSprite(TextureRef sprite);
    Color GetColor() const { return color_; }
    void SetColor(const Color& color);
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip);
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip);
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu);
    /// World size before the transform: the picture's pixels over pixels per unit (1 x 1 without one).
    Vec2 Size() const;

    sl::Bounds LocalBounds() const override;
    void CollectParts(const Camera& camera, std::vector<DrawPart>& out) const override;

    static void Describe(TypeInfo<SpriteRenderer>& type);

private:
    void Rebuild() const;

    TextureRef sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    mutable MeshRef mesh_;
    mutable bool dirty_ = true;
    mutable PropertyBlock overrides_;
};

/// The shared material sprites draw with when they have none of their own.
MaterialRef DefaultSpriteMaterial();

}  // namespace sl
