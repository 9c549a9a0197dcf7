#pragma once
/// What a cast reports about one collider it hit.

#include "platform/math/types.h"

namespace sl {

class Collider;
class Rigidbody;
class Transform;

/// Valid until the hit collider is switched off or destroyed; keep a `Ref` beyond the call.
struct RaycastHit {
    Vec3 point{0};
    /// The hit surface's normal, pointing back towards the cast.
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    /// The body the collider belongs to (on its object or an ancestor), if any.
    Rigidbody* rigidbody = nullptr;
    /// The body's object's transform, or the collider's own without a body.
    Transform* transform = nullptr;
};

}  // namespace sl
