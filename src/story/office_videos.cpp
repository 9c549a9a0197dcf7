/*
 * Runs the hub's side of level videos, switches between level and office, and the quit, with the
 * delayed parts in hosted routines. A routine that holds a Ref to the hub checks it again after
 * each wait, since the hub may be gone by then. The music name and the two internal-video counters
 * carry state from a video's start to its end and the return to the level. Except for level-end
 * videos, the level's camera goes off before the hub is shown. OfficeSwitchToLevel lifts the pause
 * that PauseLevelForOffice sets.
 */
#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/player_bounds.h"
#include "level/player_lock.h"
#include "level/switch_material.h"
#include "perspective/camera/follow_target.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "story/hub/hub_groups.h"
#include "story/hub/office_characters.h"
#include "story/office.h"
#include "ui/gui_manager.h"

// The hub's part in the videos that end or interrupt a level, its switches between level and
// office, and the quit into the office.

namespace sl {

namespace {

constexpr std::string_view kBgMusicKey = "CurrBgMusic";

void SetInputEnabled(bool enabled) {
    if (InputManager* input = InputManager::Instance()) input->SetEnabled(enabled);
}

/// Waits `delay`, then shows the hub and fires child `index` of `group`; ends at once when the
/// group has no such child.
Routine FireAfterVideoStart(Ref<Office> hub, Ref<SceneObject> group, int index, bool remembersCamera) {
    // This lookup only decides whether to wait at all; the child is looked up again afterwards
    // because only the group's Ref is held across the wait.
    if (!hub::ChildAt(group.Get(), index)) co_return;
    co_await Seconds(Office::kVideoStartDelay);
    Office* office = hub.Get();
    if (!office) co_return;
    if (!remembersCamera) office->Object().SetActive(true);
    hub::Fire(hub::ChildAt(group.Get(), index));
    if (remembersCamera) {
        office->EnableMainAudioListener(false);
        office->Object().SetActive(true);
    }
}

/// Clears the lock of a scripted office moment from the player, once the level is back.
Routine UnlockPlayerLater() {
    // The player is searched for after the wait, so the one unlocked is the one present then. Each
    // component is optional.
    co_await Seconds(Office::kUnlockDelay);
    SceneObject* player = Engine::Current().FindWithTag(hub::kPlayerTag);
    if (!player) co_return;
    if (QuilloController* controller = player->GetComponent<QuilloController>()) controller->IsLocked = false;
    UnlockPlayerControl();
    if (PlayerBounds* bounds = player->GetComponent<PlayerBounds>()) bounds->SetEnabled(true);
}

Routine QuitIntoOffice(Ref<Office> hub) {
    co_await Seconds(Office::kQuitDelay);
    Office* office = hub.Get();
    if (!office) co_return;
    // The level's camera and listener go off before the hub brings up its own.
    office->EnableMainAudioListener(false);
    if (GUIManager* gui = GUIManager::Instance()) gui->Object().SetActive(false);
    office->Open(true);
    if (LevelManager* level = LevelManager::Instance()) level->Object().SetActive(false);
}

}  // namespace

void Office::LevelEndVideoStart(int videoId) {
    // With fewer than five children the final video returns here, before the music, the level's
    // prefs and the next level are touched. For other ids a missing child only skips the office
    // scene, and everything below still happens.
    if (videoId == kFinalVideo) {
        SceneObject* starts = _levelEndVideoStarts.Get();
        if (!starts || starts->ChildCount() < std::size_t(kFinalVideoChildren)) return;
        Object().SetActive(true);
        hub::Fire(hub::ChildAt(starts, videoId));
    } else {
        hub::Host(FireAfterVideoStart(this, _levelEndVideoStarts, videoId, false));
    }
    if (LevelManager* level = LevelManager::Instance()) {
        level->PauseBgMusic();
        level->ClearAllLevelPrefs();
    }
    if (GameManager* game = GameManager::Instance()) game->LevelStop();
    // Progress moves only when the level just won is the next one: video 2 with next level 2
    // stores 3, while replaying level 1 with next level 3 leaves 3.
    if (videoId == NextLevelId()) SetNextLevelId(videoId + 1);
}

void Office::LevelEndVideoEnd(int videoId) {
    SceneObject* end = hub::ChildAt(_levelEndVideoEnds.Get(), videoId);
    if (!end) return;
    SetGlobalLight(false);
    hub::Fire(end);
}

void Office::LevelInternalVideoStart(int videoId) {
    // The name is held in memory so that OfficeSwitchToLevel can write it back. Without a stored
    // key the name held before stays.
    if (!hub::FreshStart() && Prefs().HasKey(kBgMusicKey)) _currBgMusic = Prefs().GetString(kBgMusicKey);
    if (LevelManager* level = LevelManager::Instance()) level->PauseBgMusic();
    // Counted before the pause routine is created, because that routine takes this number as its
    // own run. From here the office child is due after 4 seconds, the pause after 6 and the camera
    // off after 7.
    ++_internalVideoStarts;
    hub::Host(FireAfterVideoStart(this, _levelInternalVideoStarts, videoId, true));
    hub::Host(LevelSwitchToOfficeVideo(this, kInternalPauseDelay));
}

void Office::LevelInternalVideoEnd(int videoId, int partId) {
    SceneObject* end = hub::ChildAt(_levelInternalVideoEnds.Get(), videoId);
    if (!end) return;
    // Marks every video started so far as ended. If video run 1 ends after 3 seconds this becomes
    // 1, and its pause at 6 seconds is dropped; the next start is run 2, which is above 1, so its
    // pause goes ahead.
    _internalVideoEndedAt = _internalVideoStarts;
    hub::Fire(end);
    SceneObject* back = hub::ChildAt(_levelInternalVideoBackToOffices.Get(), videoId);
    if (!back) return;
    // The group has to be active itself, or the part fired below would stay inactive in the
    // hierarchy. Video 1 with part 2 fires the third child of the second group.
    back->SetActive(true);
    hub::Fire(hub::ChildAt(back, partId));
}

void Office::PauseLevelForOffice() {
    // UnPause in OfficeSwitchToLevel takes the same three arguments; change both together.
    if (GameManager* game = GameManager::Instance()) game->Pause(false, true, false);
    SetInputEnabled(false);
    if (Renderer* screen = PauseMenuRenderer.Get()) {
        if (SwitchMaterial* picture = screen->Object().GetComponent<SwitchMaterial>()) picture->Show();
        screen->Object().SetActive(true);
    }
    if (GUIManager* gui = GUIManager::Instance()) gui->SetMobileControlsActive(false);
}

Routine Office::LevelSwitchToOfficeVideo(Ref<Office> hub, float switchDelay) {
    if (!GUIManager::Instance()) co_return;
    // Zero means no internal video was counted. The check after the wait lets that case through,
    // where 0 >= 0 alone would drop the pause.
    const int run = hub ? hub->_internalVideoStarts : 0;
    co_await Seconds(switchDelay);
    if (!hub) co_return;
    // A video shorter than the wait has ended and handed the level back already: a pause now
    // would hold the level for good.
    if (run > 0 && hub->_internalVideoEndedAt >= run) co_return;
    hub->PauseLevelForOffice();
    co_await Seconds(kInternalCameraOffDelay);
    if (!hub) co_return;
    hub->EnableMainAudioListener(false);
    if (SceneObject* screen = hub->ScreenGame.Get()) hub::SetScreenAnimated(*screen, false);
}

Routine Office::LevelSwitchToOffice(Ref<Office> hub, float switchDelay) {
    if (!hub || hub->StageId() > 0) co_return;
    // A stage of -1 becomes 0 and 0 becomes 1; from 1 on the guard above ends the routine, so the
    // level is not paused either.
    hub->SetStageId(hub->StageId() + 1);
    hub->PauseLevelForOffice();
    co_await Seconds(switchDelay);
    if (!hub) co_return;
    hub->EnableMainAudioListener(false);
    hub->Open(true);
}

Routine Office::OfficeSwitchToLevel(Ref<Office> hub, float switchDelay, bool resumeBgMusic) {
    if (!hub) co_return;
    hub->Close(true);
    co_await Seconds(switchDelay);
    if (!hub) co_return;
    if (GameManager* game = GameManager::Instance()) game->UnPause(false, true, false);
    SetInputEnabled(true);
    if (GUIManager* gui = GUIManager::Instance()) {
        gui->Object().SetActive(true);
        gui->SetMobileControlsActive(true);
    }
    hub->EnableMainAudioListener(true);
    hub::Host(UnlockPlayerLater());
    if (sl::Camera* main = hub->_mainCamera.Get()) {
        main->Object().SetActive(true);
        if (FollowTarget* follow = main->Object().GetComponent<FollowTarget>()) follow->SetEnabled(true);
    }
    LevelManager* level = LevelManager::Instance();
    if (!resumeBgMusic || !level) co_return;
    if (!hub::FreshStart() && !hub->_currBgMusic.empty()) {
        // The name goes back into the store before the music resumes, and is then cleared so that
        // a later return does not write it again.
        Prefs().SetString(kBgMusicKey, hub->_currBgMusic);
        hub->_currBgMusic.clear();
    }
    level->ResumeBgMusic();
}

void Office::QuitGame() {
    GameManager* game = GameManager::Instance();
    // The pause screen's quit arrives with time stopped, and the farewell waits in game time.
    if (game && game->Paused()) game->UnPause(true, true, true);
    // The id and the flag are both set before the routine is hosted, so they are in place when the
    // hub opens a second later.
    _quitGameId = game ? game->QuitFromLevel() : 0;
    SetInputEnabled(false);
    _quitGame = true;
    hub::Host(QuitIntoOffice(this));
}

}  // namespace sl
