/*
 * Pushes the rigid body found on this object or above it at start; enter and stay share Carry, so
 * the first contact counts too.
 */
#include "mechanisms/path/moving_platforms_proxy.h"

#include "mechanisms/path/path_movement.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {

void MovingPlatformsProxy::OnStart() {
    rb_ = Object().GetComponentInParent<Rigidbody>();
    if (!rb_) log::Warn("{}: no rigid body to carry", DebugName());
}

void MovingPlatformsProxy::OnTriggerEnter(Collider& other) {
    Carry(other);
}

void MovingPlatformsProxy::OnTriggerStay(Collider& other) {
    Carry(other);
}

void MovingPlatformsProxy::Carry(const Collider& other) {
    Rigidbody* body = rb_.Get();
    if (!body) return;
    const PathMovement* mover = other.Object().GetComponent<PathMovement>();
    // A mover's step leaves its velocity untouched while ActiveInRuntime is off, so the flag is
    // tested here to keep a stale value from the body.
    if (mover && mover->Enabled() && mover->ActiveInRuntime())
        body->AddForce(mover->CurrentSpeed(), ForceMode::VelocityChange);
}

}  // namespace sl
