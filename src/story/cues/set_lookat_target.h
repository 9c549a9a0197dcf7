#pragma once
/// Makes the player's character, a hub character or the follower look at a target after a delay,
/// for a time or until the player moves; switching the cue off clears the look.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class AIFollowerControl;
class CharacterBehavior;
class ThirdPersonUserControl;
template <class T>
class TypeInfo;

class SetLookatTarget final : public Component {
public:
    Ref<AIFollowerControl> aiFollower;
    Ref<ThirdPersonUserControl> userControll;
    /// None: the player's, looked up and remembered.
    Ref<CharacterBehavior> behavior;
    Ref<SceneObject> target;
    /// Above 0: seconds after which the cue switches itself off.
    float duration = -1;
    float delay = 0;
    /// Ends the look at the player's first move or jump.
    bool interruptByMovement = false;

    static void Describe(TypeInfo<SetLookatTarget>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    /// Gives `look` to the first receiver there is.
    void Apply(const Ref<SceneObject>& look);
    static Routine Lookat(Ref<SetLookatTarget> cue);
    static Routine StopLookat(Ref<SetLookatTarget> cue, float seconds);
    static Routine InterruptLookat(Ref<SetLookatTarget> cue, Ref<CharacterBehavior> behavior);
};

}  // namespace sl
