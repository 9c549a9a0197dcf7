/*
 * Fills three labels from a text file as the panel wakes, and restarts the current level on
 * request. LoadConf hands Parse to the loader as a callback, and the labels are shown once the
 * text has the right number of lines.
 */
#include "level/restart_chapter.h"

#include <vector>

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "player/character_behavior.h"

namespace sl {

void RestartChapter::Describe(TypeInfo<RestartChapter>& type) {
    type.Field("Notice", &RestartChapter::Notice)
        .Field("Restart", &RestartChapter::Restart)
        .Field("Quit", &RestartChapter::Quit)
        .Operation("RestartLevel", &RestartChapter::RestartLevel)
        .Operation("LoadConf", &RestartChapter::LoadConf);
}

void RestartChapter::OnWake() {
    // Hidden first, so the labels do not show their old text while the file is being read.
    ShowTexts(false);
    LoadConf();
}

void RestartChapter::ShowTexts(bool show) {
    for (const Ref<Text>* text : {&Notice, &Restart, &Quit}) {
        if (Text* t = text->Get()) t->Object().SetActive(show);
    }
}

void RestartChapter::LoadConf() {
    LocalizedTextLoader::Request request;
    request.file = std::string(kFile);
    request.perLanguage = true;
    request.errorLine = std::string(kErrorLine);
    // The panel may be gone by the time the text arrives, so the callback holds a reference and
    // checks it.
    request.parse = [panel = Ref<RestartChapter>(this)](const std::string& text) {
        if (RestartChapter* live = panel.Get()) live->Parse(text);
    };
    LocalizedTextLoader::Start(std::move(request));
}

void RestartChapter::Parse(const std::string& text) {
    // Lines are taken whole, carriage returns included; a final line feed makes a fourth piece.
    const std::vector<std::string_view> lines = SplitText(text, '\n');
    if (lines.size() != kLineCount) return;
    const Ref<Text>* texts[] = {&Notice, &Restart, &Quit};
    for (std::size_t i = 0; i < kLineCount; ++i) {
        if (Text* t = texts[i]->Get()) t->SetText(std::string(lines[i]));
    }
    ShowTexts(true);
}

void RestartChapter::RestartLevel() {
    GameManager* game = GameManager::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!game || !level || game->CurrentLevelId < 0 || game->CurrentLevel.empty()) return;
    // The name is copied because the steps below stop the level, and the load at the end still
    // needs it.
    const std::string scene = game->CurrentLevel;
    game->UnPause(true, true, true);
    game->InLevelRunning = false;
    // Points earned in this level come off the total: a level score of 40 adds -40. This happens
    // before the level's saved state is cleared.
    if (level->LevelScore() > 0) game->AddPoints(-level->LevelScore());
    if (CharacterBehavior* player = game->Player()) player->Object().SetActive(false);
    level->ClearAllLevelPrefs();
    game->LevelStop();
    GameManager::SetInLevel(true);
    // Loading comes last, after the old run has been stopped and its saved state cleared.
    LoadingSceneManager::LoadScene(scene, true, false, false);
}

}  // namespace sl
