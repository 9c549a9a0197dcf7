#pragma once
/// The trigger volume of a dog's area: tells whether the player is inside, and whether the player
/// has ever left it.

#include "platform/scene/component.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class AnimalBound : public Component {
public:
    static void Describe(TypeInfo<AnimalBound>& type);

    bool PlayerIsIn = false;
    /// Cleared at the player's first exit, never set again.
    bool PlayerIsInFirst = true;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace sl
