/*
 * Settles what a controller does about the things it touches: riding moving platforms and other
 * controllers, being crushed between two of them, and pushing or being pushed. The contact slots
 * in collidingObjects_ feed nearly all of it. Carrying and crushing adjust the pending move, while
 * LatePass acts on contacts and then measures currentSpeed_ from the distance really covered.
 * Other controllers read that speed to ride or to be crushed, so it links one controller's late
 * pass to another's next move. Squeezing shrinks the object's scale and its check rays together,
 * and the restore methods grow both back.
 */
#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "mechanisms/path/path_movement.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/controller_links.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
/// Bodies lighter than this are pushed by the full force, without the pushing state.
constexpr float kLightBodyMass = 0.3f;
/// Unit directions closer than this count as the same direction.
constexpr float kSameDirection = 0.9f;
/// A carrier controller sinking faster than this carries only horizontally.
constexpr float kSinkingCarrier = -0.001f;
/// A resting platform above still closes on what is under it at this speed.
constexpr float kRestingCrushSpeed = -0.05f;
// Below this LatePass divides by the unscaled frame time, so a nearly stopped game clock does not
// blow up the measured speed.
constexpr float kMinFrameTime = 0.001f;

// A mover may drive a separate target. Contacts hold the object actually touched, so comparing
// them with the carrier needs the target when there is one.
SceneObject* MoverObject(const PathMovement& mover) {
    SceneObject* target = mover.TargetObject.Get();
    return target ? target : &mover.Object();
}

// A zero vector has a dot product of 0 with any direction, so a carrier at rest never counts as
// moving into an obstacle in CarryDisplacement.
Vec3 UnitOrZero(Vec3 v) {
    float length = glm::length(v);
    return length > 0 ? v / length : Vec3(0);
}
}  // namespace

void QuilloController::DetachFromMovingPlatform() {
    state_.OnAMovingPlatform = false;
    state_.OnAMovingController = false;
    movingPlatform_ = nullptr;
    movingController_ = nullptr;
    movingPlatformCurrentGravity_ = 0;
}

// Decides what carries the controller. A set movingPlatform_ wins; otherwise a grounded controller
// rides the controller under it if that one moves, and detaches if not. In the air without a
// platform neither branch runs, so the last carrier stays recorded.
void QuilloController::HandleMovingPlatforms() {
    if (movingPlatform_) {
        state_.OnAMovingPlatform = true;
    } else if (state_.IsGrounded() && StandingOn()) {
        QuilloController* carrier = StandingOnController();
        if (carrier && carrier->CurrentSpeed() != Vec3(0)) {
            state_.OnAMovingPlatform = true;
            state_.OnAMovingController = true;
            movingController_ = carrier;
        } else {
            DetachFromMovingPlatform();
        }
    }

    // From here on a player with a parent is placed at the parent's position, which overrides
    // where its own movement left it.
    if (!isPlayer_) return;
    SceneObject* parent = Object().Parent();
    if (!parent) return;
    Transform& tm = GetTransform();
    const Vec3 target = parent->GetTransform().Position();
    // On such a ladder the height is taken over fully, while x and z follow by the weight of each
    // axis. With x at 2, a target of 6 and a weight of 0.5, x becomes 4.
    if (Ladder* ladder = LadderColliding(); ladder && controller_links::OnlyChangeHeight(ladder)) {
        SceneObject* ladderObject = controller_links::LadderObject(ladder);
        SceneObject* holder = ladderObject ? ladderObject->Parent() : nullptr;
        Vec3 weights;
        if (!holder || !controller_links::BalloonDir(*holder, weights)) return;
        // The wind's direction is not normalised: a weight past 1 would overshoot the handle.
        const float wx = std::min(std::abs(weights.x), 1.0f);
        const float wz = std::min(std::abs(weights.z), 1.0f);
        Vec3 p = tm.Position();
        p.x += (target.x - p.x) * wx;
        p.z += (target.z - p.z) * wz;
        p.y = target.y;
        tm.SetPosition(p);
        return;
    }
    tm.SetPosition(target);
}

