/*
 * Switches a walker's jump permission off on entry and, if asked, on again on exit. isApplied_
 * remembers that an entry took effect and closes a once-only zone to later ones.
 */
#include "level/jump_forbid_zone.h"

#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"

namespace sl {

void JumpForbidZone::Describe(TypeInfo<JumpForbidZone>& type) {
    type.Field("OnlyOnce", &JumpForbidZone::OnlyOnce)
        .Field("RestoreWhenExit", &JumpForbidZone::RestoreWhenExit)
        .Field("debugColor", &JumpForbidZone::debugColor);
}

void JumpForbidZone::OnStart() {
    isApplied_ = false;
}

void JumpForbidZone::OnTriggerEnter(Collider& other) {
    if (OnlyOnce && isApplied_) return;
    CharacterBehavior* character = WalkerCharacter(other);
    if (!character) return;
    character->Permissions.JumpEnabled = false;
    // Set only for a walker, so other colliders do not use up a once-only zone.
    isApplied_ = true;
}

void JumpForbidZone::OnTriggerExit(Collider& other) {
    if (!RestoreWhenExit) return;
    if (CharacterBehavior* character = WalkerCharacter(other)) character->Permissions.JumpEnabled = true;
}

}  // namespace sl
