/*
 * Turns stored move inputs and action calls into forces on the QuilloController beside it, and
 * picks the sounds, effects and animator flags that go with the motion. SetHorizontalMove and
 * SetVerticalMove just store values; OnStep reads them, moving horizontally, then vertically, then
 * handling ladder, grip and jump cut. A camera orbit freezes the character by saving and clearing
 * its permissions, and puts them back when the direction has changed. Tuning is read through
 * BehaviorParameters(), and crouching, walking and running write their speed into that same set as
 * MovementSpeed.
 */
#include "player/character_behavior.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/math/scalar.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/render/material_list.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/log.h"
#include "player/character_abilities.h"
#include "player/quillo_controller.h"

namespace sl {

// The names are strings apart from the members, so renaming a member does not rename its entry.
// MovementSpeed is also the live speed: its registered value holds until crouching or running
// first overwrites it.
void CharacterBehaviorParameters::Describe(StructInfo<CharacterBehaviorParameters>& info) {
    using P = CharacterBehaviorParameters;
    info.Field("JumpHeight", &P::JumpHeight)
        .Field("JumpMinimumAirTime", &P::JumpMinimumAirTime)
        .Field("NumberOfJumps", &P::NumberOfJumps)
        .Field("JumpRestrictions", &P::JumpRestrictions)
        .Field("JumpIsProportionalToThePressTime", &P::JumpIsProportionalToThePressTime)
        .Field("MovementSpeed", &P::MovementSpeed)
        .Field("CrouchSpeed", &P::CrouchSpeed)
        .Field("WalkSpeed", &P::WalkSpeed)
        .Field("RunSpeed", &P::RunSpeed)
        .Field("LadderSpeed", &P::LadderSpeed)
        .Field("DashDuration", &P::DashDuration)
        .Field("DashForce", &P::DashForce)
        .Field("DashCooldown", &P::DashCooldown)
        .Field("WallJumpForce", &P::WallJumpForce)
        .Field("WallClingingSlowFactor", &P::WallClingingSlowFactor)
        .Field("DanglingRaycastOrigin", &P::DanglingRaycastOrigin)
        .Field("DanglingRaycastLength", &P::DanglingRaycastLength)
        .Field("CrouchedBoxColliderSize", &P::CrouchedBoxColliderSize)
        .Field("MaxHealth", &P::MaxHealth)
        .Field("DeathForce", &P::DeathForce)
        .Field("SmoothMovement", &P::SmoothMovement)
        .Field("VerticalThreshold", &P::VerticalThreshold)
        .Field("UseDefaultAnimator", &P::UseDefaultAnimator);
}

// The public flags are registered; the private copies that Save fills are not, so they exist just
// at run time.
void CharacterBehaviorPermissions::Describe(StructInfo<CharacterBehaviorPermissions>& info) {
    using P = CharacterBehaviorPermissions;
    info.Field("RunEnabled", &P::RunEnabled)
        .Field("DashEnabled", &P::DashEnabled)
        .Field("JetpackEnabled", &P::JetpackEnabled)
        .Field("JumpEnabled", &P::JumpEnabled)
        .Field("CrouchEnabled", &P::CrouchEnabled)
        .Field("ShootEnabled", &P::ShootEnabled)
        .Field("WallJumpEnabled", &P::WallJumpEnabled)
        .Field("WallClingingEnabled", &P::WallClingingEnabled)
        .Field("MeleeAttackEnabled", &P::MeleeAttackEnabled)
        .Field("DanglingEnabled", &P::DanglingEnabled);
}

// Health is registered as a property, so reads and writes go through Health and SetHealth, while
// the entries added with Field are reached directly as members.
void CharacterBehavior::Describe(TypeInfo<CharacterBehavior>& type) {
    using C = CharacterBehavior;
    type.SingleOnObject()
        .Property("Health", &C::Health, &C::SetHealth)
        .Field("DefaultBehaviorParameters", &C::DefaultBehaviorParameters)
        .Field("Permissions", &C::Permissions)
        .Field("TouchTheGroundEffect", &C::TouchTheGroundEffect)
        .Field("HurtEffect", &C::HurtEffect)
        .Field("TrailEffect", &C::TrailEffect)
        .Field("SqueezeEffect", &C::SqueezeEffect)
        .Field("PlayerJumpSfx", &C::PlayerJumpSfx)
        .Field("PlayerLandSfx", &C::PlayerLandSfx)
        .Field("PlayerHitSfx", &C::PlayerHitSfx)
        .Field("PlayerDieSfx", &C::PlayerDieSfx)
        .Field("PlayerRespawnSfx", &C::PlayerRespawnSfx)
        .Field("PlayerRunSfx", &C::PlayerRunSfx)
        .Field("PlayerClimbSfx", &C::PlayerClimbSfx)
        .Field("PlayerLandSwitch", &C::PlayerLandSwitch)
        .Field("PlayeRunSwitch", &C::PlayeRunSwitch)
        .Field("PlayeClimbSwitch", &C::PlayeClimbSwitch)
        .Field("PlayerLandEvent", &C::PlayerLandEvent)
        .Field("PlayerDieEvent", &C::PlayerDieEvent)
        .Field("PlayerRespawnEvent", &C::PlayerRespawnEvent)
        .Field("LandingThreshold", &C::LandingThreshold)
        .Field("IdleStateName", &C::IdleStateName)
        .Field("LookWeight", &C::LookWeight)
        .Field("LookTarget", &C::LookTarget)
        .Field("PushFrameThreshold", &C::PushFrameThreshold)
        .Field("PushBoxSizeScale", &C::PushBoxSizeScale)
        .Operation("RecalculateRays", &C::RecalculateRays)
        .Operation("RunStart", &C::RunStart)
        .Operation("RunStop", &C::RunStop)
        .Operation("JumpStart", &C::JumpStart)
        .Operation("JumpStop", &C::JumpStop)
        .Operation("Dash", &C::Dash)
        .Operation("Grip", &C::Grip)
        .Operation("WallClinging", &C::WallClinging)
        .Operation("Dangling", &C::Dangling)
        .Operation("SetHorizontalMove", &C::SetHorizontalMove)
        .Operation("SetVerticalMove", &C::SetVerticalMove)
        .Operation("Respawn", &C::Respawn)
        .Operation("Disable", &C::Disable)
        .Operation("Flip", &C::Flip)
        .Operation("ResetParameters", &C::ResetParameters)
        .Operation("ResetPosition", &C::ResetPosition)
        .Operation("AvoidHole", &C::AvoidHole)
        .Operation("PickCup", &C::PickCup)
        .Operation("Kill", &C::Kill);
}

namespace {
/// Inputs within this band walk nowhere.
constexpr float kWalkDeadZone = 0.1f;
/// Frames after a crouch change before the rays are recomputed.
constexpr float kRecalculateRaysFrames = 10;
/// Friction scale of a slippery surface.
constexpr float kSlipperyFrictionScale = 10;

/// Interpolation with the factor clamped to 0..1.
float LerpClamped(float from, float to, float t) {
    // The clamp stops a long frame from overshooting: a rate of 10 over 0.2 s gives a factor of 2,
    // which is cut to 1 and lands exactly on the target.
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

CharacterBehavior::CharacterBehavior() = default;
CharacterBehavior::~CharacterBehavior() = default;

// There is one saved set, not a stack. A second Save after DisableAll would store all false, and
// Restore could then no longer bring the real flags back.
void CharacterBehaviorPermissions::Save() {
    runEnabled_ = RunEnabled;
    dashEnabled_ = DashEnabled;
    jetpackEnabled_ = JetpackEnabled;
    jumpEnabled_ = JumpEnabled;
    crouchEnabled_ = CrouchEnabled;
    shootEnabled_ = ShootEnabled;
    wallJumpEnabled_ = WallJumpEnabled;
    wallClingingEnabled_ = WallClingingEnabled;
    meleeAttackEnabled_ = MeleeAttackEnabled;
    danglingEnabled_ = DanglingEnabled;
}

// Keeps no copy itself, so Save has to come first if the flags are to return.
void CharacterBehaviorPermissions::DisableAll() {
    RunEnabled = DashEnabled = JetpackEnabled = JumpEnabled = CrouchEnabled = false;
    ShootEnabled = WallJumpEnabled = WallClingingEnabled = MeleeAttackEnabled = DanglingEnabled = false;
}

// Writes back the full set, so a permission changed between Save and Restore is lost.
void CharacterBehaviorPermissions::Restore() {
    RunEnabled = runEnabled_;
    DashEnabled = dashEnabled_;
    JetpackEnabled = jetpackEnabled_;
    JumpEnabled = jumpEnabled_;
    CrouchEnabled = crouchEnabled_;
    ShootEnabled = shootEnabled_;
    WallJumpEnabled = wallJumpEnabled_;
    WallClingingEnabled = wallClingingEnabled_;
    MeleeAttackEnabled = meleeAttackEnabled_;
    DanglingEnabled = danglingEnabled_;
}

void CharacterBehaviorState::Initialize() {
    CanShoot = CanMelee = CanDash = CanMoveFreely = CanJetpack = CanFlip = true;
    AvoidHole = Dashing = Running = Crouching = CrouchingPreviously = LookingUp = WallClinging = false;
    Jetpacking = Diving = Firing = FiringStop = MeleeAttacking = LadderColliding = false;
    LadderTopColliding = LadderClimbing = InButtonActivatedZone = false;
    ButtonActivatedZone = nullptr;
    LadderClimbingSpeed = 0;
    FiringDirection = 3;
}

// Runs once per step, after movement. A block on shooting therefore lasts until the next call and
// must be set again to hold, and FiringStop survives for as long as Firing does.
void CharacterBehaviorState::UpdateReset() {
    CanShoot = true;
    JustStartedJumping = false;
    if (!Firing) FiringStop = false;
}

// The reference is writable and not a copy: speeds written through it change the override in use,
// or the defaults themselves when there is none.
CharacterBehaviorParameters& CharacterBehavior::BehaviorParameters() {
    return overrideParameters_ ? *overrideParameters_ : DefaultBehaviorParameters;
}

const CharacterBehaviorParameters& CharacterBehavior::ActiveParameters() const {
    return overrideParameters_ ? *overrideParameters_ : DefaultBehaviorParameters;
}

// Selects the defaults as they stand now; a MovementSpeed that crouching or running wrote into
// them stays.
void CharacterBehavior::ResetParameters() {
    overrideParameters_ = &DefaultBehaviorParameters;
}

QuilloController* CharacterBehavior::Controller() const {
    return controller_.Get();
}

Collider* CharacterBehavior::OwnCollider() const {
    return collider_.Get();
}

float CharacterBehavior::Gravity() const {
    QuilloController* controller = Controller();
    return controller ? controller->Parameters().Gravity : 0;
}

void CharacterBehavior::OnWake() {
    behaviorState_ = CharacterBehaviorState{};
    if (SceneObject* camera = Engine::Current().FindWithTag("MainCamera")) {
        cameraController_ = camera->GetComponent<CameraController>();
    }
    controller_ = GetComponent<QuilloController>();
    jetpack_ = GetComponent<CharacterJetpack>();
    shoot_ = GetComponent<CharacterShoot>();
    collider_ = GetComponent<Collider>();
    if (!controller_)
        log::Warn("CharacterBehavior: {} has no QuilloController; it will not move", Object().Path());
    if (Renderer* renderer = Object().GetComponentInChildren<Renderer>(true)) {
        renderer_ = renderer;
        // A renderer of another kind is still remembered, but leaves material_ unset.
        if (auto* own = dynamic_cast<MaterialRenderer*>(renderer))
            material_ = own->Materials().SharedMaterial();
    }
    for (std::size_t i = 0; i < Object().ComponentCount(); ++i) {
        Component& c = Object().ComponentAt(i);
        if (!c.Enabled()) initialDisabledComponents_.push_back(&c);
    }
    // Sets the field directly, so SetHealth does not run for the starting value.
    health_ = BehaviorParameters().MaxHealth;
    initialPosition_ = GetTransform().Position();
    // The source's own clip and volume are noted at wake; with no source the defaults keep their
    // initial values.
    if (AudioSource* run = PlayerRunSfx.Get()) {
        defaultRunClip_ = run->Clip();
        defaultRunVolume_ = run->Volume();
    }
    if (AudioSource* climb = PlayerClimbSfx.Get()) {
        defaultClimbClip_ = climb->Clip();
        defaultClimbVolume_ = climb->Volume();
    }
}

void CharacterBehavior::OnStart() {
    animator_ = GetComponent<Animator>();
    CollectAnimatorParameters();
    // A positive x scale means facing right. Flip follows the same rule, so a level can place the
    // character facing left by giving it a negative scale.
    isFacingRight_ = GetTransform().LocalScale().x > 0;
    behaviorState_.Initialize();
    // Initialize leaves the jump count and CanJump alone, so they are set here.
    behaviorState_.NumberOfJumpsLeft = BehaviorParameters().NumberOfJumps;
    behaviorState_.CanJump = true;
    // The camera may wake after the player, so it is looked for again here.
    HookOrbit();
}

void CharacterBehavior::OnEnable() {
    HookOrbit();
}

// May be called repeatedly: a nonzero id means the handlers are already attached, so OnEnable and
// OnStart cannot add them twice. With no orbit found the id stays 0 and the next call tries again.
void CharacterBehavior::HookOrbit() {
    if (rotationStartedId_ != 0) return;
    if (!orbit_) {
        if (Camera* main = Camera::Main()) orbit_ = main->GetComponent<TouchOrbit>();
    }
    if (TouchOrbit* orbit = orbit_.Get()) {
        rotationStartedId_ = orbit->OnRotationStarted.Add(*this, [this] { OnRotationStarted(); });
        dirChangedId_ = orbit->OnDirChanged.Add(*this, [this] { OnDirChanged(); });
    }
}

void CharacterBehavior::OnDisable() {
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.Remove(rotationStartedId_);
        orbit->OnDirChanged.Remove(dirChangedId_);
    }
    // Cleared even when the orbit is already gone, since a leftover id would make HookOrbit skip
    // the next enable.
    rotationStartedId_ = dirChangedId_ = 0;
}

// A scripted turn may start during an orbit step: saving again would store the frozen values.
void CharacterBehavior::OnRotationStarted() {
    if (frozenByOrbit_) return;
    frozenByOrbit_ = true;
    // Saved before it is cleared, like the permissions below; in the other order the frozen values
    // would be what comes back.
    savedCanMoveFreely_ = behaviorState_.CanMoveFreely;
    behaviorState_.CanMoveFreely = false;
    if (CharacterShoot* shoot = shoot_.Get()) shoot->ShootStop();
    Permissions.Save();
    Permissions.DisableAll();
    // Stops OnStep until OnDirChanged, even on steps where the orbit no longer reports a rotation.
    updateEnabled_ = false;
}

void CharacterBehavior::OnDirChanged() {
    // Without a matching start there is nothing valid to restore, and Restore would overwrite the
    // current permissions with an old set.
    if (!frozenByOrbit_) return;
    frozenByOrbit_ = false;
    behaviorState_.CanMoveFreely = savedCanMoveFreely_;
    Permissions.Restore();
    if (CharacterShoot* shoot = shoot_.Get()) shoot->ShootStart();
    updateEnabled_ = true;
}

void CharacterBehavior::OnStep() {
    if (orbit_ && orbit_->InRotation()) return;
    if (!updateEnabled_) return;
    if (GameManager* gm = GameManager::Instance(); gm && gm->Paused()) return;
    if (!controller_) return;
    // EveryFrame goes first because it refreshes normalizedHorizontalSpeed_ and the ladder state,
    // which the sound choice reads. The push timer counts down once per step that gets this far,
    // so a pause or an orbit also holds it.
    EveryFrame();
    SelectLoopSounds();
    AdvancePushTimer();
}

void CharacterBehavior::SelectLoopSounds() {
    const QuilloControllerState& state = controller_->State();
    // This call matters for jumping as well as sound: the landing step refills the jumps here. It
    // runs for a dead character too, as EveryFrame's early return does not end the step.
    if (state.JustGotGrounded) {
        behaviorState_.NumberOfJumpsLeft = BehaviorParameters().NumberOfJumps;
        FXStopClimbSound();
    } else if (state.IsGrounded() && normalizedHorizontalSpeed_ != 0) {
        // Tested before the ladder, so walking on the ground at a ladder's foot takes the run
        // sound and not the climb sound.
        FXPlayRunSound();
    } else if (behaviorState_.LadderClimbing) {
        if (verticalMove_ == 0) {
            FXStopClimbSound();
        } else {
            FXPlayClimbSound();
        }
    } else {
        FXStopRunSound();
    }
}

// The animator is updated first and so shows the state left by the previous step. Horizontal
// movement runs before vertical, which means a crouch speed set in one step is first used in the
// next.
void CharacterBehavior::EveryFrame() {
    if (BehaviorParameters().UseDefaultAnimator) UpdateAnimator();
    QuilloController* controller = Controller();
    if (!controller) return;
    if (behaviorState_.IsDead) {
        // Repeated on each step while dead, so no sideways force set earlier carries the body on.
        controller->SetHorizontalForce(0);
        return;
    }
    HorizontalMovement();
    VerticalMovement();
    behaviorState_.UpdateReset();
    // Cleared after VerticalMovement, which reads Jumping on this same landing step to decide on
    // dust and sound.
    if (controller->State().JustGotGrounded) {
        behaviorState_.Jumping = false;
        behaviorState_.DoubleJumping = false;
    }
    ClimbLadder();
    // A grip holds the character against gravity for as long as it lasts.
    Grip();
    JumpCut();
}

// The value stays until the next call, so letting go of the control has to be reported as 0.
void CharacterBehavior::SetHorizontalMove(float value) {
    horizontalMove_ = value;
}

void CharacterBehavior::SetVerticalMove(float value) {
    verticalMove_ = value;
}

void CharacterBehavior::HorizontalMovement() {
    QuilloController* controller = Controller();
    // While movement is blocked the whole method is skipped: the last force and
    // normalizedHorizontalSpeed_ stay as they were rather than dropping to zero.
    if (!controller || !behaviorState_.CanMoveFreely) return;
    // The input is not rescaled past the dead zone: 0.1 gives 0, while 0.5 stays 0.5 and walks at
    // half speed.
    const float n =
        (horizontalMove_ > kWalkDeadZone || horizontalMove_ < -kWalkDeadZone) ? horizontalMove_ : 0;
    normalizedHorizontalSpeed_ = n;
    // Needs a nonzero input, so the character keeps its facing when it stops.
    if ((n > 0 && !isFacingRight_) || (n < 0 && isFacingRight_)) Flip();

    const CharacterBehaviorParameters& tuning = BehaviorParameters();
    const QuilloControllerParameters& body = controller->Parameters();
    const float acceleration =
        controller->State().IsGrounded() ? body.SpeedAccelerationOnGround : body.SpeedAccelerationInAir;
    const float current = controller->Speed().x;
    // Smoothing closes part of the gap per step: from 0 towards 8, with acceleration 10 and a step
    // of 0.02, the factor is 0.2 and the speed becomes 1.6.
    float v = tuning.SmoothMovement
                  ? LerpClamped(current, n * tuning.MovementSpeed, acceleration * Time::DeltaTime())
                  : n * tuning.MovementSpeed;
    const float friction = controller->Friction();
    // Friction above 1 slows: 8 at friction 2 becomes 4. Between 0 and 1 it slides: friction 0.1
    // at a step of 0.02 gives a factor of 0.02, so the speed changes by 2% of the gap. Exactly 0
    // or 1 leaves the speed alone.
    if (friction > 1) {
        v /= friction;
    } else if (friction > 0 && friction < 1) {
        v = LerpClamped(current, v, Time::DeltaTime() * friction * kSlipperyFrictionScale);
    }
    controller->SetHorizontalForce(v);
}

void CharacterBehavior::VerticalMovement() {
    QuilloController* controller = Controller();
    if (!controller) return;
    const QuilloControllerState& state = controller->State();
    // Not const, because the crouch code below writes MovementSpeed through it.
    CharacterBehaviorParameters& tuning = BehaviorParameters();
    const bool grounded = state.IsGrounded();

    behaviorState_.LookingUp = verticalMove_ > tuning.VerticalThreshold && grounded;
    // The view is also reset on steps spent crouching, so LookDown has to come later in the same
    // step to take effect.
    if (CameraController* camera = cameraController_.Get()) {
        if (behaviorState_.LookingUp) {
            camera->LookUp();
        } else {
            camera->ResetLookUpDown();
        }
    }

    const float height = GetTransform().Position().y;
    if (state.WasGroundedLastFrame && !grounded) {
        takeOffHeight_ = height;
    } else if (state.JustGotGrounded) {
        // Filters out small steps and brief losses of ground: with a LandingThreshold of 0.5, a
        // 0.2 step down is silent and a drop of 2 is not. Landing higher counts the same way, and
        // a jump or a stompable hit counts at any height.
        const bool counts = behaviorState_.Jumping || state.IsHitStompable ||
                            std::abs(height - takeOffHeight_) > LandingThreshold;
        takeOffHeight_ = height;
        if (counts) {
            ShowLandingDust();
            FXPlayLandSound();
        }
    }

    // Looking up and landing effects come before this test, so they still work while movement is
    // blocked.
    if (!behaviorState_.CanMoveFreely) return;

    // Runs on each step that down is held, so the small collider and the crouch speed are applied
    // again every time.
    if (verticalMove_ < -tuning.VerticalThreshold && grounded && Permissions.CrouchEnabled) {
        behaviorState_.Crouching = true;
        controller->ResizeCollider(tuning.CrouchedBoxColliderSize);
        tuning.MovementSpeed = tuning.CrouchSpeed;
        behaviorState_.Running = false;
        if (CameraController* camera = cameraController_.Get()) camera->LookDown();
    } else if (behaviorState_.Crouching) {
        // True when the character may not stand up yet.
        if (controller->CanGoBackToOriginalSize()) {
            // Still crouched under something low: jumping stays off, and standing up is tried
            // again on the next step.
            behaviorState_.CanJump = false;
        } else {
            // MovementSpeed still holds the crouch speed here, so walking speed has to be put
            // back.
            if (!behaviorState_.Running) tuning.MovementSpeed = tuning.WalkSpeed;
            behaviorState_.Crouching = false;
            controller->ResetColliderSize();
            behaviorState_.CanJump = true;
        }
    }

    // Reacts to the change, both down and up, so a held crouch does not start a routine on every
    // step. The delay is ten frames at the current length: 0.2 s at 0.02 s a frame.
    if (behaviorState_.Crouching != behaviorState_.CrouchingPreviously) {
        Start(RecalculateRaysLater(Time::DeltaTime() * kRecalculateRaysFrames), "RecalculateRays");
    }
    behaviorState_.CrouchingPreviously = behaviorState_.Crouching;
}

// The controller is looked up after the wait, inside RecalculateRays, so one that has gone by then
// is simply skipped.
Routine CharacterBehavior::RecalculateRaysLater(float delay) {
    co_await Seconds(delay);
    RecalculateRays();
}

void CharacterBehavior::RecalculateRays() {
    if (QuilloController* controller = Controller()) controller->SetRaysParameters();
}

// Just changes the speed that HorizontalMovement reads next. It refuses while crouching, as the
// run speed would otherwise replace the crouch speed.
void CharacterBehavior::RunStart() {
    QuilloController* controller = Controller();
    if (!controller || !Permissions.RunEnabled || !behaviorState_.CanMoveFreely) return;
    if (!controller->State().IsGrounded() || behaviorState_.Crouching) return;
    BehaviorParameters().MovementSpeed = BehaviorParameters().RunSpeed;
    behaviorState_.Running = true;
}

// Has no conditions, unlike RunStart, so a run can be ended in the air or after the permission was
// taken away.
void CharacterBehavior::RunStop() {
    BehaviorParameters().MovementSpeed = BehaviorParameters().WalkSpeed;
    behaviorState_.Running = false;
}

// Meant to be called repeatedly while a push lasts. The first call starts it; later ones add 1,
// which balances the 1 that AdvancePushTimer takes off per step, so the push lives on while the
// calls keep coming.
void CharacterBehavior::Pushing() {
    QuilloController* controller = Controller();
    if (pushCounter_ != kPushIdle) {
        ++pushCounter_;
        return;
    }
    pushCounter_ = 0;
    UpdateAnimatorParamBool("Pushing", true);
    if (!controller) return;
    // Done at the start of a push alone: the factor applies to the proxy's current size, so
    // repeating it could compound, 0.8 and then 0.64.
    if (BoxCollider* box = controller->ColliderProxy()) {
        const Vec3 size = box->Size();
        controller->ResizeCollider(Vec2(size.x, size.y) * PushBoxSizeScale);
    }
}

void CharacterBehavior::AdvancePushTimer() {
    if (pushCounter_ == kPushIdle) return;
    --pushCounter_;
    // Lets a push outlast short gaps between calls. With a PushFrameThreshold of 3, a count of 0
    // falls through -1, -2 and -3, and the push ends at -4. kPushIdle marks that no push is
    // running, so it must lie outside the values the count passes through.
    if (pushCounter_ < -PushFrameThreshold) {
        UpdateAnimatorParamBool("Pushing", false);
        pushCounter_ = kPushIdle;
        if (QuilloController* controller = Controller()) controller->ResetColliderSize();
    }
}

// Mirrors the object by negating its x scale. When CanFlip is false the facing flag stays too, so
// HorizontalMovement asks again on its next run with the same input.
void CharacterBehavior::Flip() {
    if (!behaviorState_.CanFlip) return;
    Transform& tm = GetTransform();
    Vec3 scale = tm.LocalScale();
    scale.x = -scale.x;
    tm.SetLocalScale(scale);
    isFacingRight_ = scale.x > 0;
    if (CharacterJetpack* jetpack = jetpack_.Get()) {
        if (SceneObject* visual = jetpack->Visual()) visual->GetTransform().Rotate(Vec3(0, 180, 0));
    }
    // Told last, when the scale and the facing flag already hold the new direction.
    if (CharacterShoot* shoot = shoot_.Get()) shoot->Flip();
}

}  // namespace sl