// Adds the carrier's travel for this frame to move. It returns true only if neither the sideways
// nor the depth direction is blocked and no upward force is lifting the controller off.
bool QuilloController::CarryDisplacement(Vec3& move) {
    const float dt = Time::DeltaTime();
    PathMovement* mover = movingPlatform_.Get();
    QuilloController* carrier = state_.OnAMovingController ? movingController_.Get() : nullptr;
    const Vec3 moverSpeed = mover ? mover->CurrentSpeed() : Vec3(0);
    Vec3 carrierSpeed = carrier ? carrier->CurrentSpeed() : Vec3(0);
    if (carrierSpeed.y <= kSinkingCarrier) carrierSpeed.y = 0;

    // b stands for free sideways movement and a for free depth movement. These are first guesses
    // from the contact flags; the front, back, near and far checks below replace them where they
    // apply.
    bool b = !state_.IsCollidingLeft && !state_.IsCollidingRight && !state_.IsCollidingBack;
    bool a = !state_.IsCollidingNear && !state_.IsCollidingFar;

    SceneObject* carrierObject = nullptr;
    Vec3 dir(0);
    if (mover && moverSpeed != Vec3(0)) {
        carrierObject = MoverObject(*mover);
        dir = UnitOrZero(moverSpeed);
    } else if (carrier && carrier->CurrentSpeed() != Vec3(0)) {
        carrierObject = &carrier->Object();
        dir = UnitOrZero(carrierSpeed);
    }
    // A contact blocks only if it is not the carrier itself and the carrier heads almost straight
    // at it. Straight on gives a dot product of 1 and blocks; a 45 degree approach gives about
    // 0.71 and does not.
    auto blocked = [&](eCollidingLocation location, Vec3 along) {
        SceneObject* met = collidingObjects_[location].gameObject.Get();
        return met != carrierObject && glm::dot(dir, along) > kSameDirection;
    };
    if (state_.IsCollidingFront) {
        b = !blocked(ECL_FRONT, facing_);
    } else if (state_.IsCollidingBack) {
        b = !blocked(ECL_BACK, -facing_);
    }
    if (state_.IsCollidingNear) {
        a = !blocked(ECL_NEAR, -camFwd_);
    } else if (state_.IsCollidingFar) {
        a = !blocked(ECL_FAR, camFwd_);
    }

    const bool moverActive = mover && mover->ActiveInRuntime() && moverSpeed != Vec3(0);
    // A mover found in pmTmpList_ is not fresh, and the branches that ask for a fresh one then
    // fall through to the carrier controller.
    const bool moverFresh = moverActive && std::find(pmTmpList_.begin(), pmTmpList_.end(),
                                                     Ref<PathMovement>(mover)) == pmTmpList_.end();
    const bool carrierMoving = carrier && carrier->CurrentSpeed() != Vec3(0);
    // Used as masks that drop the blocked axis but keep height. With right along x and the camera
    // along z, a speed of (2, 1, 3) becomes (2, 1, 0) in the screen plane and (0, 1, 3) in the
    // depth plane.
    const Vec3 screenPlane = rightAxisAbs_ + axis::kUp;
    const Vec3 depthPlane = glm::abs(camFwd_) + axis::kUp;
    Vec3 carry(0);
    if (a && b) {
        PseudoPerspective* pp = StandingOnPerpective();
        if (moverFresh) {
            carry = moverSpeed;
        } else if (carrierMoving && pp && pp->MustTouchPlatform) {
            carry = carrierSpeed;
        }
    } else if (b) {
        if (moverFresh) {
            carry = moverSpeed * screenPlane;
        } else if (carrierMoving) {
            carry = carrierSpeed * screenPlane;
        }
    } else if (a) {
        if (moverActive) {
            carry = moverSpeed * depthPlane;
        } else if (carrierMoving) {
            carry = carrierSpeed * depthPlane;
        }
    }
    move += carry * dt;

    // An upward force means leaving the carrier. Its rising speed is passed on first, so a lift
    // going up at 3 adds 0.06 in a 0.02 s frame; a sinking one adds nothing. Detaching has to come
    // last because it clears the carrier.
    const bool pushedUp = externalForce_.y > 0;
    if (pushedUp) {
        if (mover && mover->ActiveInRuntime() && moverSpeed.y > 0) {
            newPosition_.y += moverSpeed.y * dt;
        } else if (carrier && carrier->CurrentSpeed().y > 0) {
            newPosition_.y += carrier->CurrentSpeed().y * dt;
        }
        DetachFromMovingPlatform();
    }
    return a && b && !pushedUp;
}

