/*
 * Casts a row of rays upward from the block's top every step and stops or turns the mover of the
 * platform they meet. A one-shot mover is switched off and kept in `pm_`, and the first step
 * without a hit switches it on again. The body's kinematic state follows along: fixed while it
 * holds such a mover or is disabled, otherwise as `Movable` says. The player's controller supplies
 * the axis along which the rays are spread, so none are cast until it is found.
 */
#include "mechanisms/path/platform_block.h"

#include "core/qv_debug.h"
#include "mechanisms/path/path_movement.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {

constexpr std::string_view kPlayerTag = "Player";

}  // namespace

void PlatformBlock::Describe(TypeInfo<PlatformBlock>& type) {
    type.Field("Target", &PlatformBlock::Target)
        .Field("NumberOfRays", &PlatformBlock::NumberOfRays)
        .Field("PlatformMask", &PlatformBlock::PlatformMask)
        .Field("Movable", &PlatformBlock::Movable)
        .Field("RayLength", &PlatformBlock::RayLength);
}

PathMovement* PlatformBlock::HeldMover() const {
    return pm_.Get();
}

void PlatformBlock::SetKinematic(bool kinematic) {
    if (Rigidbody* body = rigidBody_.Get()) body->SetIsKinematic(kinematic);
}

void PlatformBlock::OnWake() {
    boxCollider_ = GetComponent<BoxCollider>();
    if (!boxCollider_) log::Warn("{}: a platform block needs a box collider; no rays", DebugName());
    rigidBody_ = GetComponent<Rigidbody>();
    SetKinematic(!Movable);
}

void PlatformBlock::OnEnable() {
    SetKinematic(!Movable);
    // Only the first enable records the pose, so later disables keep returning the block to that
    // same place.
    if (initialized_) return;
    orgPosition_ = GetTransform().Position();
    orgRotation_ = GetTransform().Rotation();
    initialized_ = true;
}

void PlatformBlock::OnDisable() {
    SetKinematic(true);
    if (initialized_) GetTransform().SetPositionAndRotation(orgPosition_, orgRotation_);
}

void PlatformBlock::OnStep() {
    if (!playerController_ && Engine::Exists()) {
        if (SceneObject* player = Engine::Current().FindWithTag(kPlayerTag))
            playerController_ = player->GetComponent<QuilloController>();
    }
    // Tried again each step until the target has a projection component, then not repeated.
    if (!enableColliderForTarget_ && Target) {
        if (PseudoPerspective* projection = Target->GetComponent<PseudoPerspective>()) {
            // The platform keeps a proxy box for the block, so the rays meet it where it is seen.
            projection->EnableColliderFor(&Object(), true);
            enableColliderForTarget_ = true;
        }
    }
    RayStep();
}

void PlatformBlock::RayStep() {
    const QuilloController* controller = playerController_.Get();
    const BoxCollider* box = boxCollider_.Get();
    if (!controller || !box) return;
    if (NumberOfRays < kMinRays) {
        if (!warnedRays_)
            log::Warn("{}: NumberOfRays {} is below {}; no rays", DebugName(), NumberOfRays, kMinRays);
        warnedRays_ = true;
        return;
    }
    const Bounds bounds = box->Bounds();
    if (bounds.IsEmpty()) return;
    const Vec3 top = bounds.Center() + Vec3(0, bounds.Extents().y, 0);
    // Multiplying by the right axis keeps only the extent along it: extents (2, 1, 3) with axis
    // (1, 0, 0) give a span of (2, 0, 0).
    const Vec3 span = bounds.Extents() * controller->GetRightAxisAbs();
    const Vec3 left = top - span;
    const Vec3 right = top + span;
    const SceneObject* target = Target.Get();
    RaycastHit hit;
    bool found = false;
    for (int i = 0; i < NumberOfRays && !found; ++i) {
        const Vec3 origin =
            left + (right - left) * (static_cast<float>(i) / static_cast<float>(NumberOfRays - 1));
        if (!QvDebug::Raycast3D(origin, axis::kUp, RayLength, PlatformMask, hit, Color::Black(), true))
            continue;
        // A hit at distance 0 does not count. With a target set, the collider's object must be its
        // direct child, so deeper descendants are passed over.
        found = hit.distance > 0 && hit.collider && (!target || hit.collider->Object().Parent() == target);
    }
    if (found) {
        PathMovement* mover = hit.collider->Object().GetComponentInParent<PathMovement>();
        if (!mover) return;
        pm_ = mover;
        if (!mover->OneShot) {
            mover->ChangeDirection();
        } else {
            // The mover stays where it is, and the block is made kinematic so that physics does
            // not push it away meanwhile.
            mover->SetActiveInRuntime(false);
            SetKinematic(true);
        }
        return;
    }
    PathMovement* held = pm_.Get();
    // A mover that is not one-shot was turned rather than halted, so there is nothing to release.
    if (!held || !held->OneShot) return;
    if (!held->ActiveInRuntime()) {
        held->SetActiveInRuntime(true);
        SetKinematic(!Movable);
    }
    // Forgotten once let go, also when something else sent it on, or a finished mover would be
    // revived every frame.
    pm_ = nullptr;
}

}  // namespace sl
