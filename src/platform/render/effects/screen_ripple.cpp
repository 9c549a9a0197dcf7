/*
 * Adds up unscaled time each step and hands the shader the wave's progress with the public
 * settings. Enabling resets the elapsed time, so turning the effect off and on again replays the
 * wave.
 */
#include "platform/render/effects/screen_ripple.h"

#include <algorithm>

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"
#include "platform/scene/clock.h"

namespace sl {

float ScreenRipple::Progress() const {
    // At 0.2 of 0.8 seconds this gives 0.25; a duration of zero or less counts as finished,
    // without dividing.
    return duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
}

void ScreenRipple::OnStep() {
    // Real time: the wave plays out the same in slow motion and while paused.
    elapsed_ += Time::UnscaledDeltaTime();
    if (Progress() >= 1) SetEnabled(false);
}

bool ScreenRipple::CheckResources() {
    material_ = Prepare(effect_shader::kScreenRipple, material_);
    return material_ != nullptr;
}

void ScreenRipple::Render(const RenderTextureRef& source, RenderTexture* destination) {
    Material& m = *material_;
    m.SetVector("_Center", {center.x, center.y, 0, 0});
    m.SetFloat("_Progress", Progress());
    m.SetFloat("_Amplitude", amplitude);
    m.SetFloat("_Wavelength", wavelength);
    m.SetFloat("_Reach", reach);
    Graphics::Blit(source, destination, &m);
}

}  // namespace sl
