/*
 * Tears a finished game down in one pass, on start: the play flag and the player first, then the
 * level, then the preference store. The kept values are read into a local array before the wipe
 * and written back after it, and that order alone carries them across.
 */
#include "level/game_over.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"

namespace sl {

namespace {

/// What survives the end of the game, with the value each takes when it was never stored.
struct KeptKey {
    std::string_view key;
    int absent;
};
constexpr KeptKey kKeptKeys[] = {{"FullGameMode", 1}, {"PlotId", -1}, {"StoryBoardUnlocked", 0}};

}  // namespace

void GameOver::OnStart() {
    GameManager* game = GameManager::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!game || !level) return;
    game->InLevelRunning = false;
    if (CharacterBehavior* player = game->Player()) player->Object().SetActive(false);
    level->ClearAllLevelPrefs();
    level->SetEnabled(false);
    game->LevelStop();
    PrefStore& store = Prefs();
    int kept[std::size(kKeptKeys)];
    for (std::size_t i = 0; i < std::size(kKeptKeys); ++i)
        kept[i] = store.GetInt(kKeptKeys[i].key, kKeptKeys[i].absent);
    game->DeleteAllPlayerPrefs();
    // A key that was never stored now exists with its default, so PlotId reads -1 until it is set
    // again.
    for (std::size_t i = 0; i < std::size(kKeptKeys); ++i) store.SetInt(kKeptKeys[i].key, kept[i]);
    store.Save();
}

}  // namespace sl
