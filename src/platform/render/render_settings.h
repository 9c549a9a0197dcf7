#pragma once
/// The scene-wide look: ambient light, fog, the skybox, the sun, and the quality settings drawing
/// follows (shadow distance, light count). Values last for the run; a scene sets them as it wakes
/// through a `SceneLighting` component.

#include <vector>

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

template <>
struct EnumNames<FogMode> {
    static constexpr std::pair<std::string_view, FogMode> kNames[] = {
        {"Linear", FogMode::Linear},
        {"Exponential", FogMode::Exponential},
        {"ExponentialSquared", FogMode::ExponentialSquared}};
};

/// Everything a scene's lighting says; the defaults are the engine's clean daylight look.
struct LightingValues {
    // Soft daylight: with a sun of intensity 1 a light surface facing it stays short of white.
    Color ambientSkyColor{0.42f, 0.46f, 0.53f, 1};
    Color ambientEquatorColor{0.32f, 0.32f, 0.33f, 1};
    Color ambientGroundColor{0.18f, 0.17f, 0.16f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    static void Describe(StructInfo<LightingValues>& s) {
        s.Field("ambientSkyColor", &LightingValues::ambientSkyColor)
            .Field("ambientEquatorColor", &LightingValues::ambientEquatorColor)
            .Field("ambientGroundColor", &LightingValues::ambientGroundColor)
            .Field("fog", &LightingValues::fog)
            .Field("fogMode", &LightingValues::fogMode)
            .Field("fogColor", &LightingValues::fogColor)
            .Field("fogDensity", &LightingValues::fogDensity)
            .Field("fogStartDistance", &LightingValues::fogStartDistance)
            .Field("fogEndDistance", &LightingValues::fogEndDistance);
    }
};

class RenderSettings {
public:
    static LightingValues& Values();
    static void ResetValues() { Values() = {}; }

    static Color AmbientSkyColor() { return Values().ambientSkyColor; }
    static void SetAmbientSkyColor(const Color& c) { Values().ambientSkyColor = c; }
    static Color AmbientEquatorColor() { return Values().ambientEquatorColor; }
    static void SetAmbientEquatorColor(const Color& c) { Values().ambientEquatorColor = c; }
    static Color AmbientGroundColor() { return Values().ambientGroundColor; }
    static void SetAmbientGroundColor(const Color& c) { Values().ambientGroundColor = c; }
    static bool Fog() { return Values().fog; }
    static void SetFog(bool on) { Values().fog = on; }
    static FogMode GetFogMode() { return Values().fogMode; }
    static void SetFogMode(FogMode mode) { Values().fogMode = mode; }
    static Color FogColor() { return Values().fogColor; }
    static void SetFogColor(const Color& c) { Values().fogColor = c; }
    static float FogDensity() { return Values().fogDensity; }
    static void SetFogDensity(float d) { Values().fogDensity = d; }
    static float FogStartDistance() { return Values().fogStartDistance; }
    static void SetFogStartDistance(float d) { Values().fogStartDistance = d; }
    static float FogEndDistance() { return Values().fogEndDistance; }
    static void SetFogEndDistance(float d) { Values().fogEndDistance = d; }

    /// What cameras that clear to their skybox show; none clears to the camera's colour.
    static MaterialRef Skybox();
    static void SetSkybox(MaterialRef material);
    /// The light whose direction the sky's sun and the main shadow follow; without one, the
    /// brightest directional light.
    static Light* Sun();
    static void SetSun(Light* light);

    /// How far from the camera shadows are drawn.
    static float ShadowDistance();
    static void SetShadowDistance(float distance);
    /// Width and height of the sun's shadow picture in texels.
    static int ShadowResolution();
    static void SetShadowResolution(int texels);
    /// Point and spot lights per draw, at most `Shader::kMaxLights`.
    static int PixelLightCount();
    static void SetPixelLightCount(int count);
};

/// Applies its values (and a skybox and sun) to the render settings when it wakes: the per-scene
/// lighting of level data.
class SceneLighting final : public Component {
public:
    LightingValues values;
    MaterialRef skybox;
    Ref<Light> sun;

    static void Describe(TypeInfo<SceneLighting>& type);

private:
    void OnWake() override;
};

/// A camera's own sky, in place of the scene's when it clears to its skybox.
class Skybox final : public Component {
public:
    MaterialRef material;

    static void Describe(TypeInfo<Skybox>& type) { type.Field("material", &Skybox::material); }
};

}  // namespace sl
