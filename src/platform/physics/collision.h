#pragma once
/// What a solid contact notice tells each side.

#include <vector>

#include "platform/math/types.h"

namespace sl {

class Collider;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0};
    /// Points from the other collider towards this side.
    Vec3 normal{0};
    /// Negative while the two overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// One side's view of a solid contact; pointers are valid only during the notification.
struct Collision {
    /// The other side's collider, its body (if any) and that body's transform (else the collider's).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    /// The other side's velocity relative to this side, taken before the step that made contact.
    Vec3 relativeVelocity{0};
    /// Empty in exit notices.
    std::vector<ContactPoint> contacts;
};

}  // namespace sl
