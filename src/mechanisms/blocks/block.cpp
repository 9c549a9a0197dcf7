/*
 * The wake records the block's Euler angles, and all three step callbacks write them back, so a
 * turn picked up between two of them lasts only until the next. The frame step also zeroes the
 * velocity and then decides whether to freeze the body. That freeze goes one way: nothing in this
 * class sets the body back to non-kinematic.
 */
#include "mechanisms/blocks/block.h"

#include <cmath>

#include "perspective/camera/touch_orbit.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void Block::Describe(TypeInfo<Block>& type) {
    type.Field("ForPlayerCollider", &Block::ForPlayerCollider);
}

void Block::OnWake() {
    Collider* own = GetComponent<Collider>();
    if (Collider* other = ForPlayerCollider.Get(); own && other) Physics::IgnoreCollision(*own, *other);
    rb_ = GetComponent<Rigidbody>();
    eulerAngles_ = GetTransform().EulerAngles();
}

void Block::OnDisable() {
    rb_ = nullptr;
}

void Block::HoldRotation() {
    Transform& tm = GetTransform();
    // Set only when turned: every set teleports the body.
    const Quat held = FromEuler(eulerAngles_);
    if (!ApproxEqual(tm.Rotation(), held)) tm.SetRotation(held);
}

// The absolute value makes looking with the axis and looking against it count alike. For unit axes
// 0.95 is a cone of about 18 degrees; without a main camera the block counts as not looked along.
bool Block::LookedAlong() const {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    return std::abs(glm::dot(camera->GetTransform().Forward(), GetTransform().Forward())) > kViewAlignment;
}

void Block::OnStep() {
    HoldRotation();
    if (!orbit_) {
        if (Camera* camera = Camera::Main()) orbit_ = camera->GetComponent<TouchOrbit>();
    }
    Rigidbody* body = rb_.Get();
    // The rotation was already held above, so a block that has lost its body still keeps its
    // angles.
    if (!body) return;
    // Stopped every frame: the block creeps under gravity and pushes but never builds up speed.
    body->SetVelocity(Vec3(0.0f));
    const TouchOrbit* orbit = orbit_.Get();
    if ((orbit && orbit->InRotation()) || LookedAlong()) body->SetIsKinematic(true);
}

void Block::OnLateStep() {
    HoldRotation();
}

void Block::OnFixedStep() {
    HoldRotation();
}

}  // namespace sl
