#pragma once
/// The trigger volume among a gate's descendants that ends the gate's carry: the player's proxy
/// staying in it gets its controls back, switches the gate off and is seated on `Platform`.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class Gate;
class QuilloController;
class SceneObject;
template <class T>
class TypeInfo;

class Portal : public Component {
public:
    static void Describe(TypeInfo<Portal>& type);

    /// The projection platform the player is seated on.
    Ref<SceneObject> Platform;

protected:
    void OnWake() override;
    void OnTriggerStay(Collider& other) override;

private:
    /// Stands the walker on `Platform` and lands it on its projection, as a landing would.
    void SeatOn(QuilloController& controller);

    Ref<Gate> gate_;
};

}  // namespace sl
