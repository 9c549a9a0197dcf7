/*
 * Carries a character through one step at a time by casts. Step first probes the ground, which
 * fixes grounded_, groundHeight_ and groundNormal_; the move is then projected onto that ground to
 * give the turn and forward amounts that turning, travel and the animator read. velocity_ lasts
 * between steps, so a jump or fall carries on by itself, while its horizontal part is rebuilt in
 * each step. The order in Step matters, since each stage reads what earlier ones have set.
 */
#include "platform/character/third_person_driver.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector_ops.h"
#include "platform/navigation/body_casts.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

namespace {
/// The ground ray starts at step height, so a step up to it is walked up.
constexpr float kGroundProbeLift = kBodyStepHeight;
/// Gap kept between the body and a wall it walks into.
constexpr float kWallSkin = 0.05f;
/// Body radius used when the object has no capsule.
constexpr float kDefaultRadius = 0.3f;
/// Body height used when the object has no capsule.
constexpr float kDefaultHeight = 1.8f;
/// Damping of the animator's "Forward" and "Turn", seconds.
constexpr float kAnimatorDamp = 0.1f;
}  // namespace

void ThirdPersonDriver::OnWake() {
    animator_ = Object().GetComponent<Animator>();
    if (!animator_) animator_ = Object().GetComponentInChildren<Animator>(true);
    capsule_ = Object().GetComponent<CapsuleCollider>();
    if (capsule_) {
        // The standing size is kept here, so ScaleCapsule works from it and repeated crouches do
        // not compound.
        capsuleHeight_ = capsule_->Height();
        capsuleCenter_ = capsule_->Center();
    }
}

Animator* ThirdPersonDriver::GetAnimator() const {
    return animator_.Get();
}

void ThirdPersonDriver::Step(Vec3 move, bool crouch, bool jump) {
    const float dt = Time::DeltaTime();
    // A diagonal (1, 0, 1) is about 1.41 long and is cut to 1, so it is no faster than a straight
    // move.
    move = ClampMagnitude(move, 1);
    CheckGround();
    const Vec3 local = GetTransform().InverseTransformDirection(ProjectOnPlane(move, groundNormal_));
    // Signed angle from the facing to the move, in radians: straight right is about 1.57, straight
    // ahead 0.
    turnAmount_ = glm::dot(local, local) > 0 ? std::atan2(local.x, local.z) : 0;
    forwardAmount_ = local.z;
    Turn(dt);
    ScaleCapsule(crouch);
    Travel(dt, jump, crouch);
    UpdateAnimator(move);
}

void ThirdPersonDriver::SetHeadLook(Vec3 position, float weight) {
    if (!animator_) return;
    animator_->SetLookAtPosition(position);
    animator_->SetLookAtWeight(Clamp01(weight));
}

// The ray starts above the feet and its length includes that lift, so it finds ground from step
// height above the feet down to `depth` below them.
bool ThirdPersonDriver::GroundAt(Vec3 feet, float depth) const {
    return CastPastBody(Object(), feet + axis::kUp * kGroundProbeLift, -axis::kUp, kGroundProbeLift + depth,
                        groundMask);
}

void ThirdPersonDriver::CheckGround() {
    const Vec3 feet = GetTransform().Position();
    RaycastHit hit;
    if (!CastPastBody(Object(), feet + axis::kUp * kGroundProbeLift, -axis::kUp,
                      kGroundProbeLift + groundCheckDistance, groundMask, &hit)) {
        grounded_ = false;
        // In the air the move is projected onto a level plane, not the last slope stood on.
        groundNormal_ = axis::kUp;
        return;
    }
    // Rising from a jump leaves the ground behind until the body falls again.
    grounded_ = velocity_.y <= 0;
    groundHeight_ = hit.point.y;
    groundNormal_ = grounded_ ? hit.normal : axis::kUp;
}

void ThirdPersonDriver::Turn(float deltaTime) {
    // With the defaults, a forward amount of 0.5 gives 270; a move 1.57 radians aside then turns
    // at about 424 degrees per second. The rate falls as the body comes to face the move.
    const float speed = Lerp(stationaryTurnSpeed, movingTurnSpeed, forwardAmount_);
    GetTransform().Rotate(Vec3{0, turnAmount_ * speed * deltaTime, 0});
}

void ThirdPersonDriver::ScaleCapsule(bool crouch) {
    // Crouching needs ground, so leaving it asks the body to stand up again.
    const bool want = crouch && grounded_;
    if (want == crouching_) return;
    if (!want && HeadroomBlocked()) return;  // stay down under a low ceiling
    // Set before the capsule test, so a body without one still crouches for the animator.
    crouching_ = want;
    if (!capsule_) return;
    const float scale = crouching_ ? crouchHeightScale : 1.0f;
    capsule_->SetHeight(capsuleHeight_ * scale);
    // Scaling the centre with the height keeps the bottom in place: height 1.8 at centre 0.9
    // becomes 0.9 at 0.45, and both start at 0.
    capsule_->SetCenter(capsuleCenter_ * scale);
}

