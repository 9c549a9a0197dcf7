/*
 * Walks an object along its right axis by giving its controller a horizontal force every step.
 * Waking records the start pose and speed, which stopping, starting and respawning later return
 * to. Each step passes the orbit, pause and ground gates, sets the force, then looks for walls and
 * holes, updates the animator and handles the timed turn. The sign in `direction_` and the
 * mirrored local scale together say which way the walker goes, while turns of the yaw swing the
 * axis itself.
 */
#include "world/ai_random_walk.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/qv_animator.h"
#include "level/move_dir_switcher.h"
#include "platform/animation/animator.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {

// Without a game manager the game counts as running.
bool GamePaused() {
    const GameManager* game = GameManager::Instance();
    return game && game->Paused();
}
}  // namespace

void AIRandomWalk::Describe(TypeInfo<AIRandomWalk>& type) {
    type.Field("Speed", &AIRandomWalk::Speed)
        .Field("AvoidFalling", &AIRandomWalk::AvoidFalling)
        .Field("CheckWall", &AIRandomWalk::CheckWall)
        .Field("HoleDetectionOffset", &AIRandomWalk::HoleDetectionOffset)
        .Field("HoleDetectionRaycastLength", &AIRandomWalk::HoleDetectionRaycastLength)
        .Field("PlatformMask", &AIRandomWalk::PlatformMask)
        .Field("IntervalMinMax", &AIRandomWalk::IntervalMinMax)
        .Field("OnlyOnePlatform", &AIRandomWalk::OnlyOnePlatform)
        .Field("AlwaysVisible", &AIRandomWalk::AlwaysVisible)
        .Field("AlwaysUpdate", &AIRandomWalk::AlwaysUpdate)
        .Field("Switcher", &AIRandomWalk::Switcher)
        .Field("animator", &AIRandomWalk::animator)
        .Property("Direction", &AIRandomWalk::Direction, &AIRandomWalk::SetDirection)
        .Operation("StartMoving", &AIRandomWalk::StartMoving)
        .Operation("StopMoving", &AIRandomWalk::StopMoving)
        .Operation("OnMoveDirChanged", &AIRandomWalk::OnMoveDirChanged);
}

void AIRandomWalk::OnWake() {
    controller_ = GetComponent<QuilloController>();
    if (!animator) animator = GetComponent<Animator>();
    Transform& transform = GetTransform();
    startPosition_ = transform.Position();
    startAngles_ = transform.LocalEulerAngles();
    initialScale_ = transform.LocalScale();
    // From here on the mask is the resolved one, so the hole ray never sees the empty setting.
    PlatformMask = ProxyMaskOr(PlatformMask);
    direction_ = 1.0f;
    DrawInterval();
    // Recorded once: StartMoving returns to this value, whatever Speed has been set to since.
    walkingSpeed_ = Speed;
}

void AIRandomWalk::OnEnable() {
    orbit_.Join(*this);
    if (QuilloController* controller = controller_.Get(); controller && AlwaysVisible)
        controller->SetVisible(true);
    if (!animator) animator = GetComponent<Animator>();
}

void AIRandomWalk::OnDisable() {
    orbit_.Leave(*this);
}

// Repeated each frame so that a controller hidden during the step is shown again.
void AIRandomWalk::OnLateStep() {
    if (QuilloController* controller = controller_.Get(); controller && AlwaysVisible)
        controller->SetVisible(true);
}

void AIRandomWalk::StartMoving() {
    Speed = walkingSpeed_;
}

void AIRandomWalk::StopMoving() {
    Speed = 0.0f;
    GetTransform().SetLocalScale(initialScale_);
}

void AIRandomWalk::OnMoveDirChanged(float angle) {
    Turn(angle);
}

// Only the yaw changes, so 90 becomes 180 for a quarter turn. The controller keeps its own axes
// and must be given the new right axis, or it would go on moving along the old one.
void AIRandomWalk::Turn(float degrees) {
    Transform& transform = GetTransform();
    Vec3 euler = transform.LocalEulerAngles();
    euler.y += degrees;
    transform.SetLocalEulerAngles(euler);
    if (QuilloController* controller = controller_.Get()) controller->SetVectors(transform.Right());
}

