#pragma once
/// The player character on top of its object's `QuilloController`: turns the stored move inputs
/// into controller forces every frame, jumps, climbs ladders, dies and respawns, drives its
/// animator and makes its sounds. It holds still while the camera orbits and while paused.

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_refs.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "player/can_take_damage.h"
#include "player/character_records.h"

namespace sl {

class Animator;
class AudioSource;
class CameraController;
class CharacterJetpack;
class CharacterShoot;
class Collider;
class Ladder;
class LadderTop;
class Material;
class ParticleSystem;
class QuilloController;
class Renderer;
class SceneObject;
class TouchOrbit;
class Transform;

class CharacterBehavior : public Component, public CanTakeDamage {
public:
    /// Lowest float: the character has not left the ground yet.
    static constexpr float kNoTakeOffHeight = std::numeric_limits<float>::lowest();
    /// The push counter while no push goes on.
    static constexpr int kPushIdle = std::numeric_limits<int>::min();

    CharacterBehavior();
    ~CharacterBehavior() override;

    // Level data.
    CharacterBehaviorParameters DefaultBehaviorParameters;
    CharacterBehaviorPermissions Permissions;
    Ref<SceneObject> TouchTheGroundEffect;  // template
    Ref<SceneObject> HurtEffect;            // template
    Ref<SceneObject> TrailEffect;           // scene object
    Ref<SceneObject> SqueezeEffect;         // template
    AudioClip PlayerJumpSfx;
    AudioClip PlayerLandSfx;
    AudioClip PlayerHitSfx;
    AudioClip PlayerDieSfx;
    AudioClip PlayerRespawnSfx;
    Ref<AudioSource> PlayerRunSfx;
    Ref<AudioSource> PlayerClimbSfx;
    SoundSwitch PlayerLandSwitch;
    SoundSwitch PlayeRunSwitch;
    SoundSwitch PlayeClimbSwitch;
    SoundEvent PlayerLandEvent;
    SoundEvent PlayerDieEvent;
    SoundEvent PlayerRespawnEvent;
    float LandingThreshold = 0.1f;
    std::string IdleStateName = "Idle";
    float LookWeight = 1;
    Ref<SceneObject> LookTarget;  // its transform is the head look-at target
    int PushFrameThreshold = 30;
    Vec2 PushBoxSizeScale{1.25f, 0.75f};

    static void Describe(TypeInfo<CharacterBehavior>& type);

    int Health() const { return health_; }
    void SetHealth(int health) { health_ = health; }
    CharacterBehaviorState& BehaviorState() { return behaviorState_; }
    const CharacterBehaviorState& BehaviorState() const { return behaviorState_; }
    /// The override tuning record when one is set, else `DefaultBehaviorParameters`; written in place.
    CharacterBehaviorParameters& BehaviorParameters();
    const CharacterBehaviorParameters& ActiveParameters() const;
    /// The character's controller, or none.
    QuilloController* Controller() const;
    bool IsFacingRight() const { return isFacingRight_; }
    float HorizontalMove() const { return horizontalMove_; }
    float VerticalMove() const { return verticalMove_; }
    /// -1..1, the input that walked this frame.
    float NormalizedHorizontalSpeed() const { return normalizedHorizontalSpeed_; }
    LadderTop* TopOfLadder() const;
    void SetTopOfLadder(LadderTop* top);
    /// A ladder's contact with this character began or ended: a ladder let go of may be grabbed again.
    void LadderContactChanged(const Ladder& ladder);
    /// True without an animator, or when its layer 0 is in the state named `IdleStateName`.
    bool IsInIdleState() const;
    bool JumpAuthorized() const;

    // Movement.
    virtual void FXPlayRunSound();
    virtual void FXStopRunSound();
    virtual void FXPlayClimbSound();
    virtual void FXStopClimbSound();
    virtual void EveryFrame();
    virtual void UpdateAnimator();
    virtual void SetHorizontalMove(float value);
    virtual void SetVerticalMove(float value);
    virtual void HorizontalMovement();
    virtual void VerticalMovement();
    virtual void RecalculateRays();
    virtual void Dangling();
    virtual void RunStart();
    virtual void RunStop();
    // Jumps, ladders and special moves.
    virtual void JumpStart();
    virtual void JumpStop();
    virtual void Grip();
    virtual void ClimbLadder();
    virtual void Dash();
    virtual Routine Boost(float boostDuration, float boostForceX, float boostForceY, std::string name);
    virtual Routine Dive();
    virtual void WallClinging();
    virtual Routine ResetLayerCollision(float delay);
    // Death and respawn.
    virtual void Kill(bool squeeze);
    virtual void Respawn();
    virtual void Disable();
    virtual void RespawnAt(Transform& spawnPoint, bool forceFlip);
    void TakeDamage(int damage, SceneObject* instigator) override;
    virtual void GiveHealth(int health, SceneObject* instigator);
    virtual void Flip();
    virtual void FXPlayJumpSound();
    virtual void FXPlayLandSound();
    virtual void FXPlayHitSound();
    virtual void FXPlayDieSound();
    virtual void FXPlayRespawnSound();
    virtual void ResetParameters();

