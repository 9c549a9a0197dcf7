/*
 * Loads and stores two progress values under fixed preference keys. A progress wipe must read them
 * first, since the wipe deletes the store and WriteBack puts back what this object holds.
 */
#include "ui/story_progress.h"

#include "core/game_manager.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

StoryProgress StoryProgress::Read() {
    PrefStore& prefs = Prefs();
    return {prefs.GetInt("PlotId", kNoPlot), prefs.GetInt("StoryBoardUnlocked", 0)};
}

void StoryProgress::WriteBack() const {
    Prefs().SetInt("PlotId", PlotId);
    Prefs().SetInt("StoryBoardUnlocked", StoryBoardUnlocked);
}

void StoryProgress::WipeAndKeep() const {
    if (GameManager* game = GameManager::Instance()) game->DeleteAllPlayerPrefs();
    WriteBack();
}

}  // namespace sl