void AIRandomWalk::OnStep() {
    QuilloController* controller = controller_.Get();
    if (!controller) return;
    if (AlwaysUpdate) {
        // These come before the pause test, so they are applied in paused frames too. This branch
        // also bypasses the orbit gate.
        controller->GravityActive(true);
        controller->CollisionsOn();
        controller->EnableCollider(true);
    } else if (orbit_.InRotation() || !orbit_.UpdateEnabled()) {
        return;
    }
    if (GamePaused()) return;
    // No force is set and no turn is made until the controller stands on something.
    if (!holeRay_.Collider(*controller) || !controller->StandingOn()) return;
    controller->SetVectors(GetTransform().Right());
    // Speed 3 with direction -1 gives a force of -3. The force is set before the checks, so a
    // reversal below shows in the next step's force.
    controller->SetHorizontalForce(Speed * direction_);
    if (CheckWall) CheckForWalls();
    // Runs after the wall check and therefore looks along whatever direction that one left.
    if (AvoidFalling) CheckForHoles();
    if (!animator) animator = GetComponent<Animator>();
    if (animator) UpdateAnimator();
    TimedTurn();
}

void AIRandomWalk::UpdateAnimator() {
    if (const QuilloController* controller = controller_.Get())
        UpdateWalkAnimator(animator.Get(), *controller);
}

void AIRandomWalk::CheckForWalls() {
    const QuilloController* controller = controller_.Get();
    if (!controller) return;
    if (HitsWall(*controller)) ChangeDirection();
}

void AIRandomWalk::CheckForHoles() {
    QuilloController* controller = controller_.Get();
    const BoxCollider* collider = holeRay_.Cached();
    if (!controller || !collider) return;
    const Bounds bounds = collider->Bounds();
    const Vec3 right = GetTransform().Right();
    const Vec3 extents = bounds.Extents();
    // The ray starts just beyond the leading edge, near the feet. With extents (0.5, 1, 0.5),
    // right (1, 0, 0), the default offset and direction 1, it starts at the centre plus (0.6,
    // -0.9, 0); direction -1 gives (-0.6, -0.9, 0).
    const Vec3 origin = bounds.Center() + direction_ * (extents * right + HoleDetectionOffset * right) -
                        Vec3(0, extents.y, 0) + Vec3(0, HoleDetectionOffset.y, 0);
    if (!holeRay_.FindsOwnGround(origin, HoleDetectionRaycastLength, PlatformMask, Object(), *controller,
                                 OnlyOnePlatform))
        ChangeDirection();
}

// The sign and the mirrored scale must flip together, or the walker would move backwards. The yaw
// stays, so the right axis is the same before and after.
void AIRandomWalk::ChangeDirection() {
    direction_ = -direction_;
    FlipX(GetTransform());
    DrawInterval();
}

void AIRandomWalk::DrawInterval() {
    if (Switcher) return;
    interval_ = Random::Default().Range(IntervalMinMax.x, IntervalMinMax.y);
    turnCounter_ = 0.0f;
    intervalDrawn_ = true;
}

void AIRandomWalk::TimedTurn() {
    if (Switcher) return;
    // A switcher set at waking drew no interval; once it is gone the walker would turn every frame.
    if (!intervalDrawn_) {
        DrawInterval();
        return;
    }
    if (turnCounter_ < interval_) return;
    // A draw of 0 turns by +90 degrees, the other by -90.
    const float sign = Random::Default().Range(0, 2) == 0 ? 1.0f : -1.0f;
    Turn(kTimedTurn * sign);
    DrawInterval();
}

// Direction 1 belongs with the unflipped initial scale, so both are reset together. StopMoving
// leaves `walkingSpeed_` alone, which lets StartMoving set the walker going again. Activation
// comes last, when the pose is already back in place.
void AIRandomWalk::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    Transform& transform = GetTransform();
    transform.SetPosition(startPosition_);
    transform.SetLocalEulerAngles(startAngles_);
    transform.SetLocalScale(initialScale_);
    direction_ = 1.0f;
    StopMoving();
    if (animator) QvAnimator::UpdateAnimatorFloat(animator.Get(), "Speed", 0.0f);
    DrawInterval();
    Object().SetActive(true);
}

}  // namespace sl
