#pragma once
/// The start screen's options: language choice and the buttons New, Continue, chapters, saved
/// checkpoints, story board and quit. The buttons stay inert until the game manager has the
/// language list and the start-option labels; after a delay the options fade in, and New or
/// Continue fade them and the music out, then play the intro or load the hub or a level.

#include <string>
#include <vector>

#include "platform/animation/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_emitter.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace sl {

class GameManager;

class GameStartOptions final : public Component {
public:
    static constexpr float kDefaultFadeTime = 3;
    static constexpr float kDefaultShowDelay = 18;
    static constexpr float kDefaultShowDelayCanContinue = 2;
    /// The highest level id Continue loads directly.
    static constexpr int kLastLevelId = 4;
    /// The store's stage that counts as a game in progress.
    static constexpr int kContinueStageId = 2;

    Ref<Button> New;
    Ref<Button> Continue;
    Ref<Button> Select;
    Ref<Button> Checkpoint;
    Ref<Button> StoryBoard;
    Ref<Dropdown> LanguageOption;
    Ref<Button> Quit;
    Ref<Text> NewTitle;
    Ref<Text> ContinueTitle;
    Ref<Text> StoryBoardTitle;
    Ref<Text> QuitTitle;
    Ref<Text> SelectChapterTitle;
    Ref<Text> CheckPointTitle;
    /// The level and checkpoint picker.
    Ref<SceneObject> CheckPointSelection;
    float FadeTime = kDefaultFadeTime;
    /// The options' common alpha; without it nothing fades and the buttons stay inert.
    Ref<CanvasGroup> GroupOptions;
    /// Holds the music: audio sources and sound emitters in its children.
    Ref<SceneObject> Music;
    Ref<UiImage> Fader;
    /// The intro sequence of a new game on the hub route; without it New cannot be committed.
    Ref<Timeline> DirectorStart;
    float ShowDelay = kDefaultShowDelay;
    float ShowDelayCanContinue = kDefaultShowDelayCanContinue;
    std::string OfficeSceneName = "Office";
    Ref<SceneObject> NewGameConfirmUI;
    Ref<SceneObject> SelectGameModeUI;
    Ref<SceneObject> GameModeConfirmUI;
    Ref<SceneObject> SelectSceneUI;
    Ref<SceneObject> CheckPointsUI;

    static void Describe(TypeInfo<GameStartOptions>& type) {
        type.Field("New", &GameStartOptions::New)
            .Field("Continue", &GameStartOptions::Continue)
            .Field("Select", &GameStartOptions::Select)
            .Field("Checkpoint", &GameStartOptions::Checkpoint)
            .Field("StoryBoard", &GameStartOptions::StoryBoard)
            .Field("LanguageOption", &GameStartOptions::LanguageOption)
            .Field("Quit", &GameStartOptions::Quit)
            .Field("NewTitle", &GameStartOptions::NewTitle)
            .Field("ContinueTitle", &GameStartOptions::ContinueTitle)
            .Field("StoryBoardTitle", &GameStartOptions::StoryBoardTitle)
            .Field("QuitTitle", &GameStartOptions::QuitTitle)
            .Field("SelectChapterTitle", &GameStartOptions::SelectChapterTitle)
            .Field("CheckPointTitle", &GameStartOptions::CheckPointTitle)
            .Field("CheckPointSelection", &GameStartOptions::CheckPointSelection)
            .Field("FadeTime", &GameStartOptions::FadeTime)
            .Field("GroupOptions", &GameStartOptions::GroupOptions)
            .Field("Music", &GameStartOptions::Music)
            .Field("Fader", &GameStartOptions::Fader)
            .Field("DirectorStart", &GameStartOptions::DirectorStart)
            .Field("ShowDelay", &GameStartOptions::ShowDelay)
            .Field("ShowDelayCanContinue", &GameStartOptions::ShowDelayCanContinue)
            .Field("OfficeSceneName", &GameStartOptions::OfficeSceneName)
            .Field("NewGameConfirmUI", &GameStartOptions::NewGameConfirmUI)
            .Field("SelectGameModeUI", &GameStartOptions::SelectGameModeUI)
            .Field("GameModeConfirmUI", &GameStartOptions::GameModeConfirmUI)
            .Field("SelectSceneUI", &GameStartOptions::SelectSceneUI)
            .Field("CheckPointsUI", &GameStartOptions::CheckPointsUI)
            .Operation("NewGame", &GameStartOptions::NewGame)
            .Operation("SelectGameMode", &GameStartOptions::SelectGameMode)
            .Operation("StartNewGame", &GameStartOptions::StartNewGame)
            .Operation("ContinueGame", &GameStartOptions::ContinueGame)
            .Operation("SelectScene", &GameStartOptions::SelectScene)
            .Operation("CheckPoints", &GameStartOptions::CheckPoints)
            .Operation("SelectCheckPoint", &GameStartOptions::SelectCheckPoint)
            .Operation("ShowStoryBoard", &GameStartOptions::ShowStoryBoard)
            .Operation("HideStoryBoard", &GameStartOptions::HideStoryBoard)
            .Operation("ToggleLanguage", &GameStartOptions::ToggleLanguage)
            .Operation("OnGameSettingsInited", &GameStartOptions::OnGameSettingsInited)
            .Operation("RefreshStartOptionsMenu", &GameStartOptions::RefreshStartOptionsMenu);
    }

    /// The confirmation when progress would be lost, else the game-mode choice.
    void NewGame();
    /// 1 chooses the hub route, anything else the chapter route.
    void SelectGameMode(int v);
    /// Wipes the progress (story keys kept), then fades out toward the new game.
    void StartNewGame();
    /// Fades out and routes by the keys in the store.
    void ContinueGame();
    void SelectScene();
    /// Both open the level and checkpoint picker.
    void CheckPoints();
    void SelectCheckPoint();
    void ShowStoryBoard();
    void HideStoryBoard();
    /// Dropdown option `id` becomes the game's language, stored under "Language".
    void ToggleLanguage(int id);
    /// Fills the dropdown with the languages, selects the current one and applies the labels.
    void OnGameSettingsInited();
    /// Writes the nine start-option labels to their texts; a short list fills what it has.
    void RefreshStartOptionsMenu();
    /// Snapshot files were found (by the game manager, else in the writable folder).
    bool HasCheckPoints() const;

    /// "InLevel" above 0, "CurrentStageId" 2, or "NextLevelId" 1 to 4.
    static bool CanContinue();
    /// The scene Continue loads: the hub on the hub route, else the stored level or "Level_0".
    std::string ContinueSceneName() const;

private:
    void OnWake() override;
    void OnStart() override;

    /// The start-option label targets in label order.
    std::vector<Text*> LabelTargets() const;
    std::vector<Button*> MainButtons() const;
    void SetButtonsInteractable(bool interactable);
    void StartFaderFade();
    static void ClearFocus();

    /// The labels and dialog texts follow a language change (the game manager keeps the labels
    /// of the run's first language otherwise).
    void ReloadTexts(GameManager& game);
    Routine RelabelWhenLoaded();
    Routine FadeInOptions();
    Routine FadeOutOptions(bool newGame);

    std::vector<Ref<AudioSource>> clipsOptions_;
    std::vector<Ref<SoundEmitter>> eventOptions_;
    float timeFade_ = 0;
    bool fullGame_ = true;
    bool languageHandlerAttached_ = false;
};

}  // namespace sl
