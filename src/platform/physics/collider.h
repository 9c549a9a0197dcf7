#pragma once
/// Base of the shapes that casts hit and contacts come from.

#include <cstdint>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/ray.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct WorldShape;
}

/// A collider is on while it is enabled and its object is active. Off, it has empty bounds, is
/// never hit and takes part in no contact; switching it on again starts its contacts afresh.
/// A trigger is hit by casts but lets bodies through and reports overlaps instead.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    /// World-space bounds, current with any transform or shape change; empty while off.
    sl::Bounds Bounds() const;
    /// Where `Bounds` reads the world's copy, so that memory can be asked for it ahead; never read
    /// through. None when the collider is not in a world.
    const void* BoundsAddress() const;
    /// This collider alone: the first hit along the ray within `maxDistance`, not from inside.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    /// The point of the collider nearest to `position` (itself when inside); `position` while off.
    Vec3 ClosestPoint(Vec3 position) const;
    /// The body on this object or the nearest ancestor that has one; nullptr without.
    Rigidbody* AttachedRigidbody() const;
    bool IsOn() const { return IsActiveAndEnabled(); }

    static void Describe(TypeInfo<Collider>& type);

protected:
    /// Carries the local shape through the object's world matrix.
    virtual void BuildShape(const glm::dmat4& world, detail::WorldShape& out) const = 0;
    /// Subclasses call this after any change of their local shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Physics;

    /// Hears of placement changes of the collider's object or its ancestors.
    class Watch final : public TransformWatcher {
    public:
        explicit Watch(Collider& owner) : owner_(owner) {}
        void OnTransformChanged() override;

    private:
        Collider& owner_;
    };

    void OnEnable() override;
    void OnDisable() override;
    /// The current world shape: the world's copy when registered, else built into `scratch`.
    const detail::WorldShape* CurrentShape(detail::WorldShape& scratch) const;
    bool Ignores(const Collider& other) const;
    /// Adds `other` to the colliders this one ignores, or takes it off.
    void SetIgnores(Collider& other, bool ignore);

    Watch watch_{*this};
    PhysicsWorld* world_ = nullptr;
    int entry_ = -1;
    std::uint32_t serial_ = 0;  // registration order, kept for good: contact order is by it
    bool isTrigger_ = false;
    /// The colliders this one ignores, sorted by address for a quick look-up: a walker's box
    /// ignores the proxies made for every other walker, thousands in a large level. An address can
    /// outlive its collider, so the handle confirms a match.
    struct Ignored {
        const Collider* address = nullptr;
        Ref<Collider> ref;
    };
    std::vector<Ignored> ignored_;
    std::size_t prunedAt_ = 0;  // the list's length when dead entries were last dropped
};

}  // namespace sl
