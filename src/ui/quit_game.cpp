/*
 * Ends the game by one of several routes, after an optional wipe of the stored progress.
 */
#include "ui/quit_game.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "online/forbid_manager.h"
#include "online/sdk_manager.h"
#include "platform/scene/engine.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/office.h"

namespace sl {

void QuitGame::OnEnable() {
    if (QuitOnEnable) Quit();
}

void QuitGame::WipeProgress() {
    PrefStore& store = Prefs();
    // Read before the wipe deletes them. A key that was not set comes back as its default, so
    // afterwards the store holds 1, -1 or 0 for it.
    const int fullGameMode = store.GetInt("FullGameMode", 1);
    const int plotId = store.GetInt("PlotId", -1);
    const int storyBoard = store.GetInt("StoryBoardUnlocked", 0);
    if (LevelManager* level = LevelManager::Instance()) level->SetEnabled(false);
    GameManager* game = GameManager::Instance();
    if (game) {
        game->LevelStop();
        game->DeleteAllPlayerPrefs();
    }
    // The approval edition keeps no story progress past a wipe.
    if (!game || !game->IsBanhao) {
        store.SetInt("FullGameMode", fullGameMode);
        store.SetInt("PlotId", plotId);
        store.SetInt("StoryBoardUnlocked", storyBoard);
    }
    // Saved here because Quit may end the application right after this.
    store.Save();
}

void QuitGame::Quit() {
    // Wiped first, since the routes below all leave the method.
    if (ClearPlayerPrefs) WipeProgress();
    if (QuitImmediately) {
        if (ForbidManager* limiter = ForbidManager::Instance()) limiter->QuitGame();
        Engine::Current().Quit();
        return;
    }
    // Where the publisher SDK runs, quitting means logging out; the host decides what follows.
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->Logout();
        return;
    }
    Office* office = Office::Instance();
    // GameAllOver passes over the hub but not the SDK, which has already been asked above.
    if (office && !GameAllOver) {
        office->QuitGame();
        return;
    }
    Engine::Current().Quit();
}

// Takes no notice of the component's flags or the SDK, and wipes nothing.
void QuitGame::QuitFromLevel() {
    if (Office* office = Office::Instance()) {
        office->QuitGame();
        return;
    }
    Engine::Current().Quit();
}

}  // namespace sl
