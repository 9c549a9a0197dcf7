#pragma once
/// The office hub between the levels of a hub game. Once its scene has been entered it survives
/// every scene load, loads the level the story has reached in place of its own scene and shows or
/// hides itself over it: hidden while a level is played, open for the office's own story stages,
/// the videos that end or interrupt a level and the farewell scene after a quit. What happens in
/// the office is composed in scene data out of child groups fired by index.

#include <string>

#include "core/singleton.h"
#include "platform/scene/camera.h"
#include "platform/scene/ref.h"
#include "platform/scene/renderer.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_image.h"

namespace sl {

class SceneObject;

class Office final : public Singleton<Office> {
public:
    /// Seconds from a level-end or level-internal video's start to its office child.
    static constexpr float kVideoStartDelay = 4;
    /// The level-end video whose office child fires at once, and only with all five children.
    static constexpr int kFinalVideo = 4;
    static constexpr int kFinalVideoChildren = 5;
    /// Seconds from a level-internal video's start to the level's pause, and to its camera off.
    static constexpr float kInternalPauseDelay = 6;
    static constexpr float kInternalCameraOffDelay = 1;
    static constexpr float kQuitDelay = 1;
    static constexpr float kUnlockDelay = 0.5f;
    /// A next level above this makes the woman's dummy stand in the quit scene.
    static constexpr int kWomanDummyFromLevel = 2;
    /// A stored stage of this value turns into no stage with the first level won.
    static constexpr int kWonFirstLevelStage = 2;

    /// The hub camera's object: a camera (its orthographic size is kept) and its `Follow`.
    Ref<SceneObject> Camera;
    Ref<SceneObject> BgSound;
    Ref<SceneObject> UI;
    Ref<UiImage> Fader;
    /// Fade from black over a freshly loaded level; 0 or less: the hub never comes up over it.
    float IntroFadeDuration = 2;
    Ref<SceneObject> Man;
    Ref<SceneObject> Woman;
    /// The office screen that shows the game: an animated texture and a material switch.
    Ref<SceneObject> ScreenGame;
    /// The stage and next level come from the two fields below and are never stored.
    bool debug = false;
    int StageId_DEBUG = -1;
    int LevelId_DEBUG = -1;
    Ref<SceneObject> ManDummy;
    Ref<SceneObject> WomanDummy;
    /// The office screen's picture of the paused game; it carries a `SwitchMaterial`.
    Ref<Renderer> PauseMenuRenderer;

    static void Describe(TypeInfo<Office>& type);

    /// Debug value, else the stored "CurrentStageId", else the last value set.
    int StageId() const;
    void SetStageId(int id);
    /// As `StageId`, with "NextLevelId".
    int NextLevelId() const;
    void SetNextLevelId(int id);
    /// Set for good once the player quits from a level into the office.
    bool IsQuitGame() const { return _quitGame; }
    bool IsShowStoryBoard() const { return _showStoryBoard; }

    /// Shows the office's sound, UI and camera, and with `activeSelf` the hub itself.
    void Open(bool activeSelf);
    /// Stores the camera and the characters when asked (not in fresh-start mode), then hides the hub.
    void Close(bool savePrefs);

    void LevelEndVideoStart(int videoId);
    void LevelEndVideoEnd(int videoId);
    void LevelInternalVideoStart(int videoId);
    void LevelInternalVideoEnd(int videoId, int partId);

    /// Raises a stage of 0 or less by one, pauses the level and opens the office later.
    static Routine LevelSwitchToOffice(Ref<Office> hub, float switchDelay);
    /// Closes the office and gives the paused level back after `switchDelay` seconds.
    static Routine OfficeSwitchToLevel(Ref<Office> hub, float switchDelay, bool resumeBgMusic);
    /// The pause half of a level-internal video.
    static Routine LevelSwitchToOfficeVideo(Ref<Office> hub, float switchDelay);

    /// Quits from the level into the office's farewell scene, chosen by the level's running time.
    void QuitGame();
    /// The level's camera, with its audio listener, off while the office shows and back on.
    void EnableMainAudioListener(bool enable);

    /// "Level_" and the next level, or empty when the next level is negative.
    std::string LevelSceneName() const;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void FindGroups();
    void SetUpStage();
    void SetUpCharacters();
    void RestorePositions();
    /// The characters walk by their walk-to-target controls (a level has been reached).
    void HandCharactersToWalks();
    void SetCameraFollow(SceneObject* target);
    void LoadLevel();
    void BackToOffice();
    void ShowQuitScene();
    /// The paused game shown on the office screen, the level paused, its input and controls off.
    void PauseLevelForOffice();
    void SetGlobalLight(bool active);

    Ref<SceneObject> _stages;
    Ref<SceneObject> _quitGames;
    Ref<SceneObject> _levelEndVideoStarts;
    Ref<SceneObject> _levelEndVideoEnds;
    Ref<SceneObject> _levelInternalVideoStarts;
    Ref<SceneObject> _levelInternalVideoEnds;
    Ref<SceneObject> _levelInternalVideoBackToOffices;
    Ref<SceneObject> _showStoryBoardObject;
    Ref<SceneObject> _hideStoryBoardObject;
    int _stageId = -1;
    int _nextLevelId = 0;
    bool _quitGame = false;
    int _quitGameId = -1;
    /// Nothing in this game offers the story-board view; the flag stays false.
    bool _showStoryBoard = false;
    Ref<sl::Camera> _mainCamera;
    Ref<SceneObject> _globalLight;
    std::string _currBgMusic;
    /// Level-internal videos started, and the count when one last ended: a pause due after its
    /// video has ended is dropped.
    int _internalVideoStarts = 0;
    int _internalVideoEndedAt = 0;
    bool _screenGamePending = false;
};

}  // namespace sl
