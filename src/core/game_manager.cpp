/*
 * Keeps the run-wide game state and ties it to the preference store, the scene events and the
 * other managers. Waking settles which instance is in charge, wipes the store if asked, then
 * starts the config loaders and reads the checkpoints. After that, scene loads and LevelStart set
 * the current level and its id, while LevelStop clears the running state. AddPoints and SetPoints
 * share StorePoints, which keeps the display and the stored score in step. The other managers may
 * be absent, so their instances are tested before use.
 */
#include "core/game_manager.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>

#include "core/files/checkpoint_snapshot_files.h"
#include "core/files/startup_config_files.h"
#include "core/level_manager.h"
#include "level/trigger.h"
#include "online/data_manager.h"
#include "online/sdk_manager.h"
#include "perspective/pseudo_perspective.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/input/input.h"
#include "platform/render/model.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/data_folders.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/office.h"
#include "ui/gui_manager.h"

namespace sl {

// CanPause goes through its getter and setter because the field behind it is private.
void GameManager::Describe(TypeInfo<GameManager>& type) {
    type.WakeFirst(-2)
        .Field("DeletePlayerPrefs", &GameManager::DeletePlayerPrefs)
        .Field("SaveAndReadCheckPoints", &GameManager::SaveAndReadCheckPoints)
        .Field("TargetFrameRate", &GameManager::TargetFrameRate)
        .Field("CanMove", &GameManager::CanMove)
        .Field("CanRotateView", &GameManager::CanRotateView)
        .Field("Difficulty", &GameManager::Difficulty)
        .Field("Language", &GameManager::Language)
        .Field("GameTitle", &GameManager::GameTitle)
        .Field("InLevelRunning", &GameManager::InLevelRunning)
        .Field("CurrentLevel", &GameManager::CurrentLevel)
        .Field("CurrentLevelId", &GameManager::CurrentLevelId)
        .Field("AvoidHoleOperation", &GameManager::AvoidHoleOperation)
        .Field("SaveGameWhenPause", &GameManager::SaveGameWhenPause)
        .Field("GCWhenPause", &GameManager::GCWhenPause)
        .Field("TestSelectChapter", &GameManager::TestSelectChapter)
        .Field("EnableDynamicResolution", &GameManager::EnableDynamicResolution)
        .Field("ShadowDistanceOffset", &GameManager::ShadowDistanceOffset)
        .Field("ShowAvoidHoleDialogues", &GameManager::ShowAvoidHoleDialogues)
        .Field("ShowUnpauseDialogues", &GameManager::ShowUnpauseDialogues)
        .Field("UpdateInterval", &GameManager::UpdateInterval)
        .Field("ThresholdMS", &GameManager::ThresholdMS)
        .Field("DownScalingScale", &GameManager::DownScalingScale)
        .Field("UpScalingScale", &GameManager::UpScalingScale)
        .Field("ScalingStep", &GameManager::ScalingStep)
        .Field("ShowUIWhenAppPause", &GameManager::ShowUIWhenAppPause)
        .Field("IsBanhao", &GameManager::IsBanhao)
        .Field("StoredLevelMapPosition", &GameManager::StoredLevelMapPosition)
        .Field("LevelMapPosition", &GameManager::LevelMapPosition)
        .Property("CanPause", &GameManager::CanPause, &GameManager::SetCanPause)
        .Operation("LevelStart", &GameManager::LevelStart)
        .Operation("LevelStop", &GameManager::LevelStop)
        .Operation("SetTimeScale", &GameManager::SetTimeScale)
        .Operation("ResetTimeScale", &GameManager::ResetTimeScale)
        .Operation("AddPoints", &GameManager::AddPoints)
        .Operation("SetPoints", &GameManager::SetPoints)
        .Operation("FreezeCharacter", &GameManager::FreezeCharacter)
        .Operation("StartTrigger", &GameManager::StartTrigger)
        .Operation("DeleteAllPlayerPrefs", &GameManager::DeleteAllPlayerPrefs)
        .Operation("QuitGame", &GameManager::QuitGame)
        .Operation("SaveCheckPoint", &GameManager::SaveCheckPoint)
        .Operation("SetDifficultyLevel", &GameManager::SetDifficultyLevel);
}

namespace {
constexpr std::string_view kLevelPrefix = "Level_";

/// The level id of a "Level_" scene name: its digit after the prefix.
std::optional<int> LevelIdOf(std::string_view name) {
    // The size test comes first so the index is valid: "Level_" has size 6 and gives no id, while
    // "Level_3" has size 7 and its '3' at index 6.
    if (name.size() <= GameManager::kLevelIdPosition ||
        !std::isdigit(static_cast<unsigned char>(name[GameManager::kLevelIdPosition])))
        return std::nullopt;
    // Subtracting '0' turns one digit character into its number, so '3' gives 3; characters after
    // it are not read.
    return name[GameManager::kLevelIdPosition] - '0';
}
}  // namespace

// Null when no player is set or the object is gone, so callers test it.
CharacterBehavior* GameManager::Player() const {
    return player_.Get();
}
void GameManager::SetPlayer(CharacterBehavior* player) {
    player_ = player;
}

// Without data folders the result is empty, and a file name appended to it becomes a relative
// path.
std::string GameManager::DataPath() {
    const DataFolders* folders = DataFolders::Current();
    return folders ? folders->User().string() + "/" : std::string();
}

bool GameManager::InLevel() {
    return Prefs().HasKey("InLevel") && Prefs().GetInt("InLevel") > 0;
}
void GameManager::SetInLevel(bool value) {
    Prefs().SetInt("InLevel", value ? 1 : 0);
}

// A missing key counts as full mode; a stored value other than 1, such as 0, does not.
bool GameManager::FullGameMode() {
    return !Prefs().HasKey("FullGameMode") || Prefs().GetInt("FullGameMode") == 1;
}
void GameManager::SetFullGameMode(bool value) {
    Prefs().SetInt("FullGameMode", value ? 1 : 0);
    Prefs().Save();
}

// Looks at the first name alone: an empty first entry gives false even if a later one is filled.
bool GameManager::JoyStick() {
    const std::vector<std::string> names = Input::GetJoystickNames();
    return !names.empty() && !names.front().empty();
}

void GameManager::OnWake() {
    PersistentSingleton::OnWake();
    // The base class settles the instance first; a duplicate stops here and neither wipes the
    // store nor starts the loaders again.
    if (!IsInstance()) return;
    // The wipe must precede the two reads below, or they would begin while the old keys are still
    // stored.
    if (DeletePlayerPrefs) DeleteAllPlayerPrefs();
    disableKillOnTouch_ = false;
    StartupConfigFiles::StartAll(*this);
    ReadAllCheckPoints();
}

void GameManager::OnEnable() {
    if (!IsInstance()) return;
    // The id is kept so that OnDisable can remove this very handler.
    sceneLoadedId_ = Engine::Current().Scenes().sceneLoaded.Add(
        *this, [this](Scene& scene, LoadMode) { OnSceneLoaded(scene); });
}

void GameManager::OnDisable() {
    // Zero means no handler is registered, as for a duplicate that returned early from OnEnable.
    if (sceneLoadedId_ == 0) return;
    Engine::Current().Scenes().sceneLoaded.Remove(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void GameManager::OnStart() {
    Time::SetTargetFrameRate(TargetFrameRate);
}

void GameManager::OnStep() {
    CharacterBehavior* player = player_.Get();
    // Outside a running level the last position stays, and ExitGame reports it with the logout.
    if (player && InLevelRunning && LevelManager::Instance())
        playerPosition_ = player->GetTransform().Position();
}

void GameManager::OnSceneLoaded(Scene& scene) {
    const std::string& name = scene.Name();
    if (name.starts_with(kLevelPrefix)) {
        // Set before the id is checked, so the name changes even when the scene has no digit and
        // the old id stays.
        CurrentLevel = name;
        std::optional<int> id = LevelIdOf(name);
        if (!id) {
            log::Warn("GameManager: level scene \"{}\" has no digit after \"{}\"; its id is kept", name,
                      kLevelPrefix);
            // Leaving here also skips the start menu, which is set up from a valid id.
            return;
        }
        CurrentLevelId = *id;
        if (GUIManager* gui = GUIManager::Instance()) gui->SetupStartMenu(*id);
    } else if (name == "ResearchCompany") {
        StartupConfigFiles::StartResearchCompanyTexts(*this);
    }
}

void GameManager::OnApplicationQuit() {
    // Checkpoints held in memory are written out when the application quits.
    SaveCachedCheckPoints();
}

void GameManager::LevelStart(const std::string& levelName) {
    InLevelRunning = true;
    CurrentLevel = levelName;
    if (std::optional<int> id = LevelIdOf(levelName))
        CurrentLevelId = *id;
    else
        log::Warn("GameManager: level \"{}\" has no digit after \"{}\"; its id is kept", levelName,
                  kLevelPrefix);
    // Later runs can read this key through InLevel; LevelStop puts it back to 0.
    SetInLevel(true);
}

void GameManager::LevelStop() {
    InLevelRunning = false;
    // A rotation lock must not follow the player into the next level.
    CanRotateView = true;
    // CurrentLevel and CurrentLevelId are left alone, so they still name the level that ended.
    SetInLevel(false);
    PseudoPerspective::ResetAllStaticObjects();
    QuilloController::ResetAllControllers();
    // Comes last, so the data manager sees the flag, the key and the registries already cleared.
    if (DataManager* data = DataManager::Instance()) data->OnLevelStop();
}

void GameManager::StorePoints() {
    if (GUIManager* gui = GUIManager::Instance()) gui->RefreshPoints();
    Prefs().SetInt("Score", points_);
}

void GameManager::AddPoints(int points) {
    points_ += points;
    StorePoints();
    // The level gets the increment, not the total: with 100 points, AddPoints(50) stores 150 and
    // passes on 50.
    if (LevelManager* level = LevelManager::Instance()) level->AddLevelScore(points);
}

// Replaces the total and leaves the level's own score as it is.
void GameManager::SetPoints(int points) {
    points_ = points;
    StorePoints();
}

void GameManager::Reset() {
    paused_ = false;
    CanMove = false;
    points_ = 0;
    timeScale_ = 1;
    // Refreshes the display directly instead of through StorePoints, so the stored "Score" keeps
    // its value.
    if (GUIManager* gui = GUIManager::Instance()) gui->RefreshPoints();
}

void GameManager::FreezeCharacter() {
    CharacterBehavior* player = player_.Get();
    // Without a player nothing changes, CanMove included.
    if (!player) return;
    // Both axes are zeroed so that movement already given to the character does not carry on once
    // CanMove is off.
    player->SetHorizontalMove(0);
    player->SetVerticalMove(0);
    CanMove = false;
}

void GameManager::StartTrigger(Ref<SceneObject> go) {
    SceneObject* target = go.Get();
    if (!target) return;
    // The object is activated before its triggers start, so they do not start on an object that is
    // still switched off.
    target->SetActive(true);
    for (Trigger* trigger : target->GetComponents<Trigger>()) trigger->StartTrigger();
}

void GameManager::DeleteAllPlayerPrefs() {
    PrefStore& store = Prefs();
    // The password never lives in the store (credential storage keeps it), so only the name carries over.
    const std::optional<std::string> userName =
        store.HasKey("UserName") ? std::optional(store.GetString("UserName")) : std::nullopt;
    DataManager* data = DataManager::Instance();
    // The data manager needs a call on each side of the wipe: one to put its values aside while
    // they still exist, one to write them back.
    if (data) data->SaveDataBeforeDeleteAll();
    store.DeleteAll();
    if (data) data->RestoreDataAfterDeleteAll();
    // Written after the restore, so the name read before the wipe is the one that stays; an empty
    // name is not written back.
    if (userName && !userName->empty()) store.SetString("UserName", *userName);
}

void GameManager::GarbageCollection() {
    // Dropping a model lets go of its pictures, so later passes find more.
    for (int pass = 0; pass < kGarbagePasses; ++pass) {
        // The operands of + may run in either order, so textures can be swept before the models
        // that held them; the next pass picks those up.
        std::size_t released = Model::ReleaseUnused() + Texture2D::ReleaseUnused();
        if (Engine::Exists()) {
            if (AudioSystem* audio = Engine::Current().System<AudioSystem>())
                released += audio->Clips().ReleaseUnused();
        }
        // A pass that frees nothing ends the loop early: counts of 5 and 0 stop after the second
        // pass, and kGarbagePasses caps the work at 3.
        if (released == 0) break;
    }
}

void GameManager::ExitGame(const std::string& text, bool gameIsOver) {
    if (DataManager* data = DataManager::Instance()) {
        // The tracking calls come before either way of quitting, while the managers and the last
        // player position are still there.
        data->TrackLogout(DataManager::PositionText(playerPosition_),
                          DataManager::SectionText(data->CurrSection()), int(data->GameTime()),
                          int(data->GameTimeTotal()));
        data->TrackUserSet();
    }
    Office* office = Office::Instance();
    // The office handles the quit when the game is not over and an office exists; otherwise the
    // engine quits directly.
    if (gameIsOver || !office)
        Engine::Current().Quit();
    else
        office->QuitGame();
}

// Asks the SDK manager to log out and does not stop the engine itself; without that manager the
// call does nothing.
void GameManager::QuitGame() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->Logout();
}

// This and the next two methods pass the manager to CheckpointSnapshotFiles, which is a friend and
// so can reach the private checkpoint lists.
void GameManager::SaveCheckPoint() {
    CheckpointSnapshotFiles::Take(*this);
}
void GameManager::ReadAllCheckPoints() {
    CheckpointSnapshotFiles::ReadAll(*this);
}
void GameManager::SaveCachedCheckPoints() {
    CheckpointSnapshotFiles::WriteAll(*this);
}

}  // namespace sl
