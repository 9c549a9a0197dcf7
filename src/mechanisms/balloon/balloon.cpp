/*
 * Turns depth, wind and a climber into two stored forces, then applies them to a physics body. The
 * lift is worked out each frame and used in the fixed step, while the sideways force stays as last
 * set. The handle's ladder reports who is climbing, which affects the lift and tells a burst whom
 * to release. A burst deactivates the object, and the disable handler puts it back at its start
 * and has the game manager run the delayed return.
 */
#include "mechanisms/balloon/balloon.h"

#include <cmath>
#include <string_view>

#include "core/game_manager.h"
#include "level/ladder.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/projection_view.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/vector_ops.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kKillTag = "KillOnTouch";
constexpr std::string_view kWindProxyName = "WindProxy";
constexpr Vec3 kUp{0, 1, 0};
}  // namespace

void Balloon::Describe(TypeInfo<Balloon>& type) {
    type.Field("handle", &Balloon::handle)
        .Field("explodeVFX", &Balloon::explodeVFX)
        .Field("horizontalThreshold", &Balloon::horizontalThreshold)
        .Field("verticalForce", &Balloon::verticalForce)
        .Field("horizontalDir", &Balloon::horizontalDir)
        .Field("horizontalForce", &Balloon::horizontalForce)
        .Field("playerGravityScale", &Balloon::playerGravityScale)
        .Field("playerDepthThrehold", &Balloon::playerDepthThrehold)
        .Field("verticelForcePerUnit", &Balloon::verticelForcePerUnit)
        .Field("WindProxy", &Balloon::WindProxy)
        .Field("WindInflence", &Balloon::WindInflence)
        .Operation("AddVerticalForce", &Balloon::AddVerticalForce)
        .Operation("ResetVerticalForce", &Balloon::ResetVerticalForce)
        .Operation("AddHorizontalForce", &Balloon::AddHorizontalForce)
        .Operation("ResetHorizontalForce", &Balloon::ResetHorizontalForce)
        .Operation("OnLadderEnter", &Balloon::OnLadderEnter)
        .Operation("OnLadderStay", &Balloon::OnLadderStay)
        .Operation("OnLadderExit", &Balloon::OnLadderExit);
}

// Adds to the configured base, not to the current value: with a base of 10, two calls with 3 give
// 13, not 16.
void Balloon::AddVerticalForce(float force) {
    verticalForce_ = verticalForce + force;
}
void Balloon::ResetVerticalForce() {
    verticalForce_ = verticalForce;
}
// Replaces an earlier boost in the same way, but lasts until reset, since the frame update does
// not touch the sideways force.
void Balloon::AddHorizontalForce(float force) {
    horizontalForce_ = horizontalForce + force;
}
void Balloon::ResetHorizontalForce() {
    horizontalForce_ = horizontalForce;
}
void Balloon::ResetForces() {
    ResetVerticalForce();
    ResetHorizontalForce();
}

QuilloController* Balloon::Climber() const {
    return controller_.Get();
}

void Balloon::OnLadderEnter(Ref<QuilloController> controller) {
    controller_ = controller;
}
void Balloon::OnLadderExit(Ref<QuilloController>) {
    controller_ = nullptr;
}

void Balloon::SetKinematic(bool kinematic) {
    if (Rigidbody* body = rb_.Get()) body->SetIsKinematic(kinematic);
}

void Balloon::OnWake() {
    // Whichever of OnWake and OnEnable comes first records the start position; the flag keeps
    // later activations from overwriting it with a drifted one.
    if (!initialized_) {
        orgPosition_ = GetTransform().Position();
        initialized_ = true;
    }
    rb_ = GetComponent<Rigidbody>();
    SetKinematic(true);
    ResetForces();
    if (Ladder* ladder = handle.Get()) {
        // The ladder then holds the climber at its height and carries it along.
        ladder->onlyChangeHeight = true;
        ladder->attachPlayer = true;
    }
    RegisterWindProxy(false);
}

void Balloon::OnEnable() {
    SetKinematic(false);
    if (!initialized_) {
        orgPosition_ = GetTransform().Position();
        initialized_ = true;
    }
    // Retried on each enable until a camera with an orbit is found; without one the balloon does
    // not freeze during turns.
    if (!orbit_) {
        Camera* camera = Camera::Main();
        orbit_ = camera ? camera->GetComponent<TouchOrbit>() : nullptr;
    }
}

void Balloon::OnDisable() {
    SetKinematic(true);
    if (initialized_) {
        GetTransform().SetPosition(orgPosition_);
        ResetForces();
    }
    // Any switched-off balloon comes back, not only a burst one.
    GameManager* game = GameManager::Instance();
    // The return is scheduled only while the level runs and the object is not being destroyed.
    if (game && game->InLevelRunning && !Object().IsDestroyPending()) game->Start(Respawn(this));
}

Routine Balloon::Respawn(Ref<Balloon> balloon) {
    co_await Seconds(kReturnDelay);
    // The balloon may be gone after the wait, so the reference is resolved again instead of
    // keeping a pointer across it.
    Balloon* self = balloon.Get();
    if (!self) co_return;
    self->Object().SetActive(true);
    self->ReturnToStart();
}

