/*
 * Retunes a PlanarReflection when a walker's proxy enters: the layer mask goes through its setter,
 * the height through its transform. Both are read at the next reflection draw, so no further call
 * is needed.
 */
#include "world/sky/set_water_reflection_mask.h"

#include "level/walker_contact.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "world/sky/planar_reflection.h"

namespace sl {

void SetWaterReflectionMask::Describe(TypeInfo<SetWaterReflectionMask>& type) {
    type.Field("WaterReflection", &SetWaterReflectionMask::WaterReflection)
        .Field("ReflectionMask", &SetWaterReflectionMask::ReflectionMask)
        .Field("WaterPlaneHeight", &SetWaterReflectionMask::WaterPlaneHeight);
}

void SetWaterReflectionMask::OnTriggerEnter(Collider& other) {
    PlanarReflection* reflection = WaterReflection.Get();
    if (!OnWalkerProxyLayer(other) || !reflection) return;
    reflection->SetLayerMask(ReflectionMask);
    Transform& tm = reflection->GetTransform();
    Vec3 at = tm.Position();
    // PlanarReflection takes its plane from its object's height, so moving the object moves the
    // plane; x and z are kept.
    at.y = WaterPlaneHeight;
    tm.SetPosition(at);
}

}  // namespace sl
