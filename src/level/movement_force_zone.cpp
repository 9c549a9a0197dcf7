/*
 * Replaces a character's horizontal move while it is inside the zone. Entering and staying both
 * run Push, so the direction follows a turn made inside and CanMove is held false in each step.
 * Leaving zeroes the move and returns the input.
 */
#include "level/movement_force_zone.h"

#include "core/game_manager.h"
#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"

namespace sl {

void MovementForceZone::Describe(TypeInfo<MovementForceZone>& type) {
    type.Field("Speed", &MovementForceZone::Speed).Field("debugColor", &MovementForceZone::debugColor);
}

void MovementForceZone::Push(Collider& other) const {
    CharacterBehavior* character = WalkerCharacter(other);
    if (!character) return;
    if (GameManager* game = GameManager::Instance()) game->CanMove = false;
    // The sign of the local x scale is the facing: with Speed 4, a scale of -1 gives a move of -4.
    const bool facesRight = character->GetTransform().LocalScale().x > 0.0f;
    character->SetHorizontalMove(facesRight ? Speed : -Speed);
}

void MovementForceZone::OnTriggerEnter(Collider& other) {
    Push(other);
}

void MovementForceZone::OnTriggerStay(Collider& other) {
    Push(other);
}

void MovementForceZone::OnTriggerExit(Collider& other) {
    CharacterBehavior* character = WalkerCharacter(other);
    if (!character) return;
    // Clears the last pushed value, which nothing else here would replace once the pushing stops.
    character->SetHorizontalMove(0.0f);
    if (GameManager* game = GameManager::Instance()) game->CanMove = true;
}

}  // namespace sl