// Needs a contact above and one below, then compares their vertical speeds. In each slot a path
// mover takes precedence over a platform controller, and anything else counts as standing still.
bool QuilloController::VerticalCrushTest() {
    const sCollidingObject& top = collidingObjects_[ECL_TOP];
    const sCollidingObject& bottom = collidingObjects_[ECL_BOTTOM];
    if (!top.gameObject || !bottom.gameObject) return false;
    PathMovement* topMover = top.pathMovement.Get();
    QuilloController* topController = top.controller.Get();
    PathMovement* bottomMover = bottom.pathMovement.Get();
    QuilloController* bottomController = bottom.controller.Get();

    float topSpeed = 0;
    if (topMover) {
        topSpeed = topMover->CurrentSpeed().y;
    } else if (!isPlatform_ && topController && topController->IsPlatform()) {
        topSpeed = topController->CurrentSpeed().y;
        // Without this floor a resting platform above would give a closing speed of 0 over still
        // ground, and a controller wedged under it would not be crushed. A rising platform keeps
        // its own speed.
        if (topSpeed <= 0) topSpeed = std::min(topSpeed, kRestingCrushSpeed);
    }
    float bottomSpeed = 0;
    if (bottomMover) {
        bottomSpeed = bottomMover->CurrentSpeed().y;
    } else if (!isPlatform_ && bottomController && bottomController->IsPlatform()) {
        bottomSpeed = bottomController->CurrentSpeed().y;
    }

    // A floor rising at 2 under a ceiling sinking at -1 closes at 3; both rising at 2 close at 0,
    // which is no crush.
    const float closing = bottomSpeed - topSpeed;
    if (closing <= 0) return false;
    // The pending move is dropped even if neither squeezing nor destruction is allowed, so a
    // crushed controller is at least held in place.
    newPosition_ = Vec2(0);
    if (AllowSqueeze) {
        SqueezeVertical(closing);
    } else if (AllowDestruction) {
        RigidDestruction();
    }
    return true;
}

// Works from the configured offsets and lengths, not from the working copies, so calling it every
// frame does not compound the ratio. The rays below are left alone for FixedGrounded controllers.
void QuilloController::ScaleWorkingRays(bool horizontal, float ratio) {
    if (horizontal) {
        frontBackCheckSidesRayOffset_ = CheckSidesRayOffset * ratio;
        frontBackCheckSidesRayLength_ = CheckSidesRayLength * ratio;
        return;
    }
    aboveCheckRayOffset_ = CheckAboveRayOffset * ratio;
    aboveCheckRayLength_ = CheckAboveRayLength * ratio;
    if (!FixedGrounded) {
        belowCheckRayOffset_ = CheckBelowRayOffset * ratio;
        belowCheckRayLength_ = CheckBelowRayLength * ratio;
    }
}

// Characters die through the level manager and do nothing here if there is none. Any other object
// is switched off rather than destroyed.
void QuilloController::SqueezeDeath() {
    LevelManager* level = LevelManager::Instance();
    if (isPlayer_) {
        if (level) level->KillPlayer(false, true);
    } else if (CharacterBehavior* chr = behavior_.Get()) {
        if (level) level->KillOther(chr, false, true);
    } else {
        Object().SetActive(false);
    }
}

