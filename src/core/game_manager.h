#pragma once
/// The one manager that lives for the whole run: level running state, pause with its dialogues,
/// points, the one remembered time scale, trigger arrays, the store wipe and quitting. It also
/// hosts every routine that must outlive the component that starts it.

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "platform/math/types.h"
#include "platform/scene/clock.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class CharacterBehavior;
class Text;
class Texture2D;
class SceneObject;
class Scene;

enum class GameDifficultyLevel { GDL_LOW = 0, GDL_MEDIUM = 1, GDL_HIGH = 2 };
enum class EAvoidHoleOperation { EAO_NONE = 0, EAO_ONLYDIALOGUE = 1, EAO_ALL = 2 };

template <>
struct EnumNames<GameDifficultyLevel> {
    static constexpr std::pair<std::string_view, GameDifficultyLevel> kNames[] = {
        {"GDL_LOW", GameDifficultyLevel::GDL_LOW},
        {"GDL_MEDIUM", GameDifficultyLevel::GDL_MEDIUM},
        {"GDL_HIGH", GameDifficultyLevel::GDL_HIGH}};
};
template <>
struct EnumNames<EAvoidHoleOperation> {
    static constexpr std::pair<std::string_view, EAvoidHoleOperation> kNames[] = {
        {"EAO_NONE", EAvoidHoleOperation::EAO_NONE},
        {"EAO_ONLYDIALOGUE", EAvoidHoleOperation::EAO_ONLYDIALOGUE},
        {"EAO_ALL", EAvoidHoleOperation::EAO_ALL}};
};

class GameManager : public PersistentSingleton<GameManager> {
public:
    /// Language key to display name, in the list file's order (the dropdown shows that order).
    using LanguageTable = std::vector<std::pair<std::string, std::string>>;
    using LabelTable = std::map<std::string, std::vector<std::string>, std::less<>>;
    using Lines = std::vector<std::string>;

    /// Raised once the start-option labels are parsed.
    Event<> OnGameSettingsInited;

    // Scene-set values, in declaration order.
    /// Wipes the store at wake; level components then skip every restore of their keys.
    bool DeletePlayerPrefs = false;
    bool SaveAndReadCheckPoints = true;
    int TargetFrameRate = 30;
    bool CanMove = true;
    bool CanRotateView = true;
    GameDifficultyLevel Difficulty = GameDifficultyLevel::GDL_MEDIUM;
    /// Key of every per-language file; empty takes the device language.
    std::string Language = "ChineseSimplified";
    Ref<Text> GameTitle;
    bool InLevelRunning = false;
    std::string CurrentLevel;
    int CurrentLevelId = 0;
    EAvoidHoleOperation AvoidHoleOperation = EAvoidHoleOperation::EAO_ALL;
    bool SaveGameWhenPause = true;
    bool GCWhenPause = true;
    bool TestSelectChapter = false;
    bool EnableDynamicResolution = false;
    float ShadowDistanceOffset = 5;
    bool ShowAvoidHoleDialogues = true;
    bool ShowUnpauseDialogues = true;
    float UpdateInterval = 5;
    float ThresholdMS = 16;
    float DownScalingScale = 0.6666667f;
    float UpScalingScale = 1;
    float ScalingStep = 0.05f;
    /// The application going to the background pauses the game.
    bool ShowUIWhenAppPause = true;
    bool IsBanhao = false;
    /// Chapter labels per language key.
    std::optional<LabelTable> SceneSelectionMenu;
    Vec3 StoredLevelMapPosition{0};
    Vec3 LevelMapPosition{0};

    static constexpr int kCheckpointLimit = 4;
    static constexpr int kAvoidHoleScripted = 3;
    static constexpr float kAvoidHoleSkipChance = 0.75f;
    static constexpr float kQuitFadeSeconds = 0.1f;
    static constexpr int kGarbagePasses = 3;
    static constexpr std::size_t kLevelIdPosition = 6;  // after "Level_"
    static constexpr float kPauseNeverStarted = -3.4028235e38f;

    static void Describe(TypeInfo<GameManager>& type);

    // Properties.
    int Points() const { return points_; }
    float TimeScale() const { return timeScale_; }
    bool Paused() const { return paused_; }
    bool CanPause() const { return canPause_; }
    void SetCanPause(bool value) { canPause_ = value; }
    bool DisableKillOnTouch() const { return disableKillOnTouch_; }
    void SetDisableKillOnTouch(bool value) { disableKillOnTouch_ = value; }
    CharacterBehavior* Player() const;
    void SetPlayer(CharacterBehavior* player);

