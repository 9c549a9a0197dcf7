#pragma once
/// A bird that stands on the ground with small idle behaviours and flies to targets under
/// rigid-body physics: take-off, climb, approach, touch-down and settle. It can also be placed at
/// once, landed from any motion, scared off, killed, revived and paused. The bird tagged "av_bird"
/// stands again where it was last sent when its level is loaded. A flock controller, when one is
/// given, is asked for new targets and told of deaths; birds work without one.

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Animator;
class AudioSource;
class BoxCollider;
class Collider;
class Rigidbody;
class SceneObject;
class SphereCollider;
template <class T>
class TypeInfo;

/// The bird's idle behaviours.
enum class birdBehaviors {
    sing = 0,
    preen = 1,
    ruffle = 2,
    peck = 3,
    hopForward = 4,
    hopBackward = 5,
    hopLeft = 6,
    hopRight = 7
};

class av_Bird : public Component {
public:
    static constexpr std::string_view kTag = "av_bird";
    static constexpr std::string_view kTargetKey = "Target_Bird";
    static constexpr std::string_view kRotationKey = "Rotation_Bird";
    static constexpr std::string_view kIdleState = "Base Layer.Idle";
    static constexpr std::string_view kFlyState = "Base Layer.fly";
    static constexpr std::string_view kFlightRoutine = "FlyToTarget";
    /// Seconds over which a flight fades the song out.
    static constexpr float kSongFade = 0.001f;

    static void Describe(TypeInfo<av_Bird>& type);

    /// The ambient emitter on the first is the song sound.
    std::vector<Ref<SceneObject>> songEvents;
    /// Its ambient emitter is the flight sound.
    Ref<SceneObject> flyEvent;
    std::vector<AudioClip> songs;
    AudioClip flyAway1;
    AudioClip flyAway2;
    float songVolume = 1.0f;
    float flyVolume = 0.1f;
    bool fleeCrows = true;
    /// Factor of every drag the flight sets.
    float flyDragScale = 1.0f;

    /// Landed and standing: false while flying, landing or dead.
    bool OnGround() const { return onGround_; }
    bool Flying() const { return flying_; }
    bool IsLanding() const { return landing_; }
    bool Dead() const { return dead_; }
    bool Paused() const { return paused_; }
    /// Set once a flight's rise has switched the solid collider on.
    bool CollideWithObjects() const { return collideWithObjects_; }
    Vec3 Target() const { return target_; }

    /// Starts the flight routine toward `target` under its own name.
    void FlyToTarget(Vec3 target);
    /// Scared off toward `target`; the zero vector picks a random point above and around.
    void Flee(Vec3 target);
    void GotoTargetImmediately(Vec3 target, Quat rotation, bool fly);
    /// Lands from wherever the bird is, without moving it.
    void Landing();
    void FlyAway();
    void AbortFlyToTarget();
    void CrowIsClose();
    void KillBird();
    void KillBirdWithForce(Vec3 force);
    void Revive();
    void PauseBird();
    void UnPauseBird();
    /// Without a flock controller the bird scale is 1.
    void SetController(Ref<SceneObject> controller);
    void DisplayBehavior(birdBehaviors behavior);
    void PlaySong();
    /// Signed sideways lean toward `dirToTarget`: (forward × direction) · up.
    static float FindBankingAngle(Vec3 birdForward, Vec3 dirToTarget);
    void ResetHopInt();
    void ResetFlyingLandingVariables();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void TakeParts();
    void RestoreSavedPlace();
    void ClearSaved();
    void IdleStep();
    void Level();
    /// The flight's drag setting, scaled.
    void SetDrag(float factor);
    void StopBody();
    void SetSolid(bool on);
    void SetAnimBool(std::string_view name, bool value);
    void SetAnimFloat(std::string_view name, float value);
    void SetAnimTrigger(std::string_view name);
    bool InState(std::string_view state) const;
    void PlayState(std::string_view state);
    void PlayOnce(const AudioClip& clip, float volume);
    float SfxScale() const;
    void StopSongEvent();

    // Flight stages.
    Routine Flight(Vec3 target);
    void StartFlight(Vec3 target);
    void Steer(Quat start, Quat goal, Vec3 direction, float& t);
    /// Clears flying, sets landing and switches the look to landing.
    void BeginLanding();
    /// Stops the body and returns the levelled rotation, the bird left at its own tilt.
    Quat LevelledGoal();
    /// Back on the ground; with `onTarget`, exactly at the target.
    void Finish(bool onTarget);
    static Routine Settle(Ref<av_Bird> bird);
    /// Stops a landing settle still running, wherever it was started.
    void EndSettle();

    Ref<Rigidbody> body_;
    Ref<Animator> animator_;
    Ref<SceneObject> controller_;
    Ref<BoxCollider> box_;
    Ref<SphereCollider> solid_;
    Ref<AudioSource> audio_;
    Vec3 target_{0.0f};
    bool paused_ = false;
    bool idle_ = true;
    bool flying_ = false;
    bool landing_ = false;
    bool onGround_ = true;
    bool dead_ = false;
    Vec3 boxCenter_{0.0f};
    Vec3 boxSize_{1.0f};
    float distanceToTarget_ = 0.0f;
    float agitationLevel_ = 0.5f;
    float savedAnimatorSpeed_ = 1.0f;
    Vec3 savedVelocity_{0.0f};
    float birdScale_ = 1.0f;
    bool collideWithObjects_ = false;
    Vec3 smoothing_{0.0f};
    bool subscribed_ = false;
    RoutineHandle settle_;
};

}  // namespace sl
