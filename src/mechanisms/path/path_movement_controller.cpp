/*
 * Turns the waking, enabling, disabling and trigger contacts of a control into pause, resume and
 * reverse calls on one path mover. Waking must come first, since it finds the mover, pauses it and
 * settles whether the control is solid or a trigger. After that `Move` and `Stop` are the two ends
 * of the same switch. Disabling runs `Stop` for a trigger control too, while enabling moves only a
 * solid one.
 */
#include "mechanisms/path/path_movement_controller.h"

#include "mechanisms/path/path_movement.h"
#include "platform/physics/collider.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"

namespace sl {

namespace {

constexpr std::string_view kWalkerProxyLayer = "ChrProxy";

bool IsWalkerProxy(const Collider& collider) {
    return collider.Object().Layer() == Engine::Current().Layers().Index(kWalkerProxyLayer);
}

}  // namespace

void PathMovementController::Describe(TypeInfo<PathMovementController>& type) {
    using C = PathMovementController;
    type.Field("pathMovement", &C::pathMovement)
        .Field("pauseWhenDisabled", &C::pauseWhenDisabled)
        .Field("changeDirWhenDisabled", &C::changeDirWhenDisabled)
        .Field("direction", &C::direction)
        .Field("flipAllPoints", &C::flipAllPoints)
        .Field("debugColor", &C::debugColor)
        .Operation("Move", &C::Move)
        .Operation("Stop", &C::Stop);
}

void PathMovementController::OnWake() {
    if (!pathMovement) pathMovement = GetComponent<PathMovement>();
    PathMovement* mover = pathMovement.Get();
    if (!mover) log::Warn("{}: no path mover to drive", DebugName());
    if (mover) {
        mover->SetPause(true);
        mover->IsControlled = true;
    }
    // Without a collider the control counts as solid, so enabling it is enough to drive the mover.
    const Collider* collider = GetComponent<Collider>();
    isTrigger_ = collider && collider->IsTrigger();
    if (flipAllPoints && mover) {
        path_ = mover->Path;
        if (direction < 0) {
            // The points are offsets from the origin, so negating them mirrors the path through
            // it: (0, 3, 0) becomes (0, -3, 0).
            for (Vec3& point : path_) point = -point;
        }
    }
}

void PathMovementController::Move() {
    PathMovement* mover = pathMovement.Get();
    if (!mover) return;
    mover->SetEnabled(true);
    if (flipAllPoints) {
        mover->ResetPath(path_);
    } else if (mover->Direction() != direction) {
        mover->ChangeDirection();
    }
    // A one-shot mover turns itself inactive at its end, so lifting the pause alone would not get
    // it going again.
    if (mover->OneShot) mover->SetActiveInRuntime(true);
    mover->SetPause(false);
}

void PathMovementController::Stop() {
    PathMovement* mover = pathMovement.Get();
    if (!mover) return;
    // Pausing wins when both flags are set; with neither, the mover runs on.
    if (pauseWhenDisabled) {
        mover->SetPause(true);
    } else if (changeDirWhenDisabled) {
        mover->SetEnabled(true);
        // Reverses only a mover still going this control's way, so a second `Stop` does not send
        // it forward again.
        if (mover->Direction() == direction) mover->ChangeDirection();
        if (mover->OneShot) mover->SetActiveInRuntime(true);
        mover->SetPause(false);
    }
}

void PathMovementController::OnEnable() {
    if (!isTrigger_) Move();
}

void PathMovementController::OnDisable() {
    Stop();
}

void PathMovementController::OnTriggerEnter(Collider& other) {
    if (isTrigger_ && IsWalkerProxy(other)) Move();
}

void PathMovementController::OnTriggerExit(Collider& other) {
    if (isTrigger_ && IsWalkerProxy(other)) Stop();
}

}  // namespace sl
