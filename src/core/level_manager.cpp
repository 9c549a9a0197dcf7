/*
 * Takes a level from loaded to playable in two steps. `OnWake` hides the placed player, involves
 * the title card or the office and reads the stored state; `OnStart` then finds the player, sets
 * the sky and camera and gives the spawn routine to the game manager. The steps pass their results
 * on through members, such as `currentCheckPointIndex_` for the start camera and `player_` for the
 * player found, so their order matters. Most lookups of other managers tolerate a missing one, and
 * the step concerned is skipped.
 */
#include "core/level_manager.h"

#include "core/game_manager.h"
#include "level/check_point.h"
#include "online/data_manager.h"
#include "perspective/pseudo_perspective.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/bounds_codec.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/office.h"
#include "ui/gui_manager.h"

namespace sl {

LevelManager::LevelManager() = default;
LevelManager::~LevelManager() = default;

// `PlayerKilledCount` and `CurrentCheckPointIndex` are described as properties, so a write by name
// runs their setters. For the checkpoint this means that an id already reached does not become
// current.
void LevelManager::Describe(TypeInfo<LevelManager>& type) {
    type.WakeFirst(-1)
        .Field("LevelScoreTotal", &LevelManager::LevelScoreTotal)
        .Field("PlayerCharacter", &LevelManager::PlayerCharacter)
        .Field("PlayerTemplate", &LevelManager::PlayerTemplate)
        .Field("DebugSpawn", &LevelManager::DebugSpawn)
        .Field("IntroFadeDuration", &LevelManager::IntroFadeDuration)
        .Field("OutroFadeDuration", &LevelManager::OutroFadeDuration)
        .Field("LevelBounds", &LevelManager::LevelBounds)
        .Field("respawnDelay", &LevelManager::respawnDelay)
        .Field("bgSound", &LevelManager::bgSound)
        .Field("UseUpdateCulling", &LevelManager::UseUpdateCulling)
        .Field("checkPointPlatformBoundBorder", &LevelManager::checkPointPlatformBoundBorder)
        .Field("FixedAllCheckPoints", &LevelManager::FixedAllCheckPoints)
        .Field("AllowTriggerReentrance", &LevelManager::AllowTriggerReentrance)
        .Field("LayerCulling", &LevelManager::LayerCulling)
        .Field("LayerCullSpherical", &LevelManager::LayerCullSpherical)
        .Field("SkyboxMaterial", &LevelManager::SkyboxMaterial)
        .Field("SkyboxGlobalScale", &LevelManager::SkyboxGlobalScale)
        .Field("SpawnPlayerDelayAfterFade", &LevelManager::SpawnPlayerDelayAfterFade)
        .Field("ItemAutoRespawn", &LevelManager::ItemAutoRespawn)
        .Field("GCWhenGetItem", &LevelManager::GCWhenGetItem)
        .Field("ResetListLength", &LevelManager::ResetListLength)
        .Field("CullingFarDistance", &LevelManager::CullingFarDistance)
        .Field("DeactivateInitial", &LevelManager::DeactivateInitial)
        .Field("Sections", &LevelManager::Sections)
        .Field("FanWindPowerMultiplier", &LevelManager::FanWindPowerMultiplier)
        .Property("PlayerKilledCount", &LevelManager::PlayerKilledCount, &LevelManager::SetPlayerKilledCount)
        .Property("CurrentCheckPointIndex", &LevelManager::CurrentCheckPointIndex,
                  &LevelManager::SetCurrentCheckPointIndex)
        .Operation("SaveAllLevelPrefs", &LevelManager::SaveAllLevelPrefs)
        .Operation("ClearAllLevelPrefs", &LevelManager::ClearAllLevelPrefs)
        .Operation("AddLevelScore", &LevelManager::AddLevelScore)
        .Operation("DisableOffice", &LevelManager::DisableOffice)
        .Operation("PlayBgMusic", &LevelManager::PlayBgMusic)
        .Operation("PauseBgMusic", &LevelManager::PauseBgMusic)
        .Operation("ResumeBgMusic", &LevelManager::ResumeBgMusic)
        .Operation("ClearResetPoints", &LevelManager::ClearResetPoints)
        .Operation("RestoreLastPoint", &LevelManager::RestoreLastPoint)
        .Operation("GotoLevel", &LevelManager::GotoLevel);
}

// The start time is 0 until `OnStart` sets it, so an earlier call returns the whole reading of the
// engine clock. `QuitFromLevel` compares this value with its list of times.
std::chrono::system_clock::duration LevelManager::RunningTime() const {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(Time::RealSeconds() - startedRealSeconds_));
}

