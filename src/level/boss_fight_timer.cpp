/*
 * Enabling the component starts a fight and disabling it ends one, with the remaining time
 * doubling as the state: a negative value means that no fight runs. Each step shows the time,
 * counts it down and picks the outcome. Win and Lost both clear the time first and then go through
 * StopBoss, which disables the component, locks the player and allows pausing again. The lost
 * panel's buttons work after that, while the component is already disabled.
 */
#include "level/boss_fight_timer.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/move_dir_switcher.h"
#include "level/player_lock.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "world/ai_random_walk.h"

namespace sl {

namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kTimerText = "Text_Timer";
constexpr std::string_view kTimerBar = "Bar_Timer";
constexpr std::string_view kContinuePath = "Buttons/Continue";
constexpr std::string_view kSkipPath = "Buttons/Skip";
/// The won boss walks on to its switcher and stops there; twice the reach makes sure it does.
constexpr float kSwitcherReachOnWin = 2.0f;

// Gives null both when the child is missing and when it lacks the component, so callers need one
// check.
template <class T>
T* ChildComponent(SceneObject& holder, std::string_view path) {
    SceneObject* child = holder.FindChild(path);
    return child ? child->GetComponent<T>() : nullptr;
}

void AllowPause(bool allowed) {
    if (GameManager* game = GameManager::Instance()) game->SetCanPause(allowed);
}

}  // namespace

void BossFightTimer::Describe(TypeInfo<BossFightTimer>& type) {
    type.Field("Target", &BossFightTimer::Target)
        .Field("fightTimeTotal", &BossFightTimer::fightTimeTotal)
        .Field("uiTimer", &BossFightTimer::uiTimer)
        .Field("uiLostPanel", &BossFightTimer::uiLostPanel)
        .Field("triggersWhenWin", &BossFightTimer::triggersWhenWin)
        .Operation("OnContinue", &BossFightTimer::OnContinue)
        .Operation("OnSkip", &BossFightTimer::OnSkip)
        .Operation("Win", &BossFightTimer::Win)
        .Operation("Lost", &BossFightTimer::Lost);
}

// The timer and the panel are hidden here until a fight shows them. Without a Target the boss
// references stay empty; the later methods check each one, so the countdown still runs.
void BossFightTimer::OnWake() {
    if (SceneObject* timer = uiTimer.Get()) {
        timeText_ = ChildComponent<Text>(*timer, kTimerText);
        timeProgressBar_ = ChildComponent<Slider>(*timer, kTimerBar);
        timer->SetActive(false);
    }
    if (SceneObject* panel = uiLostPanel.Get()) {
        if (Button* button = ChildComponent<Button>(*panel, kContinuePath)) {
            continueButton_ = button;
            button->OnClick.listeners.Add(this, &BossFightTimer::OnContinue);
        }
        if (Button* button = ChildComponent<Button>(*panel, kSkipPath)) {
            skipButton_ = button;
            button->OnClick.listeners.Add(this, &BossFightTimer::OnSkip);
        }
        panel->SetActive(false);
    }
    QuilloController* controller = Target.Get();
    if (!controller) {
        log::Warn("{}: the boss fight has no Target", Object().Path());
        return;
    }
    bossController_ = controller;
    boss_ = controller->GetComponent<CharacterBehavior>();
    bossWalk_ = controller->GetComponent<AIRandomWalk>();
}

// The buttons sit on other objects that may outlive this one, so its listeners are taken off
// before it goes.
void BossFightTimer::OnDestroy() {
    if (Button* button = continueButton_.Get()) button->OnClick.listeners.RemoveAll(*this);
    if (Button* button = skipButton_.Get()) button->OnClick.listeners.RemoveAll(*this);
}

// Setting the full time is what marks the fight as running, so every enabling starts again from
// fightTimeTotal.
void BossFightTimer::OnEnable() {
    GetPlayer();
    ShowTimer(true);
    time_ = fightTimeTotal;
    StartBoss();
}

void BossFightTimer::OnDisable() {
    ShowTimer(false);
    // Switched off from outside mid-fight (a respawn reset): pausing must not stay blocked.
    if (time_ >= 0.0f) AllowPause(true);
    time_ = kNoFight;
}

