#pragma once
/// Recognising a walker by the proxy box its controller carries on layer "ChrProxy". Walking
/// creatures qualify as well as the player.

namespace sl {

class CharacterBehavior;
class Collider;
class QuilloController;

/// A proxy with a controller on it or its nearest ancestors; that controller, else none.
QuilloController* WalkerController(const Collider& collider);
/// A proxy with both a character and a controller on it or its nearest ancestors; the
/// character, else none.
CharacterBehavior* WalkerCharacter(const Collider& collider);
bool OnWalkerProxyLayer(const Collider& collider);

}  // namespace sl
