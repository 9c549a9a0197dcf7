#pragma once
/// Recognising the player's proxy box (the trigger on layer "ChrProxy" every controller carries).

namespace sl {

class Collider;
class CharacterBehavior;

/// On layer "ChrProxy" with its parent tagged "Player".
bool IsPlayerProxyByTag(const Collider& collider);
/// On layer "ChrProxy" with a character on it or its parents; that character, else none.
CharacterBehavior* ProxyCharacter(const Collider& collider);

}  // namespace sl
