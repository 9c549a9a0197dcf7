#pragma once
/// The woman's follower: copies the leader's move while the leader walks away from her along the
/// world x axis, otherwise stands and looks toward the leader, and blends her gaze in and out
/// whenever that changes or her look target is set.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "story/cues/third_person_character.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class AIFollowerControl final : public Component {
public:
    Ref<SceneObject> target;
    /// The smallest gap along world x at which following starts.
    float targetChangeTolerance = 1;
    Ref<SceneObject> lookatTarget;
    /// Length that puts look points far away.
    float lookTargetDistance = 1000000;
    /// Height of the look point above the leader, along the leader's up axis.
    float lookTargetHeight = 1;
    /// Seconds of one look-weight blend.
    float lookBlendTime = 1;
    Ref<ThirdPersonCharacter> targetCharacter;

    static void Describe(TypeInfo<AIFollowerControl>& type);

    Ref<ThirdPersonCharacter> GetCharacter() const { return character_; }
    void SetCharacter(Ref<ThirdPersonCharacter> character) { character_ = character; }

    /// A set `newTarget` becomes the look target; the gaze blends in (or, for none, out and back
    /// to the default look point).
    void SetLookatTarget(Ref<SceneObject> newTarget);
    /// Replaces the leader's transform only; the leader's driver stays the one taken on waking.
    void SetTarget(Ref<SceneObject> leader) { target = leader; }
    bool Following() const { return following_; }
    /// The weight given to the driver: -1 is full weight.
    float LookWeight() const { return lookWeight_; }

private:
    void OnWake() override;
    void OnFixedStep() override;
    Vec3 LookPoint() const;
    bool ShouldFollow(float dx) const;
    void StopLookRoutines();
    void StartBlend(bool restore);
    Routine BlendLookWeight(bool restore);
    Routine RestoreLookWeight();

    Ref<ThirdPersonCharacter> character_;
    Ref<SceneObject> defaultLookTarget_;
    Ref<SceneObject> wakeLookTarget_;
    float leaderForwardX_ = 0;
    float ownForwardX_ = 0;
    bool following_ = true;
    float lookWeight_ = -1;
    RoutineHandle blend_;
    RoutineHandle restore_;
};

}  // namespace sl
