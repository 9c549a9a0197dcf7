/*
 * Holds the scene-wide lighting and quality settings in one run-wide state that the static
 * accessors read and write. Setters clamp the quality values, so drawing code can use them as they
 * are. A SceneLighting component copies its own values into that state as it wakes, and they stay
 * until something else overwrites them.
 */
#include "platform/render/render_settings.h"

#include <algorithm>

#include "platform/render/light.h"
#include "platform/render/shader.h"
#include "platform/render/shadow_map.h"
#include "platform/scene/run_wide.h"

namespace sl {
namespace {

constexpr float kDefaultShadowDistance = 60;
constexpr int kDefaultPixelLightCount = 4;
// Enough for soft shadows over the default distance; the software driver pays for every texel.
constexpr int kDefaultShadowResolution = 1024;

struct SceneState {
    LightingValues values;
    MaterialRef skybox;
    Ref<Light> sun;
    float shadowDistance = kDefaultShadowDistance;
    int pixelLightCount = kDefaultPixelLightCount;
    int shadowResolution = kDefaultShadowResolution;
};

RunWide<SceneState> gState;

}  // namespace

LightingValues& RenderSettings::Values() {
    return gState->values;
}

MaterialRef RenderSettings::Skybox() {
    return gState->skybox;
}

void RenderSettings::SetSkybox(MaterialRef material) {
    gState->skybox = std::move(material);
}

Light* RenderSettings::Sun() {
    // A chosen sun that is disabled is passed over but not forgotten, so it takes over again once
    // enabled.
    if (Light* sun = gState->sun.Get(); sun && sun->IsActiveAndEnabled()) return sun;
    Light* brightest = nullptr;
    for (Light* light : Light::AllLights()) {
        if (light->type != LightType::Directional) continue;
        // The strict comparison keeps the first of equally bright lights. The result is null when
        // there is no directional light.
        if (!brightest || light->intensity > brightest->intensity) brightest = light;
    }
    return brightest;
}

void RenderSettings::SetSun(Light* light) {
    gState->sun = Ref<Light>(light);
}

float RenderSettings::ShadowDistance() {
    return gState->shadowDistance;
}

void RenderSettings::SetShadowDistance(float distance) {
    // A distance of 0 switches the sun's shadow off, as the shadow pass returns early on it.
    gState->shadowDistance = std::max(0.0f, distance);
}

int RenderSettings::ShadowResolution() {
    return gState->shadowResolution;
}

void RenderSettings::SetShadowResolution(int texels) {
    gState->shadowResolution = std::clamp(texels, ShadowMap::kMinSize, ShadowMap::kMaxSize);
}

int RenderSettings::PixelLightCount() {
    return gState->pixelLightCount;
}

void RenderSettings::SetPixelLightCount(int count) {
    // The upper bound matches the fixed light arrays filled for each draw; a larger count would
    // write past their end.
    gState->pixelLightCount = std::clamp(count, 0, Shader::kMaxLights);
}

void SceneLighting::Describe(TypeInfo<SceneLighting>& type) {
    type.Field("values", &SceneLighting::values)
        .Field("skybox", &SceneLighting::skybox)
        .Field("sun", &SceneLighting::sun);
}

void SceneLighting::OnWake() {
    // Replaces all lighting values, defaults included, while an unset skybox or sun leaves the
    // current one in place. When several components wake, the last one wins.
    RenderSettings::Values() = values;
    if (skybox) RenderSettings::SetSkybox(skybox);
    if (sun) RenderSettings::SetSun(sun.Get());
}

}  // namespace sl
