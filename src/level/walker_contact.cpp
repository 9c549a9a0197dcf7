/*
 * Finds the walker behind a collider by testing its layer first and searching its parents only if
 * that passes. Nothing is cached, so each call reflects the current hierarchy.
 */
#include "level/walker_contact.h"

#include <string_view>

#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kProxyLayer = "ChrProxy";
}  // namespace

bool OnWalkerProxyLayer(const Collider& collider) {
    return collider.Object().Layer() == Engine::Current().Layers().Index(kProxyLayer);
}

QuilloController* WalkerController(const Collider& collider) {
    if (!OnWalkerProxyLayer(collider)) return nullptr;
    return collider.Object().GetComponentInParent<QuilloController>();
}

CharacterBehavior* WalkerCharacter(const Collider& collider) {
    if (!OnWalkerProxyLayer(collider)) return nullptr;
    auto* character = collider.Object().GetComponentInParent<CharacterBehavior>();
    // The controller is only checked for here; a character without one does not count as a walker.
    if (!character || !collider.Object().GetComponentInParent<QuilloController>()) return nullptr;
    return character;
}

}  // namespace sl
