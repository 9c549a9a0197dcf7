#pragma once
/// A fog zone: the player entering its volume switches the scene fog and sets its mode, colour
/// and density. Leaving changes nothing.

#include "platform/math/color.h"
#include "platform/render/render_settings.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class Fog : public Component {
public:
    static void Describe(TypeInfo<Fog>& type);

    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = Color::White();
    float fogDensity = 1;

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sl
