#pragma once
/// Immediate drawing for image effects and tools: full-screen passes from one texture into another
/// through a material.

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace sl {

class Graphics {
public:
    /// Draws `source` over all of `destination` through `material` (plain copy without one), with
    /// the source as the material's "_MainTex". No destination means the output of the camera
    /// being drawn: its screen rect or its target texture.
    static void Blit(const TextureRef& source, RenderTexture* destination, Material* material = nullptr);

    // For the drawing system: where a blit without a destination goes.
    static void SetCameraOutput(unsigned framebuffer, int x, int y, int width, int height);
    static void ClearCameraOutput();
};

}  // namespace sl
