/*
 * Advances one controller by one frame: speed becomes a planned displacement, rays to the sides,
 * below and above correct it, and the transform moves by what is left. OnStep and touching
 * controllers both enter through FrameEntry, whose frame stamp keeps the step from running twice,
 * so a contact can have a platform moved early. In EveryFrame the order carries the meaning: last
 * step's contacts are used up, state_ is rolled over and cleared, rays refill it, and speed is
 * read back from the displacement. Landing, slope and checkpoint rules run afterwards on that
 * fresh state.
 */
#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "mechanisms/path/path_movement.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/plane.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/controller_links.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr float kSlopeFullAngle = 45;

float SignOf(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

// Untagged objects on the Platforms layer qualify, except the object of the ladder in contact.
// Both checkpoint rules use this test, so a ladder or a specially tagged surface does not become a
// checkpoint.
bool IsPlainPlatform(SceneObject& object, Ladder* ladder) {
    static const std::string kUntagged = "Untagged";
    return object.Layer() == Engine::Current().Layers().Index("Platforms") && object.CompareTag(kUntagged) &&
           (!ladder || controller_links::LadderObject(ladder) != &object);
}
}  // namespace

void QuilloController::OnStep() {
    FrameEntry();
}

TouchOrbit* QuilloController::CameraOrbit() {
    if (!orbit_) {
        if (Camera* cam = Camera::Main()) orbit_ = cam->Object().GetComponent<TouchOrbit>();
    }
    return orbit_.Get();
}

bool QuilloController::StepsThisFrame() {
    if (!Camera::Main()) return false;
    if (!AlwaysUpdate) {
        TouchOrbit* orbit = CameraOrbit();
        if ((orbit && orbit->InRotation()) || !updateEnable_) return false;
    }
    const GameManager* game = GameManager::Instance();
    return !game || !game->Paused();
}

void QuilloController::FrameEntry() {
    if (!Camera::Main()) return;
    std::int64_t frame = Time::FrameCount();
    if (frameId_ == frame) return;
    // The stamp is set before StepsThisFrame answers, so a frame refused once stays refused even
    // if the camera stops rotating later in that frame. It also ends recursion: when two platforms
    // touch, the second one's call back into the first returns at the test above.
    frameId_ = frame;
    if (!StepsThisFrame()) return;

    if (RotateWithCamera) AlignWithCamera();
    // This must come before EveryFrame, because the jump it starts sets IsCollidingBelow by hand
    // and EveryFrame rolls that flag into WasGroundedLastFrame before clearing it.
    AvoidHole();
    UpdatePositionRatio();
    EveryFrame();
    if (isPlayer_) {
        AutomaticCheckPoint();
        WindRule();
    }
    pushedByPlayer_ = false;
}

