/*
 * Keeps the story's stage and next level in the prefs and shows the office hub over a level that
 * loads beneath it. OnWake fixes the order: SetUpStage settles the two ids, SetUpCharacters sets
 * up characters and camera by them, and LoadLevel starts the matching scene. When the load is
 * done, BackToOffice either opens the office at its stage or closes it and asks for a house video.
 * OnEnable and OnDisable keep the stage child and the global light in step with the hub.
 * RestorePositions and ShowQuitScene read back what Close stored.
 */
#include "story/office.h"

#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "core/qv_fade.h"
#include "platform/audio/sound_emitter.h"
#include "platform/math/json_text.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_image.h"
#include "story/house/house.h"
#include "story/hub/hub_groups.h"
#include "story/hub/office_characters.h"

namespace sl {

namespace {

constexpr std::string_view kStageKey = "CurrentStageId";
constexpr std::string_view kNextLevelKey = "NextLevelId";
constexpr std::string_view kCameraTargetKey = "Target_OfficeCamera";
constexpr std::string_view kCameraOrthoKey = "Ortho_OfficeCamera";
constexpr std::string_view kLevelPrefix = "Level_";
constexpr Color kOpaqueBlack{0, 0, 0, 1};
constexpr Color kClearBlack{0, 0, 0, 0};

// Debug wins over the prefs, and the prefs over the member, which counts only while no key is
// stored.
int StoredOr(bool debug, int debugValue, std::string_view key, int fallback) {
    if (debug) return debugValue;
    return Prefs().HasKey(key) ? Prefs().GetInt(key) : fallback;
}

}  // namespace

void Office::Describe(TypeInfo<Office>& type) {
    type.Field("Camera", &Office::Camera)
        .Field("BgSound", &Office::BgSound)
        .Field("UI", &Office::UI)
        .Field("Fader", &Office::Fader)
        .Field("IntroFadeDuration", &Office::IntroFadeDuration)
        .Field("Man", &Office::Man)
        .Field("Woman", &Office::Woman)
        .Field("ScreenGame", &Office::ScreenGame)
        .Field("debug", &Office::debug)
        .Field("StageId_DEBUG", &Office::StageId_DEBUG)
        .Field("LevelId_DEBUG", &Office::LevelId_DEBUG)
        .Field("ManDummy", &Office::ManDummy)
        .Field("WomanDummy", &Office::WomanDummy)
        .Field("PauseMenuRenderer", &Office::PauseMenuRenderer)
        .Property("StageId", &Office::StageId, &Office::SetStageId)
        .Property("NextLevelId", &Office::NextLevelId, &Office::SetNextLevelId)
        .Operation("Open", &Office::Open)
        .Operation("Close", &Office::Close)
        .Operation("QuitGame", &Office::QuitGame)
        .Operation("LevelEndVideoStart", &Office::LevelEndVideoStart)
        .Operation("LevelEndVideoEnd", &Office::LevelEndVideoEnd)
        .Operation("LevelInternalVideoStart", &Office::LevelInternalVideoStart)
        .Operation("EnableMainAudioListener", &Office::EnableMainAudioListener);
}

int Office::StageId() const {
    return StoredOr(debug, StageId_DEBUG, kStageKey, _stageId);
}

void Office::SetStageId(int id) {
    // In debug the ids come from the debug fields, so the stored progress stays untouched.
    if (debug) return;
    _stageId = id;
    Prefs().SetInt(kStageKey, id);
}

int Office::NextLevelId() const {
    return StoredOr(debug, LevelId_DEBUG, kNextLevelKey, _nextLevelId);
}

void Office::SetNextLevelId(int id) {
    if (debug) return;
    _nextLevelId = id;
    Prefs().SetInt(kNextLevelKey, id);
}

std::string Office::LevelSceneName() const {
    const int next = NextLevelId();
    // Next level 3 gives Level_3, 0 gives Level_0, and -1 gives an empty name, on which LoadLevel
    // loads nothing.
    return next < 0 ? std::string() : std::string(kLevelPrefix) + std::to_string(next);
}

void Office::Open(bool activeSelf) {
    hub::SetActive(BgSound, true);
    hub::SetActive(UI, true);
    hub::SetActive(Camera, true);
    if (activeSelf) Object().SetActive(true);
}

void Office::Close(bool savePrefs) {
    if (savePrefs && !hub::FreshStart()) {
        if (SceneObject* camera = Camera.Get()) {
            Prefs().SetString(kCameraTargetKey, ToJsonText(camera->GetTransform().Position()));
            // Qualified, because the member Camera hides the type of that name inside this class.
            if (const sl::Camera* view = camera->GetComponent<sl::Camera>())
                Prefs().SetFloat(kCameraOrthoKey, view->OrthographicSize());
        }
        // RestorePositions repeats these key strings; they must stay equal or the poses are not
        // found.
        hub::StorePose(Man.Get(), "Target_Man", "Rotation_Man");
        hub::StorePose(Woman.Get(), "Target_Woman", "Rotation_Woman");
    }
    hub::SetActive(BgSound, false);
    hub::SetActive(UI, false);
    hub::SetActive(Camera, false);
    // Deactivating the hub runs OnDisable, which brings the global light back and turns the
    // house's object off.
    Object().SetActive(false);
}

void Office::EnableMainAudioListener(bool enable) {
    // Once its object is off, the main camera can no longer be looked up, so the last one found is
    // remembered for the call that turns it on again.
    if (sl::Camera* main = sl::Camera::Main()) _mainCamera = main;
    if (sl::Camera* remembered = _mainCamera.Get()) remembered->Object().SetActive(enable);
}

// Waking.

void Office::OnWake() {
    Singleton<Office>::OnWake();
    Engine::Current().DontDestroyOnLoad(Object());
    if (House* house = House::Instance()) house->Initialize();
    FindGroups();
    // The ids must be settled by now, because SetUpCharacters and LoadLevel both choose by the
    // next level.
    SetUpStage();
    hub::HideChildren(_quitGames.Get());
    if (SceneObject* show = _showStoryBoardObject.Get()) {
        show->SetActive(false);
        hub::SetActive(_hideStoryBoardObject, false);
    }
    SetUpCharacters();
    hub::SetActive(Man, true);
    hub::SetActive(Woman, true);
    hub::SetActive(ManDummy, false);
    hub::SetActive(WomanDummy, false);
    LoadLevel();
    hub::SetActive(BgSound, false);
}

void Office::OnStart() {
    // The hub wakes before its children; the screen's switch is woken by now.
    if (!_screenGamePending) return;
    _screenGamePending = false;
    if (SceneObject* screen = ScreenGame.Get()) hub::ShowGameOnScreen(*screen);
}

void Office::FindGroups() {
    SceneObject& self = Object();
    _levelEndVideoStarts = self.FindChild(hub::kLevelEndVideoStarts);
    _levelEndVideoEnds = self.FindChild(hub::kLevelEndVideoEnds);
    _levelInternalVideoStarts = self.FindChild(hub::kLevelInternalVideoStarts);
    _levelInternalVideoEnds = self.FindChild(hub::kLevelInternalVideoEnds);
    _levelInternalVideoBackToOffices = self.FindChild(hub::kLevelInternalVideoBackToOffices);
    for (const Ref<SceneObject>* group :
         {&_levelEndVideoStarts, &_levelEndVideoEnds, &_levelInternalVideoStarts, &_levelInternalVideoEnds,
          &_levelInternalVideoBackToOffices})
        hub::HideChildren(group->Get());
    _stages = self.FindChild(hub::kStages);
    _quitGames = self.FindChild(hub::kQuitGames);
    _showStoryBoardObject = self.FindChild(hub::kShowStoryBoard);
    _hideStoryBoardObject = self.FindChild(hub::kHideStoryBoard);
}

void Office::SetUpStage() {
    SceneObject* stages = _stages.Get();
    if (!stages || stages->ChildCount() == 0) return;
    hub::HideChildren(stages);
    // A fresh start ignores a stored stage and begins at 0, as does a run without the key.
    const bool stored = !hub::FreshStart() && Prefs().HasKey(kStageKey);
    SetStageId(stored ? Prefs().GetInt(kStageKey) : 0);
    // Read back, because in debug the setter does nothing and StageId_DEBUG decides the branch.
    const int stage = StageId();
    if (stage == kWonFirstLevelStage) {
        // A next level of 0 or less becomes 1, while 3 stays 3. Outside debug, stage -1 then
        // matches no stage child, so BackToOffice takes the video path.
        if (NextLevelId() <= 0) SetNextLevelId(1);
        SetStageId(-1);
    } else if (stage == 0) {
        // Stage 0 goes with level 0, and the fader stays black until BackToOffice fades it.
        SetNextLevelId(0);
        if (UiImage* fader = Fader.Get()) fader->SetColor(kOpaqueBlack);
    }
}

void Office::SetUpCharacters() {
    if (hub::FreshStart()) {
        SetCameraFollow(NextLevelId() != 0 ? nullptr : Man.Get());
        return;
    }
    RestorePositions();
    // With level 2 next, or a level in progress, the characters go over to their walk controls and
    // the camera stops following; with level 0 next and none in progress it follows Man.
    if (GameManager::InLevel() || NextLevelId() > 0) {
        HandCharactersToWalks();
        if (SceneObject* screen = ScreenGame.Get()) _screenGamePending = !hub::ShowGameOnScreen(*screen);
        SetCameraFollow(nullptr);
    } else {
        SetCameraFollow(Man.Get());
    }
}

void Office::RestorePositions() {
    hub::RestorePose(Man.Get(), "Target_Man", "Rotation_Man");
    hub::RestorePose(Woman.Get(), "Target_Woman", "Rotation_Woman");
    SceneObject* camera = Camera.Get();
    if (!camera) return;
    // Unlike the characters, the camera gets its stored height back too.
    if (std::optional<Vec3> position = Vec3FromJsonText(Prefs().GetString(kCameraTargetKey)))
        camera->GetTransform().SetPosition(*position);
    // A focus cue without a size stores -1; no camera can show that.
    sl::Camera* view = camera->GetComponent<sl::Camera>();
    if (view && Prefs().TypeOf(kCameraOrthoKey) == PrefType::Float) {
        if (const float size = Prefs().GetFloat(kCameraOrthoKey); size > 0) view->SetOrthographicSize(size);
    }
}

void Office::HandCharactersToWalks() {
    hub::HandToWalk(Man.Get());
    hub::HandToWalk(Woman.Get());
}

void Office::SetCameraFollow(SceneObject* target) {
    if (SceneObject* camera = Camera.Get()) hub::SetFollow(*camera, target);
}

// Loading the level under the hub, and coming back over it.

void Office::LoadLevel() {
    const std::string scene = LevelSceneName();
    if (scene.empty()) return;
    // Set before the load starts, because GameIntro compares CurrentLevelId when the scene
    // arrives.
    if (GameManager* game = GameManager::Instance()) {
        game->CurrentLevel = scene;
        game->CurrentLevelId = NextLevelId();
    }
    UiImage* fader = Fader.Get();
    // With a usable fade and no level in progress the hub stays up behind black and BackToOffice
    // decides what follows; otherwise the hub hides at once.
    if (!GameManager::InLevel() && fader && IntroFadeDuration > 0) {
        fader->SetColor(kOpaqueBlack);
        fader->Object().SetActive(true);
        // Set before LoadScene so that it is in place for this load; it holds a Ref because the
        // hub may be gone when the load ends.
        LoadingSceneManager::LoadSceneDone() = [hub = Ref<Office>(this)] {
            if (Office* office = hub.Get()) office->BackToOffice();
        };
    } else {
        hub::SetActive(BgSound, false);
        hub::SetActive(UI, false);
        hub::SetActive(Camera, false);
        Object().SetActive(false);
    }
    LoadingSceneManager::LoadScene(scene, false, false, true);
}

void Office::BackToOffice() {
    if (UiImage* fader = Fader.Get()) {
        fader->SetColor(kOpaqueBlack);
        // Hosted on the game manager, because Close below may deactivate the hub while the fade
        // still runs.
        hub::Host(QvFade::FadeImage(Fader, IntroFadeDuration, kClearBlack, false, false));
    }
    const int stage = StageId();
    // Stage 0 opens the office with child 0. In debug, stage 2 opens child 2, where a normal run
    // closes the office and asks for a video.
    if (stage == 0 || (debug && stage > 0)) {
        hub::SetActive(hub::ChildAt(_stages.Get(), stage), true);
        Open(false);
        return;
    }
    // Close comes before the video, because OnDisable turns the house's object off.
    Close(false);
    House* house = House::Instance();
    const GameManager* game = GameManager::Instance();
    if (!house || !game) return;
    // The video belongs to the level before: level 3 gives 2, level 1 gives 0, and level 0 also
    // gives 0.
    const int video = game->CurrentLevelId == 0 ? 0 : game->CurrentLevelId - 1;
    // Part -1 asks for the level-end video, and stop time -1 lets it run to its own stop.
    if (video >= 0) house->PlayerVideoEvent(video, true, -1, 0, -1, nullptr);
}

// Showing and hiding.

void Office::OnEnable() {
    log::Info("Office Enabled!");
    if (_quitGame) {
        ShowQuitScene();
    } else if (NextLevelId() <= 0 && StageId() > 0) {
        // Stage 0 is left out here; BackToOffice shows it once the level has loaded.
        hub::SetActive(hub::ChildAt(_stages.Get(), StageId()), true);
    }
    SetGlobalLight(false);
}

void Office::ShowQuitScene() {
    for (SceneObject* character : {Man.Get(), Woman.Get()}) {
        if (!character) continue;
        hub::TakeControlAway(*character);
        character->SetActive(false);
    }
    if (!hub::FreshStart()) {
        // At kWomanDummyFromLevel itself ManDummy is still chosen; WomanDummy starts one level
        // above.
        hub::SetActive(NextLevelId() > kWomanDummyFromLevel ? WomanDummy : ManDummy, true);
        SetCameraFollow(nullptr);
        SceneObject* camera = Camera.Get();
        std::optional<Vec3> position = Vec3FromJsonText(Prefs().GetString(kCameraTargetKey));
        if (camera && position) camera->GetTransform().SetPosition(*position);
    }
    hub::SetActive(hub::ChildAt(_quitGames.Get(), _quitGameId), true);
}

void Office::OnDisable() {
    log::Info("Office Disabled!");
    if (SceneObject* sound = BgSound.Get()) {
        if (SoundEmitter* emitter = sound->GetComponent<SoundEmitter>()) emitter->Stop(0);
    }
    // Stage 0 counts here, unlike in OnEnable, because BackToOffice may have shown its child.
    if (NextLevelId() <= 0 && StageId() >= 0) hub::SetActive(hub::ChildAt(_stages.Get(), StageId()), false);
    if (!_globalLight) _globalLight = Engine::Current().FindWithTag(hub::kGlobalLightTag);
    hub::SetActive(_globalLight, true);
    if (House* house = House::Instance()) house->Object().SetActive(false);
}

void Office::SetGlobalLight(bool active) {
    // Searched anew at each call, since a newly loaded level can bring another light.
    _globalLight = Engine::Current().FindWithTag(hub::kGlobalLightTag);
    hub::SetActive(_globalLight, active);
}

}  // namespace sl
