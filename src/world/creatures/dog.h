#pragma once
/// A level's dog: it barks when enabled, runs to its food once the food is there and eats. After
/// the player has left its area and come back, it follows the player inside the area and licks
/// on reaching the player; carried out of the area while following, it turns to the player,
/// barks and goes back to its food. It moves by setting its position and plays named clips.

#include <functional>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_refs.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class AnimalBound;
class Animation;
class Collider;
class QuilloController;
class SceneObject;
template <class T>
class TypeInfo;

class Dog : public Component {
public:
    static constexpr float kCrossFade = 0.5f;
    static constexpr std::string_view kBoundTag = "AnimalBound";
    static constexpr std::string_view kLickingTag = "AnimalLickingBound";

    static void Describe(TypeInfo<Dog>& type);

    /// The dog takes notice of it only while it is active.
    Ref<SceneObject> SomethingToEat;
    float RotateSpeed = 2.0f;
    float RunSpeed = 10.0f;
    float DistanceToFood = 1.0f;
    float ReturnToEatDelay = 1.0f;
    Ref<AnimalBound> Bound;
    Ref<SceneObject> SleepZ;
    SoundEvent VoiceEvent;
    float BarkingDelay = 0.5f;
    AudioClip RunSFX;
    AudioClip EatSFX;
    AudioClip VoiceSFX;
    AudioClip LickSFX;
    std::string runAnim = "run";
    std::string barkAnim = "voice";
    std::string eatAnim = "eat";
    std::string lickAnim = "licking";

    void Barking();
    void Eating();
    void Licking();
    /// Runs to `target` until within `stopDistance` (or past it), then calls `done`; a run
    /// already going is stopped first.
    void Run(Ref<SceneObject> target, float stopDistance, std::function<void()> done);
    void SayGoodByeToPlayer(Ref<SceneObject> bound, float stopDistance);
    void StopVoiceEvent();

    bool Following() const { return following_; }
    bool PlayerReached() const { return playerReached_; }
    bool InArea() const { return inArea_; }
    bool GoingToEat() const { return goingToEat_; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool FoodThere() const;
    void NoticeFood();
    void StartFollowing();
    void Follow();
    void CrossFade(const std::string& clip);
    /// The clip on the dog's sound source, or the source stopped without one.
    void PlayClip(const AudioClip& clip);
    /// Facing toward `point` on the horizontal plane.
    Quat FacingToward(Vec3 point) const;
    /// The contact handling shared by enter and stay.
    void Touching(Collider& other, bool entering);
    void TargetLost();

    Routine RunToTarget(Ref<SceneObject> target, float stopDistance, std::function<void()> done);
    Routine Voice();
    Routine ReturnToEat();

    Ref<Animation> animation_;
    Ref<QuilloController> player_;
    bool foodSeen_ = false;
    bool playerReached_ = false;
    bool following_ = false;
    float turnBlend_ = 0.0f;
    bool inArea_ = true;
    bool goingToEat_ = false;
    /// The run sound of following is started once per stretch of following, not every frame.
    bool followSoundOn_ = false;
    RoutineHandle run_;
    RoutineHandle voice_;
};

}  // namespace sl