// Shrinks the height by twice the closing speed over the frame. At scale 1, speed 3, a 0.02 s
// frame and a multiplier of 1, the scale drops to 0.88. Clearing the restore fields makes a later
// restore start from the new, smaller scale.
void QuilloController::SqueezeVertical(float squeezespeed) {
    squeezeRestoreStartY_ = false;
    inSqueezeVertical_ = true;
    squeezeRestoreTimeY_ = -1;
    Transform& tm = GetTransform();
    Vec3 scale = tm.LocalScale();
    scale.y = std::abs(scale.y) - 2 * std::abs(squeezespeed) * Time::DeltaTime() * SqueezeScaleMultiplier;
    tm.SetLocalScale(scale);
    squeezeScaleRatioY_ =
        originalLocalScale_.y != 0 ? std::clamp(scale.y / originalLocalScale_.y, 0.0f, 1.0f) : 0;
    ScaleWorkingRays(false, squeezeScaleRatioY_);
    if (squeezeScaleRatioY_ <= SqueezeDieScaleRatio) {
        SqueezeDeath();
    } else {
        newPosition_ = Vec2(0);
    }
}

void QuilloController::SqueezeHorizontal(Vec3 squeezespeed) {
    squeezeRestoreStartX_ = false;
    inSqueezeHorizontal_ = true;
    squeezeRestoreTimeX_ = -1;
    Transform& tm = GetTransform();
    Vec3 scale = tm.LocalScale();
    // Only the part of the speed along the right axis counts, and its sign is lost: with right
    // along x, (-2, 0, 5) gives 2 * 2 = 4.
    float w = std::abs(scale.x) -
              glm::length(2.0f * (squeezespeed * rightAxisAbs_)) * Time::DeltaTime() * SqueezeScaleMultiplier;
    // The sign of x is put back so that squeezing does not flip a mirrored object.
    scale.x = scale.x < 0 ? -w : w;
    tm.SetLocalScale(scale);
    float initial = std::abs(originalLocalScale_.x);
    squeezeScaleRatioX_ = initial != 0 ? w / initial : 0;
    ScaleWorkingRays(true, squeezeScaleRatioX_);
    if (squeezeScaleRatioX_ <= SqueezeDieScaleRatio) {
        SqueezeDeath();
    } else {
        newPosition_ = Vec2(0);
    }
}

// The curve gives the share of the missing scale returned at each step, so the restore speed
// follows the frame rate.
void QuilloController::SqueezeVerticalRestore() {
    // A ratio of 1 means nothing is missing, which makes this cheap to call when no squeeze took
    // place. A curve with fewer than two keys turns restoring off.
    if (!AllowSqueezeRestore || squeezeScaleRatioY_ == 1 || SqueezeRestoreCurve.Length() < 2) return;
    Transform& tm = GetTransform();
    Vec3 scale = tm.LocalScale();
    const float initial = originalLocalScale_.y;
    if (!squeezeRestoreStartY_) {
        squeezeRestoreTimeY_ = 0;
        squeezeRestoreStartY_ = true;
        squeezeScaleRatioY_ = initial != 0 ? std::clamp(scale.y / initial, 0.0f, 1.0f) : 1;
        // The missing share is fixed when the restore starts, so steps do not shrink as the gap
        // closes. From 0.6 the share is 0.4, and a constant curve value of 0.25 then adds 0.1 per
        // step.
        squeezeRestoreDiffY_ = 1 - squeezeScaleRatioY_;
    }
    squeezeScaleRatioY_ = std::clamp(
        squeezeScaleRatioY_ + SqueezeRestoreCurve.Evaluate(squeezeRestoreTimeY_) * squeezeRestoreDiffY_, 0.0f,
        1.0f);
    scale.y = squeezeScaleRatioY_ * initial;
    tm.SetLocalScale(scale);
    ScaleWorkingRays(false, squeezeScaleRatioY_);
    // The exact comparison works because the clamp returns precisely 1 once the sum reaches or
    // passes it.
    if (squeezeScaleRatioY_ != 1) {
        squeezeRestoreTimeY_ += Time::DeltaTime();
    } else {
        squeezeRestoreTimeY_ = -1;
        squeezeRestoreStartY_ = false;
    }
}

