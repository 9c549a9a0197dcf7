#pragma once
/// Sends a walking companion off into the depth of the scene when switched on, walking away from
/// the camera without stopping at edges; once it has fallen to its death the component shows its
/// objects, fires its triggers, hides the companion and switches itself off.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class AIRandomWalk;
class CharacterBehavior;
class QuilloController;
class SceneObject;
template <class T>
class TypeInfo;

class UncleJump : public Component {
public:
    static void Describe(TypeInfo<UncleJump>& type);

    /// The companion walker.
    Ref<AIRandomWalk> Uncle;
    /// Both taken from the uncle's object when switched on.
    Ref<QuilloController> controller;
    Ref<CharacterBehavior> character;
    std::vector<Ref<SceneObject>> triggersWhenUncleFall;
    std::vector<Ref<SceneObject>> gosWhenUncleFall;

protected:
    void OnEnable() override;
    void OnStep() override;

private:
    void SendOff(AIRandomWalk& uncle);
    void Fallen(SceneObject& uncle);
};

}  // namespace sl
