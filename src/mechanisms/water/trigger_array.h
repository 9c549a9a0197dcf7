#pragma once
/// Fires a water piece's trigger array, element by element, through the game manager.

#include <vector>

#include "core/game_manager.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;

inline void FireTriggerArray(const std::vector<Ref<SceneObject>>& triggers) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    for (const Ref<SceneObject>& trigger : triggers) game->StartTrigger(trigger);
}

}  // namespace sl