// Same steps as the vertical restore, but measured on the magnitude of x. The sign is read from
// the current scale each time, so an object that turns around meanwhile stays turned.
void QuilloController::SqueezeHorizontalRestore() {
    if (!AllowSqueezeRestore || squeezeScaleRatioX_ == 1 || SqueezeRestoreCurve.Length() < 2) return;
    Transform& tm = GetTransform();
    Vec3 scale = tm.LocalScale();
    const float initial = std::abs(originalLocalScale_.x);
    if (!squeezeRestoreStartX_) {
        squeezeRestoreTimeX_ = 0;
        squeezeRestoreStartX_ = true;
        squeezeScaleRatioX_ = initial != 0 ? std::clamp(std::abs(scale.x) / initial, 0.0f, 1.0f) : 1;
        squeezeRestoreDiffX_ = 1 - squeezeScaleRatioX_;
    }
    squeezeScaleRatioX_ = std::clamp(
        squeezeScaleRatioX_ + SqueezeRestoreCurve.Evaluate(squeezeRestoreTimeX_) * squeezeRestoreDiffX_, 0.0f,
        1.0f);
    float x = squeezeScaleRatioX_ * initial;
    scale.x = scale.x < 0 ? -x : x;
    tm.SetLocalScale(scale);
    ScaleWorkingRays(true, squeezeScaleRatioX_);
    if (squeezeScaleRatioX_ != 1) {
        squeezeRestoreTimeX_ += Time::DeltaTime();
    } else {
        squeezeRestoreTimeX_ = -1;
        squeezeRestoreStartX_ = false;
    }
}

// Counts up one frame per call, so it has to be called for as long as the crush lasts. With a
// DestructionDruation of 1 and frames of 0.25 s, four calls fill the timer and the fifth destroys.
void QuilloController::RigidDestruction() {
    inRigidDestruction_ = true;
    newPosition_ = Vec2(0);
    if (destructionTimer_ < 0) destructionTimer_ = 0;
    if (destructionTimer_ < DestructionDruation) {
        destructionTimer_ += Time::DeltaTime();
        return;
    }
    // Characters leave through SqueezeDeath, so the effect and sound below are for plain objects.
    if (isPlayer_ || behavior_) {
        SqueezeDeath();
        return;
    }
    Transform& tm = GetTransform();
    if (SceneObject* effect = DestructionEffect.Get()) {
        SceneObject& made = Engine::Current().Instantiate(*effect);
        made.GetTransform().SetPositionAndRotation(tm.Position(), tm.Rotation());
    }
    if (!DestructionSfx.Name().empty()) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(DestructionSfx, Object(), -1);
    }
    Object().SetActive(false);
}

// The late pass: after every controller has moved in this frame.

void QuilloController::OnLateStep() {
    LatePass();
}

