#pragma once
/// The physics calls game code makes, on the running engine's physics world. Without a world
/// casts hit nothing; ignore rules are still kept.

#include <span>

#include "platform/math/ray.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"

namespace sl {

class Collider;

class Physics {
public:
    static constexpr float kInfinity = PhysicsWorld::kInfinity;

    /// The nearest hit within `maxDistance` on the layers in `mask`; triggers count.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything());
    /// Every hit, nearest first, as many as `results` holds; returns the number written.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfinity,
                               LayerMask mask = LayerMask::Everything());
    /// The same as `RaycastNonAlloc`.
    static int RaycastAll(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfinity,
                          LayerMask mask = LayerMask::Everything());
    /// The nearest collider met by a box of `halfExtents`, turned by `orientation`, swept from
    /// `center` along `direction`. Colliders the box starts in are not met.
    static bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit,
                        Quat orientation = IdentityQuat(), float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything());
    static int BoxCastNonAlloc(Vec3 center, Vec3 halfExtents, Vec3 direction, std::span<RaycastHit> results,
                               Quat orientation = IdentityQuat(), float maxDistance = kInfinity,
                               LayerMask mask = LayerMask::Everything());

    /// Two colliders that neither touch nor trigger each other while both live.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    /// Changes the engine's layer contact matrix.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
};

/// The one 2D call the game makes; 2D layers are the same layers.
class Physics2D {
public:
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
        Physics::IgnoreLayerCollision(layerA, layerB, ignore);
    }
};

}  // namespace sl
