#pragma once
/// Base of full-screen image effects on a camera's object. A camera with enabled effects draws its
/// picture off screen first, then hands it through the effects in component order, each drawing its
/// source into its destination; the last destination is the camera's own output.

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace sl {

class ImageEffect : public Component {
public:
    /// Draws `source` into `destination` (none: the camera's output), usually with `Graphics::Blit`.
    virtual void OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) = 0;

    /// Whether this device can run the effect; off screen targets and shaders are all it needs here.
    bool CheckSupport(bool needDepth = false) const;
    /// Keeps `material` when it already uses `shader`; else a fresh one for it. None without a
    /// shader or when the shader cannot run.
    static MaterialRef CheckShaderAndCreateMaterial(Shader* shader, MaterialRef material);
    /// Logs that the effect cannot run and switches it off.
    void ReportAutoDisable();

    /// Enabled effects on the camera's object, in component order.
    static std::vector<ImageEffect*> On(const Component& camera);
};

}  // namespace sl
