#pragma once
/// Sun shafts: bright parts of the picture near the sun stream out from it in rays, past whatever
/// stands in front of it.

#include <optional>

#include "platform/math/color.h"
#include "platform/render/effects/post_effect.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class SunShafts final : public PostEffect {
public:
    /// Where the sun stands; none takes the first directional light, shining from behind it.
    Ref<SceneObject> sun;
    Color sunColor{1, 0.92f, 0.8f, 1};
    float intensity = 1.15f;
    /// Perceived brightness (0 to 1) from which pixels throw shafts: the sun's disc and what is as
    /// bright as it, not the whole sky.
    float threshold = 0.88f;
    /// How far the shafts reach from the sun, in picture heights.
    float maxRadius = 0.75f;
    /// Length of the shafts: each pass smears this fraction of the way toward the sun per sample.
    float blurRadius = 2.5f;
    /// Blur passes; each lengthens and smooths the shafts.
    int blurIterations = 2;

    static void Describe(TypeInfo<SunShafts>& type) {
        type.Field("sun", &SunShafts::sun)
            .Field("sunColor", &SunShafts::sunColor)
            .Field("intensity", &SunShafts::intensity)
            .Field("threshold", &SunShafts::threshold)
            .Field("maxRadius", &SunShafts::maxRadius)
            .Field("blurRadius", &SunShafts::blurRadius)
            .Field("blurIterations", &SunShafts::blurIterations);
    }

private:
    bool CheckResources() override;
    void Render(const RenderTextureRef& source, RenderTexture* destination) override;
    void ReleaseResources() override;
    /// The sun as a viewport point of this object's camera; none when it is behind the camera or
    /// there is no sun.
    std::optional<Vec2> SunOnScreen() const;

    MaterialRef mask_;
    MaterialRef blur_;
    MaterialRef composite_;
    RenderTextureRef shafts_;
    RenderTextureRef spare_;
};

}  // namespace sl
