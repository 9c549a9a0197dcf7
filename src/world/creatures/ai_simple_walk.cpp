/*
 * Walks a creature back and forth along its own right axis by giving a QuilloController a signed
 * force, turning it round at walls and at the edge of its ground. OnWake records the starting
 * pose, which Respawn restores on every enable and at a checkpoint respawn, so OnWake has to run
 * first. Each active step sets the force, tests for walls and holes, then updates the animator and
 * the sounds. Landing effects are copies kept in a list, and the late step destroys them once
 * their particles are done.
 */
#include "world/creatures/ai_simple_walk.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"
#include "story/house/house.h"
#include "world/creatures/ambient_event.h"

namespace sl {

namespace {
constexpr float kHalfTurn = 180.0f;

// The half turn is multiplied on the right, so it is made about the child's own up axis whatever
// its tilt. Two calls bring the child back to where it was.
void TurnAboutOwnUp(SceneObject* child) {
    if (!child) return;
    Transform& transform = child->GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() * AngleAxis(kHalfTurn, axis::kUp));
}
}  // namespace

void AISimpleWalk::Describe(TypeInfo<AISimpleWalk>& type) {
    type.Field("Speed", &AISimpleWalk::Speed)
        .Field("AvoidFalling", &AISimpleWalk::AvoidFalling)
        .Field("AvoidBlock", &AISimpleWalk::AvoidBlock)
        .Field("DetectHoleWhenMargin", &AISimpleWalk::DetectHoleWhenMargin)
        .Field("HoleDetectionOffset", &AISimpleWalk::HoleDetectionOffset)
        .Field("HoleDetectionRaycastLength", &AISimpleWalk::HoleDetectionRaycastLength)
        .Field("PlatformMask", &AISimpleWalk::PlatformMask)
        .Field("OnlyOnePlatform", &AISimpleWalk::OnlyOnePlatform)
        .Field("IdleWhenCamFwd", &AISimpleWalk::IdleWhenCamFwd)
        .Field("AlwaysUpdate", &AISimpleWalk::AlwaysUpdate)
        .Field("TouchTheGroundEffect", &AISimpleWalk::TouchTheGroundEffect)
        .Field("RunSfx", &AISimpleWalk::RunSfx)
        .Field("LandSfx", &AISimpleWalk::LandSfx)
        .Field("LandingThreshold", &AISimpleWalk::LandingThreshold)
        .Field("AlwaysVisible", &AISimpleWalk::AlwaysVisible)
        .Field("animator", &AISimpleWalk::animator)
        .Operation("Respawn", &AISimpleWalk::Respawn)
        .Operation("FXPlayRunSound", &AISimpleWalk::FXPlayRunSound)
        .Operation("FXStopRunSound", &AISimpleWalk::FXStopRunSound)
        .Operation("FXPlayLandSound", &AISimpleWalk::FXPlayLandSound)
        .Operation("ResetLandSound", &AISimpleWalk::ResetLandSound);
}

void AISimpleWalk::OnWake() {
    controller_ = GetComponent<QuilloController>();
    // An animator set in the data is kept; the component on the same object is a fallback.
    if (!animator) animator = GetComponent<Animator>();
    const Transform& transform = GetTransform();
    startPosition_ = transform.Position();
    initialScale_ = transform.LocalScale();
    startRotation_ = transform.Rotation();
    initialDirection_ = direction_;
    PlatformMask = ProxyMaskOr(PlatformMask);
    body_ = Object().FindChild("Body");
    light_ = Object().FindChild("Light");
    // ChangeDirection turns these children, so their first rotations are kept for Respawn.
    if (SceneObject* body = body_.Get()) bodyRotation_ = body->GetTransform().LocalRotation();
    if (SceneObject* light = light_.Get()) lightRotation_ = light->GetTransform().LocalRotation();
}

void AISimpleWalk::OnEnable() {
    Respawn();
    orbit_.Join(*this);
    if (QuilloController* controller = controller_.Get()) controller->SetEnabled(true);
}

void AISimpleWalk::OnDisable() {
    if (QuilloController* controller = controller_.Get()) {
        controller->SetVectors(GetTransform().Right());
        // The force would otherwise stay in the controller after this component stops updating it.
        controller->SetHorizontalForce(0.0f);
    }
    orbit_.Leave(*this);
}

void AISimpleWalk::OnLateStep() {
    if (QuilloController* controller = controller_.Get(); controller && AlwaysVisible)
        controller->SetVisible(true);
    ClearFinishedEffects();
}

