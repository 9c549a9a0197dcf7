#pragma once
/// Lights: the sun-like directional light that throws the main shadow, and point and spot lights
/// that light what lies within their range. The sun (RenderSettings::Sun) is the only light whose
/// shadows are drawn: any other light that asks for shadows, point, spot or a second directional
/// light, casts none, and the drawing logs one warning naming its object.

#include <vector>

#include "platform/math/color.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<std::string_view, LightType> kNames[] = {
        {"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}};
};
template <>
struct EnumNames<LightShadows> {
    static constexpr std::pair<std::string_view, LightShadows> kNames[] = {
        {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
};

/// A light shining along its object's forward axis (directional and spot) or all round (point).
class Light final : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    /// Point and spot: the distance at which the light has faded to nothing.
    float range = 10;
    /// Spot: the full cone angle in degrees.
    float spotAngle = 30;
    /// Drawn for the sun alone.
    LightShadows shadows = LightShadows::None;
    /// 0 no darkening, 1 full.
    float shadowStrength = 1;
    /// Layers the light lights.
    LayerMask cullingMask = LayerMask::Everything();

    /// Enabled lights on active objects, in the order they were switched on.
    static const std::vector<Light*>& AllLights();

    static void Describe(TypeInfo<Light>& type) {
        type.Field("lightType", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("range", &Light::range)
            .Field("spotAngle", &Light::spotAngle)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength)
            .Field("cullingMask", &Light::cullingMask);
    }

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sl