void Balloon::ReturnToStart() {
    GetTransform().SetPosition(orgPosition_);
    ResetForces();
    // Without this the balloon would leave its start with the speed it had before.
    if (Rigidbody* body = rb_.Get()) body->SetVelocity(Vec3(0));
}

void Balloon::OnStep() {
    UpdateLift();
}

// Rebuilds the lift from the base each frame, so nothing accumulates. With the defaults, a player
// at depth 10 and the balloon at 5 give 10 - 2 - 5 = 3 units of extra lead, so the lift is 10 + 3
// * 0.5 = 11.5. A player hanging on the handle in the air lowers it to 10.5. Without a player or
// goal view the previous lift stays.
void Balloon::UpdateLift() {
    if (!player_) player_ = Engine::Current().FindWithTag(kPlayerTag);
    SceneObject* player = player_.Get();
    SceneObject* goal = ProjectionView::GoalPose();
    if (!player || !goal) return;
    const Vec3 o = goal->GetTransform().Position();
    const Vec3 v = goal->GetTransform().Forward();
    const float dP = ViewDepth(player->GetTransform().Position(), o, v);
    const float dB = ViewDepth(GetTransform().Position(), o, v);
    float lift = verticalForce;
    // Nearer the camera than the player by more than the lead, the balloon looks bigger: it pulls harder.
    if (dB < dP - playerDepthThrehold) lift += (dP - playerDepthThrehold - dB) * verticelForcePerUnit;
    QuilloController* climber = controller_.Get();
    // Only the tagged player weighs on the balloon; another walker on the handle leaves the lift
    // unchanged.
    if (climber && &climber->Object() == player && !climber->State().IsGrounded()) lift -= playerGravityScale;
    verticalForce_ = lift;
}

void Balloon::OnFixedStep() {
    Rigidbody* body = rb_.Get();
    if (!body) return;
    if (TouchOrbit* orbit = orbit_.Get(); orbit && orbit->InRotation()) {
        // Being kinematic holds the balloon still while the view turns; the first fixed step after
        // the turn releases it.
        body->SetIsKinematic(true);
        return;
    }
    body->SetIsKinematic(false);
    Vec3 f = kUp * verticalForce_;
    // The direction is normalized, so its length does not change the push. With the defaults the
    // force is 1, above the threshold of 0.8, so the balloon drifts even without a boost.
    if (horizontalForce_ >= horizontalThreshold) f += Normalized(horizontalDir) * horizontalForce_;
    body->AddForce(f, ForceMode::Force);
}

void Balloon::OnCollisionEnter(const Collision& collision) {
    const Collider* other = collision.collider;
    if (!other || !other->Object().CompareTag(kKillTag)) return;
    if (!Enabled()) return;
    GameManager* game = GameManager::Instance();
    if (game && game->DisableKillOnTouch()) return;
    const Camera* camera = Camera::Main();
    // Moving along x with the camera looking along z gives 0 and the balloon can burst; with the
    // camera looking along x the result is 1, above 0.8, and the hit is ignored.
    if (camera && std::abs(glm::dot(horizontalDir, camera->GetTransform().Forward())) > kAlongView) return;
    Burst();
}

void Balloon::Burst() {
    if (SceneObject* effect = explodeVFX.Get()) {
        SceneObject& made = Engine::Current().Instantiate(*effect);
        made.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    }
    // Release the climber before deactivating, or the character would stay in its climbing state
    // on a handle that is gone.
    LetGoOfClimber();
    Object().SetActive(false);
}

// Undoes the climb on both sides: the character's ladder flags and climbing speed, then the
// controller's ladder, gravity and collisions.
void Balloon::LetGoOfClimber() {
    QuilloController* controller = controller_.Get();
    if (!handle || !controller) return;
    if (CharacterBehavior* behavior = controller->GetComponent<CharacterBehavior>()) {
        CharacterBehaviorState& state = behavior->BehaviorState();
        state.LadderColliding = false;
        state.LadderStopUpward = false;
        behavior->EnableLadderClimb(false, nullptr);
        state.CanMoveFreely = true;
        state.LadderClimbingSpeed = 0;
    }
    controller->SetLadderColliding(nullptr);
    controller->GravityActive(true);
    controller->CollisionsOn();
}

void Balloon::RegisterWindProxy(bool again) {
    if (!WindProxy) WindProxy = Object().FindChild(kWindProxyName);
    SceneObject* part = WindProxy.Get();
    PseudoPerspective* wind = WindInflence.Get();
    if (!part || !wind) return;
    // Drop the earlier entry first, so a respawn does not register the same part twice.
    if (again) PseudoPerspective::RemoveDynamicObj(part, wind);
    PseudoPerspective::AddDynamicObj(part, wind);
}

void Balloon::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    // Activate at once, so a burst balloon is back for the respawned player without waiting for
    // the delay.
    Object().SetActive(true);
    ReturnToStart();
    RegisterWindProxy(true);
}

}  // namespace sl