// Handles contacts, then measures speed, then stomps. While the camera orbit turns or updates are
// off it returns early and leaves currentSpeed_ and prevPosition_ as they were.
void QuilloController::LatePass() {
    TouchOrbit* orbit = CameraOrbit();
    if ((orbit && orbit->InRotation()) || !updateEnable_) return;
    GameManager* game = GameManager::Instance();
    // Contacts recorded before a pause are stale: acting on them again would push and stomp in
    // every paused frame.
    const bool paused = game && game->Paused();
    if (!paused) {
        // Runs before the speed is measured, so the pushes in it use currentSpeed_ from the
        // previous pass.
        if (state_.HasCollisions()) OnQuilloColliderHit();
        if (isPlayer_) {
            InputManager* input = InputManager::Instance();
            // PushFront picks this partner when the player meets a platform controller with Pull
            // held; here it is dragged along by the player's own sideways force.
            if (QuilloController* partner = pullController_.Get(); input && input->Pull && partner) {
                partner->AddHorizontalForce(externalForceLateUpdate_.x, true);
            }
        }
    }

    const Vec3 position = GetTransform().Position();
    float t = Time::DeltaTime();
    if (t < kMinFrameTime) t = Time::UnscaledDeltaTime();
    // With no time passed at all the old speed stays, which avoids a division by zero. Otherwise
    // moving 0.1 in 0.02 s reads as 5.
    if (t > 0) {
        currentSpeed_ = (position - prevPosition_) / t;
        for (int i = 0; i < 3; ++i) {
            // Tiny drift is set to exactly 0 because the riding code compares this speed with a
            // zero vector to tell whether a carrier moves.
            if (std::abs(currentSpeed_[i]) < kSmallValue) currentSpeed_[i] = 0;
        }
    }

    if (!paused) {
        SceneObject* ground = StandingOn();
        // JustGotGrounded limits the stomp to the landing, so standing on the object does not
        // repeat it.
        if (ground && state_.IsHitStompable && state_.JustGotGrounded)
            controller_links::Stomp(*ground, *this);
    }
    // This is the position read before the stomp, so any shift the stomp causes shows up in the
    // next pass's speed.
    prevPosition_ = position;
}

void QuilloController::OnQuilloColliderHit() {
    const float dt = Time::DeltaTime();
    const QuilloControllerParameters& params = Parameters();
    for (const Contact& contact : contactList_) {
        Collider* collider = contact.collider.Get();
        if (!collider) continue;
        SceneObject* parent = collider->Object().Parent();
        // Blocks are moved directly through their parent and skip the rigidbody code below; the
        // player does not move them here.
        if (parent && parent->CompareTag("Block")) {
            if (!isPlayer_) {
                Vec3 push = Vec3(currentSpeed_.x, 0, currentSpeed_.z) * params.PhysicsPushForce * dt;
                parent->GetTransform().Translate(push, true);
            }
            continue;
        }
        Rigidbody* body = collider->AttachedRigidbody();
        if (!body || body->IsKinematic()) continue;
        // The push follows the sideways and depth forces of the frame. If both are zero, the
        // horizontal speed stands in, so a controller that moves without force still pushes.
        Vec3 p = (rightVector_ * externalForceLateUpdate_.x + fwdVector_ * externalForceBiXLateUpdate_) *
                 params.PhysicsPushForce;
        if (p == Vec3(0)) p = Vec3(currentSpeed_.x, 0, currentSpeed_.z) * params.PhysicsPushForce;
        if (params.VelocityDirect) {
            body->SetVelocity(p);
        } else {
            body->AddForce(p, ForceMode::Force);
        }
    }

    for (int i = 0; i < static_cast<int>(collidingObjects_.size()); ++i) {
        const sCollidingObject& slot = collidingObjects_[i];
        if (slot.Empty()) continue;
        SceneObject* object = slot.gameObject.Get();
        if (object && object->CompareTag("KillOnTouch") && !isPlatform_) {
            CharacterBehavior* chr = behavior_.Get();
            if (chr && !chr->BehaviorState().IsDead) {
                BeKilled(object);
                object->SendMessage("OnKillOnTouch", boxCollider_.Get());
            }
            // A deadly contact ends the whole pass: later slots are not pushed and no movers are
            // stopped. A character already dead is not killed again but still returns here.
            return;
        }
        QuilloController* other = slot.controller.Get();
        if (!other || other == this) continue;
        if (i == ECL_FRONT) {
            PushFront(*other);
        } else if (i == ECL_TOP) {
            other->Object().SendMessage("OnCollideAbove");
        }
    }

    // Only for platforms that cannot be squeezed. Contact on two opposite sides is required before
    // any mover is looked at.
    if (isPlatform_ && !AllowSqueeze) {
        if (state_.IsCollidingAbove && state_.IsCollidingBelow) StopCrushingMovers(ECL_BOTTOM, ECL_TOP, true);
        if (state_.IsCollidingFront && state_.IsCollidingBack) StopCrushingMovers(ECL_FRONT, ECL_BACK, false);
        if (state_.IsCollidingNear && state_.IsCollidingFar) StopCrushingMovers(ECL_FAR, ECL_NEAR, false);
    }
}