bool ThirdPersonDriver::HeadroomBlocked() const {
    const float height = capsule_ ? capsuleHeight_ : kDefaultHeight;
    const float radius = capsule_ ? capsule_->Radius() : kDefaultRadius;
    // Casts from the crouched top to a little above the standing top. With the default height,
    // radius and scale it starts at 0.9 and reaches 1.05, up to 1.95.
    const Vec3 start = GetTransform().Position() + axis::kUp * (height * crouchHeightScale);
    const float reach = height * (1 - crouchHeightScale) + radius * 0.5f;
    return CastPastBody(Object(), start, axis::kUp, reach, groundMask);
}

void ThirdPersonDriver::Travel(float deltaTime, bool jump, bool crouch) {
    Transform& t = GetTransform();
    Vec3 horizontal{0};
    if (applyRootMotion && animator_ && deltaTime > 0) {
        const Vec3 delta = animator_->DeltaPosition();
        // Root motion is a distance, so it is divided by time to become a velocity; the
        // multiplication below turns it back. Its vertical part is dropped because height is
        // settled here.
        horizontal = Vec3{delta.x, 0, delta.z} / deltaTime * moveSpeedMultiplier;
    } else {
        // Turning on the spot, never walking backwards.
        horizontal = t.Forward() * (std::max(forwardAmount_, 0.0f) * walkSpeed * moveSpeedMultiplier);
        horizontal.y = 0;
    }
    if (grounded_) {
        // This also clears the vertical speed left over from a fall.
        velocity_ = horizontal;
        if (jump && !crouch) {
            velocity_.y = jumpPower;
            // Without this the jump's first step would be put back on groundHeight_ below.
            grounded_ = false;
        }
    } else {
        velocity_.x = horizontal.x;
        velocity_.z = horizontal.z;
        velocity_.y += Physics::Gravity().y * gravityMultiplier * deltaTime;
    }
    Vec3 step = velocity_ * deltaTime;
    const Vec3 flat{step.x, 0, step.z};
    const float flatLength = glm::length(flat);
    // The length test comes first because the direction is divided by it. Only a grounded body is
    // held at edges, so a jump can cross them: by default a drop of 0.5 is walked down and one of
    // 0.8 stops it.
    const bool stopped = flatLength > 0 && (WallAhead(flat / flatLength, flatLength) ||
                                            (grounded_ && !GroundAt(t.Position() + flat, maxStepDown)));
    if (stopped) {
        // The vertical part stays, so a body pressed against a wall goes on rising or falling.
        step.x = step.z = 0;
        velocity_.x = velocity_.z = 0;
    }
    Vec3 next = t.Position() + step;
    if (grounded_) {
        // This is the height under the step's starting point; on a slope the next CheckGround
        // catches up.
        next.y = groundHeight_;
    } else if (step.y < 0) {
        Land(next, -step.y);
    }
    t.SetPosition(next);
}

void ThirdPersonDriver::Land(Vec3& next, float drop) {
    // The whole fall of this step is probed: a fast fall would otherwise pass the floor's top
    // in one step and start the next probe inside it.
    RaycastHit hit;
    // Probes at the new horizontal position but from the old height. Feet at 0.5 falling by 1 over
    // a floor at 0 end at 0, not at -0.5.
    const Vec3 from{next.x, GetTransform().Position().y + kGroundProbeLift, next.z};
    if (!CastPastBody(Object(), from, -axis::kUp, kGroundProbeLift + drop, groundMask, &hit)) return;
    next.y = hit.point.y;
    // grounded_ stays false here; the next CheckGround sets it.
    velocity_.y = 0;
}

bool ThirdPersonDriver::WallAhead(Vec3 direction, float distance) const {
    // The present height, so a crouched body fits under what would stop a standing one.
    const float height = capsule_ ? capsule_->Height() : kDefaultHeight;
    const float radius = capsule_ ? capsule_->Radius() : kDefaultRadius;
    // The body's whole bulk above step height, so low furniture and overhangs stop it too.
    const Transform& t = GetTransform();
    return SweepPastBody(Object(), t.Position(), radius, height, direction, distance + kWallSkin, groundMask);
}

void ThirdPersonDriver::UpdateAnimator(Vec3 move) {
    // Judged by the move asked for, so a body held at a wall still counts as walking.
    const bool walking = grounded_ && glm::dot(move, move) > 0;
    if (animator_) {
        Animator& a = *animator_;
        const float dt = Time::DeltaTime();
        auto damped = [&](const char* name, float goal) {
            if (!a.HasParameter(name, ParameterType::Float)) return;
            const float now = a.GetFloat(name);
            // Closes part of the gap and never overshoots: a step of 0.02 s covers 0.02 / 0.12, a
            // sixth of it. With no time passing the goal is set at once.
            a.SetFloat(name, dt > 0 ? Lerp(now, goal, dt / (kAnimatorDamp + dt)) : goal);
        };
        damped("Forward", forwardAmount_);
        damped("Turn", turnAmount_);
        if (a.HasParameter("Crouch", ParameterType::Bool)) a.SetBool("Crouch", crouching_);
        if (a.HasParameter("OnGround", ParameterType::Bool)) a.SetBool("OnGround", grounded_);
        // Written only in the air, so the last value stays after landing.
        if (!grounded_ && a.HasParameter("Jump", ParameterType::Float)) a.SetFloat("Jump", velocity_.y);
        a.Speed = walking ? animSpeedMultiplier : 1;
    }
    // Called without an animator too.
    OnAnimatorStep(walking);
}

void ThirdPersonDriver::OnAnimatorStep(bool /*walking*/) {}

}  // namespace sl