QuilloController* LevelManager::PlayerController() const {
    return playerController_.Get();
}
CharacterBehavior* LevelManager::Player() const {
    return player_.Get();
}
CheckPoint* LevelManager::CurrentCheckPoint() const {
    return checkPoint_.Get();
}
void LevelManager::SetCurrentCheckPoint(CheckPoint* checkPoint) {
    checkPoint_ = checkPoint;
}

void LevelManager::OnWake() {
    Singleton<LevelManager>::OnWake();
    levelStarted_ = false;
    // Only a player placed in the scene settings is known at this point. One found by tag or
    // cloned from the template is hidden later, in `FindPlayer`.
    if (SceneObject* player = PlayerCharacter.Get()) player->SetActive(false);
    HandToTitleCard();
    if (Camera* camera = Camera::Main()) camera->SetLayerCullSpherical(LayerCullSpherical);
    RestorePoints();
    // Reset ahead of the restore steps below; placed after them, it would wipe any index they had
    // set.
    currentCheckPointIndex_ = kNoCheckPoint;
    NumberAndRestoreObjects();
    // The list belongs to the class and not to one level, so entries of an earlier level could
    // otherwise remain in it.
    PseudoPerspective::sPseudoPerspectives->clear();
    RestoreLevelKeys();
    HandOffice();
}

void LevelManager::HandToTitleCard() {
    GameManager* game = GameManager::Instance();
    // A reload from inside a level must not find the level still running, or the title card
    // refuses to start it.
    if (game) game->InLevelRunning = false;
    GUIManager* gui = GUIManager::Instance();
    if (gui) {
        const Office* office = Office::Instance();
        // With an office present and no level entered yet, the office comes first, so the title
        // screen parts and touch controls are hidden instead of the start menu being shown.
        if (!office || GameManager::InLevel()) {
            gui->ShowStartMenu(this);
        } else {
            if (gui->StartLogo) gui->StartLogo->Object().SetActive(false);
            if (gui->StartMenu) gui->StartMenu->Object().SetActive(false);
            gui->SetMobileControlsActive(false);
        }
    } else if (game) {
        // Without a GUI there is no title card to start the level, so it starts at once, under the
        // name of this manager's object.
        game->LevelStart(Object().Name());
    }
}

void LevelManager::RestorePoints() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    int points = game->Points();
    // The stored score counts only when it was saved as an integer. A missing key or another type
    // keeps the points the game manager already has.
    if (!PrefsIgnored() && Prefs().TypeOf("Score") == PrefType::Int) points = Prefs().GetInt("Score");
    game->SetPoints(points);
}

// A stored checkpoint means the level is under way, so the office gives way to it. Otherwise an
// existing office keeps the level's object inactive, and without an office nothing changes.
void LevelManager::HandOffice() {
    if (!PrefsIgnored() && Prefs().HasKey("CheckPointId")) {
        DisableOffice();
    } else if (Office::Instance()) {
        Object().SetActive(false);
    }
}

void LevelManager::DisableOffice() {
    if (Office* office = Office::Instance()) office->Close(false);
}

