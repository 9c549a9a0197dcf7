#pragma once
/// Animates its light's intensity along a curve over the time since the level was loaded.

#include "platform/math/curve.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Light;
template <class T>
class TypeInfo;

class LightModifier : public Component {
public:
    static void Describe(TypeInfo<LightModifier>& type);

    /// Empty: the intensity is left alone.
    AnimationCurve IntensityAnim;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnStep() override;

private:
    Ref<Light> light_;
    /// Level objects wake as their level loads: the curve's time counts from here.
    double loadedAt_ = 0.0;
};

}  // namespace sl
