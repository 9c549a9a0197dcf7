#pragma once
/// A scripted hand-over: the player plays its "GiveFood" animation for a while, held still, and
/// the food then appears in front of it. With food set, the component's object waits inactive
/// until a trigger activates it; without, it runs at once.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Animator;
class SceneObject;
template <class T>
class TypeInfo;

class GiveFood : public Component {
public:
    static void Describe(TypeInfo<GiveFood>& type);

    Ref<SceneObject> food;
    /// Seconds of game time the hand-over lasts.
    float duration = 1.0f;
    /// How far in front of the character the food is placed.
    float foodDistance = 0.35f;
    std::vector<Ref<SceneObject>> triggersWhenFinished;

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    void TakeAnimator();
    /// The player lock applies only to a character with a controller.
    bool HoldsController() const;
    Routine Restore();
    void PlaceFood() const;

    Ref<Animator> playerAnimator_;
};

}  // namespace sl