void AISimpleWalk::ClearFinishedEffects() {
    // Each landing leaves a copy of the effect; without this every landing adds an object.
    std::erase_if(landingEffects_, [](const Ref<SceneObject>& ref) {
        SceneObject* effect = ref.Get();
        // An effect destroyed elsewhere merely leaves the list.
        if (!effect) return true;
        const std::vector<ParticleSystem*> systems = effect->GetComponentsInChildren<ParticleSystem>(true);
        // An effect without particles gives no sign of being done, so it stays.
        if (systems.empty()) return true;
        for (const ParticleSystem* system : systems) {
            // One living system keeps the whole effect, so long trails are not cut off by shorter
            // ones.
            if (system->IsAlive()) return false;
        }
        Engine::Current().Destroy(*effect);
        return true;
    });
}

bool AISimpleWalk::Resting() {
    // The camera test also protects OnStep, which uses the main camera without a check once this
    // has returned false.
    if (!Camera::Main() || orbit_.InRotation() || !orbit_.UpdateEnabled()) return true;
    if (const GameManager* game = GameManager::Instance(); game && game->Paused()) return true;
    const House* house = House::Instance();
    if (!house || !house->IsVideoPlaying()) return false;
    // The controller keeps the speed it was given; without this the walker slides on unchecked.
    if (QuilloController* controller = controller_.Get()) controller->SetHorizontalForce(0.0f);
    return true;
}

void AISimpleWalk::OnStep() {
    QuilloController* controller = controller_.Get();
    if (!controller || Resting()) return;
    // The Collider call has to come before CheckForHoles, which reads the same collider through
    // Cached. Unless AlwaysUpdate is set, a walker standing on nothing skips the rest of the step.
    if (!holeRay_.Collider(*controller) || (!AlwaysUpdate && !controller->StandingOn())) return;
    const Vec3 right = GetTransform().Right();
    // The absolute value makes a camera looking along the path count the same from either end. The
    // walker then stands still, without wall or hole tests.
    if (IdleWhenCamFwd &&
        std::abs(glm::dot(Camera::Main()->GetTransform().Forward(), right)) > kCamAlongPath) {
        controller->SetVectors(right);
        controller->SetHorizontalForce(0.0f);
        return;
    }
    controller->SetVectors(right);
    // direction_ carries the sign: with a Speed of 3 and a direction of -1 the force is -3.
    controller->SetHorizontalForce(direction_ * Speed);
    CheckForWalls();
    // A turn made at a wall has already changed direction_ here, so the hole test probes the side
    // the walker now faces.
    if (AvoidFalling) CheckForHoles();
    if (animator) UpdateAnimator();
    LandingAndRunSound();
}

void AISimpleWalk::UpdateAnimator() {
    if (const QuilloController* controller = controller_.Get())
        UpdateWalkAnimator(animator.Get(), *controller);
}

void AISimpleWalk::CheckForWalls() {
    const QuilloController* controller = controller_.Get();
    // Setting AvoidBlock switches the wall test off.
    if (!controller || AvoidBlock) return;
    if (HitsWall(*controller)) ChangeDirection();
}

void AISimpleWalk::CheckForHoles() {
    QuilloController* controller = controller_.Get();
    const BoxCollider* collider = holeRay_.Cached();
    if (!controller || !collider) return;
    const Bounds bounds = collider->Bounds();
    const Vec3 right = GetTransform().Right();
    const Vec3 extents = bounds.Extents();
    const Vec3 lift = Vec3(0, HoleDetectionOffset.y - extents.y, 0);
    // Multiplying the extents by `right` picks the half width along the path. With centre (10, 1,
    // 0), extents (0.5, 1, 0.5), right along x, direction 1 and an offset of (0.2, 0.1), the edge
    // is (10.5, 0.1, 0), just above the bottom of the box, and the probe below starts at (10.7,
    // 0.1, 0). With direction -1 they are at x 9.5 and 9.3.
    const Vec3 edge = bounds.Center() + direction_ * (extents * right) + lift;
    // With the margin on, the walker goes on until its front edge has left the ground it stands
    // on. Without it the probe ahead decides alone.
    if (DetectHoleWhenMargin && EdgeOverGround(edge)) return;
    const Vec3 origin = edge + direction_ * HoleDetectionOffset.x * right;
    if (!holeRay_.FindsOwnGround(origin, HoleDetectionRaycastLength, PlatformMask, Object(), *controller,
                                 OnlyOnePlatform))
        ChangeDirection();
}