    /// Climbing on or off, acting only on a change; `ladderToClimb` may be none.
    void EnableLadderClimb(bool enable, Ladder* ladderToClimb);
    /// The controller's late pass calls this in every frame the character pushes.
    void Pushing();
    /// Freezes the character before a restore of the last point.
    void ResetPosition();
    void AvoidHole();
    /// The cup-carrying animator layer on or off.
    void PickCup(bool pick);
    void SetLookatTarget(SceneObject* target);
    void UpdateAnimatorParamTrigger(std::string_view name);
    void UpdateAnimatorParamBool(std::string_view name, bool value);
    void UpdateAnimatorParamFloat(std::string_view name, float value);
    void UpdateAnimatorParamInt(std::string_view name, int value);
    /// The animator parameter names the animator really has.
    const std::set<std::string, std::less<>>& AnimatorParameters() const { return animatorParameters_; }
    /// The push counter; `kPushIdle` while no push goes on.
    int PushFrameCounter() const { return pushCounter_; }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnLateStep() override;

private:
    void HookOrbit();
    void OnRotationStarted();
    void OnDirChanged();
    void CollectAnimatorParameters();
    void AdvancePushTimer();
    void SelectLoopSounds();
    void JumpCut();
    void EnterLadder();
    void PlaceAtLadderFoot(Ladder& ladder);
    void LeaveLadder();
    void ShowLandingDust();
    void ShowSqueezeEffect();
    Routine RecalculateRaysLater(float delay);
    void PlayLoop(AudioSource* source, const SoundSwitch& fallbackSwitch, const SoundSwitch* surfaceSwitch,
                  const AudioClip& defaultClip, float defaultVolume, SoundSwitch& lastSwitch);
    Animator* GetAnimator() const;
    void PlayClip(const AudioClip& clip, float volume);
    Collider* OwnCollider() const;
    float Gravity() const;

    int health_ = 0;
    CharacterBehaviorState behaviorState_;
    CharacterBehaviorParameters* overrideParameters_ = nullptr;
    Ref<LadderTop> topOfLadder_;
    /// The carrying ladder let go of by pressing down; not grabbed again while its contact lasts.
    Ref<Ladder> letGoOf_;
    Ref<CameraController> cameraController_;
    Ref<QuilloController> controller_;
    Ref<Animator> animator_;
    Ref<CharacterJetpack> jetpack_;
    Ref<CharacterShoot> shoot_;
    float normalizedHorizontalSpeed_ = 0;
    float jumpButtonPressTime_ = 0;
    bool jumpButtonPressed_ = false;
    bool jumpButtonReleased_ = false;
    bool isFacingRight_ = true;
    float horizontalMove_ = 0;
    float verticalMove_ = 0;
    Ref<Collider> collider_;
    Ref<Renderer> renderer_;
    std::shared_ptr<Material> material_;  // the first renderer's at creation
    std::vector<Ref<Component>> initialDisabledComponents_;
    bool updateEnabled_ = true;
    Ref<TouchOrbit> orbit_;
    Event<>::Id rotationStartedId_ = 0;
    Event<>::Id dirChangedId_ = 0;
    bool savedCanMoveFreely_ = false;
    bool frozenByOrbit_ = false;
    Vec3 initialPosition_{0};
    AudioClip defaultRunClip_;
    float defaultRunVolume_ = 1;
    AudioClip defaultClimbClip_;
    float defaultClimbVolume_ = 1;
    float takeOffHeight_ = kNoTakeOffHeight;
    int pushCounter_ = kPushIdle;
    // Transparent, so a frame's look-ups by literal name make no string.
    std::set<std::string, std::less<>> animatorParameters_;
    bool animatorParametersMade_ = false;
    Ref<SceneObject> groundEffect_;
    Ref<SceneObject> squeezeEffect_;
    SoundSwitch lastRunSwitch_;
    SoundSwitch lastLandSwitch_;
    SoundSwitch lastClimbSwitch_;
};

}  // namespace sl
