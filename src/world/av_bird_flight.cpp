/*
 * Flies the bird as a coroutine that goes through take-off, rise, a climb when the target is
 * steeply above, approach, braking and settle, pushing a physics body with forces while it writes
 * the rotation directly. StartFlight and BeginLanding switch the state flags together with the
 * animator's, and Finish puts the bird back on the ground. Landing shares these closing steps but
 * has no target: Settle levels the bird where it is, run by the game manager when there is one.
 * birdScale_ sizes the forces and the braking distances, and after take-off paused_ holds the
 * stages other than the climb.
 */
#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/math/smoothing.h"
#include "platform/math/vector_ops.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/clock.h"
#include "platform/scene/transform.h"
#include "world/av_bird.h"
#include "world/creatures/ambient_event.h"

namespace sl {

namespace {
constexpr float kTakeOffForward = 50.0f;
constexpr float kTakeOffUp = 100.0f;
/// Seconds of rising after take-off; the solid collider comes on after the first part.
constexpr float kRiseTime = 1.0f;
constexpr float kSolidAfter = 0.2f;
/// A target this steeply above is reached by a climb first.
constexpr float kSteepAbove = 0.5f;
constexpr float kSteerForce = 70.0f;
// Growth of the turn factor per second: at 0.5 a full turn to the goal takes two seconds, however
// wide it is.
constexpr float kSteerRate = 0.5f;
constexpr float kApproachForce = 50.0f;
/// World units: the approach ends within this of the target.
constexpr float kApproachEnd = 1.5f;
// Distances of the final approach, in bird scales.
constexpr float kBrakeNear = 1.5f;
constexpr float kTouchDown = 0.5f;
constexpr float kSlowDown = 5.0f;
constexpr float kSettled = 0.05f;
constexpr float kSettleSmoothTime = 0.5f;
// The turn factor is the settle time multiplied by this, so it reaches 1 after a quarter of a
// second, well before either settle runs out of time.
constexpr float kSettleTurnRate = 4.0f;
// Seconds after which a flight stops easing toward its target and is put there by Finish.
constexpr float kSettleLimit = 2.0f;
constexpr float kLandingSettle = 0.5f;
// Drag factors of the flight stages.
constexpr float kCruiseDrag = 0.5f;
constexpr float kBrakeDrag = 2.0f;
constexpr float kSlowDrag = 1.0f;
// A random flee goes up to this many bird scales around and this far up.
constexpr int kFleeReach = 100;
constexpr float kFleeHeight = 10.0f;
/// Used when the bird is exactly at its target, which has no direction.
constexpr Vec3 kNoDirection{1e-4f, 1e-5f, 1e-5f};

// The match is exact, without tolerance, so the approach goes on until the turn has arrived at its
// goal.
bool SameRotation(Quat a, Quat b) {
    return QuatAngle(a, b) == 0.0f;
}
}  // namespace

void av_Bird::FlyToTarget(Vec3 target) {
    // The name is what lets Flee stop a running flight before it starts the next one.
    Start(Flight(target), kFlightRoutine);
}

void av_Bird::Flee(Vec3 target) {
    if (dead_) return;
    // The old flight has to end first, or it would go on steering the body toward its own target.
    StopRoutine(kFlightRoutine);
    if (AudioSource* audio = audio_.Get()) audio->Stop();
    // Flight waits for the fly state before it pushes off, so the animator is sent there right
    // away.
    PlayState(kFlyState);
    if (target == Vec3(0.0f)) {
        Random& random = Random::Default();
        const float a = static_cast<float>(random.Range(-kFleeReach, kFleeReach));
        const float b = static_cast<float>(random.Range(-kFleeReach, kFleeReach));
        // With a scale of 2 and draws of -30 and 10, the target lies 60 units back along x, 20 up
        // and 20 along z from the bird.
        target = GetTransform().Position() + Vec3(birdScale_ * a, birdScale_ * kFleeHeight, birdScale_ * b);
    }
    FlyToTarget(target);
}

// Without `fly` this is a plain placement. With it the body and the look are made ready for
// flight, but no routine is started and the flags such as flying_ stay as they were, so nothing
// steers the bird afterwards.
void av_Bird::GotoTargetImmediately(Vec3 target, Quat rotation, bool fly) {
    GetTransform().SetPositionAndRotation(target, rotation);
    if (!fly) return;
    const AudioClip& clip = Random::Default().Range(0, 2) == 0 ? flyAway1 : flyAway2;
    if (clip) PlayOnce(clip, flyVolume);
    if (Rigidbody* body = body_.Get()) {
        body->SetIsKinematic(false);
        body->SetVelocity(Vec3(0.0f));
    }
    PlayState(kFlyState);
    if (Animator* animator = animator_.Get()) animator->ApplyRootMotion = false;
    SetAnimBool("flying", true);
    SetAnimBool("landing", false);
}

void av_Bird::StartFlight(Vec3 target) {
    target_ = target;
    StopSongEvent();
    PostAmbient(flyEvent.Get());
    flying_ = true;
    landing_ = false;
    onGround_ = false;
    if (Rigidbody* body = body_.Get()) {
        // A kinematic body does not answer to forces, so this comes before the push of the
        // take-off. Clearing the velocity keeps earlier motion out of the new flight.
        body->SetIsKinematic(false);
        body->SetVelocity(Vec3(0.0f));
    }
    SetDrag(kCruiseDrag);
    // The body moves the bird from here on; root motion from the clip would move it as well.
    if (Animator* animator = animator_.Get()) animator->ApplyRootMotion = false;
    SetAnimBool("flying", true);
    SetAnimBool("landing", false);
}

void av_Bird::Steer(Quat start, Quat goal, Vec3 direction, float& t) {
    Transform& transform = GetTransform();
    // The rotation is set before the banking and the force are worked out, so both use this
    // frame's heading. `t` belongs to the caller and keeps growing across calls.
    transform.SetRotation(Slerp(start, goal, t));
    SetAnimFloat("flyingDirectionX", FindBankingAngle(transform.Forward(), direction));
    t += Time::DeltaTime() * kSteerRate;
    if (Rigidbody* body = body_.Get())
        body->AddForce(transform.Forward() * kSteerForce * birdScale_ * Time::DeltaTime());
}

void av_Bird::BeginLanding() {
    SetAnimFloat("flyingDirectionX", 0.0f);
    flying_ = false;
    landing_ = true;
    SetSolid(false);
    SetAnimBool("landing", true);
    SetAnimBool("flying", false);
}

Quat av_Bird::LevelledGoal() {
    StopBody();
    Transform& transform = GetTransform();
    // Level works on the bird's own transform, so the tilt is saved, the levelled rotation read
    // and the tilt put back. No frame passes in between, and the caller can then blend from one to
    // the other.
    const Quat start = transform.Rotation();
    Level();
    const Quat goal = transform.Rotation();
    transform.SetRotation(start);
    return goal;
}

void av_Bird::Finish(bool onTarget) {
    SetDrag(kCruiseDrag);
    StopBody();
    SetAnimBool("landing", false);
    landing_ = false;
    Level();
    // This comes after the body is stopped, and removes whatever distance the easing left over.
    if (onTarget) GetTransform().SetPosition(target_);
    onGround_ = true;
    StopAmbient(flyEvent.Get(), 0.0f);
}

Routine av_Bird::Flight(Vec3 target) {
    StartFlight(target);
    Transform& transform = GetTransform();
    // Read once per flight: a scale changed on the way reaches the force in Steer but not the
    // distances measured here.
    const float s = birdScale_;
    while (animator_ && !InState(kFlyState)) co_await NextFrame();
    // A single push, not scaled by frame time, and twice as strong upward as forward: at scale 2
    // it is 100 ahead and 200 up.
    if (Rigidbody* body = body_.Get())
        body->AddForce(transform.Forward() * kTakeOffForward * s + transform.Up() * kTakeOffUp * s);

    float t = 0.0f;
    while (t < kRiseTime) {
        // Paused frames do not count, so the rise keeps its full length and the solid collider
        // does not come on early.
        if (!paused_) {
            t += Time::DeltaTime();
            if (t > kSolidAfter) {
                SetSolid(true);
                collideWithObjects_ = true;
            }
        }
        co_await NextFrame();
    }

    Vec3 direction = Normalized(target - transform.Position());
    Quat start = transform.Rotation();
    Quat goal = IdentityQuat();
    distanceToTarget_ = glm::length(transform.Position() - target);
    t = 0.0f;
    // `direction` has length 1, so 0.5 means 30 degrees above the horizon. A target 3 up and 4
    // across gives 0.6 and is climbed to first; 2 up and 4 across gives about 0.45 and is
    // approached directly.
    if (direction.y > kSteepAbove) {
        const Vec3 forward = transform.Forward();
        // The waypoint lies ahead of the bird, not toward the target: level, facing z and 10 units
        // from the target, the bird heads for a point 10 ahead and 5 up. Gaining height this way
        // flattens the line to the target until the loop ends.
        const Vec3 waypoint =
            transform.Position() + Vec3(forward.x, kSteepAbove, forward.z) * distanceToTarget_;
        // The climb does not wait for a pause.
        while (direction.y > kSteepAbove) {
            const Vec3 climb = Normalized(waypoint - transform.Position());
            goal = LookRotation(climb);
            Steer(start, goal, climb, t);
            direction = Normalized(target - transform.Position());
            co_await NextFrame();
        }
    }

    // A placeholder for the first loop test; the real goal is worked out inside. A bird that
    // already has the identity rotation and is within range skips the approach.
    goal = IdentityQuat();
    start = transform.Rotation();
    distanceToTarget_ = glm::length(transform.Position() - target);
    while (!SameRotation(transform.Rotation(), goal) || distanceToTarget_ >= kApproachEnd) {
        if (!paused_) {
            distanceToTarget_ = glm::length(transform.Position() - target);
            direction = Normalized(target - transform.Position());
            if (direction == Vec3(0.0f)) direction = kNoDirection;
            // The goal is renewed each unpaused frame because the bird moves, while `start` stays
            // fixed, so the blend closes in on a moving heading.
            goal = LookRotation(direction);
            Steer(start, goal, direction, t);
        }
        co_await NextFrame();
    }

    while (true) {
        if (!paused_) {
            direction = Normalized(target - transform.Position());
            transform.SetRotation(LookRotation(direction));
            SetAnimFloat("flyingDirectionX", FindBankingAngle(transform.Forward(), direction));
            if (Rigidbody* body = body_.Get())
                body->AddForce(transform.Forward() * kApproachForce * s * Time::DeltaTime());
            distanceToTarget_ = glm::length(transform.Position() - target);
            // At scale 1 the drag becomes 1 from 5 units, then 2 from 1.5 units, where the solid
            // collider also goes off, and the stage ends below 0.5. At scale 2 these distances are
            // 10, 3 and 1.
            if (distanceToTarget_ <= kBrakeNear * s) {
                SetSolid(false);
                if (distanceToTarget_ < kTouchDown * s) break;
                SetDrag(kBrakeDrag);
            } else if (distanceToTarget_ <= kSlowDown * s) {
                SetDrag(kSlowDrag);
            }
        }
        co_await NextFrame();
    }

    BeginLanding();
    smoothing_ = Vec3(0.0f);
    t = 0.0f;
    start = transform.Rotation();
    goal = LevelledGoal();
    // From here the position is eased directly instead of by forces, which is why LevelledGoal has
    // stopped the body. The loop ends within 0.05 bird scales of the target or once the time limit
    // is passed.
    while (distanceToTarget_ > kSettled * s) {
        if (paused_) {
            co_await NextFrame();
            continue;
        }
        transform.SetRotation(Slerp(start, goal, t * kSettleTurnRate));
        transform.SetPosition(
            SmoothDamp(transform.Position(), target, smoothing_, kSettleSmoothTime, Time::DeltaTime()));
        t += Time::DeltaTime();
        distanceToTarget_ = glm::length(transform.Position() - target);
        if (t > kSettleLimit) break;
        co_await NextFrame();
    }
    Finish(true);
}

// The flags and the look change at once; the levelling follows in Settle over half a second.
void av_Bird::Landing() {
    BeginLanding();
    GameManager* game = GameManager::Instance();
    // The settle outlives the component that asked for the landing.
    if (game) {
        settle_ = game->Start(Settle(Ref<av_Bird>(this)));
    } else {
        settle_ = Start(Settle(Ref<av_Bird>(this)));
    }
}

void av_Bird::EndSettle() {
    // A dead bird must not finish a landing and report that it stands.
    if (GameManager* game = GameManager::Instance()) game->StopRoutine(settle_);
    // The handle does not tell which component runs the routine, so both possible owners are asked
    // to stop it.
    StopRoutine(settle_);
    settle_ = {};
}

// The bird is passed as a Ref because the game manager may run this after the bird is gone. It is
// looked up again after each wait, and the routine ends quietly when nothing is there.
Routine av_Bird::Settle(Ref<av_Bird> bird) {
    if (!bird) co_return;
    float t = 0.0f;
    const Quat start = bird->GetTransform().Rotation();
    const Quat goal = bird->LevelledGoal();
    while (t <= kLandingSettle) {
        co_await NextFrame();
        av_Bird* self = bird.Get();
        if (!self) co_return;
        // A paused bird keeps its tilt and its remaining time.
        if (self->paused_) continue;
        self->GetTransform().SetRotation(Slerp(start, goal, t * kSettleTurnRate));
        t += Time::DeltaTime();
    }
    if (av_Bird* self = bird.Get()) self->Finish(false);
}

}  // namespace sl
