/*
 * Forwards the static physics calls to the running engine's PhysicsWorld, looked up afresh by
 * World() on each call that needs it. Without a world, casts report no hit and gravity reads as a
 * default, while ignored pairs are written straight to the colliders. Layer rules bypass the world
 * and live in the engine's layer table.
 */
#include "platform/physics/physics.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/scene/engine.h"

namespace sl {
namespace {

// Null when there is no engine or it has no physics world, so callers must test the result.
PhysicsWorld* World() {
    return Engine::Exists() ? Engine::Current().System<PhysicsWorld>() : nullptr;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
    PhysicsWorld* w = World();
    // Without a world the result is false and hit is left as the caller passed it.
    return w && w->Raycast(ray, hit, maxDistance, mask);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             LayerMask mask) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(ray, results, maxDistance, mask) : 0;
}

int Physics::RaycastAll(const Ray& ray, std::span<RaycastHit> results, float maxDistance, LayerMask mask) {
    return RaycastNonAlloc(ray, results, maxDistance, mask);
}

bool Physics::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation,
                      float maxDistance, LayerMask mask) {
    PhysicsWorld* w = World();
    return w && w->BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, mask);
}

int Physics::BoxCastNonAlloc(Vec3 center, Vec3 halfExtents, Vec3 direction, std::span<RaycastHit> results,
                             Quat orientation, float maxDistance, LayerMask mask) {
    PhysicsWorld* w = World();
    return w ? w->BoxCastAll(center, halfExtents, direction, results, orientation, maxDistance, mask) : 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = World()) return w->IgnoreCollision(a, b, ignore);
    // Both colliders record the pair, which lets GetIgnoreCollision ask only one of them.
    a.SetIgnores(b, ignore);
    b.SetIgnores(a, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return a.Ignores(b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The table stores which layers collide, hence the negation. This needs a running engine but
    // no physics world.
    Engine::Current().Layers().SetCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Layers outside the table count as not ignored.
    if (layerA < 0 || layerB < 0 || layerA >= LayerTable::kCount || layerB >= LayerTable::kCount)
        return false;
    return !Engine::Current().Layers().Collide(layerA, layerB);
}

Vec3 Physics::Gravity() {
    PhysicsWorld* w = World();
    // The same value a new world starts with.
    return w ? w->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(Vec3 gravity) {
    // Without a world the value is dropped; it is not kept for a world made later.
    if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

}  // namespace sl
