#pragma once
/// The manager of one level scene. It hides the player and hands itself to the title card when it
/// wakes, numbers the level's savable objects and restores their state from the preference store,
/// and when it starts finds the player, places the camera at the current checkpoint and spawns the
/// player. While the level runs, level components report their changes to it by number; the sets
/// reach the store only through `SaveAllLevelPrefs`.

#include <array>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "mechanisms/light/port_status.h"
#include "platform/math/bounds.h"
#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class AudioSource;
class AutoRotate;
class CameraFixedModifier;
class CharacterBehavior;
class CheckPoint;
class Fragment;
class Laser;
class LevelManager;
class LevelZone;
class LightLinkPort;
class PathMovement;
class PathMovementController;
class PerspectiveModifier;
class PrefStore;
class QuilloController;
class SceneObject;
class SimpleTranslation;
class TouchOrbit;
class Trigger;
class WaterBoxSign;
template <class T>
class TypeInfo;

/// The level manager's operations on one pickup kind's records, so a pickup reports by its number
/// without naming its kind.
struct PickupRecord {
    void (LevelManager::*get)(int);
    void (LevelManager::*restore)(int);
    bool (LevelManager::*isGot)(int) const;
    void (LevelManager::*destroy)(int);
    bool (LevelManager::*isDestroyed)(int) const;
    void (LevelManager::*updateLocation)(int, Vec3);
    void (LevelManager::*show)(int);
    void (LevelManager::*hide)(int);
};

/// One point of the reset ring: where the player stood, and the level model's pose then.
struct ResetPoint {
    Ref<SceneObject> StandOn;
    Vec3 Position{0.0f};
    Vec3 CameraDir{0.0f};
    Vec3 ModelScale{1.0f};
    Vec3 ModelPosition{0.0f};
};

class LevelManager : public Singleton<LevelManager> {
public:
    /// The current checkpoint number when there is none.
    static constexpr int kNoCheckPoint = 2147483647;
    static constexpr int kLayerCount = 32;

    LevelManager();
    ~LevelManager() override;

    static void Describe(TypeInfo<LevelManager>& type);

    // Events; listeners add themselves when enabled and remove themselves when disabled.
    Event<> OnLevelStart;
    Event<> OnPlayerDie;
    Event<> OnPlayerRespawn;
    Event<> OnPrefsClear;
    Event<> OnPrefsSave;

    // Settings from the level scene.
    int LevelScoreTotal = 5;
    Ref<SceneObject> PlayerCharacter;
    /// Cloned at the origin when the level holds no player.
    Ref<SceneObject> PlayerTemplate;
    Ref<CheckPoint> DebugSpawn;
    float IntroFadeDuration = 1.0f;
    float OutroFadeDuration = 1.0f;
    Bounds LevelBounds{Vec3(0.0f), Vec3(10.0f)};
    float respawnDelay = 1.0f;
    Ref<AudioSource> bgSound;
    bool UseUpdateCulling = false;
    float checkPointPlatformBoundBorder = 0.05f;
    bool FixedAllCheckPoints = false;
    bool AllowTriggerReentrance = false;
    bool LayerCulling = true;
    bool LayerCullSpherical = true;
    MaterialRef SkyboxMaterial;
    float SkyboxGlobalScale = 1.0f;
    float SpawnPlayerDelayAfterFade = 3.0f;
    bool ItemAutoRespawn = true;
    bool GCWhenGetItem = true;
    int ResetListLength = 5;
    float CullingFarDistance = 0.0f;
    std::vector<Ref<SceneObject>> DeactivateInitial;
    Ref<SceneObject> Sections;
    float FanWindPowerMultiplier = 1.5f;

    // Music groups and ambience sources, found when the level music is set up.
    Ref<SceneObject> bgMusicTm;
    Ref<SceneObject> bgAmbienceTm;
    Ref<AudioSource> ambience0;
    Ref<AudioSource> ambience1;

    // Properties.
    /// Real time since the start step, on the engine's clock so that runs can set it.
    std::chrono::system_clock::duration RunningTime() const;
    float CamFarClipDistance() const { return cameraFarClipDistance_; }
    int PlayerKilledCount() const { return playerKilledCount_; }
    void SetPlayerKilledCount(int count) { playerKilledCount_ = count; }
    QuilloController* PlayerController() const;
    CharacterBehavior* Player() const;
    int CurrentCheckPointIndex() const { return currentCheckPointIndex_; }
    /// Only a checkpoint never reached becomes current; the id is added to the reached set.
    void SetCurrentCheckPointIndex(int id);
    bool LevelStarted() const { return levelStarted_; }
    CheckPoint* CurrentCheckPoint() const;
    void SetCurrentCheckPoint(CheckPoint* checkPoint);
    int CheckPointCounter() const { return checkPointCounter_; }
    int LevelScore() const { return levelScore_; }
    /// Numbered checkpoints in number order.
    const std::vector<Ref<CheckPoint>>& CheckPoints() const { return checkpoints_; }
    /// Numbered fragments in number order.
    const std::vector<Ref<Fragment>>& Fragments() const { return fragments_; }