void QuilloController::EveryFrame() {
    const float dt = Time::DeltaTime();
    frontPathMovementBounce_ = false;
    backPathMovementBounce_ = false;
    inSqueezeHorizontal_ = false;
    inSqueezeVertical_ = false;
    inRigidDestruction_ = false;
    nearFarForce_ = 0;
    pmTmpList_.clear();

    // A grounded platform met in the previous step moves first, so nothing moves into it.
    for (sCollidingObject& slot : collidingObjects_) {
        if (slot.Empty()) continue;
        if (PathMovement* mover = slot.pathMovement.Get(); mover && !mover->ActiveInRuntime()) {
            mover->SetActiveInRuntime(true);
            pmTmpList_.push_back(mover);
        }
        if (QuilloController* other = slot.controller.Get();
            other && other != this && other->IsPlatform() && other->State().IsGrounded()) {
            other->FrameEntry();
            other->SetHorizontalForce(0);
            other->SetVerticalForce(0);
        }
        slot.Reset();
    }
    contactList_.clear();

    if (FixedGrounded) HoldOnGround(true);
    if (gravityActive_) speed_.y += (Parameters().Gravity + movingPlatformCurrentGravity_) * dt;
    if (fallSlowFactor_ != 0) speed_.y *= fallSlowFactor_;
    newPosition_ = speed_ * dt;

    // These values and the previous ground are taken before Reset and the new rays overwrite them.
    // Landing is later recognised by comparing the two steps, so moving this block below the reset
    // would make each grounded step look like a landing.
    state_.WasGroundedLastFrame = state_.IsCollidingBelow;
    state_.WasTouchingTheCeilingLastFrame = state_.IsCollidingAbove;
    SetStandingOnPrev(StandingOn());
    state_.Reset();
    SetRaysParameters();
    // The side rows zero speed_.x at a wall, so the direction a platform was being pushed in is
    // kept here for their later tests.
    forcesApplied_ = speed_;

    CastRaysToTheSides();
    if (FixedGrounded) HoldOnGround(false);
    CastRaysBelow();
    if (FixedGrounded) HoldOnGround(false);
    CastRaysAbove();
    if (FixedGrounded) HoldOnGround(false);

    if (isPlayer_) {
        for (const sCollidingObject& slot : collidingObjects_) {
            if (slot.Empty()) continue;
            SceneObject* object = slot.gameObject.Get();
            if (!object || !object->CompareTag("KillOnTouch")) continue;
            CharacterBehavior* chr = behavior_.Get();
            if (chr && !chr->BehaviorState().IsDead) {
                BeKilled(object);
                object->SendMessage("OnKillOnTouch", boxCollider_.Get());
            }
            // The step ends here even if the character was already dead: the move, the speed
            // update and the force rollover below are skipped.
            return;
        }
    }

    if (state_.IsCollidingAbove && state_.IsCollidingBelow) VerticalCrushTest();

    if (isPlayer_) {
        InputManager* input = InputManager::Instance();
        bool held = inSqueezeHorizontal_ || inSqueezeVertical_ || inRigidDestruction_;
        if (input && held) {
            // The input setting is saved on the first held step alone. Saving again on the second
            // would store the true written below, and the release would then leave rotation
            // forbidden.
            if (!shouldforbidRotation_) {
                forbidRotation_ = input->ForbidRotation;
                shouldforbidRotation_ = true;
            }
            input->ForbidRotation = true;
        } else if (input && shouldforbidRotation_) {
            input->ForbidRotation = forbidRotation_;
            shouldforbidRotation_ = false;
        }
    }

    if (AllowSqueezeRestore) {
        if (!inSqueezeVertical_) SqueezeVerticalRestore();
        if (!inSqueezeHorizontal_) SqueezeHorizontalRestore();
    } else if (AllowDestruction && !inRigidDestruction_) {
        destructionTimer_ = -1;
    }

    // The carrier moves first, so this step carries by its move of this frame.
    if (PathMovement* mover = movingPlatform_.Get()) mover->CatchUp();
    HandleMovingPlatforms();

    Vec3 move = rightVector_ * newPosition_.x + upVector_ * newPosition_.y + fwdVector_ * (speedBiX_ * dt);
    // nearFarForce_ was multiplied by dt when the depth rows gathered it, so it is already a
    // distance, unlike speedBiX_ above.
    if (nearFarForce_ != 0) move += camFwd_ * nearFarForce_;
    bool placementAllowed = true;
    if (state_.OnAMovingPlatform) placementAllowed = CarryDisplacement(move);
    Transform& tm = GetTransform();
    tm.Translate(move, true);

    if (placementAllowed) LandingPlacement();

    if (!isPlatform_ && state_.OnAMovingPlatform && !state_.OnAMovingController &&
        standOnHeight_ != std::numeric_limits<float>::lowest()) {
        Vec3 p = tm.Position();
        tm.SetPosition(Vec3(p.x, standOnHeight_, p.z));
    }

    SetRaysParameters();
    if (dt > 0) {
        // Speed is what the rays left of the displacement: 0.1 units in a 0.02 second step gives
        // 5, and a blocked axis gives 0, so no speed builds up against a wall. A platform drops
        // its x so that a push does not last into the next step.
        speed_ = newPosition_ / dt;
        if (isPlatform_) speed_.x = 0;
    }
    if (state_.IsGrounded()) SlopeRule();
    if (!state_.OnAMovingPlatform) {
        const Vec2 bound = Parameters().MaxVelocity;
        speed_.x = std::clamp(speed_.x, -std::abs(bound.x), std::abs(bound.x));
        speed_.y = std::clamp(speed_.y, -std::abs(bound.y), std::abs(bound.y));
    }
    if (isPlayer_) CheckPointStart();
    state_.JustGotGrounded = !state_.WasGroundedLastFrame && state_.IsCollidingBelow;

    externalForceLateUpdate_ = externalForce_;
    externalForceBiXLateUpdate_ = externalForceBiX_;
    externalForce_ = Vec2(0);
    externalForceBiX_ = 0;
}

void QuilloController::HoldOnGround(bool atStart) {
    if (atStart) {
        GravityActive(false);
        Parameters().Gravity = 0;
    } else {
        state_.IsFalling = false;
    }
    state_.IsCollidingBelow = true;
    newPosition_ = Vec2(0);
    speed_ = Vec2(0);
    speedBiX_ = 0;
}

