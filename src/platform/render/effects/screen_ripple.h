#pragma once
/// Screen ripple: switching it on sends one ring wave out over the picture; when the wave has died
/// away the effect switches itself off again, ready for the next time.

#include "platform/render/effects/post_effect.h"
#include "platform/scene/type_info.h"

namespace sl {

class ScreenRipple final : public PostEffect {
public:
    /// Where the ring starts, in fractions of the picture (0, 0 bottom-left).
    Vec2 center{0.5f, 0.5f};
    /// Seconds of real time from switching on to the wave's end.
    float duration = 0.8f;
    /// Largest push, in picture heights.
    float amplitude = 0.015f;
    /// Distance between wave crests, in picture heights.
    float wavelength = 0.08f;
    /// How far the ring travels from `center`, in picture heights.
    float reach = 1.2f;

    static void Describe(TypeInfo<ScreenRipple>& type) {
        type.Field("center", &ScreenRipple::center)
            .Field("duration", &ScreenRipple::duration)
            .Field("amplitude", &ScreenRipple::amplitude)
            .Field("wavelength", &ScreenRipple::wavelength)
            .Field("reach", &ScreenRipple::reach);
    }

    /// 0 when switched on, 1 at the wave's end.
    float Progress() const;

private:
    void OnEnable() override { elapsed_ = 0; }
    void OnStep() override;
    bool CheckResources() override;
    void Render(const RenderTextureRef& source, RenderTexture* destination) override;
    void ReleaseResources() override { material_.reset(); }

    MaterialRef material_;
    float elapsed_ = 0;
};

}  // namespace sl
