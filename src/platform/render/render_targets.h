#pragma once
/// Which render texture a camera draws into. A camera without one draws its rect of the screen;
/// taking the texture away sends it back there.

#include <cstdint>
#include <string>

#include "platform/render/texture.h"
#include "platform/scene/camera.h"

namespace sl {

RenderTextureRef TargetTexture(const Camera& camera);
/// None draws to the screen again.
void SetTargetTexture(Camera& camera, RenderTextureRef texture);

/// The camera's rect in pixels of what it draws into: its texture, or the screen.
ScreenRect TargetPixelRect(const Camera& camera);

/// A multisampled colour and depth buffer to draw a picture into with smooth edges; a texture
/// cannot be sampled while multisampled, so the picture is resolved into one afterwards.
class MultisampleTarget {
public:
    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    /// The GL framebuffer, (re)made at this size with up to `samples` samples (the driver's limit
    /// caps them); the contents are lost when either changes. Needs a current context.
    unsigned GlFramebuffer(int width, int height, int samples);
    /// Copies the picture into `texture`, which must have this target's size.
    void ResolveInto(RenderTexture& texture);

private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    int requested_ = 0;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    std::uint32_t generation_ = 0;
};

/// Gives a camera a target texture from level data: "width" x "height" made when it wakes, or,
/// with a `textureName`, the shared texture of that name set to that size, which materials and UI
/// pictures show as "RenderTextures/<name>".
class CameraTarget final : public Component {
public:
    int width = 256;
    int height = 256;
    int depthBits = 24;
    std::string textureName;

    static void Describe(TypeInfo<CameraTarget>& type) {
        type.Field("width", &CameraTarget::width)
            .Field("height", &CameraTarget::height)
            .Field("depthBits", &CameraTarget::depthBits)
            .Field("textureName", &CameraTarget::textureName);
    }

private:
    void OnWake() override;
};

}  // namespace sl
