/*
 * Forwards the press to the game manager; without one it does nothing.
 */
#include "core/scenes/pause_button.h"

#include "core/game_manager.h"

namespace sl {

void PauseButton::PauseButtonAction() {
    if (GameManager* game = GameManager::Instance()) game->Pause(true, true, true);
}

}  // namespace sl
