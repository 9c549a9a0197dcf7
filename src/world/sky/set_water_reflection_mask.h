#pragma once
/// A reflection zone: a walker's proxy entering its volume sets which layers the water reflects
/// and the height at which the reflection is taken. Leaving changes nothing.

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class PlanarReflection;
template <class T>
class TypeInfo;

class SetWaterReflectionMask : public Component {
public:
    static void Describe(TypeInfo<SetWaterReflectionMask>& type);

    Ref<PlanarReflection> WaterReflection;
    LayerMask ReflectionMask;
    float WaterPlaneHeight = -10.3f;

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sl
