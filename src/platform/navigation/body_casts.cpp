#include "platform/navigation/body_casts.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/math/ray.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"

namespace sl {

namespace {
/// Enough for the body's own colliders and triggers in the way.
constexpr std::size_t kHitBuffer = 16;
/// A box kept at least this tall, so a body shorter than its step still sweeps something.
constexpr float kMinSweptHeight = 0.01f;

using HitBuffer = std::array<RaycastHit, kHitBuffer>;

/// The nearest of `hits` (nearest first) that is solid and not the body's own.
bool FirstPastBody(const SceneObject& body, std::span<const RaycastHit> hits, RaycastHit* hit) {
    for (const RaycastHit& h : hits) {
        const Collider* c = h.collider;
        if (!c || c->IsTrigger() || &c->Object() == &body || c->Object().IsChildOf(body)) continue;
        if (hit) *hit = h;
        return true;
    }
    return false;
}
}  // namespace

bool CastPastBody(const SceneObject& body, Vec3 origin, Vec3 direction, float distance, LayerMask mask,
                  RaycastHit* hit) {
    HitBuffer hits;
    const int count = Physics::RaycastAll(Ray(origin, direction), hits, distance, mask);
    return FirstPastBody(body, std::span(hits).first(std::size_t(count)), hit);
}

bool SweepPastBody(const SceneObject& body, Vec3 feet, float radius, float height, Vec3 direction,
                   float distance, LayerMask mask, RaycastHit* hit) {
    const float swept = std::max(height - kBodyStepHeight, kMinSweptHeight);
    const Vec3 center = feet + axis::kUp * (kBodyStepHeight + swept * 0.5f);
    const Vec3 halfExtents{radius, swept * 0.5f, radius};
    HitBuffer hits;
    const int count =
        Physics::BoxCastNonAlloc(center, halfExtents, direction, hits, IdentityQuat(), distance, mask);
    return FirstPastBody(body, std::span(hits).first(std::size_t(count)), hit);
}

}  // namespace sl
