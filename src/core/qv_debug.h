#pragma once
/// Ray and box casts that many components share. With `drawGizmo`, each also leaves debug lines of
/// its colour for the frame (seen only while debug lines are shown). Casts see trigger volumes by
/// the engine's default rule.

#include <span>

#include "platform/math/color.h"
#include "platform/math/types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"

namespace sl {

class QvDebug {
public:
    /// The nearest hit along `direction` within `distance`.
    static bool Raycast3D(Vec3 origin, Vec3 direction, float distance, LayerMask mask, RaycastHit& hit,
                          Color color, bool drawGizmo);
    /// Hits written into the caller's buffer, nearest first; returns how many. Allocates nothing.
    static int Raycast3DAll(Vec3 origin, Vec3 direction, float distance, LayerMask mask,
                            std::span<RaycastHit> hits, Color color, bool drawGizmo);
    static bool Boxcast(Vec3 center, Vec3 halfExtents, Vec3 direction, float distance, LayerMask mask,
                        Quat orientation, RaycastHit& hit, Color color, bool drawGizmo);
    static int BoxcastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, float distance, LayerMask mask,
                          Quat orientation, std::span<RaycastHit> hits, Color color, bool drawGizmo);
};

}  // namespace sl
