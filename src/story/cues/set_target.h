#pragma once
/// Sends one of the hub's characters walking to a target when switched on, and stores where it
/// went so the hub puts it back there.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "story/cues/look_target.h"

namespace sl {

class AICharacterControl;
class AIFollowerControl;
class Follow;
class ThirdPersonUserControl;
template <class T>
class TypeInfo;

class SetTarget final : public Component {
public:
    Ref<AICharacterControl> character;
    Ref<SceneObject> target;
    float speed = -1;
    std::vector<LookTarget> lookTargets;
    Ref<Follow> cameraFollow;
    float walkSfxPitch = 0.5f;

    static void Describe(TypeInfo<SetTarget>& type);

    /// The walk: nothing without a hub, with a quitting hub or an inactive character.
    void GotoTarget();

private:
    void OnWake() override;
    void OnEnable() override;

    Ref<ThirdPersonUserControl> userControl_;
    Ref<AIFollowerControl> follower_;
};

}  // namespace sl
