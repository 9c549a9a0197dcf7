#pragma once
/// A sky zone: a walker's proxy entering its volume sets one ambient and sky colour, and may stop
/// the day cycle from writing the sky material for the rest of the scene.

#include "platform/math/color.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SimpleTimeOfDay;
template <class T>
class TypeInfo;

class SkyColor : public Component {
public:
    static void Describe(TypeInfo<SkyColor>& type);

    Color color{0, 0, 0, 0};
    Ref<SimpleTimeOfDay> Tod;
    bool DisableTimeOfDay = true;

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sl