    /// The writable data folder with a trailing "/".
    static std::string DataPath();
    /// "InLevel" is stored and above 0; the setter writes 1 or 0 without saving.
    static bool InLevel();
    static void SetInLevel(bool value);
    /// "FullGameMode" is absent or 1; the setter saves the store.
    static bool FullGameMode();
    static void SetFullGameMode(bool value);
    /// A game controller is connected and names itself.
    static bool JoyStick();

    const std::optional<LanguageTable>& LanguageSupported() const { return languageSupported_; }
    const std::optional<Lines>& StartOptionsMenu() const { return startOptionsMenu_; }
    const std::optional<Lines>& CheckpointSelectMenu() const { return checkpointSelectMenu_; }
    const std::optional<std::vector<Lines>>& CheckpointList() const { return checkpointList_; }
    const std::optional<std::vector<LocalDateTime>>& CheckpointTimes() const { return checkpointTimes_; }
    const std::optional<std::vector<std::shared_ptr<Texture2D>>>& CheckpointTexs() const {
        return checkpointTexs_;
    }
    bool HasCheckPoints() const { return checkpointCount_ > 0; }
    const std::optional<std::vector<float>>& PauseTimeList() const { return pauseTimeList_; }
    const std::optional<std::vector<float>>& QuitTimeList() const { return quitTimeList_; }

    // Operations.
    /// A level starts: the id is the digit after "Level_"; stores "InLevel" = 1.
    void LevelStart(const std::string& levelName);
    /// A level ends: clears the running flags and the level's process-wide registries.
    void LevelStop();
    /// Toggles: pausing an already paused game unpauses it (the pause button).
    virtual void Pause(bool setTimeScale, bool disableBg, bool showPauseUI);
    virtual void UnPause(bool setTimeScale, bool disableBg, bool showPauseUI);
    /// Remembers the current scale (the one remembered value), then sets the new one.
    virtual void SetTimeScale(float scale);
    virtual void ResetTimeScale();
    virtual void AddPoints(int points);
    virtual void SetPoints(int points);
    /// Kit reset: nothing in the running game calls it.
    virtual void Reset();
    virtual void FreezeCharacter();
    /// Fires one element of a trigger array: activates it and starts its own triggers.
    void StartTrigger(Ref<SceneObject> go);
    /// True when the call counts as a shown avoid-hole dialogue.
    bool ShowAvoidHoleDialogue();
    /// The quit-dialogue index chosen by the level's running time.
    int QuitFromLevel();
    /// Wipes the store but for the account keys.
    void DeleteAllPlayerPrefs();
    /// Drops assets nothing references.
    static void GarbageCollection();
    void ExitGame(const std::string& text, bool gameIsOver);
    void QuitGame();
    void SetDifficultyLevel(const std::string& name) {}

    // Snapshots of the store, kept with their screenshots.
    void SaveCheckPoint();
    void ReadAllCheckPoints();
    void SaveCachedCheckPoints();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnStep() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    friend class StartupConfigFiles;
    friend class LocalizedTextLoader;
    friend class CheckpointSnapshotFiles;

    void OnSceneLoaded(Scene& scene);
    void ShowUnpauseDialogue();
    /// Deactivates every child of the tagged holder and shows child `index` (none when out of
    /// range) with its dialogue.
    static void ShowDialogueChild(SceneObject& holder, int index);
    /// The point set (for the points display and the stored score).
    void StorePoints();

    int points_ = 0;
    float timeScale_ = 0;
    bool paused_ = false;
    Vec3 playerPosition_{0};
    std::optional<LanguageTable> languageSupported_;
    std::optional<Lines> startOptionsMenu_;
    std::optional<Lines> checkpointSelectMenu_;
    bool canPause_ = true;
    std::optional<std::vector<Lines>> checkpointList_;
    std::optional<std::vector<LocalDateTime>> checkpointTimes_;
    std::optional<std::vector<std::shared_ptr<Texture2D>>> checkpointTexs_;
    std::optional<std::vector<std::string>> checkpointFiles_;
    std::optional<Lines> checkPointItemList_;
    int checkpointLimit_ = kCheckpointLimit;
    int checkpointCount_ = 0;
    bool grabScreenShot_ = false;
    std::ostringstream sb_;
    Ref<CharacterBehavior> player_;
    bool disableKillOnTouch_ = false;
    float savedTimeScale_ = 1;
    std::optional<std::vector<float>> pauseTimeList_;
    std::optional<std::vector<float>> quitTimeList_;
    float pauseTimeStart_ = kPauseNeverStarted;
    int avoidHoleId_ = 0;
    /// The scale remembered when the current pause began; a slow-motion change during the pause
    /// must not decide what the game returns to.
    std::optional<float> scaleBeforePause_;
    /// The current pause was made by the application going to the background.
    bool pausedByBackground_ = false;
    std::uint32_t sceneLoadedId_ = 0;
};

}  // namespace sl
