/*
 * Carries out the character's jumps, dashes, dives, wall clings, grips and ledge checks by setting
 * flags in behaviorState_ and handing speeds, forces and gravity changes to the controller. A jump
 * is split over calls: JumpStart launches it and stamps the press time, JumpStop notes the
 * release, and JumpCut decides later whether that release ends the rise. Dash starts a routine,
 * Boost or Dive, that runs over several frames and clears its own flag at the end. CanMoveFreely
 * gates Dash and the start of a cling.
 */
#include <cmath>

#include "core/qv_debug.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_abilities.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
/// A dash with the vertical input below this dives instead.
constexpr float kDiveInput = -0.8f;
/// Shake of the camera when a dive lands.
constexpr Vec3 kDiveLandShake{1.5f, 0.5f, 1};
/// Layers 9 and 12, 9 and 13: what damage stops touching for a moment.
constexpr int kDamageLayer = 9;
constexpr int kDamageIgnoredLayerA = 12;
constexpr int kDamageIgnoredLayerB = 13;
}  // namespace

// The two "anywhere" modes look alike here; JumpStart tells them apart, since CanJumpAnywhere
// still needs ground, a ladder, a wall or a jump left.
bool CharacterBehavior::JumpAuthorized() const {
    switch (ActiveParameters().JumpRestrictions) {
        case JumpBehavior::CanJumpAnywhere:
        case JumpBehavior::CanJumpAnywhereAnyNumberOfTimes:
            return true;
        case JumpBehavior::CanJumpOnGround:
            return controller_ && controller_->State().IsGrounded();
        case JumpBehavior::CantJump:
            return false;
    }
    return false;
}

void CharacterBehavior::JumpStart() {
    QuilloController* controller = Controller();
    if (!controller) return;
    if (!Permissions.JumpEnabled || !JumpAuthorized() || behaviorState_.IsDead) return;
    if (controller->State().IsCollidingAbove) return;

    const CharacterBehaviorParameters& tuning = BehaviorParameters();
    CharacterBehaviorState& s = behaviorState_;
    s.CanJump =
        controller->State().IsGrounded() || s.LadderClimbing || s.WallClinging || s.NumberOfJumpsLeft >= 1;
    if (!s.CanJump && tuning.JumpRestrictions != JumpBehavior::CanJumpAnywhereAnyNumberOfTimes) return;

    s.Jumping = true;
    // Must be compared before the count drops. With NumberOfJumps at 3, the first jump sees 3 and
    // is plain, while the next sees 2 and counts as a double jump.
    if (s.NumberOfJumpsLeft != tuning.NumberOfJumps) s.DoubleJumping = true;
    s.JustStartedJumping = true;
    // In the unlimited mode this can fall below zero; the test for at least 1 still reads that as
    // no jump left.
    s.NumberOfJumpsLeft -= 1;

    EnableLadderClimb(false, nullptr);
    // Grip switches gravity off, so a jump out of a grip has to clear the flag and turn gravity
    // back on, or the character would not fall again.
    s.Gripping = false;
    s.CanMoveFreely = true;
    controller->GravityActive(true);

    jumpButtonPressTime_ = static_cast<float>(Time::Seconds());
    jumpButtonPressed_ = true;
    jumpButtonReleased_ = false;
    FXPlayJumpSound();

    const float gravity = std::abs(Gravity());
    if (s.WallClinging) {
        controller->SlowFall(0);
        // Away from the wall: contact on the right gives -1, so a WallJumpForce.x of 3 pushes by
        // -3.
        const float direction = controller->State().IsCollidingRight ? -1.0f : 1.0f;
        // The default height is negative; its magnitude gives a real speed.
        const float rise = std::sqrt(2 * std::abs(tuning.WallJumpForce.y) * gravity);
        controller->AddForce(Vec2(direction * tuning.WallJumpForce.x, rise));
        s.WallClinging = false;
    } else {
        // The launch speed whose rise peaks at JumpHeight under constant gravity. Height 3.025
        // with a gravity of 20 gives sqrt(121) = 11.
        controller->SetVerticalForce(std::sqrt(2 * tuning.JumpHeight * gravity));
    }
}

void CharacterBehavior::JumpStop() {
    jumpButtonPressed_ = false;
    jumpButtonReleased_ = true;
}

// Cuts the rise when the button is up, the minimum air time has passed and the character still
// climbs faster than sqrt(gravity). With a gravity of 25 the limit is 5; a slower climb is left to
// end by itself.
void CharacterBehavior::JumpCut() {
    QuilloController* controller = Controller();
    if (!controller) return;
    const CharacterBehaviorParameters& tuning = BehaviorParameters();
    const float verticalSpeed = controller->Speed().y;
    const bool longEnough = Time::Seconds() - jumpButtonPressTime_ >= tuning.JumpMinimumAirTime;
    if (Permissions.JumpEnabled && jumpButtonPressTime_ != 0 && longEnough &&
        verticalSpeed > std::sqrt(std::abs(Gravity())) && jumpButtonReleased_ &&
        (!jumpButtonPressed_ || behaviorState_.Jetpacking)) {
        jumpButtonReleased_ = false;
        if (tuning.JumpIsProportionalToThePressTime) {
            // A press time of 0 fails the test above, so one jump is cut at most once, until
            // JumpStart stamps a new time.
            jumpButtonPressTime_ = 0;
            controller->SetVerticalForce(0);
        }
    }
    if (jumpButtonReleased_ && controller->Speed().y <= 0) jumpButtonReleased_ = false;
}

