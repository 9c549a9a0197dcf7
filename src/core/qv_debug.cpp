/*
 * Wraps physics casts so that each can also draw its path as debug lines. The drawing comes first
 * and does not depend on the result: lines run the full cast distance, not to the hit point. The
 * flag affects only the drawing, and the return value is passed on from Physics unchanged.
 */
#include "core/qv_debug.h"

#include "platform/math/ray.h"
#include "platform/physics/physics.h"
#include "platform/render/debug_lines.h"

namespace sl {
namespace {

// The line is as long as distance only for a direction of length 1; direction (0, 0, 2) with
// distance 5 draws 10 units.
void DrawRay(Vec3 origin, Vec3 direction, float distance, const Color& color) {
    DebugLines::Add(origin, origin + direction * distance, color);
}

/// The sweep of a box: its centre and four corners of its middle plane, each along the cast.
void DrawSweep(Vec3 center, Vec3 halfExtents, Vec3 direction, float distance, const Color& color) {
    // The y half extent is not used: half extents (1, 2, 3) put the corners at x ±1 and z ±3,
    // level with the centre.
    const Vec3 starts[] = {center, center + Vec3(halfExtents.x, 0, halfExtents.z),
                           center + Vec3(halfExtents.x, 0, -halfExtents.z),
                           center + Vec3(-halfExtents.x, 0, halfExtents.z),
                           center + Vec3(-halfExtents.x, 0, -halfExtents.z)};
    for (Vec3 start : starts) DrawRay(start, direction, distance, color);
}

}  // namespace

bool QvDebug::Raycast3D(Vec3 origin, Vec3 direction, float distance, LayerMask mask, RaycastHit& hit,
                        Color color, bool drawGizmo) {
    if (drawGizmo) DrawRay(origin, direction, distance, color);
    return Physics::Raycast(Ray(origin, direction), hit, distance, mask);
}

// The caller provides the storage for the hits, and the span's size is the room available.
int QvDebug::Raycast3DAll(Vec3 origin, Vec3 direction, float distance, LayerMask mask,
                          std::span<RaycastHit> hits, Color color, bool drawGizmo) {
    if (drawGizmo) DrawRay(origin, direction, distance, color);
    return Physics::RaycastNonAlloc(Ray(origin, direction), hits, distance, mask);
}

bool QvDebug::Boxcast(Vec3 center, Vec3 halfExtents, Vec3 direction, float distance, LayerMask mask,
                      Quat orientation, RaycastHit& hit, Color color, bool drawGizmo) {
    if (drawGizmo) DrawSweep(center, halfExtents, direction, distance, color);
    return Physics::BoxCast(center, halfExtents, direction, hit, orientation, distance, mask);
}

int QvDebug::BoxcastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, float distance, LayerMask mask,
                        Quat orientation, std::span<RaycastHit> hits, Color color, bool drawGizmo) {
    if (drawGizmo) DrawSweep(center, halfExtents, direction, distance, color);
    return Physics::BoxCastNonAlloc(center, halfExtents, direction, hits, orientation, distance, mask);
}

}  // namespace sl
