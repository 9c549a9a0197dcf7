/*
 * Forces a jump on entry by preparing the character's state and calling JumpStart. The zone's
 * height, when it has one, replaces the character's own just across that call, and isApplied_ is
 * set last, so a walker without a controller does not use up a once-only zone.
 */
#include "level/jump_zone.h"

#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

void JumpZone::Describe(TypeInfo<JumpZone>& type) {
    type.Field("OnlyOnce", &JumpZone::OnlyOnce)
        .Field("jumpHeight", &JumpZone::jumpHeight)
        .Field("debugColor", &JumpZone::debugColor);
}

void JumpZone::OnTriggerEnter(Collider& other) {
    if (OnlyOnce && isApplied_) return;
    CharacterBehavior* character = WalkerCharacter(other);
    if (!character) return;
    QuilloController* controller = character->Controller();
    if (!controller) return;
    float& height = character->BehaviorParameters().JumpHeight;
    const float ownHeight = height;
    // Zero is a height of its own; only negative values keep the character's.
    const bool replaces = jumpHeight >= 0.0f;
    if (replaces) height = jumpHeight;
    character->Permissions.JumpEnabled = true;
    // The jump starts wherever the walker is, as if it stood on ground.
    controller->State().IsCollidingAbove = false;
    controller->State().IsCollidingBelow = true;
    character->JumpStart();
    if (replaces) character->BehaviorParameters().JumpHeight = ownHeight;
    isApplied_ = true;
}

}  // namespace sl
