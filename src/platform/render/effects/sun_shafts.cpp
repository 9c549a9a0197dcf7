#include "platform/render/effects/sun_shafts.h"

#include <algorithm>

#include "platform/render/effects/effect_shaders.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/scene/camera.h"

namespace sl {
namespace {

constexpr int kDownsample = kEffectDownsample;
constexpr int kMaxBlurIterations = 6;
// How far along the way to the sun one sample of the first pass steps, per unit of `blurRadius`.
constexpr float kStepPerRadius = 0.012f;
// Past this a pass's samples would overshoot the sun and smear light out on its far side.
constexpr float kMaxStep = 1.0f / float(kSunShaftSamples - 1);
// A directional light's sun is placed this far behind it; only its direction matters.
constexpr float kSunDistance = 1000;

}  // namespace

bool SunShafts::CheckResources() {
    mask_ = Prepare(effect_shader::kSunShaftsMask, mask_);
    blur_ = Prepare(effect_shader::kSunShaftsBlur, blur_);
    composite_ = Prepare(effect_shader::kSunShaftsComposite, composite_);
    return mask_ && blur_ && composite_;
}

std::optional<Vec2> SunShafts::SunOnScreen() const {
    auto* camera = GetComponent<Camera>();
    if (!camera) return std::nullopt;
    Vec3 world;
    if (sun) {
        world = sun->GetTransform().Position();
    } else {
        const auto& lights = Light::AllLights();
        auto it = std::find_if(lights.begin(), lights.end(),
                               [](const Light* l) { return l->type == LightType::Directional; });
        if (it == lights.end()) return std::nullopt;
        world = camera->GetTransform().Position() - (*it)->GetTransform().Forward() * kSunDistance;
    }
    Vec3 viewport = camera->WorldToViewportPoint(world);
    if (viewport.z <= 0) return std::nullopt;
    return Vec2(viewport.x, viewport.y);
}

void SunShafts::Render(const RenderTextureRef& source, RenderTexture* destination) {
    std::optional<Vec2> onScreen = SunOnScreen();
    if (!onScreen) {
        Graphics::Blit(source, destination);
        return;
    }
    Vec4 sunPosition(onScreen->x, onScreen->y, 0, 0);
    int width = source->Width() / kDownsample;
    int height = source->Height() / kDownsample;
    Scratch(shafts_, width, height);
    Scratch(spare_, width, height);

    mask_->SetVector("_SunPosition", sunPosition);
    mask_->SetFloat("_Threshold", threshold);
    mask_->SetFloat("_MaxRadius", maxRadius);
    Graphics::Blit(source, shafts_.get(), mask_.get());

    blur_->SetVector("_SunPosition", sunPosition);
    for (int i = 0; i < std::clamp(blurIterations, 0, kMaxBlurIterations); ++i) {
        // Each pass takes longer steps, so that its samples fall between the previous pass's.
        blur_->SetFloat("_BlurStep", std::min(kMaxStep, blurRadius * kStepPerRadius * float(2 * i + 1)));
        Graphics::Blit(shafts_, spare_.get(), blur_.get());
        std::swap(shafts_, spare_);
    }

    composite_->SetTexture("_ShaftsTex", shafts_);
    composite_->SetColor("_SunColor", sunColor);
    composite_->SetFloat("_Intensity", std::max(intensity, 0.0f));
    Graphics::Blit(source, destination, composite_.get());
}

void SunShafts::ReleaseResources() {
    mask_.reset();
    blur_.reset();
    composite_.reset();
    shafts_.reset();
    spare_.reset();
}

}  // namespace sl