void LevelManager::OnStart() {
    for (const Ref<SceneObject>& object : DeactivateInitial) {
        if (object) object->SetActive(false);
    }
    const bool hasPlayer = FindPlayer();
    GameManager* game = GameManager::Instance();
    if (game && HasPrefs()) Prefs().SetString("SceneName", game->CurrentLevel);
    startedRealSeconds_ = Time::RealSeconds();
    if (GUIManager* gui = GUIManager::Instance()) {
        if (const Scene* scene = Engine::Current().Scenes().ActiveScene()) gui->SetLevelName(scene->Name());
        // A duration of 0 or less leaves the fader as it is.
        if (IntroFadeDuration > 0.0f) gui->FaderOn(false, IntroFadeDuration);
    }
    EnableCoins();
    RestoreAfterStart();
    ApplySkyScale();
    PrepareStartCamera();
    GameManager::GarbageCollection();
    // A level without a player still gets through its start: only the spawn routine is left out,
    // while listeners and music go ahead.
    if (game && hasPlayer) game->Start(SpawnPlayer(Ref<LevelManager>(this)));
    OnLevelStart.Invoke();
    if (DataManager* data = DataManager::Instance()) data->OnLevelStart();
    // Set after the listeners have run, so `LevelStarted` still returns false inside an
    // `OnLevelStart` handler.
    levelStarted_ = true;
    PlayBgMusic();
}

// Tries the placed player, then the tag, then a clone of the template. A source counts only if it
// yields a `CharacterBehavior`, so a `PlayerCharacter` without that component falls through to the
// tag search. The result tells `OnStart` whether there is anyone to spawn.
bool LevelManager::FindPlayer() {
    CharacterBehavior* character = nullptr;
    if (SceneObject* placed = PlayerCharacter.Get()) character = placed->GetComponent<CharacterBehavior>();
    if (!character) {
        if (SceneObject* tagged = Engine::Current().FindWithTag("Player")) {
            character = tagged->GetComponent<CharacterBehavior>();
        }
    }
    if (!character) {
        if (const SceneObject* original = PlayerTemplate.Get()) {
            SceneObject& copy = Engine::Current().Instantiate(*original);
            copy.GetTransform().SetPositionAndRotation(Vec3(0.0f), IdentityQuat());
            character = copy.GetComponent<CharacterBehavior>();
        }
    }
    if (!character) {
        log::Error("LevelManager: level {} has no player (PlayerCharacter, tag \"Player\" or PlayerTemplate)",
                   Object().Name());
        return false;
    }
    player_ = character;
    // The controller is optional here: `PlayerController` can be null while `Player` is not.
    playerController_ = character->Object().GetComponent<QuilloController>();
    if (GameManager* game = GameManager::Instance()) game->SetPlayer(character);
    // Whichever source supplied the player, it ends up inactive until it is spawned.
    character->Object().SetActive(false);
    return true;
}

void LevelManager::ApplySkyScale() {
    if (!SkyboxMaterial) return;
    float scale = SkyboxGlobalScale;
    // The stored scale wins over the scene's, which serves as the default when the key is absent.
    if (!PrefsIgnored()) scale = Prefs().GetFloat("SkyBoxGlobalScale", scale);
    SkyboxMaterial->SetFloat("_GlobalScale", scale);
}

void LevelManager::PrepareStartCamera() {
    // The debug spawn takes precedence over a restored checkpoint, and `checkPoint_` is not set
    // from the index in that case.
    if (CheckPoint* debugSpawn = DebugSpawn.Get()) {
        debugSpawn->PrepareCamera();
        return;
    }
    if (currentCheckPointIndex_ == kNoCheckPoint || currentCheckPointIndex_ < 0) return;
    // The index may exceed what this level holds. With 4 checkpoints, 0 to 3 pass and 4 leaves the
    // camera where it is.
    if (currentCheckPointIndex_ >= static_cast<int>(checkpoints_.size())) return;
    checkPoint_ = checkpoints_[static_cast<std::size_t>(currentCheckPointIndex_)];
    CheckPoint* checkPoint = checkPoint_.Get();
    if (!checkPoint) return;
    RestoreCheckPointCamera(*checkPoint);
    checkPoint->PrepareCamera();
}
void LevelManager::OnEnable() {
    log::Info("LevelManager Enabled!");
}
void LevelManager::OnDisable() {
    log::Info("LevelManager Disabled!");
}
void LevelManager::OnDestroy() {
    // Only the registered instance clears the registration, so destroying a duplicate does not
    // unregister the manager in use.
    if (IsInstance()) ClearInstance();
}
void LevelManager::OnApplicationQuit() {
    // A disabled manager writes nothing on quit, so the stored state stays as last saved.
    if (Enabled()) SaveAllLevelPrefs();
}

}  // namespace sl
