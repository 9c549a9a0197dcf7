/*
 * Holds a character through a shared Gripping flag: entry raises it, exit clears it, and each stay
 * snaps the character's object to the grip's position while it is up. Clearing the flag elsewhere
 * therefore releases a character that is still inside the trigger.
 */
#include "level/grip.h"

#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

CharacterBehavior* Grip::CharacterOf(const Collider& other) {
    const SceneObject& object = other.Object();
    CharacterBehavior* behavior = object.GetComponent<CharacterBehavior>();
    return behavior && object.GetComponent<QuilloController>() ? behavior : nullptr;
}

void Grip::OnTriggerEnter(Collider& other) {
    if (CharacterBehavior* character = CharacterOf(other)) character->BehaviorState().Gripping = true;
}

void Grip::OnTriggerStay(Collider& other) {
    CharacterBehavior* character = CharacterOf(other);
    if (!character || !character->BehaviorState().Gripping) return;
    // The position is set outright, so movement since the last stay is undone.
    other.Object().GetTransform().SetPosition(GetTransform().Position());
}

void Grip::OnTriggerExit(Collider& other) {
    if (CharacterBehavior* character = CharacterOf(other)) character->BehaviorState().Gripping = false;
}

}  // namespace sl
