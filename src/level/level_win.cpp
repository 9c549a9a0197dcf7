/*
 * On enabling, starts the listed triggers in order through the game manager; without a manager, a
 * Target or any entries it does nothing.
 */
#include "level/level_win.h"

#include "core/game_manager.h"
#include "player/quillo_controller.h"

namespace sl {

void LevelWin::Describe(TypeInfo<LevelWin>& type) {
    type.Field("Target", &LevelWin::Target).Field("triggersWhenWin", &LevelWin::triggersWhenWin);
}

void LevelWin::OnEnable() {
    GameManager* game = GameManager::Instance();
    if (!game || !Target || triggersWhenWin.empty()) return;
    for (const Ref<SceneObject>& element : triggersWhenWin) game->StartTrigger(element);
}

}  // namespace sl