    // Registry: checkpoints.
    void AddCheckedCheckPoint(int id);
    bool IsCheckPointChecked(int id) const;

    // Registry: triggers and what they switched. Nothing is kept with `AllowTriggerReentrance`.
    void AddTriggerdTrigger(int id);
    void RestoreTriggerdTrigger(int id);
    bool IsTriggerTriggerd(int id) const;
    /// Two opposite switches of one object cancel; otherwise the first trigger number stays.
    void AddTriggeredObjects(SceneObject* object, int triggerId, bool active);
    void RestoreTriggeredObject(SceneObject* object);
    /// Re-applies a fired trigger's switch of its target.
    void TriggerObject(Trigger* trigger);

    // Registry: boost orbs, pickups, fragments.
    void GetCoin(int id);
    void RestoreCoin(int id);
    bool IsCoinGot(int id) const;
    void GetPerspectiveModifier(int id);
    void RestorePerspectiveModifier(int id);
    bool IsPerspectiveModifierGot(int id) const;
    void DestroyPerspectiveModifier(int id);
    bool IsPerspectiveModifierDestroyed(int id) const;
    void UpdatePerspectiveModifierLocation(int id, Vec3 position);
    void PerspectiveModifierShow(int id);
    void PerspectiveModifierHide(int id);
    void GetCameraFixedModifier(int id);
    void RestoreCameraFixedModifier(int id);
    bool IsCameraFixedModifierGot(int id) const;
    void DestroyCameraFixedModifier(int id);
    bool IsCameraFixedModifierDestroyed(int id) const;
    void UpdateCameraFixedModifierLocation(int id, Vec3 position);
    void CameraFixedModifierShow(int id);
    void CameraFixedModifierHide(int id);
    static const PickupRecord& PerspectiveModifierRecord();
    static const PickupRecord& CameraFixedModifierRecord();
    void GetFragment(int id);
    void RestoreFragment(int id);
    bool IsFragmentGot(int id) const;

    // Registry: movers, lasers, ports, zones.
    /// The mover mapped to the object when the level woke, else the object's own.
    PathMovement* GetPathMovement(SceneObject* object) const;
    void SpawnLaser(int id);
    void StopLaser(int id);
    bool IsLaserDeactivate(int id) const;
    /// A port already in the map keeps its first status.
    void LightingLinkPort(int id, ePortStatus status);
    void DarkingLinkPort(int id, ePortStatus status);
    bool IsLinkPortDarkened(int id) const;
    void DestroyLevelZone(int id);
    bool IsLevelZoneDestroyed(int id) const;

    /// Adds n unless the score already equals `LevelScoreTotal`; stored at once.
    void AddLevelScore(int n);
    /// Closes the office hub without saving it.
    void DisableOffice();

    // Level state in the store.
    void SaveAllLevelPrefs();
    void ClearAllLevelPrefs();
    /// The checkpoint setter's save request: saves nothing.
    void SaveLevelPrefsInCheckpointSetter() {}

    // Level music.
    void PlayBgMusic();
    void PauseBgMusic();
    void ResumeBgMusic();

    // Checkpoints, death and respawn.
    void SetCheckPointStart(Vec3 pos);
    void SetCheckPoint(Vec3 pos, Vec3 cameraDir, Vec3 offset);
    void SetResetPoint(SceneObject* standon, Vec3 pos, Vec3 cameraDir);
    void ClearResetPoints();
    void RestoreLastPoint();
    /// Per-layer culling (or the far plane) of the main camera; remembers `distance`.
    void SetLayerCulling(float distance, const std::vector<float>* extraLayerDistances);
    /// The level's spawn routine, run on the game manager's object.
    static Routine SpawnPlayer(Ref<LevelManager> self);

    virtual void GotoLevel(std::string levelName);
    virtual Routine GotoLevelCo(std::string levelName);
    virtual void KillPlayer(bool outOfBound, bool squeeze);
    virtual Routine KillPlayerCo(bool outOfBound, bool squeeze);
    virtual void KillOther(CharacterBehavior* chr, bool outOfBound, bool squeeze);
    virtual Routine KillOtherCo(Ref<CharacterBehavior> chr, bool outOfBound, bool squeeze);
    virtual Routine RestoreLastPointCo();

    // Name comparers of the numbered kinds; triggers sort by a key of their settings.
    template <class T>
    struct NameSort {
        bool operator()(const T* a, const T* b) const;
    };
    using CheckpointSort = NameSort<CheckPoint>;
    using FragmentSort = NameSort<Fragment>;
    using PerspectiveModifierSort = NameSort<PerspectiveModifier>;
    using PathMovementSort = NameSort<PathMovement>;
    using CameraFixedModifierSort = NameSort<CameraFixedModifier>;
    using SimpleTranslationSort = NameSort<SimpleTranslation>;
    using AutoRotateSort = NameSort<AutoRotate>;
    using LaserSort = NameSort<Laser>;
    using LightLinkPortSort = NameSort<LightLinkPort>;
    using WaterBoxSignSort = NameSort<WaterBoxSign>;
    using LevelZoneSort = NameSort<LevelZone>;
    struct TriggerSort {
        bool operator()(const Trigger* a, const Trigger* b) const;
    };
    /// The text a trigger sorts by: name, target, components, "false"/"true" for `Disable`, delay.
    static std::string TriggerKey(const Trigger& trigger);

protected:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    struct KindEntry;
    struct SavedKey;
    /// The keys of one pickup kind's taken, destroyed and shown sets.
    struct PickupKeys {
        std::string_view taken;
        std::string_view destroyed;
        std::string_view shown;
    };
    friend struct LevelStateAccess;

