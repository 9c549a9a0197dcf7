/*
 * Tests colliders by layer first, so a collider on another layer never counts as the proxy, then
 * by the parent's tag or by a character component.
 */
#include "perspective/camera/player_proxy.h"

#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "player/character_behavior.h"

namespace sl {

namespace {
bool OnProxyLayer(const Collider& collider) {
    return collider.Object().Layer() == Engine::Current().Layers().Index("ChrProxy");
}
}  // namespace

bool IsPlayerProxyByTag(const Collider& collider) {
    // Only the immediate parent's tag counts; a collider without a parent is rejected.
    const SceneObject* parent = collider.Object().Parent();
    return OnProxyLayer(collider) && parent && parent->CompareTag("Player");
}

CharacterBehavior* ProxyCharacter(const Collider& collider) {
    if (!OnProxyLayer(collider)) return nullptr;
    return collider.Object().GetComponentInParent<CharacterBehavior>();
}

}  // namespace sl
