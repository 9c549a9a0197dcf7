#pragma once
/// A volume that a chosen body (a character, a walker, a boat) must stay in, optionally above a
/// floor height. Leaving it kills the character, or the player, or puts the walker or boat back.

#include "platform/math/bounds.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Boat;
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
    /// Also tests every frame; needed for boats and for the floor height.
    bool ManualCheckInUpdate = false;
    /// A boat that must stay inside; it is put back at its start.
    Ref<Boat> boat;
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
    /// Out: no size (switched off), outside the zone or below the floor height.
    bool Out(const Bounds& bounds, float height) const;

    Ref<Collider> collider_;
    Ref<TouchOrbit> orbit_;
};

}  // namespace sl
