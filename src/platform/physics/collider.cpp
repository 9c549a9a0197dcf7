/*
 * Keeps a collider registered with the physics world while it is enabled, and answers queries
 * about it. Enabling adds it to the world, disabling or destroying it takes it out, and shape or
 * transform changes in between only mark its entry. Queries take their geometry from the world's
 * copy when there is one and otherwise from a shape built on the spot. A list sorted by address
 * holds the colliders this one ignores.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <functional>

#include "platform/physics/physics_world_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace sl {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Internal().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->Internal().MarkDirty(entry_);
}

void Collider::Watch::OnTransformChanged() {
    if (owner_.world_) owner_.world_->Internal().MarkMoved(owner_.entry_);
}

void Collider::OnEnable() {
    // A collider that already has a world is not added twice. Without an engine or a physics world
    // it stays unregistered, and queries still work through a scratch shape.
    if (world_ || !Engine::Exists()) return;
    PhysicsWorld* world = Engine::Current().System<PhysicsWorld>();
    if (!world) return;
    world_ = world;
    world->Internal().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Internal().RemoveCollider(*this);
}

// The result may point into the world or at `scratch`, so `scratch` has to live as long as the
// pointer is used. It is nullptr while the collider is off.
const detail::WorldShape* Collider::CurrentShape(detail::WorldShape& scratch) const {
    if (!IsOn()) return nullptr;
    if (world_) return &world_->Internal().ShapeOf(*this);
    BuildShape(detail::ToD(GetTransform().LocalToWorld()), scratch);
    return &scratch;
}

sl::Bounds Collider::Bounds() const {
    auto bounds = [](const detail::DAabb& box) {
        if (box.IsEmpty()) return sl::Bounds{};
        return sl::Bounds::FromMinMax(detail::ToF(box.min), detail::ToF(box.max));
    };
    // The world keeps the bounds: the projection asks thousands of colliders a frame, and a
    // scratch shape costs more to make than the answer.
    if (world_ && IsOn()) return bounds(world_->Internal().BoundsOf(*this));
    detail::WorldShape scratch;
    const detail::WorldShape* shape = CurrentShape(scratch);
    return shape ? bounds(shape->bounds) : sl::Bounds{};
}

const void* Collider::BoundsAddress() const {
    return world_ ? world_->Internal().BriefAddress(entry_) : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // The negated test also turns away a NaN distance, and a zero direction could not be
    // normalized below.
    if (!(maxDistance > 0) || ray.Direction() == Vec3(0)) return false;
    detail::WorldShape scratch;
    const detail::WorldShape* shape = CurrentShape(scratch);
    if (!shape) return false;
    // A unit direction makes distances along the ray world lengths: (0, 0, 2) becomes (0, 0, 1),
    // so `maxDistance` is not scaled by the ray's own length.
    detail::DRay r(detail::ToD(ray.Origin()), glm::normalize(detail::ToD(ray.Direction())));
    detail::ShapeHit h;
    if (!detail::RaycastShape(*shape, r, maxDistance, h)) return false;
    hit.distance = float(h.distance);
    hit.point = detail::ToF(h.point);
    hit.normal = Vec3(glm::normalize(h.normal));
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = AttachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &GetTransform();
    return true;
}

Vec3 Collider::ClosestPoint(Vec3 position) const {
    detail::WorldShape scratch;
    const detail::WorldShape* shape = CurrentShape(scratch);
    if (!shape || shape->kind == detail::ShapeKind::None) return position;
    return detail::ToF(detail::ClosestPoint(*shape, detail::ToD(position)));
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The body recorded in the world's entry saves a walk up the hierarchy; without an entry, or
    // with no body in it, the parents are searched.
    if (world_ && entry_ >= 0) {
        const auto& s = world_->Internal();
        int body = s.entries[std::size_t(entry_)].body;
        if (body >= 0) return s.bodies[std::size_t(body)].body;
    }
    return Object().GetComponentInParent<Rigidbody>();
}

namespace {

/// Dead entries are dropped once the list has grown by this much (and doubled) since the last time.
constexpr std::size_t kPruneSlack = 16;

// equal_range compares entry with address in both orders, hence two overloads. std::less orders
// unrelated pointers consistently, which the built-in < does not promise.
struct ByAddress {
    template <class E>
    bool operator()(const E& entry, const Collider* address) const {
        return std::less<>()(entry.address, address);
    }
    template <class E>
    bool operator()(const Collider* address, const E& entry) const {
        return std::less<>()(address, entry.address);
    }
};

}  // namespace

bool Collider::Ignores(const Collider& other) const {
    auto [first, last] = std::equal_range(ignored_.begin(), ignored_.end(), &other, ByAddress{});
    return std::any_of(first, last, [&](const Ignored& entry) { return entry.ref.Get() == &other; });
}

void Collider::SetIgnores(Collider& other, bool ignore) {
    auto [first, last] = std::equal_range(ignored_.begin(), ignored_.end(), &other, ByAddress{});
    // Whatever sits at this address goes first, live or left by a destroyed collider, so repeated
    // calls add no duplicates. `at` is then the spot that keeps the list sorted.
    auto at = ignored_.erase(first, last);
    if (ignore) ignored_.insert(at, Ignored{&other, Ref<Collider>(&other)});
    // Starting from nothing, the first pruning comes at 16 entries; if 10 survive, the next waits
    // for 2 * 10 + 16 = 36. erase_if keeps the sort order.
    if (ignored_.size() >= 2 * prunedAt_ + kPruneSlack) {
        std::erase_if(ignored_, [](const Ignored& entry) { return !entry.ref; });
        prunedAt_ = ignored_.size();
    }
}

void Collider::Describe(TypeInfo<Collider>& type) {
    type.Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger);
}

}  // namespace sl
