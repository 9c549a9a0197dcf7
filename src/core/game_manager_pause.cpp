/*
 * Stops and resumes play by driving the engine time scale, the pause UI and the sound manager, and
 * picks the dialogue to show afterwards. `Pause` and `UnPause` share `savedTimeScale_`, a single
 * slot that `SetTimeScale` writes and `ResetTimeScale` reads, so `scaleBeforePause_` holds the
 * older value while a pause occupies the slot. The real time noted by `Pause` later selects the
 * dialogue in `ShowUnpauseDialogue`. `OnApplicationPause` goes through the same pair of methods.
 */
#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/math/random.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "story/dialogue_trigger.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {
constexpr std::string_view kUnpauseDialogueTag = "UnpauseDialogue";
constexpr std::string_view kAvoidHoleDialogueTag = "AvoidHoleDialogue";

bool DialogueOpen() {
    return bool(DialogueTrigger::sCurrDialogue());
}
}  // namespace

// The slot is one deep. Going from 1 to 0.5 and then to 0 leaves 0.5 saved, so one reset returns
// to 0.5 and the 1 is lost unless the caller kept it, as `Pause` does.
void GameManager::SetTimeScale(float scale) {
    savedTimeScale_ = Time::TimeScale();
    Time::SetTimeScale(scale);
}

void GameManager::ResetTimeScale() {
    Time::SetTimeScale(savedTimeScale_);
}

void GameManager::Pause(bool setTimeScale, bool disableBg, bool showPauseUI) {
    // A pause that leaves the time scale alone may start over an open dialogue. These tests come
    // before the toggle below, so they also refuse a resume asked for through `Pause`; `UnPause`
    // called directly has no such test.
    if (!canPause_ || !InLevelRunning || (setTimeScale && DialogueOpen())) return;
    if (paused_) {
        UnPause(setTimeScale, disableBg, showPauseUI);
        return;
    }
    // With time already at 0 nothing is saved, because the slot would then hold 0 and the reset
    // would leave time stopped.
    if (setTimeScale && Time::TimeScale() > 0) {
        // Pausing in a slow motion of 0.3 begun from 1: the slot holds 1, which is kept here, and
        // then takes 0.3. `UnPause` returns time to 0.3 and puts 1 back in the slot.
        scaleBeforePause_ = savedTimeScale_;
        SetTimeScale(0);
        if (GCWhenPause) GarbageCollection();
    }
    paused_ = true;
    if (showPauseUI) {
        if (GUIManager* gui = GUIManager::Instance()) gui->SetPause(true);
    }
    if (disableBg) {
        if (SoundManager* sound = SoundManager::Instance()) sound->SetPause(true);
    }
    pauseTimeStart_ = float(Time::RealSeconds());
    if (SaveGameWhenPause) {
        if (LevelManager* level = LevelManager::Instance()) level->SaveAllLevelPrefs();
    }
}

void GameManager::UnPause(bool setTimeScale, bool disableBg, bool showPauseUI) {
    if (setTimeScale) {
        // The reset reads the slot, so it must run before the slot is overwritten below.
        ResetTimeScale();
        // A slow motion begun before the pause ends with its own reset, which must find the scale
        // from before it, not the one the pause remembered.
        if (scaleBeforePause_) savedTimeScale_ = *scaleBeforePause_;
        scaleBeforePause_.reset();
    }
    paused_ = false;
    pausedByBackground_ = false;
    if (showPauseUI) {
        if (GUIManager* gui = GUIManager::Instance()) gui->SetPause(false);
    }
    if (disableBg) {
        if (SoundManager* sound = SoundManager::Instance()) sound->SetPause(false);
    }
    ShowUnpauseDialogue();
}

