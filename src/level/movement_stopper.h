#pragma once
/// A volume that stops one walker when it walks in; switching it on places that walker on the
/// stopper again, and a checkpoint respawn re-arms it.

#include "level/player_respawn_listener.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class QuilloController;
template <class T>
class TypeInfo;

class MovementStopper : public Component, public IPlayerRespawnListener {
public:
    static void Describe(TypeInfo<MovementStopper>& type);

    /// The walker to stop; without it every contact is ignored.
    Ref<QuilloController> Target;
    Color debugColor{0.0f, 0.0f, 1.0f, 0.2f};

    /// The stop has been sent; no further stop until re-armed.
    bool Stopped() const { return stop_; }
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool stop_ = false;
};

}  // namespace sl
