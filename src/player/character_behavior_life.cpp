/*
 * Takes the character through damage, death and return, and passes its state on to the animator
 * and the sound system. `TakeDamage` lowers health and leaves the death itself to the level
 * manager; `Kill` shuts down collisions, gravity and collider, and the respawn methods restore the
 * character at a start or spawn point. Animator writes pass only for names gathered by
 * `CollectAnimatorParameters`, so that must run before `UpdateAnimator` has an effect. The loop
 * sounds remember the last switch they set, so repeated calls on one surface do not set it again.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/level_manager.h"
#include "core/qv_image.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/material_list.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "player/surface_modifier.h"

namespace sl {

namespace {
// `TakeDamage` makes this layer ignore the two below. The setting applies to whole layers, so it
// affects other objects on them as well as the character.
constexpr int kDamageLayer = 9;
constexpr int kDamageIgnoredLayerA = 12;
constexpr int kDamageIgnoredLayerB = 13;
/// Seconds before the damage layers touch again.
constexpr float kDamageLayerDelay = 0.5f;
/// The hurt flicker: its colour (255, 20, 20), how often it flips and for how long.
constexpr Color kHurtColor{1, 20 / 255.0f, 20 / 255.0f, 1};
// Over the duration below, 0.5 / 0.05 gives about ten flips.
constexpr float kHurtFlickerSeconds = 0.05f;
// Equal to `kDamageLayerDelay`, so the flicker lasts about as long as the damage layers stay
// apart; change the two together.
constexpr float kHurtFlickerDuration = 0.5f;
constexpr float kDieVolume = 4;
constexpr float kLandVolume = 1;
/// The source's own volume.
constexpr float kOwnVolume = -1;
/// The look-at's body and head weights.
constexpr float kLookBodyWeight = 0.2f;
constexpr float kLookHeadWeight = 2.5f;
/// The cup-carrying layer.
constexpr int kCupLayer = 1;

/// The animator parameters the character drives, in the order they are collected.
constexpr std::pair<std::string_view, ParameterType> kAnimatorParameters[] = {
    {"Pushing", ParameterType::Bool},
    {"AvoidHole", ParameterType::Trigger},
    {"Grounded", ParameterType::Bool},
    {"Running", ParameterType::Bool},
    {"Dashing", ParameterType::Bool},
    {"Crouching", ParameterType::Bool},
    {"LookingUp", ParameterType::Bool},
    {"WallClinging", ParameterType::Bool},
    {"Jetpacking", ParameterType::Bool},
    {"Diving", ParameterType::Bool},
    {"LadderClimbing", ParameterType::Bool},
    {"FiringStop", ParameterType::Bool},
    {"Firing", ParameterType::Bool},
    {"MeleeAttacking", ParameterType::Bool},
    {"Jumping", ParameterType::Bool},
    {"DoubleJumping", ParameterType::Bool},
    {"JustStartedJumping", ParameterType::Bool},
    {"CollidingLeft", ParameterType::Bool},
    {"CollidingRight", ParameterType::Bool},
    {"Dangling", ParameterType::Bool},
    {"Speed", ParameterType::Float},
    {"vSpeed", ParameterType::Float},
    {"LadderClimbingSpeed", ParameterType::Float},
    {"FiringDirection", ParameterType::Int},
};

/// Makes the effect from its template on first use, else moves the kept one; then plays it.
void PlayEffect(Ref<SceneObject>& instance, const Ref<SceneObject>& effectTemplate, Vec3 position,
                Quat rotation) {
    // The template is dereferenced without a test, so callers check it first, as `Kill` and
    // `ShowLandingDust` do. One instance is kept for each `Ref`, so a repeat moves the effect
    // instead of adding another.
    if (!instance) {
        instance = &Engine::Current().Instantiate(*effectTemplate);
        instance->GetTransform().SetPositionAndRotation(position, rotation);
    } else {
        instance->GetTransform().SetPositionAndRotation(position, rotation);
        // The kept object may have been switched off since it last played.
        instance->SetActive(true);
    }
    if (auto* particles = instance->GetComponentInChildren<ParticleSystem>()) particles->Play();
}
}  // namespace

void CharacterBehavior::Kill(bool squeeze) {
    if (QuilloController* controller = Controller()) {
        controller->CollisionsOff();
        controller->GravityActive(false);
        controller->SetLadderColliding(nullptr);
    }
    if (Collider* collider = OwnCollider()) collider->SetEnabled(false);
    behaviorState_.IsDead = true;
    // Death does not have to come through `TakeDamage`, so health is brought to zero here too;
    // this also clears a negative value left by a large hit.
    health_ = 0;
    if (QuilloController* controller = Controller()) {
        controller->ResetParameters(false);
        controller->SetHorizontalForce(0);
    }
    normalizedHorizontalSpeed_ = 0;
    ResetParameters();
    // The death force is set after the resets, because the `SetHorizontalForce(0)` above would
    // otherwise cancel its sideways part.
    if (QuilloController* controller = Controller()) controller->SetForce(BehaviorParameters().DeathForce);
    if (TrailEffect) TrailEffect->SetActive(false);
    if (squeeze && SqueezeEffect) ShowSqueezeEffect();
    FXPlayDieSound();
    PickCup(false);
    // `UpdateAnimator` does not write this parameter, so a push cut short by death would keep its
    // pose unless it is cleared here.
    UpdateAnimatorParamBool("Pushing", false);
}

void CharacterBehavior::ShowSqueezeEffect() {
    const Transform& tm = GetTransform();
    PlayEffect(squeezeEffect_, SqueezeEffect, tm.Position(), tm.Rotation());
}

void CharacterBehavior::ShowLandingDust() {
    QuilloController* controller = Controller();
    // The dust appears at the controller's bottom position, not at the character's own, so no
    // controller means no dust.
    if (!TouchTheGroundEffect || !controller) return;
    PlayEffect(groundEffect_, TouchTheGroundEffect, controller->BottomPosition(), GetTransform().Rotation());
}

// Reverses what `Kill` switched off, trail included, and returns to `initialPosition_` with full
// health. Unlike `RespawnAt`, it plays no sound and sends no `OnRespawn` message.
void CharacterBehavior::Respawn() {
    if (QuilloController* controller = Controller()) {
        controller->CollisionsOn();
        controller->GravityActive(true);
    }
    if (Collider* collider = OwnCollider()) collider->SetEnabled(true);
    behaviorState_.IsDead = false;
    health_ = BehaviorParameters().MaxHealth;
    if (QuilloController* controller = Controller()) controller->SetHorizontalForce(0);
    normalizedHorizontalSpeed_ = 0;
    GetTransform().SetPosition(initialPosition_);
    if (TrailEffect) TrailEffect->SetActive(true);
}

void CharacterBehavior::RespawnAt(Transform& spawnPoint, bool forceFlip) {
    // A character facing left is always flipped; `forceFlip` also flips one that faces right.
    if (!isFacingRight_ || forceFlip) Flip();
    behaviorState_.IsDead = false;
    if (Collider* collider = OwnCollider()) collider->SetEnabled(true);
    GetTransform().SetPositionAndRotation(spawnPoint.Position(), spawnPoint.Rotation());
    health_ = BehaviorParameters().MaxHealth;
    if (QuilloController* controller = Controller()) {
        controller->CollisionsOn();
        // Clears force left from before, such as the push given by `Kill`, which would otherwise
        // carry on from the spawn point.
        controller->SetForce(Vec2(0));
        controller->SetBiHorizontalForce(0);
        // Gravity is off when this method ends, unlike after `Respawn`, so whoever wants the
        // character to fall must turn it on.
        controller->GravityActive(false);
    }
    // Components on this list may have been enabled during play; they go back to disabled, and
    // entries that no longer refer to a component are skipped.
    for (const Ref<Component>& component : initialDisabledComponents_) {
        if (component) component->SetEnabled(false);
    }
    // Puts back the material held since creation, and only when another one is in use. A renderer
    // that is not a `MaterialRenderer` is left alone.
    if (auto* renderer = dynamic_cast<MaterialRenderer*>(renderer_.Get()); renderer && material_) {
        if (renderer->Materials().SharedMaterial() != material_)
            renderer->Materials().SetSharedMaterial(material_);
    }
    FXPlayRespawnSound();
    // Sent last, so receivers find the position, health and flags already restored.
    Object().SendMessage("OnRespawn");
}

// Makes the same shutdown as `Kill` but leaves `IsDead` and health alone and applies no death
// force, effect or sound. Nothing here switches collisions, gravity or the collider back on; that
// is left to a later step.
void CharacterBehavior::ResetPosition() {
    Input::Vibrate();
    if (QuilloController* controller = Controller()) {
        controller->CollisionsOff();
        controller->GravityActive(false);
    }
    if (Collider* collider = OwnCollider()) collider->SetEnabled(false);
    if (QuilloController* controller = Controller()) {
        controller->ResetParameters(false);
        controller->SetHorizontalForce(0);
    }
    normalizedHorizontalSpeed_ = 0;
    ResetParameters();
}

// The scene object itself stays active; only this component, the controller and the collider stop.
void CharacterBehavior::Disable() {
    SetEnabled(false);
    if (QuilloController* controller = Controller()) controller->SetEnabled(false);
    if (Collider* collider = OwnCollider()) collider->SetEnabled(false);
}

void CharacterBehavior::TakeDamage(int damage, SceneObject* instigator) {
    FXPlayHitSound();
    if (HurtEffect) {
        // Each hit makes its own instance, unlike the kept landing and squeeze effects, so quick
        // hits can show several at once.
        SceneObject& hurt = Engine::Current().Instantiate(*HurtEffect);
        hurt.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    }
    Physics2D::IgnoreLayerCollision(kDamageLayer, kDamageIgnoredLayerA, true);
    Physics2D::IgnoreLayerCollision(kDamageLayer, kDamageIgnoredLayerB, true);
    Start(ResetLayerCollision(kDamageLayerDelay));
    if (renderer_) Start(QvImage::Flicker(renderer_, kHurtColor, kHurtFlickerSeconds, kHurtFlickerDuration));
    health_ -= damage;
    // With 30 health, a hit of 10 leaves 20 and the character lives; a hit of 50 leaves -20 and
    // asks the level manager for the kill. Without a level manager only the health changes.
    if (health_ <= 0) {
        if (LevelManager* lm = LevelManager::Instance()) lm->KillPlayer(false, false);
    }
}

void CharacterBehavior::GiveHealth(int health, SceneObject* instigator) {
    // Healing stops at the active record's maximum: 80 plus 30 under a maximum of 100 gives 100.
    health_ = std::min(health_ + health, BehaviorParameters().MaxHealth);
}

Animator* CharacterBehavior::GetAnimator() const {
    return animator_.Get();
}

void CharacterBehavior::CollectAnimatorParameters() {
    // Set before the animator check, so it says that the collection ran, not that any name was
    // found.
    animatorParametersMade_ = true;
    Animator* animator = GetAnimator();
    if (!animator) return;
    for (const auto& [name, type] : kAnimatorParameters) {
        // The type must match as well as the name: a `Speed` declared as an integer is left out,
        // and later writes to it are skipped.
        if (animator->HasParameter(name, type)) animatorParameters_.emplace(name);
    }
}

bool CharacterBehavior::IsInIdleState() const {
    Animator* animator = GetAnimator();
    return !animator || animator->CurrentStateInfo(0).IsName(IdleStateName);
}

void CharacterBehavior::UpdateAnimatorParamTrigger(std::string_view name) {
    // A name outside `kAnimatorParameters` never enters the set, so a new parameter must also be
    // added to that table or its writes are dropped silently. The three setters below filter in
    // the same way.
    if (Animator* animator = GetAnimator(); animator && animatorParameters_.contains(name)) {
        animator->SetTrigger(name);
    }
}

void CharacterBehavior::UpdateAnimatorParamBool(std::string_view name, bool value) {
    if (Animator* animator = GetAnimator(); animator && animatorParameters_.contains(name)) {
        animator->SetBool(name, value);
    }
}

void CharacterBehavior::UpdateAnimatorParamFloat(std::string_view name, float value) {
    if (Animator* animator = GetAnimator(); animator && animatorParameters_.contains(name)) {
        animator->SetFloat(name, value);
    }
}

void CharacterBehavior::UpdateAnimatorParamInt(std::string_view name, int value) {
    if (Animator* animator = GetAnimator(); animator && animatorParameters_.contains(name)) {
        animator->SetInteger(name, value);
    }
}

void CharacterBehavior::UpdateAnimator() {
    QuilloController* controller = Controller();
    // `Pushing` and `AvoidHole` are in the table but not written by this method; they are set
    // where those actions happen.
    if (!GetAnimator() || !animatorParametersMade_ || !controller) return;
    const QuilloControllerState& state = controller->State();
    const CharacterBehaviorState& s = behaviorState_;
    UpdateAnimatorParamBool("Grounded", state.IsGrounded());
    // The sign is dropped, so walking left at -0.7 animates like walking right at 0.7. `vSpeed`
    // below keeps its sign, so rising and falling can be told apart.
    UpdateAnimatorParamFloat("Speed", std::abs(normalizedHorizontalSpeed_));
    UpdateAnimatorParamFloat("vSpeed", controller->Speed().y);
    UpdateAnimatorParamBool("Running", s.Running);
    UpdateAnimatorParamBool("Dashing", s.Dashing);
    UpdateAnimatorParamBool("Crouching", s.Crouching);
    UpdateAnimatorParamBool("LookingUp", s.LookingUp);
    UpdateAnimatorParamBool("WallClinging", s.WallClinging);
    UpdateAnimatorParamBool("Jetpacking", s.Jetpacking);
    UpdateAnimatorParamBool("Diving", s.Diving);
    UpdateAnimatorParamBool("LadderClimbing", s.LadderClimbing);
    // Climbing down at -0.5 reaches the animator as 0.5, the same as climbing up.
    UpdateAnimatorParamFloat("LadderClimbingSpeed", std::abs(s.LadderClimbingSpeed));
    UpdateAnimatorParamBool("FiringStop", s.FiringStop);
    UpdateAnimatorParamBool("Firing", s.Firing);
    UpdateAnimatorParamInt("FiringDirection", s.FiringDirection);
    UpdateAnimatorParamBool("MeleeAttacking", s.MeleeAttacking);
    UpdateAnimatorParamBool("Jumping", s.Jumping);
    UpdateAnimatorParamBool("DoubleJumping", s.DoubleJumping);
    UpdateAnimatorParamBool("JustStartedJumping", s.JustStartedJumping);
    UpdateAnimatorParamBool("CollidingLeft", state.IsCollidingLeft);
    UpdateAnimatorParamBool("CollidingRight", state.IsCollidingRight);
    UpdateAnimatorParamBool("Dangling", s.Dangling);
}

void CharacterBehavior::OnLateStep() {
    // The head look-at follows its target after the pose.
    Animator* animator = GetAnimator();
    if (!animator || !LookTarget) return;
    animator->SetLookAtWeight(LookWeight, kLookBodyWeight, kLookHeadWeight);
    animator->SetLookAtPosition(LookTarget->GetTransform().Position());
}

void CharacterBehavior::AvoidHole() {
    UpdateAnimatorParamTrigger("AvoidHole");
}

void CharacterBehavior::PickCup(bool pick) {
    Animator* animator = GetAnimator();
    // The cup layer has index 1, so it exists only when the animator has at least two layers.
    if (animator && animator->LayerCount() > 1) animator->SetLayerWeight(kCupLayer, pick ? 1.0f : 0.0f);
}

void CharacterBehavior::SetLookatTarget(SceneObject* target) {
    if (!GetAnimator()) return;
    LookTarget = target;
    // `OnLateStep` returns early without a target and would leave the last weight in force, so it
    // is cleared here.
    if (!target) GetAnimator()->SetLookAtWeight(0);
}

// A null `surfaceSwitch` means no surface modifier underfoot, and the fallback switch, clip and
// volume apply. An empty one means the surface names no switch, and everything stays as it is.
// `lastSwitch` belongs to the caller, so the run and climb loops are tracked separately.
void CharacterBehavior::PlayLoop(AudioSource* source, const SoundSwitch& fallbackSwitch,
                                 const SoundSwitch* surfaceSwitch, const AudioClip& defaultClip,
                                 float defaultVolume, SoundSwitch& lastSwitch) {
    QuilloController* controller = Controller();
    if (controller && controller->StandingOn()) {
        if (!surfaceSwitch) {
            // On the first call the switch is set and remembered; later calls on the same ground
            // skip it until a different one comes up.
            if (!fallbackSwitch.Empty() && fallbackSwitch != lastSwitch) {
                fallbackSwitch.Set(Object());
                lastSwitch = fallbackSwitch;
            }
            if (source) {
                source->SetClip(defaultClip);
                source->SetVolume(defaultVolume);
            }
        } else if (!surfaceSwitch->Empty() && *surfaceSwitch != lastSwitch) {
            surfaceSwitch->Set(Object());
            lastSwitch = *surfaceSwitch;
        }
    }
    // Runs even with nothing underfoot; the matching stop method switches the object off again.
    if (source) source->Object().SetActive(true);
}

void CharacterBehavior::FXPlayRunSound() {
    AudioSource* source = PlayerRunSfx.Get();
    // With neither a source nor a fallback switch the method ends here, so a surface's own run
    // switch is not used either.
    if (!source && PlayeRunSwitch.Empty()) return;
    QuilloController* controller = Controller();
    SurfaceModifier* surface = controller ? controller->StandingOnSurfaceModifier() : nullptr;
    PlayLoop(source, PlayeRunSwitch, surface ? &surface->xaSwitchRun : nullptr, defaultRunClip_,
             defaultRunVolume_, lastRunSwitch_);
    // Forgetting the climb switch makes the next climb set it again, even if it is the same one as
    // before.
    lastClimbSwitch_ = {};
}

// Nothing else stops the run loop, so it would play on while the character stands still.
void CharacterBehavior::FXStopRunSound() {
    if (AudioSource* source = PlayerRunSfx.Get()) source->Object().SetActive(false);
}

void CharacterBehavior::FXPlayClimbSound() {
    AudioSource* source = PlayerClimbSfx.Get();
    if (!source && PlayeClimbSwitch.Empty()) return;
    QuilloController* controller = Controller();
    SurfaceModifier* surface = controller ? controller->StandingOnSurfaceModifier() : nullptr;
    PlayLoop(source, PlayeClimbSwitch, surface ? &surface->xaSwitchClimb : nullptr, defaultClimbClip_,
             defaultClimbVolume_, lastClimbSwitch_);
}

void CharacterBehavior::FXStopClimbSound() {
    if (AudioSource* source = PlayerClimbSfx.Get()) source->Object().SetActive(false);
}

void CharacterBehavior::FXPlayLandSound() {
    QuilloController* controller = Controller();
    // A surface counts only while the character stands on something; otherwise the default landing
    // sound below is used.
    SurfaceModifier* surface =
        controller && controller->StandingOn() ? controller->StandingOnSurfaceModifier() : nullptr;
    if (surface) {
        // A surface without a land switch lands silently.
        if (surface->xaSwitchLand.Empty()) return;
        // The comparison spares only the switch; the event is posted on every landing.
        if (surface->xaSwitchLand != lastLandSwitch_) {
            surface->xaSwitchLand.Set(Object());
            lastLandSwitch_ = surface->xaSwitchLand;
        }
        PlayerLandEvent.Post(Object());
        // A surface with a land switch sounds through the event alone, without the `PlayerLandSfx`
        // clip.
        return;
    }
    if (!PlayerLandSwitch.Empty() && PlayerLandSwitch != lastLandSwitch_) {
        PlayerLandSwitch.Set(Object());
        lastLandSwitch_ = PlayerLandSwitch;
    }
    PlayerLandEvent.Post(Object());
    PlayClip(PlayerLandSfx, kLandVolume);
}

void CharacterBehavior::FXPlayJumpSound() {
    PlayClip(PlayerJumpSfx, kOwnVolume);
}

void CharacterBehavior::FXPlayHitSound() {
    PlayClip(PlayerHitSfx, kOwnVolume);
}

void CharacterBehavior::FXPlayDieSound() {
    // Event and clip are both sent, and level data may fill in either, since an empty clip is
    // dropped in `PlayClip`.
    PlayerDieEvent.Post(Object());
    PlayClip(PlayerDieSfx, kDieVolume);
}

void CharacterBehavior::FXPlayRespawnSound() {
    PlayerRespawnEvent.Post(Object());
    PlayClip(PlayerRespawnSfx, kOwnVolume);
}

void CharacterBehavior::PlayClip(const AudioClip& clip, float volume) {
    // An unset clip or a missing sound manager means silence, so callers need no checks of their
    // own.
    if (clip.Empty()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(clip, Object(), volume);
}

}  // namespace sl
