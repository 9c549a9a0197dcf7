/*
 * Passes the save on to the level manager; without one the request is dropped silently.
 */
#include "core/save/checkpoint_save_read.h"

#include "core/level_manager.h"

namespace sl {

void CheckpointSaveRead::Save() {
    if (LevelManager* level = LevelManager::Instance()) level->SaveAllLevelPrefs();
}

}  // namespace sl
