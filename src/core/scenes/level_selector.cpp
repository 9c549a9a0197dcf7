/*
 * Sends the player to a named level or restarts the current one. A restart first undoes the
 * running level's state, then clears the stored keys, and loads the scene last.
 */
#include "core/scenes/level_selector.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"

namespace sl {

namespace {
constexpr std::string_view kPlotKey = "PlotId";
constexpr std::string_view kStoryBoardKey = "StoryBoardUnlocked";
constexpr int kNoPlot = -1;
}  // namespace

void LevelSelector::GoToLevel() {
    if (LevelManager* level = LevelManager::Instance()) level->GotoLevel(LevelName);
}

void LevelSelector::RestartLevel() {
    LevelManager* level = LevelManager::Instance();
    GameManager* game = GameManager::Instance();
    // Checked before any change, so a restart without a valid current level leaves the game and
    // the store untouched.
    if (!level || !game || game->CurrentLevelId < 0 || game->CurrentLevel.empty()) return;
    game->UnPause(true, true, true);
    game->InLevelRunning = false;
    // Takes back what this level earned: a level score of 120 adds -120 points.
    if (level->LevelScore() > 0) game->AddPoints(-level->LevelScore());
    if (CharacterBehavior* player = level->Player()) player->Object().SetActive(false);
    // The story's place survives a restart, also a full wipe.
    PrefStore& store = Prefs();
    // Read before the clearing and written back after it. If the keys were missing, the restart
    // stores -1 and 0.
    const int plot = store.GetInt(kPlotKey, kNoPlot);
    const int storyBoard = store.GetInt(kStoryBoardKey, 0);
    if (ClearAllPrefs)
        game->DeleteAllPlayerPrefs();
    else
        level->ClearAllLevelPrefs();
    game->LevelStop();
    GameManager::SetInLevel(true);
    store.SetInt(kPlotKey, plot);
    store.SetInt(kStoryBoardKey, storyBoard);
    LoadingSceneManager::LoadScene(game->CurrentLevel, loadingScreen, false, loadingScreen);
}

}  // namespace sl
