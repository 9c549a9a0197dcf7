#pragma once
/// The water's planar reflection: its camera (on the same object) sees the chosen layers mirrored
/// by the horizontal plane at this object's height, drawn into a picture that the surface's
/// material samples at its own screen position. It draws only while the surface is seen.

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class Camera;
class Renderer;
template <class T>
class TypeInfo;

class PlanarReflection : public Component {
public:
    /// Bits of the picture's depth buffer.
    static constexpr int kDepthBits = 16;
    static constexpr const char* kTextureName = "_ReflectionTex";

    static void Describe(TypeInfo<PlanarReflection>& type);

    /// The reflecting surface, whose material shows the picture.
    Ref<Renderer> Surface;
    /// Layers the reflection shows.
    LayerMask ReflectLayers = LayerMask::Everything();
    /// Height of the picture in texels; its width follows the screen's shape.
    int TextureSize = 512;
    /// How far above the plane the reflected view is cut off, so the surface's own edge stays out.
    float ClipPlaneOffset = 0.05f;

    LayerMask LayerMaskValue() const { return ReflectLayers; }
    void SetLayerMask(LayerMask mask) { ReflectLayers = mask; }
    RenderTextureRef Picture() const { return texture_; }

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnLateStep() override;

private:
    /// (Re)makes the picture when the screen's shape or the size changed.
    void FitTexture(const Camera& viewer, Camera& reflection);
    void Render(const Camera& viewer, Camera& reflection);

    Ref<Camera> camera_;
    MaterialRef material_;
    RenderTextureRef texture_;
};

}  // namespace sl
