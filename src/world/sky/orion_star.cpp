/*
 * Adds the star's point when it starts; without a level manager nothing is scored.
 */
#include "world/sky/orion_star.h"

#include "core/level_manager.h"

namespace sl {

void OrionStar::OnStart() {
    if (LevelManager* level = LevelManager::Instance()) level->AddLevelScore(1);
}

}  // namespace sl