void BossFightTimer::OnStep() {
    GetPlayer();
    if (time_ < 0.0f) return;
    ShowTime();
    time_ -= Time::DeltaTime();
    // At 0 the fight still counts as running: the next step passes the check above, goes below 0
    // again and repeats the test of the player. A missing player holds it in the same way. When
    // the time runs out in the same step in which the boss dies, the time decides, as the boss is
    // looked at only in the other branch.
    if (time_ < 0.0f) {
        // Held at 0 while the player is dead: the fight is won once the player is back.
        time_ = 0.0f;
        const CharacterBehavior* player = player_.Get();
        if (player && !player->BehaviorState().IsDead) Win();
    } else if (const CharacterBehavior* boss = boss_.Get(); boss && boss->BehaviorState().IsDead) {
        Lost();
    }
}

void BossFightTimer::ShowTime() {
    // Rounding up keeps the text from reading 0 too early: 29.2 seconds left shows 30, and 0.4
    // shows 1.
    if (Text* text = timeText_.Get()) text->SetText(std::to_string(static_cast<int>(std::ceil(time_))));
    if (Slider* bar = timeProgressBar_.Get())
        bar->SetValue(fightTimeTotal > 0.0f ? time_ / fightTimeTotal : 0.0f);
}

// Also reached from OnSkip after a lost fight, so it must not count on a running timer. Unlike
// Lost, it does not stop the walk: the boss is set to go on without its wall check, minding edges
// again, until its switcher stops it.
void BossFightTimer::Win() {
    time_ = kNoFight;
    if (AIRandomWalk* walk = bossWalk_.Get()) {
        walk->CheckWall = false;
        walk->AvoidFalling = true;
        if (MoveDirSwitcher* switcher = walk->Switcher.Get()) {
            switcher->StopMoving = true;
            switcher->Distance *= kSwitcherReachOnWin;
        }
    }
    if (QuilloController* controller = bossController_.Get()) controller->NumberOfHorizontalRays = 0;
    StopBoss();
    if (GameManager* game = GameManager::Instance()) {
        // The triggers start last, when the boss is set for its final walk and the player is
        // already locked.
        for (const Ref<SceneObject>& element : triggersWhenWin) game->StartTrigger(element);
    }
}

// The walk is stopped here because StopBoss deals only with this component, the player lock and
// pausing.
void BossFightTimer::Lost() {
    time_ = kNoFight;
    if (AIRandomWalk* walk = bossWalk_.Get()) walk->StopMoving();
    StopBoss();
    ShowLostPanel(true);
}

void BossFightTimer::StartBoss() {
    if (AIRandomWalk* walk = bossWalk_.Get()) {
        // Win turns this on, so it has to be turned off again for each new fight.
        walk->AvoidFalling = false;
        walk->StartMoving();
    }
    AllowPause(false);
}

void BossFightTimer::StopBoss() {
    SetEnabled(false);
    LockPlayer(true);
    AllowPause(true);
}

// The lock from StopBoss is released before the player is killed, so the respawn does not begin
// with locked controls. Without a panel the call only unlocks.
void BossFightTimer::OnContinue() {
    LockPlayer(false);
    if (!uiLostPanel) return;
    ShowLostPanel(false);
    if (LevelManager* level = LevelManager::Instance()) level->KillPlayer(false, false);
}

void BossFightTimer::OnSkip() {
    ShowLostPanel(false);
    Win();
}

// The lock calls take no player, so this check is what keeps them from running before one has been
// found.
void BossFightTimer::LockPlayer(bool lock) {
    if (!player_) return;
    if (lock) {
        LockPlayerControl();
    } else {
        UnlockPlayerControl();
    }
}

// Called at enabling and in each step, so a player that appears later is still picked up; the tag
// search runs only while no player is held.
void BossFightTimer::GetPlayer() {
    if (player_ || !Engine::Exists()) return;
    if (SceneObject* player = Engine::Current().FindWithTag(kPlayerTag)) {
        player_ = player->GetComponent<CharacterBehavior>();
    }
}

void BossFightTimer::ShowTimer(bool shown) {
    if (SceneObject* timer = uiTimer.Get()) timer->SetActive(shown);
}

void BossFightTimer::ShowLostPanel(bool shown) {
    if (SceneObject* panel = uiLostPanel.Get()) panel->SetActive(shown);
}

}  // namespace sl
