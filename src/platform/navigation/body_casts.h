#pragma once
/// Casts for a body probing its surroundings: the nearest solid collider along a ray, or met by
/// the body's own bulk swept along a direction, that is not part of the body itself (its object or
/// anything below it).

#include "platform/math/types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/field_codec.h"

namespace sl {

class SceneObject;

/// Height above the feet up to which a body steps onto things rather than being stopped by them.
inline constexpr float kBodyStepHeight = 0.3f;

/// Fills `hit` (when given) with the nearest such collider within `distance`; false when none.
bool CastPastBody(const SceneObject& body, Vec3 origin, Vec3 direction, float distance, LayerMask mask,
                  RaycastHit* hit = nullptr);

/// The same for the box around a standing body of `radius` and `height` with its feet at `feet`,
/// from step height to the top of its head, swept along unit `direction`. Anything the box starts
/// in is not met, so the floor under the feet never is. The box stays square to the world axes:
/// turned with the body its corners would reach into a wall it stands by, and miss it from then on.
bool SweepPastBody(const SceneObject& body, Vec3 feet, float radius, float height, Vec3 direction,
                   float distance, LayerMask mask, RaycastHit* hit = nullptr);

}  // namespace sl