// Movers that close in on a platform controller from both sides stop; the others are forgotten.
void QuilloController::StopCrushingMovers(int first, int second, bool vertical) {
    for (int i = 0; i < static_cast<int>(collidingObjects_.size()); ++i) {
        sCollidingObject& slot = collidingObjects_[i];
        PathMovement* mover = slot.pathMovement.Get();
        if (!mover) continue;
        bool restarted =
            std::find(pmTmpList_.begin(), pmTmpList_.end(), Ref<PathMovement>(mover)) != pmTmpList_.end();
        bool closing;
        if (vertical) {
            // For the vertical call first is the bottom slot and second the top, so a mover closes
            // in when it rises from below or sinks from above. The sideways calls go by slot alone
            // and ignore the direction.
            closing =
                (i == first && mover->CurrentSpeed().y > 0) || (i == second && mover->CurrentSpeed().y < 0);
        } else {
            closing = i == first || i == second;
        }
        if (closing || restarted) {
            if (StopPathmovement) mover->SetActiveInRuntime(false);
        } else {
            slot.pathMovement = nullptr;
        }
    }
}

// Sorts the contact by which side is a platform. A platform carries a non-platform along, two of a
// kind pass on the force or else the movement, and a non-platform pulls or pushes a platform.
void QuilloController::PushFront(QuilloController& other) {
    const float dt = Time::DeltaTime();
    const float extX = externalForceLateUpdate_.x;
    auto carry = [&] {
        Transform& tm = other.GetTransform();
        tm.SetPosition(tm.Position() + currentSpeed_ * dt);
    };
    if (isPlatform_ && !other.IsPlatform()) {
        if (currentSpeed_.x != 0 || currentSpeed_.z != 0) carry();
        return;
    }
    if (isPlatform_ == other.IsPlatform()) {
        if (extX != 0) {
            other.AddHorizontalForce(extX, true);
        } else {
            carry();
        }
        return;
    }
    // By now this controller is not a platform and the other one is. FixedGrounded platforms do
    // not budge.
    if (other.FixedGrounded) return;
    InputManager* input = InputManager::Instance();
    // Pulling only records the partner; LatePass applies the force. Returning here keeps the same
    // contact from being pushed as well.
    if (input && input->Pull) {
        pullController_ = &other;
        return;
    }
    Rigidbody* body = other.Rb();
    if (body && body->Mass() < kLightBodyMass) {
        other.PushedByPlayer(extX, false, movementDirection_);
        return;
    }
    // A platform without a rigidbody is treated as heavy too, so it also puts the character in the
    // pushing state.
    if (CharacterBehavior* chr = behavior_.Get()) chr->Pushing();
    other.PushedByPlayer(extX, true, movementDirection_);
}

void QuilloController::PushedByPlayer(float force, bool mass, float moveDir) {
    if (inRigidDestruction_) return;
    // The sign tells whether the push goes the way this controller moves. Directions 1 and -1 give
    // -1, a push backwards, refused when something is behind. If either is 0 the push is accepted.
    float d = movementDirection_ * moveDir;
    bool accept = (d > 0 && !state_.IsCollidingFront) || (d < 0 && !state_.IsCollidingBack) || d == 0;
    if (!accept) return;
    AddHorizontalForce(force, mass);
    pushedByPlayer_ = true;
}

}  // namespace sl
