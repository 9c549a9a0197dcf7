#pragma once
/// A crossing for one walker: when the walker's centre comes close to the switcher's it turns the
/// walker by a random multiple of 90 degrees, once per stay; in stop mode it stops the walker and
/// fires its triggers in every physics step instead. Contacts reach it also while it is off.

#include <vector>

#include "level/player_respawn_listener.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class QuilloController;
class SceneObject;
template <class T>
class TypeInfo;

class MoveDirSwitcher : public Component, public IPlayerRespawnListener {
public:
    static void Describe(TypeInfo<MoveDirSwitcher>& type);

    /// The walker this switcher steers; without it every contact is ignored.
    Ref<QuilloController> Target;
    /// Reach of the switcher in the horizontal plane (x and z).
    float Distance = 0.1f;
    /// Stop mode; cleared whenever the component is switched on or off.
    bool StopMoving = false;
    std::vector<Ref<SceneObject>> triggersWhenStop;
    Color debugColor{1.0f, 0.0f, 0.0f, 0.2f};

    /// The switcher has acted during the current stay.
    bool Changed() const { return changed_; }
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    /// A turn of k quarter turns either way, k from 0 to 3.
    static float RandomTurn();

    bool changed_ = false;
};

}  // namespace sl