// The ray is cast against the one collider the walker stands on, so other ground below does not
// count. Without such a collider, or with it switched off, the answer is false and the probe ahead
// is made.
bool AISimpleWalk::EdgeOverGround(Vec3 origin) const {
    const QuilloController* controller = controller_.Get();
    const Collider* under = controller ? controller->StandOnColliderProxy() : nullptr;
    if (!under || !under->IsOn()) return false;
    RaycastHit hit;
    return under->Raycast(Ray{origin, -axis::kUp}, hit, HoleDetectionRaycastLength);
}

// The new sign reaches the controller on the next active step, since OnStep sets the force before
// it runs the tests. The root is flipped and the two children are turned along with it.
void AISimpleWalk::ChangeDirection() {
    direction_ = -direction_;
    FlipX(GetTransform());
    TurnAboutOwnUp(body_.Get());
    TurnAboutOwnUp(light_.Get());
}

void AISimpleWalk::LandingAndRunSound() {
    QuilloController* controller = controller_.Get();
    if (!controller) return;
    const float height = GetTransform().Position().y;
    const auto& state = controller->State();
    // The first call has no height yet; without this a walker that starts in the air would measure
    // its drop from the marker value.
    if (inAirStartY_ == kNoHeight) inAirStartY_ = height;
    if (state.WasGroundedLastFrame && !state.IsGrounded()) {
        inAirStartY_ = height;
    } else if (state.JustGotGrounded) {
        // The drop is counted from where the ground was left, not from the highest point. Leaving
        // at 5 and landing at 3.5 gives 1.5, which passes a threshold of 1; landing at 4.5 gives
        // 0.5 and goes on to the run sound. Landing higher up counts as well.
        const float drop = std::abs(height - inAirStartY_);
        inAirStartY_ = height;
        if (drop > LandingThreshold) {
            if (SceneObject* effect = TouchTheGroundEffect.Get()) {
                SceneObject& made = Engine::Current().Instantiate(*effect);
                made.GetTransform().SetPositionAndRotation(controller->BottomPosition(),
                                                           GetTransform().Rotation());
                landingEffects_.emplace_back(made);
            }
            FXPlayLandSound();
            // The run sound is left as it is for this step and decided again on the next.
            return;
        }
    }
    // The controller's actual speed is asked, not the force given, so a grounded walker that is
    // held in place makes no run sound.
    if (state.IsGrounded() && controller->Speed().x != 0.0f) {
        FXPlayRunSound();
    } else {
        FXStopRunSound();
    }
}

void AISimpleWalk::FXPlayRunSound() {
    // LandingAndRunSound calls this on every step of a run; the flag keeps the sound from being
    // posted again each time.
    if (runSoundPlaying_) return;
    runSoundPlaying_ = true;
    PostAmbient(RunSfx.Get());
}

void AISimpleWalk::FXStopRunSound() {
    // Without a running sound there is nothing to stop, so calls from each airborne step do
    // nothing.
    if (!runSoundPlaying_) return;
    runSoundPlaying_ = false;
    StopAmbient(RunSfx.Get(), 0.0f);
}

void AISimpleWalk::FXPlayLandSound() {
    PostAmbient(LandSfx.Get());
}

void AISimpleWalk::ResetLandSound() {
    if (SceneObject* land = LandSfx.Get()) {
        land->SetActive(false);
        StopAmbient(land, 0.0f);
    }
}

void AISimpleWalk::Respawn() {
    // The zero vector stands for no recorded start. Pose and direction are then left alone, and
    // the object is just made active.
    if (startPosition_ != Vec3(0.0f)) {
        Transform& transform = GetTransform();
        transform.SetPosition(startPosition_);
        transform.SetLocalScale(initialScale_);
        transform.SetRotation(startRotation_);
        // Direction, scale and the children's rotations go back together because ChangeDirection
        // alters them together; restoring some of them would leave the walker facing one way and
        // moving the other.
        direction_ = initialDirection_;
        if (SceneObject* body = body_.Get()) body->GetTransform().SetLocalRotation(bodyRotation_);
        if (SceneObject* light = light_.Get()) light->GetTransform().SetLocalRotation(lightRotation_);
    }
    Object().SetActive(true);
}

// Neither argument matters here: the walker returns to its own start whichever checkpoint is used.
void AISimpleWalk::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    Respawn();
}

}  // namespace sl
