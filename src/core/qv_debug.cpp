#include "core/qv_debug.h"

#include "platform/math/ray.h"
#include "platform/physics/physics.h"

namespace sl {

// The colour and drawing switch serve a scene view this engine does not have; play is unaffected.

bool QvDebug::Raycast3D(Vec3 origin, Vec3 direction, float distance, LayerMask mask, RaycastHit& hit, Color,
                        bool) {
    return Physics::Raycast(Ray(origin, direction), hit, distance, mask);
}

int QvDebug::Raycast3DAll(Vec3 origin, Vec3 direction, float distance, LayerMask mask,
                          std::span<RaycastHit> hits, Color, bool) {
    return Physics::RaycastNonAlloc(Ray(origin, direction), hits, distance, mask);
}

bool QvDebug::Boxcast(Vec3 center, Vec3 halfExtents, Vec3 direction, float distance, LayerMask mask,
                      Quat orientation, RaycastHit& hit, Color, bool) {
    return Physics::BoxCast(center, halfExtents, direction, hit, orientation, distance, mask);
}

int QvDebug::BoxcastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, float distance, LayerMask mask,
                        Quat orientation, std::span<RaycastHit> hits, Color, bool) {
    return Physics::BoxCastNonAlloc(center, halfExtents, direction, hits, orientation, distance, mask);
}

}  // namespace sl
