#pragma once
/// One time-of-day key of the day cycle: the ambient, fog and light colours, the light's strength,
/// the poses of the global light and the star dome, and the skybox sides at one point of the day.

#include <vector>

#include "platform/math/color.h"
#include "platform/render/texture.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class S>
class StructInfo;

struct ParamOfTod {
    /// Opaque black in a blend leaves the matching setting as it is.
    Color SkyColor = Color::Black();
    Color EquatorColor = Color::Black();
    Color GroundColor = Color::Black();
    Color FogColor = Color::Black();
    Color LightColor = Color::White();
    /// Below 0 in a blend leaves the light's value as it is.
    float LightIntensity = 1;
    float ShadowStrength = 1;
    /// The global light's pose at this key; in player mode also the key's marker, whose world
    /// scale x is its diameter.
    Ref<SceneObject> LightTm;
    /// The star dome's pose and local scale at this key.
    Ref<SceneObject> StarTm;
    /// Skybox sides: front, back, left, right, up, down.
    std::vector<TextureRef> SkyTextures;
    /// Place in the day, 0 to 1 (time mode).
    float TimeNormalized = 0;

    static void Describe(StructInfo<ParamOfTod>& info);
};

}  // namespace sl
