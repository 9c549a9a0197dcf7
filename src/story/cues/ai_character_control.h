#pragma once
/// Walks an office character to a target at a speed, or places it there at once, looking along
/// a timetable of look targets; a camera follow can be handed over to the walker first, and the
/// timetable then starts when the camera has arrived.

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "story/cues/look_target.h"

namespace sl {

class Follow;
class NavAgent;
class SceneObject;
class ThirdPersonCharacter;
template <class T>
class TypeInfo;

class AICharacterControl final : public Component {
public:
    /// `_time` of an idle control.
    static constexpr float kIdle = -1;

    Ref<NavAgent> agent;
    Ref<ThirdPersonCharacter> character;
    Ref<SceneObject> target;
    /// Ground-plane distance beyond which the target has moved and the walker has not arrived.
    float targetChangeTolerance = 0.1f;
    /// Walking speed factor; below 0 the character is placed on the target at once.
    float speed = 1;
    std::vector<LookTarget> lookTargets;
    Ref<Follow> cameraFollow;
    float walkSfxPitch = 0.5f;
    Vec3 targetPos{0};

    static void Describe(TypeInfo<AICharacterControl>& type);

    /// Starts a walk; `lookTargets` replaces the timetable when given.
    void SetTarget(Ref<SceneObject> newTarget, float newSpeed, const std::vector<LookTarget>* newLookTargets,
                   Ref<Follow> follow);
    /// Starts the look timetable; the camera follow sends it on arriving.
    void OnCameraFollowStart();
    /// Seconds on the look timetable; below 0 the control is idle.
    float TimetableTime() const { return time_; }
    /// The look position given to the character this frame.
    Vec3 LookPosition() const { return lookPosition_; }

private:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    Routine StartWalk();
    Vec3 WalkMove();
    Vec3 AheadPoint() const;
    void UpdateLookTimetable();

    float time_ = kIdle;
    Vec3 currLookTarget_{0};
    Vec3 nextLookTarget_{0};
    float currTime_ = 0;
    float nextTime_ = 0;
    Ref<SceneObject> currLookTargetTm_;
    Vec3 lookPosition_{0};
};

}  // namespace sl