// Places a controller that just landed inside the depth span of its ground, keeping its height
// and its place on screen.
void QuilloController::LandingPlacement() {
    SceneObject* ground = StandingOn();
    if (!state_.IsCollidingBelow || !ground) return;
    bool landed = !state_.WasGroundedLastFrame && state_.IsCollidingBelow;
    if (ground == StandingOnPrev() && !landed) return;
    if (ground->CompareTag("GroundPlane")) return;
    if (ground->CompareTag("DynamicObject") && !controller_links::DynamicMustTouch(*ground)) return;

    PseudoPerspective* pp = StandingOnPerpective();
    Bounds bounds;
    if (!pp) {
        if (Renderer* r = ground->GetComponent<Renderer>()) bounds = r->Bounds();
    } else if (pp->MustTouchPlatform) {
        bounds = pp->BoundSelf();
    } else {
        return;
    }
    if (bounds.IsEmpty() || bounds.Size() == Vec3(0)) return;

    Camera* cam = Camera::Main();
    if (!cam) return;
    const Transform* viewer = &cam->GetTransform();
    if (isPlayer_) {
        if (SceneObject* proxy = Engine::Current().FindWithTag("FollowTargetProxy"))
            viewer = &proxy->GetTransform();
    }
    // These masks split a position into depth and the rest, which works when camFwd_ lies along a
    // world axis: looking along z, a is (0, 0, 1) and p is (1, 1, 0).
    const Vec3 a = glm::abs(camFwd_);
    const Vec3 p = Vec3(1) - a;
    const Vec3 f = viewer->Forward();
    const Vec3 eye = viewer->Position();
    Transform& tm = GetTransform();
    const Vec3 pos = tm.Position();

    Vec3 nearCorner = bounds.Min();
    Vec3 farCorner = bounds.Max();
    float nearDepth = glm::dot(nearCorner - eye, f);
    float farDepth = glm::dot(farCorner - eye, f);
    // Min is not always the nearer corner. Seen from z = 10 toward -z, corners at z = -1 and z = 1
    // have depths 11 and 9, so they trade places.
    if (farDepth < nearDepth) {
        std::swap(nearCorner, farCorner);
        std::swap(nearDepth, farDepth);
    }
    const float d = glm::dot(pos - eye, f);
    if (nearDepth < d && d < farDepth) return;

    Vec3 depth;
    if (CenterAxisWhenOnPlatform || (pp && pp->CenterAxisWhenPlayerOn)) {
        depth = bounds.Center() * a;
    } else {
        Renderer* own = renderer_.Get();
        float halfDepth = own ? glm::dot(own->Bounds().Extents(), a) : 0.0f;
        // The nearer edge is chosen and half the own depth is added inward. With camFwd_ along +z,
        // a ground from z = 2 to 6 and a half depth of 0.5, a controller in front is placed at 2.5
        // and one behind at 5.5.
        depth =
            d <= nearDepth ? (nearCorner + camFwd_ * halfDepth) * a : (farCorner - camFwd_ * halfDepth) * a;
    }
    Vec3 target = pos * p + depth;
    target = target * (Vec3(1) - upAxisAbs_) + pos * upAxisAbs_;

    if (!cam->Orthographic()) {
        // In a perspective view a pure depth change would shift the picture, so the target slides
        // along the line of sight. From an eye at x = 0, z = -10, going from z = 0 to 2.5 scales x
        // = 2 by 12.5 / 10 to 2.5. Height is then put back to that of pos.
        Plane plane(-f, target);
        float enter = 0;
        if (plane.Raycast(Ray(eye, pos - eye), enter)) {
            Vec3 onLine = Ray(eye, pos - eye).GetPoint(enter);
            target = onLine * (Vec3(1) - upAxisAbs_) + pos * upAxisAbs_;
        }
    }
    tm.SetPosition(target);
}

void QuilloController::SlopeRule() {
    const float b = state_.BelowSlopeAngle;
    // The slope's share of the threshold drives both the angle and the speed that is turned. With
    // a threshold of 30, a slope of 15 and a vertical speed of -4, t is 0.5, theta 22.5 degrees
    // and l -2, so x gains about 1.85 and y becomes about -0.77. Flat ground gives 0 and clears y;
    // without a positive threshold, the slightest slope counts in full.
    float t = SlipSlopeAngleThreshold > 0 ? std::abs(std::clamp(b / SlipSlopeAngleThreshold, -1.0f, 1.0f))
                                          : (b != 0 ? 1.0f : 0.0f);
    float theta = t * kSlopeFullAngle * kDeg2Rad;
    float l = speed_.y * t;
    speed_.x += SignOf(b) * std::cos(theta) * std::abs(l);
    speed_.y = std::abs(std::sin(theta)) * l;
    speed_.x *= Parameters().SlopeAngleSpeedFactor.Evaluate(b * SignOf(speed_.y));
}

