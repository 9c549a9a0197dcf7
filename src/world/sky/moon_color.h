#pragma once
/// Tints a moon material each time it is enabled; without a material it switches its object off.

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class MoonColor : public Component {
public:
    static void Describe(TypeInfo<MoonColor>& type);

    MaterialRef moonMaterial;
    Color moonColor = Color::White();

protected:
    void OnWake() override;
    void OnEnable() override;
};

}  // namespace sl
