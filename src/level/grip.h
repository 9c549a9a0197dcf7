#pragma once
/// A grip point: a character whose own collider touches its trigger is held at its position.

#include "platform/scene/component.h"

namespace sl {

class CharacterBehavior;
class Collider;

class Grip : public Component {
protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    /// The character whose own object carries the collider, with a controller beside it.
    static CharacterBehavior* CharacterOf(const Collider& other);
};

}  // namespace sl