void CharacterBehavior::Grip() {
    if (behaviorState_.Gripping) {
        if (QuilloController* controller = Controller()) controller->GravityActive(false);
    }
}

// Input above -0.8 dashes and input below it dives; exactly -0.8 does neither. The dive does not
// look at CanDash, so the dash cooldown does not hold it back.
void CharacterBehavior::Dash() {
    if (!Permissions.DashEnabled || behaviorState_.IsDead || !behaviorState_.CanMoveFreely) return;
    if (verticalMove_ > kDiveInput && behaviorState_.CanDash) {
        behaviorState_.Dashing = true;
        behaviorState_.CanDash = false;
        const float force = isFacingRight_ ? BehaviorParameters().DashForce : -BehaviorParameters().DashForce;
        Start(Boost(BehaviorParameters().DashDuration, force, 0, "dash"));
    }
    if (verticalMove_ < kDiveInput) {
        if (QuilloController* controller = Controller()) controller->CollisionsOn();
        Start(Dive());
    }
}

// Adds the force once per frame, so the total push grows with the frame count: 0.15 s at 0.04 s
// per frame gives 4 pushes. The name is taken by value because the routine reads it after
// suspending, when a caller's temporary would be gone.
Routine CharacterBehavior::Boost(float boostDuration, float boostForceX, float boostForceY,
                                 std::string name) {
    float elapsed = 0;
    while (elapsed < boostDuration) {
        if (QuilloController* controller = Controller()) {
            if (boostForceX != 0) controller->AddForce(Vec2(boostForceX, 0));
            if (boostForceY != 0) controller->AddForce(Vec2(0, boostForceY));
        }
        elapsed += Time::DeltaTime();
        co_await NextFrame();
    }
    if (name != "dash") co_return;
    behaviorState_.Dashing = false;
    if (QuilloController* controller = Controller()) controller->GravityActive(true);
    // Dashing is already false during this wait; only CanDash is held back. With the defaults the
    // next dash is possible about 2.15 s after the last one began.
    co_await Seconds(BehaviorParameters().DashCooldown);
    behaviorState_.CanDash = true;
}

Routine CharacterBehavior::Dive() {
    behaviorState_.Diving = true;
    while (true) {
        // Fetched again on each pass because the controller may go away while the routine is
        // suspended; the dive then ends without a camera shake.
        QuilloController* controller = Controller();
        if (!controller) break;
        if (controller->State().IsGrounded()) {
            if (CameraController* camera = cameraController_.Get()) camera->Shake(kDiveLandShake);
            break;
        }
        controller->SetVerticalForce(-2 * std::abs(Gravity()));
        co_await NextFrame();
    }
    behaviorState_.Diving = false;
}

void CharacterBehavior::WallClinging() {
    QuilloController* controller = Controller();
    if (!controller || !Permissions.WallClingingEnabled) return;
    const QuilloControllerState& state = controller->State();
    // Runs before the CanMoveFreely exit, so losing the wall ends the cling even while movement is
    // locked.
    if (!state.IsCollidingLeft && !state.IsCollidingRight) behaviorState_.WallClinging = false;
    if (!behaviorState_.CanMoveFreely) return;
    const bool pressingIntoWall = (state.IsCollidingRight && horizontalMove_ > 0.1f) ||
                                  (state.IsCollidingLeft && horizontalMove_ < -0.1f);
    if (state.IsGrounded() || !pressingIntoWall) {
        behaviorState_.WallClinging = false;
        controller->SlowFall(0);
    } else if (controller->Speed().y < 0) {
        // Reached only when falling. A character still rising against the wall keeps its current
        // flag and fall speed.
        behaviorState_.WallClinging = true;
        controller->SlowFall(BehaviorParameters().WallClingingSlowFactor);
    }
}

// Casts a ray down from a point ahead of the character; standing on ground with nothing under that
// point means dangling. The x offset is mirrored when facing left, so 0.7 becomes -0.7.
void CharacterBehavior::Dangling() {
    QuilloController* controller = Controller();
    if (!controller) return;
    Vec3 origin = BehaviorParameters().DanglingRaycastOrigin;
    if (!isFacingRight_) origin.x = -origin.x;
    const LayerMask mask{controller->PlatformMask.bits | controller->OneWayPlatformMask.bits |
                         controller->MovingOneWayPlatformMask.bits};
    RaycastHit hit;
    const bool found = QvDebug::Raycast3D(GetTransform().Position() + origin, Vec3(0, -1, 0),
                                          BehaviorParameters().DanglingRaycastLength, mask, hit,
                                          Color(0, 0, 0, 1), controller->Parameters().DrawRaycastsGizmos);
    behaviorState_.Dangling = Permissions.DanglingEnabled && controller->State().IsGrounded() && !found;
}

Routine CharacterBehavior::ResetLayerCollision(float delay) {
    co_await Seconds(delay);
    Physics2D::IgnoreLayerCollision(kDamageLayer, kDamageIgnoredLayerA, false);
    Physics2D::IgnoreLayerCollision(kDamageLayer, kDamageIgnoredLayerB, false);
}

}  // namespace sl