    // Wake and start steps.
    void HandToTitleCard();
    void RestorePoints();
    void NumberAndRestoreObjects();
    void RestoreCheckPoints();
    void RestoreTriggers();
    void RestoreFragments();
    void RestorePerspectiveModifierLocations();
    void RestoreCameraFixedModifierLocations();
    template <class T>
    void RestoreLocations(const char* key, const std::vector<Ref<T>>& pickups,
                          void (LevelManager::*record)(int, Vec3));
    void RestoreLevelKeys();
    void SaveCheckPointCamera(PrefStore& store);
    std::vector<int> TriggeredGoIds() const;
    std::vector<int> RunningPathMovementIds() const;
    std::vector<int> FullWaterBoxSignIds() const;
    /// The object tagged "Models", found on first need.
    SceneObject* Models();
    void RestoreTriggeredObjects(const PrefStore& store);
    void RestorePorts(const PrefStore& store);
    template <class T>
    void RestorePickups(const PrefStore& store, const PickupKeys& keys, const std::vector<Ref<T>>& pickups,
                        void (LevelManager::*take)(int), const std::set<int>& taken,
                        void (LevelManager::*show)(int));
    void HandOffice();
    bool FindPlayer();
    void EnableCoins();
    void RestoreAfterStart();
    void RestoreCheckPointCamera(CheckPoint& checkPoint);
    void ApplySkyScale();
    void PrepareStartCamera();
    bool PrefsIgnored() const;

    float cameraFarClipDistance_ = 0.0f;
    std::vector<float> layerCullingDistances_ = std::vector<float>(kLayerCount, 0.0f);
    int playerKilledCount_ = 0;
    Ref<CharacterBehavior> player_;
    Ref<QuilloController> playerController_;
    std::vector<Ref<CheckPoint>> checkpoints_;
    std::set<int> checkPointsChecked_;
    int currentCheckPointIndex_ = kNoCheckPoint;
    std::set<int> triggersIds_;
    double startedRealSeconds_ = 0;
    bool levelStarted_ = false;
    Ref<CheckPoint> checkPoint_;
    int checkPointCounter_ = -1;
    Vec3 checkPointPlatformCenter_{0.0f};
    Bounds checkPointPlatformBounds_;
    std::set<int> coinsIds_;
    std::vector<Ref<PerspectiveModifier>> pms_;
    std::set<int> perspectiveModifierIds_;
    std::set<int> perspectiveModifierDestroyed_;
    std::vector<Vec3> perspectiveModifierLocations_;
    std::set<int> perspectiveModifierShow_;
    std::vector<Ref<CameraFixedModifier>> cfms_;
    std::set<int> cameraFixedModifierIds_;
    std::set<int> cameraFixedModifierDestroyed_;
    std::vector<Vec3> cameraFixedModifierLocations_;
    std::set<int> cameraFixedModifierShow_;
    std::vector<Ref<Fragment>> fragments_;
    std::set<int> fragmentIds_;
    std::vector<Ref<Trigger>> triggers_;
    std::map<Ref<SceneObject>, int> triggeredActiveObjects_;
    std::map<Ref<SceneObject>, int> triggeredInactiveObjects_;
    std::vector<Ref<PathMovement>> pathMovements_;
    std::map<Ref<SceneObject>, Ref<PathMovement>> pathMovementDict_;
    std::vector<Ref<PathMovementController>> pmControllers_;
    std::vector<Ref<SimpleTranslation>> simpleTranslations_;
    std::vector<Ref<AutoRotate>> autoRotations_;
    std::vector<Ref<Laser>> lasers_;
    std::set<int> laserActivateIds_;
    std::set<int> laserDeactivateIds_;
    std::vector<Ref<LightLinkPort>> lightLinkPorts_;
    std::map<int, ePortStatus> linkPortLightenedIds_;
    std::map<int, ePortStatus> linkPortDarkenedIds_;
    std::vector<Ref<WaterBoxSign>> waterBoxSigns_;
    std::vector<Ref<LevelZone>> levelZones_;
    std::vector<int> levelZonesDestroyed_;
    Ref<TouchOrbit> touchOrbit_;
    int levelScore_ = 0;
    std::vector<ResetPoint> resetPoints_;
    bool canResetPoint_ = true;
    Ref<SceneObject> sceneModelTm_;
};

}  // namespace sl