void QuilloController::AutomaticCheckPoint() {
    if (!state_.WasGroundedLastFrame || !state_.IsGrounded()) return;
    TouchOrbit* orbit = CameraOrbit();
    if (!orbit || orbit->InRotation()) return;
    SceneObject* ground = StandingOn();
    if (!ground || !IsPlainPlatform(*ground, LadderColliding()) || windZoneRefCount_ != 0) return;
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    CheckPointDirection* marker = StandingOnCheckPointDirection();
    Vec3 cameraDir = fwdVector_;
    Vec3 markerDir = controller_links::CameraDir(marker);
    if (markerDir != Vec3(0)) cameraDir = markerDir;
    Vec3 offset = controller_links::PosOffset(marker);
    Vec3 pos = GetTransform().Position();
    level->SetCheckPoint(pos, cameraDir, offset);
    level->SetResetPoint(ground, pos + offset, cameraDir);
}

void QuilloController::CheckPointStart() {
    SceneObject* ground = StandingOn();
    if (!ground) return;
    bool landed = !state_.WasGroundedLastFrame && state_.IsCollidingBelow;
    if (ground == StandingOnPrev() && !landed) return;
    if (!IsPlainPlatform(*ground, LadderColliding()) || windZoneRefCount_ != 0) return;
    if (LevelManager* level = LevelManager::Instance()) level->SetCheckPointStart(GetTransform().Position());
}

void QuilloController::WindRule() {
    InputManager* input = InputManager::Instance();
    if (!input) return;
    if (windZoneRefCount_ < 1) {
        // Set in each step without a wind zone, which takes back the permission given further down
        // once the last zone is left.
        input->NoOrbitInAir = true;
        return;
    }
    FollowTarget* follow = camFollower_.Get();
    if (!follow) {
        if (Camera* cam = Camera::Main()) follow = cam->Object().GetComponent<FollowTarget>();
        camFollower_ = follow;
    }
    if (!follow || !follow->FollowWhenInWindZone) return;
    if (TouchOrbit* orbit = camTouchOrbit_.Get(); orbit && orbit->CanOrbitInWindZone)
        input->NoOrbitInAir = false;
    follow->SetForceFollowX(true);
}

// The avoid-hole assist: the idle player at a hole's edge hops away, or is told about it.
void QuilloController::AvoidHole() {
    GameManager* game = GameManager::Instance();
    CharacterBehavior* chr = behavior_.Get();
    if (!game || game->AvoidHoleOperation == EAvoidHoleOperation::EAO_NONE || !chr || !avoidHole_) return;
    avoidHole_ = false;
    if (game->AvoidHoleOperation == EAvoidHoleOperation::EAO_ALL) {
        CharacterBehaviorParameters& params = chr->BehaviorParameters();
        float jumpHeight = params.JumpHeight;
        // The shared JumpHeight is swapped just for JumpStart and put back below; a negative
        // avoidHoleJumpHeight_ keeps the usual height.
        if (avoidHoleJumpHeight_ >= 0) params.JumpHeight = avoidHoleJumpHeight_;
        chr->Permissions.JumpEnabled = true;
        state_.IsCollidingAbove = false;
        state_.IsCollidingBelow = true;
        AddHorizontalForce(avoidHoleHorizontalForce_, false);
        chr->JumpStart();
        params.JumpHeight = jumpHeight;
    }
    if (game->ShowAvoidHoleDialogue()) {
        game->CanMove = false;
        game->Start(restorePlayerMove(Ref<QuilloController>(this), RestorePlayerMoveDelay));
    }
}

// The controller is held by Ref and checked after the wait, as it may be gone by then; CanMove is
// given back either way, or the player would stay frozen.
Routine QuilloController::restorePlayerMove(Ref<QuilloController> self, float delay) {
    co_await Seconds(delay);
    if (GameManager* game = GameManager::Instance()) game->CanMove = true;
    if (QuilloController* controller = self.Get()) {
        if (CharacterBehavior* chr = controller->behavior_.Get()) chr->BehaviorState().CanMoveFreely = true;
    }
}

// While not squeezed, changes made to the configured ray settings take effect at the next step.
void QuilloController::UpdatePositionRatio() {
    if (squeezeScaleRatioX_ < 1 || squeezeScaleRatioY_ < 1) return;
    frontBackCheckSidesRayOffset_ = CheckSidesRayOffset;
    frontBackCheckSidesRayLength_ = CheckSidesRayLength;
    aboveCheckRayOffset_ = CheckAboveRayOffset;
    aboveCheckRayLength_ = CheckAboveRayLength;
    belowCheckRayOffset_ = CheckBelowRayOffset;
    belowCheckRayLength_ = CheckBelowRayLength;
}

}  // namespace sl
