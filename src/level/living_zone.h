#pragma once
/// A volume that a chosen body (a character, a walker) must stay in, optionally above a floor
/// height. Leaving it kills the character, or the player, or puts the walker back.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace sl {

class CharacterBehavior;
class Collider;
class QuilloController;
class TouchOrbit;
template <class T>
class TypeInfo;

class LivingZone : public Component {
public:
    static void Describe(TypeInfo<LivingZone>& type);

    /// A character that must stay inside.
    Ref<CharacterBehavior> Target;
    /// A controller-driven body (a walker) that must stay inside.
    Ref<QuilloController> TargetController;
    /// Leaving kills the player instead of the target.
    bool KillPlayer = false;
    /// Also tests every frame; needed for the floor height.
    bool ManualCheckInUpdate = false;
    /// Floor height: a target below it counts as out.
    Ref<SceneObject> HorizontalLevel;

protected:
    void OnWake() override;
    void OnStep() override;
    void OnTriggerExit(Collider& other) override;

private:
    bool Below(float height) const;
    void KillTarget() const;
    static void RespawnWalker(QuilloController& controller);

    Ref<Collider> collider_;
    Ref<TouchOrbit> orbit_;
};

}  // namespace sl
