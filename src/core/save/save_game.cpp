#include "core/save/save_game.h"

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace sl {

void SaveGame::OnWake() {
    // Only the texts shown when the panel wakes are its labels.
    for (Text* text : Object().GetComponentsInChildren<Text>()) texts_.emplace_back(text);
    LoadConfig();
}

void SaveGame::Save() {
    GameManager* game = GameManager::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!game || !level) return;
    level->SaveAllLevelPrefs();
    game->SaveCheckPoint();
}

void SaveGame::LoadConfig() {
    for (const Ref<Text>& text : texts_) {
        if (text) text->Object().SetActive(false);
    }
    LocalizedTextLoader::Request request;
    request.file = std::string(kFile);
    request.perLanguage = true;
    request.errorLine = std::string(kErrorLine);
    request.parse = [panel = Ref<SaveGame>(this)](const std::string& text) {
        if (SaveGame* live = panel.Get()) live->ParseConfig(text);
    };
    LocalizedTextLoader::Start(std::move(request));
}

void SaveGame::ParseConfig(const std::string& text) {
    if (texts_.empty()) return;
    for (std::string_view line : SplitText(text, '\n')) {
        const std::vector<std::string_view> parts = SplitText(line, ':');
        if (parts.size() < 2) continue;
        for (const Ref<Text>& label : texts_) {
            Text* t = label.Get();
            if (!t || t->Object().Name() != parts[0]) continue;
            t->SetText(std::string(parts[1]));
            t->Object().SetActive(true);
            break;
        }
    }
}

}  // namespace sl
