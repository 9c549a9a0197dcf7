#pragma once
/// The physics of one engine: casts over the colliders, rigid bodies, and contact notices.
///
/// Casts see every transform and shape change at once: colliders mark themselves stale and the
/// next query refreshes only those. They hit triggers, never a collider they start inside, and
/// nothing at length 0; all-hit casts fill the caller's buffer nearest first. Casts allocate
/// nothing once warmed up.
///
/// Contacts come in each fixed step after the bodies move: enter, stay at every step, exit, in
/// collider registration order, to the components of both sides' objects and of each side's
/// body's object where that differs. One side needs a body.

#include <limits>
#include <memory>
#include <span>

#include "platform/math/ray.h"
#include "platform/math/types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/engine.h"
#include "platform/scene/field_codec.h"

namespace sl {

class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    /// The nearest hit along the ray on the layers in `mask`.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::Everything());
    /// Every hit, nearest first, as many as `results` holds; returns the number written.
    int RaycastAll(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfinity,
                   LayerMask mask = LayerMask::Everything());
    /// The nearest collider met by a box of `halfExtents` turned by `orientation`, swept from
    /// `center` along `direction`.
    bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit,
                 Quat orientation = IdentityQuat(), float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::Everything());
    int BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, std::span<RaycastHit> results,
                   Quat orientation = IdentityQuat(), float maxDistance = kInfinity,
                   LayerMask mask = LayerMask::Everything());

    /// Layer pairs ignored here and those the content's contact matrix keeps apart neither touch
    /// nor trigger.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// Two colliders that neither touch nor trigger each other.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    void FixedSimulate() override;
    void Forget(const EngineObject& object) override;

    /// The world's working state, for colliders and bodies.
    struct State;
    State& Internal() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

}  // namespace sl
