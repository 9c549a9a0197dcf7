#include "story/story.h"

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"

namespace sl {

void Story::OnWake() {
    PersistentSingleton::OnWake();
    if (!IsInstance()) return;
    if (GameManager* game = GameManager::Instance())
        game->OnGameSettingsInited.Add(*this, [this] { settingsReady_ = true; });
}

void Story::OnDestroy() {
    if (GameManager* game = GameManager::Instance()) game->OnGameSettingsInited.RemoveAll(*this);
}

void Story::ShowStoryBoard() {
    if (SceneObject* board = StoryBoard.Get()) board->SetActive(true);
}

void Story::HideBoard() {
    if (SceneObject* board = StoryBoard.Get()) board->SetActive(false);
}

void Story::InitDiary() {
    if (GameManager* game = GameManager::Instance()) diaryLanguage_ = game->Language;
}

}  // namespace sl
