/*
 * Starts a robot from a placeholder's pose and, after a delay, switches on its animator and path
 * movement. The main camera's near clip plane is changed for a while and then put back, either by
 * a timed wait or by disabling, whichever comes first. Each step reads the path's speed and
 * chooses between moving and idle, which sets the animator parameter and the movement effects
 * together.
 */
#include "story/cues/camera_robot.h"

#include "mechanisms/path/path_movement.h"
#include "platform/animation/animator.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
/// Squared speed above which the robot counts as moving (0.001 units per second).
constexpr float kMovingSpeedSq = 1.0000001e-6f;
constexpr const char* kMoveParameter = "Move";
}  // namespace

void CameraRobot::Describe(TypeInfo<CameraRobot>& type) {
    type.Field("CameraPlaceholder", &CameraRobot::CameraPlaceholder)
        .Field("MoveDelay", &CameraRobot::MoveDelay)
        .Field("MoveVfxs", &CameraRobot::MoveVfxs)
        .Operation("Idle", &CameraRobot::Idle)
        .Operation("Move", &CameraRobot::Move);
}

void CameraRobot::OnWake() {
    path_ = GetComponent<PathMovement>();
    animator_ = GetComponent<Animator>();
}

void CameraRobot::OnEnable() {
    if (CameraPlaceholder) {
        const Transform& from = CameraPlaceholder->GetTransform();
        GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    }
    Start(StartMoving(), "StartMoving");
    if (Camera* main = Camera::Main()) {
        // The camera is remembered with its value, because the main camera may be a different one
        // by the time the plane is restored.
        nearClipCamera_ = main;
        savedNearClip_ = main->NearClipPlane();
        main->SetNearClipPlane(kNearClip);
        Start(RestoreNearClipLater(), "RestoreNearClip");
    }
}

void CameraRobot::OnDisable() {
    // Switched off before the waits are over: end them, so a quick re-enabling starts afresh
    // rather than an old wait restoring the near clip early or starting the move twice.
    StopRoutine("StartMoving");
    StopRoutine("RestoreNearClip");
    RestoreNearClip();
}

void CameraRobot::RestoreNearClip() {
    if (nearClipCamera_) nearClipCamera_->SetNearClipPlane(savedNearClip_);
    // Clearing the reference makes a second call harmless: after the timed restore, disabling does
    // not write the old value again.
    nearClipCamera_ = nullptr;
}

Routine CameraRobot::StartMoving() {
    // Until the delay is over this cue leaves the animator and the path as they are.
    co_await Seconds(MoveDelay);
    if (animator_) animator_->SetEnabled(true);
    if (path_) path_->SetEnabled(true);
}

Routine CameraRobot::RestoreNearClipLater() {
    co_await Seconds(kNearClipSeconds);
    RestoreNearClip();
}

void CameraRobot::OnStep() {
    if (!path_) return;
    const Vec3 v = path_->CurrentSpeed();
    // Comparing squares saves a root: 0.002 units per second gives 0.000004 and counts as moving,
    // while 0.0005 gives 0.00000025 and counts as idle.
    if (glm::dot(v, v) > kMovingSpeedSq) {
        Move();
    } else {
        Idle();
    }
}

void CameraRobot::ShowVfxs(bool shown) const {
    for (const Ref<SceneObject>& vfx : MoveVfxs) {
        if (vfx) vfx->SetActive(shown);
    }
}

void CameraRobot::Move() {
    // The animator's own parameter serves as the memory of the state, so although this is called
    // on each moving step, the effects are switched only on the change from idle.
    if (!animator_ || !animator_->Enabled() || animator_->GetBool(kMoveParameter)) return;
    animator_->SetBool(kMoveParameter, true);
    ShowVfxs(true);
}

void CameraRobot::Idle() {
    // The mirror of Move: effects are switched off only when the parameter was on, so they are
    // left alone until the robot has moved once.
    if (!animator_ || !animator_->Enabled() || !animator_->GetBool(kMoveParameter)) return;
    animator_->SetBool(kMoveParameter, false);
    ShowVfxs(false);
}

}  // namespace sl
