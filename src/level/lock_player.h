#pragma once
/// Takes control away from the player, or gives it back, each time the component is switched
/// on (by a trigger's component list); it switches itself off when it wakes.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class LockPlayer : public Component {
public:
    static void Describe(TypeInfo<LockPlayer>& type);

    /// None: the object tagged "Player", looked up and remembered.
    Ref<SceneObject> Player;
    /// true locks, false unlocks.
    bool Lock = true;
    /// Only holds the movement: no input or rotation switch, no component switch.
    bool OnlyLockMovement = false;
    /// Also switches the player's character behaviour off (lock) or on (unlock).
    bool LockBehavior = false;
    /// Also switches the player's controller off (lock) or on (unlock).
    bool LockController = false;
    /// Only forbids (or allows) input and camera rotation.
    bool OnlyLockInput = false;
    /// Unlocking leaves input and rotation forbidden.
    bool UnlockExceptInput = false;

    void DoLock();

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    void LockTarget(SceneObject& player) const;
    void UnlockTarget(SceneObject& player) const;
};

}  // namespace sl
