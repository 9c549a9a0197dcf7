#pragma once
/// Which render texture a camera draws into. A camera without one draws its rect of the screen;
/// taking the texture away sends it back there.

#include "platform/render/texture.h"
#include "platform/scene/camera.h"

namespace sl {

RenderTextureRef TargetTexture(const Camera& camera);
/// None draws to the screen again.
void SetTargetTexture(Camera& camera, RenderTextureRef texture);

/// The camera's rect in pixels of what it draws into: its texture, or the screen.
ScreenRect TargetPixelRect(const Camera& camera);

/// Gives a camera a target texture from level data: "width" x "height" made when it wakes.
class CameraTarget final : public Component {
public:
    int width = 256;
    int height = 256;
    int depthBits = 24;

    static void Describe(TypeInfo<CameraTarget>& type) {
        type.Field("width", &CameraTarget::width)
            .Field("height", &CameraTarget::height)
            .Field("depthBits", &CameraTarget::depthBits);
    }

private:
    void OnWake() override;
};

}  // namespace sl
