/*
 * Drives a light's intensity from a curve, with the wake time as its zero; a missing light is
 * passed over.
 */
#include "mechanisms/light/light_modifier.h"

#include "platform/render/light.h"
#include "platform/scene/clock.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

void LightModifier::Describe(TypeInfo<LightModifier>& type) {
    type.Field("IntensityAnim", &LightModifier::IntensityAnim);
}

void LightModifier::OnWake() {
    loadedAt_ = Time::Seconds();
}

void LightModifier::OnStart() {
    light_ = GetComponent<Light>();
}

void LightModifier::OnStep() {
    Light* light = light_.Get();
    if (!light || IntensityAnim.Length() == 0) return;
    // Subtracted as doubles before narrowing: woken at 10 s, the curve is read at 2.5 when the
    // clock shows 12.5.
    light->intensity = IntensityAnim.Evaluate(float(Time::Seconds() - loadedAt_));
}

}  // namespace sl
