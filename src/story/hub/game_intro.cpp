/*
 * Keeps a level dark while the office plays, then brings it back step by step. OnWake switches the
 * component off but subscribes to scene loads, so a matching level can be darkened before the
 * intro runs. DarkenLevel stores references to what it hides, and OnStart hands them to routines
 * that each wait their own delay. HandLevelToTitleCard disables the intro, which also ends the
 * subscription.
 */
#include "story/hub/game_intro.h"

#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "mechanisms/path/path_movement.h"
#include "perspective/camera/follow_target.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "story/house/house.h"
#include "story/hub/hub_groups.h"
#include "story/office.h"
#include "ui/gui_manager.h"
#include "ui/start_menu.h"

namespace sl {

namespace {

constexpr std::string_view kLevelPrefix = "Level_";

/// Each step waits its own time from the intro's start; a negative time never comes.
bool Wait(float delay) {
    return delay >= 0;
}

Routine CutToBlack(float delay, Ref<SceneObject> mainCamera) {
    co_await Seconds(delay);
    GUIManager* gui = GUIManager::Instance();
    if (mainCamera && gui) gui->FaderOn(true, GameIntro::kBlackFadeSeconds);
}

Routine ShowLogo(float delay) {
    co_await Seconds(delay);
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowStartLogo();
}

Routine GuiBackOfficeClosed(float delay) {
    co_await Seconds(delay);
    if (GUIManager* gui = GUIManager::Instance()) gui->Object().SetActive(true);
    for (int i = 0; i < GameIntro::kCloseOfficeFrames; ++i) co_await NextFrame();
    // The reset comes before Close, which deactivates the hub and through Office::OnDisable turns
    // the house's object off.
    if (House* house = House::Instance()) house->ResetAllHouseEvent(-1);
    if (Office* office = Office::Instance()) office->Close(true);
}

Routine HandLevelToTitleCard(float delay, Ref<GameIntro> intro) {
    co_await Seconds(delay);
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowStartMenu(LevelManager::Instance());
    // Disabling runs OnDisable, so later scene loads no longer darken a level.
    if (GameIntro* self = intro.Get()) self->SetEnabled(false);
}

Routine CamerasBack(float delay, Ref<SceneObject> cullingCamera, Ref<SceneObject> mainCamera) {
    co_await Seconds(delay);
    hub::SetActive(cullingCamera, true);
    hub::SetActive(mainCamera, true);
}

}  // namespace

void GameIntro::Describe(TypeInfo<GameIntro>& type) {
    type.Field("CameraMoveDelay", &GameIntro::CameraMoveDelay)
        .Field("ShowStartLogoDelay", &GameIntro::ShowStartLogoDelay)
        .Field("RetoreMainCameraDelay", &GameIntro::RetoreMainCameraDelay)
        .Field("LevelManagerActivateDelay", &GameIntro::LevelManagerActivateDelay)
        .Field("RetoreCullingCameraDelay", &GameIntro::RetoreCullingCameraDelay)
        .Field("LevelId", &GameIntro::LevelId);
}

void GameIntro::OnWake() {
    // Only scene data starts the intro.
    SetEnabled(false);
    // Comes after the switch-off, because OnDisable would remove a subscription made before it.
    sceneLoadedId_ = Engine::Current().Scenes().sceneLoaded.Add(this, &GameIntro::OnSceneLoaded);
}

void GameIntro::OnDisable() {
    Unsubscribe();
}

void GameIntro::OnDestroy() {
    // An intro that never ran goes with the hub still subscribed.
    Unsubscribe();
}

void GameIntro::Unsubscribe() {
    // Zero stands for no subscription, so OnDisable and OnDestroy can both call this.
    if (sceneLoadedId_ == 0) return;
    Engine::Current().Scenes().sceneLoaded.Remove(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

bool GameIntro::AppliesTo(const Scene& scene) const {
    const GameManager* game = GameManager::Instance();
    // Office::LoadLevel sets CurrentLevelId before it starts the load, so for scene Level_3 the id
    // is already 3 here and only an intro with LevelId 3 goes on.
    if (!game || !scene.Name().starts_with(kLevelPrefix) || game->CurrentLevelId != LevelId) return false;
    // A level already in progress under the hub is left lit, except in fresh-start mode.
    return game->DeletePlayerPrefs || !Office::Instance() || !GameManager::InLevel();
}

void GameIntro::OnSceneLoaded(Scene& scene, LoadMode) {
    if (!AppliesTo(scene)) return;
    if (Camera* main = Camera::Main()) DarkenLevel(*main);
}

void GameIntro::DarkenLevel(Camera& main) {
    // The references are taken before anything is switched off, so that CamerasBack can reactivate
    // the same objects.
    mainCamera_ = &main;
    SceneObject& cameraObject = main.Object();
    mainCameraObject_ = &cameraObject;
    cullingCamera_ = Engine::Current().FindWithTag(hub::kCullingCamTag);
    if (auto* follow = cameraObject.GetComponent<FollowTarget>()) follow->SetEnabled(false);
    if (auto* mover = cameraObject.GetComponent<PathMovement>()) mover->SetEnabled(false);
    cameraObject.SetActive(false);
    hub::SetActive(cullingCamera_, false);
    if (GUIManager* gui = GUIManager::Instance()) {
        gui->Object().SetActive(false);
        if (StartMenu* menu = gui->StartMenu.Get()) menu->Object().SetActive(false);
    }
    if (LevelManager* level = LevelManager::Instance()) level->Object().SetActive(false);
}

void GameIntro::OnStart() {
    const GameManager* game = GameManager::Instance();
    // Only DarkenLevel sets mainCamera_, so without a darkened level no step starts.
    if ((Office::Instance() && GameManager::InLevel()) || !mainCamera_ || !game) return;
    if (game->CurrentLevelId != LevelId) return;
    // The steps start together and do not wait for each other: by default black comes at 10 s, the
    // logo at 11, the GUI at 12, the title card at 17 and the cameras at 18. The game manager
    // hosts them, so the last two still run after the third has closed the hub.
    if (Wait(CameraMoveDelay)) hub::Host(CutToBlack(CameraMoveDelay, mainCameraObject_));
    if (Wait(ShowStartLogoDelay)) hub::Host(ShowLogo(ShowStartLogoDelay));
    if (Wait(RetoreMainCameraDelay)) hub::Host(GuiBackOfficeClosed(RetoreMainCameraDelay));
    if (Wait(LevelManagerActivateDelay)) hub::Host(HandLevelToTitleCard(LevelManagerActivateDelay, this));
    if (Wait(RetoreCullingCameraDelay))
        hub::Host(CamerasBack(RetoreCullingCameraDelay, cullingCamera_, mainCameraObject_));
}

}  // namespace sl
