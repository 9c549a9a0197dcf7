#pragma once
/// A volume that walks a character on by itself the way it faces, taking the movement input
/// away from the player while the character is inside.

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace sl {

class CharacterBehavior;
class Collider;
template <class T>
class TypeInfo;

class MovementForceZone : public Component {
public:
    static void Describe(TypeInfo<MovementForceZone>& type);

    /// The horizontal move input given to the character.
    float Speed = 4.0f;
    Color debugColor{0.0f, 1.0f, 0.0f, 0.2f};

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Push(Collider& other) const;
};

}  // namespace sl
