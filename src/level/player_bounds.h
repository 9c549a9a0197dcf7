#pragma once
/// The keeper of the level's bounds, on the player's object: it moves `LevelManager::LevelBounds`
/// with the player.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class PlayerBounds : public Component {
public:
    static void Describe(TypeInfo<PlayerBounds>&) {}
};

}  // namespace sl
