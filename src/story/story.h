#pragma once
/// Story progress for the whole run; it follows the start-up texts as they arrive.

#include <string>

#include "core/singleton.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Story final : public PersistentSingleton<Story> {
public:
    /// The story board shown over the start screen.
    Ref<SceneObject> StoryBoard;

    static void Describe(TypeInfo<Story>& type) {
        type.Field("StoryBoard", &Story::StoryBoard)
            .Operation("ShowStoryBoard", &Story::ShowStoryBoard)
            .Operation("HideBoard", &Story::HideBoard)
            .Operation("InitDiary", &Story::InitDiary);
    }

    void ShowStoryBoard();
    void HideBoard();
    /// Reloads the board's texts in the game's current language.
    void InitDiary();
    /// The language the board's texts were last loaded for; empty before the first load.
    const std::string& DiaryLanguage() const { return diaryLanguage_; }

    /// The start-option labels have arrived.
    bool SettingsReady() const { return settingsReady_; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    bool settingsReady_ = false;
    std::string diaryLanguage_;
};

}  // namespace sl
