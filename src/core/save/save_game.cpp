/*
 * Gathers the panel's texts once on waking and hands that same list to PanelLabels for both
 * loading and parsing, with unreadable lines skipped.
 */
#include "core/save/save_game.h"

#include "core/files/panel_labels.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace sl {

void SaveGame::OnWake() {
    // Only the texts shown when the panel wakes are its labels.
    for (Text* text : Object().GetComponentsInChildren<Text>()) texts_.emplace_back(text);
    // Must follow the gathering, since loading works on the list built above.
    LoadConfig();
}

void SaveGame::Save() {
    GameManager* game = GameManager::Instance();
    LevelManager* level = LevelManager::Instance();
    // Both managers are required before anything is written, so the level keys are never saved
    // here without the snapshot.
    if (!game || !level) return;
    level->SaveAllLevelPrefs();
    game->SaveCheckPoint();
}

void SaveGame::LoadConfig() {
    PanelLabels::Load(Ref<Component>(this), texts_, kFile, kErrorLine, PanelLabels::BadLine::Skip);
}

void SaveGame::ParseConfig(const std::string& text) {
    PanelLabels::Apply(texts_, text, PanelLabels::BadLine::Skip);
}

}  // namespace sl
