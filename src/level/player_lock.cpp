/*
 * Sets the input manager's two forbid flags and the game manager's movement state; when either
 * manager is absent, its half is skipped.
 */
#include "level/player_lock.h"

#include "core/game_manager.h"
#include "player/input_manager.h"

namespace sl {

void ForbidPlayerInput(bool forbid) {
    if (InputManager* input = InputManager::Instance()) {
        input->ForbidInput = forbid;
        input->ForbidRotation = forbid;
    }
}

void LockPlayerControl() {
    ForbidPlayerInput(true);
    if (GameManager* game = GameManager::Instance()) game->FreezeCharacter();
}

// Locks are not counted, so one unlock ends any number of them.
void UnlockPlayerControl() {
    ForbidPlayerInput(false);
    if (GameManager* game = GameManager::Instance()) game->CanMove = true;
}

}  // namespace sl