void GameManager::ShowUnpauseDialogue() {
    if (!ShowUnpauseDialogues || DialogueOpen() || !pauseTimeList_ || pauseTimeList_->empty()) return;
    const double elapsed = Time::RealSeconds() - double(pauseTimeStart_);
    int index = 0;
    // Searching from the end finds the longest time reached, given a list in ascending order. With
    // 10 and 60, a pause of 5 s gives child 0, 30 s child 1 and 90 s child 2, so the holder needs
    // one child more than the list has entries.
    for (int i = int(pauseTimeList_->size()) - 1; i >= 0; --i) {
        if (elapsed >= (*pauseTimeList_)[std::size_t(i)]) {
            index = i + 1;
            break;
        }
    }
    if (SceneObject* holder = Engine::Current().FindWithTag(kUnpauseDialogueTag))
        ShowDialogueChild(*holder, index);
}

// Hides every child before it checks the index, so an index out of range, such as the -1 from
// `ShowAvoidHoleDialogue`, leaves them all hidden.
void GameManager::ShowDialogueChild(SceneObject& holder, int index) {
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) holder.Child(i).SetActive(false);
    if (index < 0 || std::size_t(index) >= holder.ChildCount()) return;
    SceneObject& child = holder.Child(std::size_t(index));
    child.SetActive(true);
    if (DialogueTrigger* dialogue = child.GetComponent<DialogueTrigger>()) dialogue->SetEnabled(true);
}

bool GameManager::ShowAvoidHoleDialogue() {
    if (DialogueOpen() || !ShowAvoidHoleDialogues) return false;
    SceneObject* holder = Engine::Current().FindWithTag(kAvoidHoleDialogueTag);
    // The first calls walk through the scripted children in order. The number advances even when
    // no holder is found.
    if (avoidHoleId_ < kAvoidHoleScripted) {
        if (holder) ShowDialogueChild(*holder, avoidHoleId_);
        ++avoidHoleId_;
        return true;
    }
    if (Random::Default().Value() < kAvoidHoleSkipChance) return false;
    if (!holder) return true;
    const int count = int(holder->ChildCount());
    // The random dialogues are the children from number `kAvoidHoleScripted` on, so a count equal
    // to it leaves none to draw from.
    if (count <= kAvoidHoleScripted) {
        ShowDialogueChild(*holder, -1);
        log::Warn("GameManager: \"{}\" needs more than {} children for its random dialogues",
                  holder->DebugName(), kAvoidHoleScripted);
        return true;
    }
    avoidHoleId_ = Random::Default().Range(kAvoidHoleScripted, count);
    ShowDialogueChild(*holder, avoidHoleId_);
    return true;
}

int GameManager::QuitFromLevel() {
    ResetTimeScale();
    if (GUIManager* gui = GUIManager::Instance()) gui->FaderOn(true, kQuitFadeSeconds);
    LevelManager* level = LevelManager::Instance();
    if (!level) return 0;
    level->SaveAllLevelPrefs();
    if (!quitTimeList_) return 0;
    const float running = std::chrono::duration<float>(level->RunningTime()).count();
    // The comparison is strict and 0 is also the fallback. With 60 and 300, running times of 30 s
    // and 100 s both give 0, and 301 s gives 1.
    for (int i = int(quitTimeList_->size()) - 1; i >= 0; --i) {
        if (running > (*quitTimeList_)[std::size_t(i)]) return i;
    }
    return 0;
}

void GameManager::OnApplicationPause(bool paused) {
    log::Warn("++++++++++++++++++++++++++++++++++ Game is Paused! ++++++++++++++++++++++++++++++++++++++ {}",
              paused ? "True" : "False");
    if (!ShowUIWhenAppPause) return;
    // Going away only ever pauses, and coming back undoes only that pause: a pause the player or
    // the hub made stays, and a refused pause leaves bullet time alone.
    if (paused) {
        // `Pause` toggles, so calling it during a pause would resume the game in the background.
        if (paused_) return;
        Pause(true, true, true);
        pausedByBackground_ = paused_;
    } else if (pausedByBackground_) {
        UnPause(true, true, true);
    }
}

}  // namespace sl
