/*
 * Plays a three-second boss fight and two bullet-time zones in a level with the shipped player,
 * and checks who wins, who holds control, whether pausing is allowed and which time scale is left
 * behind. Each test calls BeginLevel first, which lands the player and fills the pointers the rest
 * of the test uses. A test then starts a fight or a slowdown by enabling its component or moving
 * the player, advances frames, and reads the UI, the game manager and the count of fired triggers.
 * Several tests end by loading StartScreen, because a fight or slowdown cut short must still give
 * back pausing and the time scale.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "level/boss_fight_timer.h"
#include "level/bullet_time.h"
#include "level/move_dir_switcher.h"
#include "level/shipped_player_level.h"
#include "level/trigger.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"
#include "world/ai_random_walk.h"

namespace sl {
namespace {

// The shipped player and a boss on one long ground, a three-second fight with its timer and
// lost panel, a zone bullet time, a timed one with music, and counters for what they fire.
constexpr std::string_view kLevel = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}, {"type": "SoundManager"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0, "respawnDelay": 0.5}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [0, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1,
                     "cameraDistance": 20}]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0]},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [80, 1, 3]},
  {"name": "Boss", "template": "Boss", "position": [-20, 0, 0],
   "components": [{"type": "AIRandomWalk", "Speed": 1.5, "Switcher": "Crossing"}]},
  {"name": "Crossing", "template": "MoveDirSwitcher", "position": [-30, 0, 0],
   "components": [{"type": "MoveDirSwitcher", "Distance": 0.2}]},
  {"name": "Fight", "template": "BossFight",
   "components": [{"type": "BossFightTimer", "enabled": false, "Target": "Boss", "fightTimeTotal": 3,
                   "uiTimer": "UI/Timer", "uiLostPanel": "UI/Lost", "triggersWhenWin": ["Won"]}]},
  {"name": "UI", "children": [
     {"name": "Timer", "children": [
        {"name": "Text_Timer", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Bar_Timer", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]},
     {"name": "Lost", "children": [{"name": "Buttons", "children": [
        {"name": "Continue", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
        {"name": "Skip", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}]},
  {"name": "Won", "active": false, "components": [{"type": "Trigger", "Target": "WonMark", "TriggerCount": -1,
     "InLevel": false}]},
  {"name": "WonMark", "active": false},
  {"name": "Slow", "template": "BulletTime", "position": [10, 1, 0],
   "components": [{"type": "BulletTime", "triggersWhenDone": ["SlowDone"]}]},
  {"name": "SlowDone", "active": false, "components": [{"type": "Trigger", "Target": "SlowMark",
     "TriggerCount": -1, "InLevel": false}]},
  {"name": "SlowMark", "active": false},
  {"name": "Timed", "template": "BulletTime", "position": [0, 30, 0],
   "components": [{"type": "BulletTime", "enabled": false, "ActivateOnEnable": true, "LockPlayer": true,
                   "MusicGo": "Music/Tense"}]},
  {"name": "Music", "children": [{"name": "Calm"}, {"name": "Tense", "active": false}]}]})";

class BossFightTest : public test::ShippedPlayerLevel {
protected:
    // The first list names the templates this level uses besides those the base fixture brings for
    // the player, the ground and the checkpoint.
    BossFightTest()
        : ShippedPlayerLevel({"Boss", "BossFight", "BulletTime", "MoveDirSwitcher"}, {"Audio/Music"}) {
        WriteScene("Level_1", kLevel);
        // A scene without any components, there only so that a test can leave the level.
        WriteScene("StartScreen", R"({"version": 1, "objects": [{"name": "Ground"}]})");
    }

    // A fatal failure inside StartAndLand returns here without ending the test, so it is checked
    // before the pointers are looked up.
    void BeginLevel() {
        StartAndLand();
        if (HasFatalFailure()) return;
        fight = Object("Fight").GetComponent<BossFightTimer>();
        ASSERT_TRUE(fight && fight->Target);
        boss = fight->Target.Get();
        walk = boss->GetComponent<AIRandomWalk>();
        ASSERT_TRUE(walk);
    }
    // Counts how often the fight's win trigger fired; if Find does not return Won, that is 0 wins.
    int WinCount() {
        return GetEngine().Find("Won") ? Object("Won").GetComponent<Trigger>()->FireCount() : 0;
    }
    // An object that is missing, switched off or under a hidden parent counts as not shown.
    bool Shown(std::string_view path) {
        SceneObject* object = GetEngine().Find(path);
        return object && object->ActiveInHierarchy();
    }
    // The lock is spread over two flags of the input manager and CanMove of the game. True needs
    // all three, and without an input manager the player counts as not locked.
    bool PlayerLocked() {
        InputManager* input = InputManager::Instance();
        return input && input->ForbidInput && input->ForbidRotation && !game->CanMove;
    }
    // Reaches the button through the fight's own panel reference. The panel and the button must
    // exist, as nothing here checks for them.
    Button& PanelButton(std::string_view name) {
        SceneObject* panel = fight->uiLostPanel.Get();
        return *panel->FindChild(std::string("Buttons/") + std::string(name))->GetComponent<Button>();
    }

    // These point into Level_1, so they must not be used once a test has loaded StartScreen.
    BossFightTimer* fight = nullptr;
    QuilloController* boss = nullptr;
    AIRandomWalk* walk = nullptr;
};

TEST_F(BossFightTest, OutlivingTheTimeWinsOnceAndSendsTheBossToItsSwitcher) {
    BeginLevel();
    EXPECT_FALSE(Shown("UI/Timer")) << "hidden until a fight";
    EXPECT_FALSE(Shown("UI/Lost"));
    // Stopping the walk and setting AvoidFalling beforehand makes the checks below show that
    // starting the fight changes both.
    walk->StopMoving();
    walk->AvoidFalling = true;

    fight->SetEnabled(true);
    EXPECT_TRUE(Shown("UI/Timer"));
    EXPECT_FALSE(game->CanPause());
    EXPECT_FALSE(walk->AvoidFalling) << "the boss may walk off edges";
    // 1.5 is the Speed the scene gives the boss.
    EXPECT_FLOAT_EQ(walk->Speed, 1.5f);
    Frames(1);
    auto* text = Object("UI/Timer/Text_Timer").GetComponent<Text>();
    auto* bar = Object("UI/Timer/Bar_Timer").GetComponent<Slider>();
    // After the first frame the display still shows the full time: the text 3 and a full bar.
    EXPECT_EQ(text->GetText(), "3");
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    Frames(2);
    // At speed 1.5 the boss covers 0.05 in a frame, so it must have gone further than one frame's
    // step from its start at -20.
    EXPECT_GT(boss->GetTransform().Position().x, -20.0f + 0.05f) << "the boss walks";

    float lastBar = bar->Value();
    int frames = 0;
    // The limit of 200 keeps a fight that never ends from hanging the test; the count would then
    // miss the 90 expected below. Frames run before the loop are not counted.
    while (fight->Enabled() && frames++ < 200) {
        Frames(1);
        EXPECT_LE(bar->Value(), lastBar);
        lastBar = bar->Value();
    }
    EXPECT_NEAR(frames, 90, 2) << "three seconds at 30 frames a second";
    EXPECT_LT(lastBar, 0.05f);
    EXPECT_EQ(WinCount(), 1);
    EXPECT_TRUE(Shown("WonMark"));
    // kNoFight is a value of its own, because 0 means a fight whose time is up but which is not
    // yet decided.
    EXPECT_EQ(fight->RemainingTime(), BossFightTimer::kNoFight);
    EXPECT_FALSE(Shown("UI/Timer"));
    EXPECT_TRUE(game->CanPause());
    EXPECT_TRUE(PlayerLocked()) << "until the level lets go";
    EXPECT_TRUE(walk->AvoidFalling);
    // The win leaves the boss without wall checks or horizontal rays, and turns the switcher into
    // a stopping place whose Distance grows from the scene's 0.2 to 0.4.
    EXPECT_FALSE(walk->CheckWall);
    EXPECT_EQ(boss->NumberOfHorizontalRays, 0);
    auto* switcher = Object("Crossing").GetComponent<MoveDirSwitcher>();
    EXPECT_TRUE(switcher->StopMoving);
    EXPECT_FLOAT_EQ(switcher->Distance, 0.4f);
    // Further frames must not fire the win trigger again.
    Frames(10);
    EXPECT_EQ(WinCount(), 1) << "won once";
}

TEST_F(BossFightTest, ABossDeathLosesAndThePanelSkipsOrStartsAgainFromTheCheckpoint) {
    BeginLevel();
    auto* bossCharacter = boss->GetComponent<CharacterBehavior>();
    ASSERT_TRUE(bossCharacter);
    // Kept from before the fight, to compare with after the flip below.
    const Vec3 bossScale = boss->GetTransform().LocalScale();

    fight->SetEnabled(true);
    Frames(10);
    // Mirrors the boss as if it had turned round, so that the loss has a flip to undo.
    boss->GetTransform().SetLocalScale(Vec3(-bossScale.x, bossScale.y, bossScale.z));
    bossCharacter->Kill(false);
    // The timer notices the death in its next update, not inside Kill.
    Frames(1);
    EXPECT_FALSE(fight->Enabled()) << "lost";
    EXPECT_EQ(walk->Speed, 0.0f);
    EXPECT_FLOAT_EQ(boss->GetTransform().LocalScale().x, bossScale.x) << "the flip is undone";
    EXPECT_TRUE(Shown("UI/Lost"));
    EXPECT_FALSE(Shown("UI/Timer"));
    EXPECT_TRUE(PlayerLocked());
    EXPECT_TRUE(game->CanPause());
    EXPECT_EQ(WinCount(), 0);

    // Skip hides the panel and fires the win triggers although the fight was lost, taking the
    // count from 0 to 1.
    PanelButton("Skip").OnClick.Invoke();
    EXPECT_FALSE(Shown("UI/Lost"));
    EXPECT_EQ(WinCount(), 1) << "skipping wins";

    // A second loss, and this time the way back through the checkpoint.
    bossCharacter->Respawn();
    // Enabling the same component again starts a new fight; a few frames run before the boss dies
    // once more.
    fight->SetEnabled(true);
    Frames(3);
    bossCharacter->Kill(false);
    Frames(1);
    ASSERT_TRUE(Shown("UI/Lost"));
    int deaths = 0;
    // Added before the click, since Continue sends the player back by way of a death.
    LevelManager::Instance()->OnPlayerDie.Add([&deaths] { ++deaths; });
    PanelButton("Continue").OnClick.Invoke();
    EXPECT_FALSE(Shown("UI/Lost"));
    Frames(2);
    EXPECT_EQ(deaths, 1);
    // Waits at most 90 frames, three seconds, for the player to be alive and on the ground. The
    // respawn delay of 0.5 takes about 15 of them.
    for (int i = 0; i < 90 && (player->BehaviorState().IsDead || !controller->State().IsGrounded()); ++i)
        Frames(1);
    Frames(10);
    EXPECT_FALSE(player->BehaviorState().IsDead) << "back at the checkpoint";
    EXPECT_FALSE(PlayerLocked()) << "with control again";
    // Still the 1 from Skip: going back to the checkpoint is not a win.
    EXPECT_EQ(WinCount(), 1);
}

TEST_F(BossFightTest, APlayerDeadWhenTheTimeRunsOutWinsOnceBackAlive) {
    BeginLevel();
    fight->SetEnabled(true);
    // 85 frames are about 2.83 seconds, leaving some five frames on the clock. The respawn delay
    // of 0.5 is about 15 frames, so the time runs out while the player is dead.
    Frames(85);
    LevelManager::Instance()->KillPlayer(false, false);
    // Ten frames carry the fight past its end but stop short of the respawn, so no win may be
    // counted yet.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        ASSERT_TRUE(player->BehaviorState().IsDead) << "the respawn comes after the time is up";
        EXPECT_EQ(WinCount(), 0);
    }
    EXPECT_EQ(fight->RemainingTime(), 0.0f) << "held at 0";
    int frames = 0;
    while (player->BehaviorState().IsDead && frames++ < 90) Frames(1);
    ASSERT_FALSE(player->BehaviorState().IsDead);
    // The waiting win is given once the timer updates with the player alive.
    Frames(1);
    EXPECT_EQ(WinCount(), 1);
    EXPECT_FALSE(fight->Enabled());
}

TEST_F(BossFightTest, AFightSwitchedOffOrLeftMidwayAllowsPausingAgain) {
    BeginLevel();
    fight->SetEnabled(true);
    Frames(5);
    ASSERT_FALSE(game->CanPause());
    // Switching the component off midway must clean up like an ending does, without a win or a
    // loss.
    fight->SetEnabled(false);
    EXPECT_TRUE(game->CanPause()) << "a respawn reset switched it off";
    EXPECT_FALSE(Shown("UI/Timer"));
    EXPECT_EQ(fight->RemainingTime(), BossFightTimer::kNoFight);

    fight->SetEnabled(true);
    Frames(5);
    ASSERT_FALSE(game->CanPause());
    // The other way out: the level goes away with the fight still running. The game manager is
    // still there to be asked after the load.
    GetEngine().Scenes().LoadScene("StartScreen");
    Frames(2);
    EXPECT_TRUE(game->CanPause());
}

TEST_F(BossFightTest, ZoneBulletTimeReturnsToTheScaleFromBeforeItEvenAfterASecondEntry) {
    BeginLevel();
    auto* zone = Object("Slow").GetComponent<BulletTime>();
    // Puts the player straight into the zone at x 10; two frames let the zone notice. Walking out
    // works the same way, back to x 0.
    const auto walkIn = [&] {
        player->GetTransform().SetPosition(Vec3(10, 0, 0));
        Frames(2);
    };
    const auto walkOut = [&] {
        player->GetTransform().SetPosition(Vec3(0, 0, 0));
        Frames(2);
    };
    walkIn();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(game->CanPause());
    // A second start while slowed (a second entry) must not make the slow scale the one to return to.
    zone->ActivateBT();
    // Had the second start remembered the slowed 0.5 as the scale to return to, the next check
    // would read 0.5.
    walkOut();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(game->CanPause());
    // Resetting must also give 1, or the slow scale would come back later from the game manager's
    // own memory.
    game->ResetTimeScale();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "the remembered scale is the normal one";
    EXPECT_TRUE(Shown("SlowMark")) << "its trigger array fired";

    // With this flag, walking out leaves the game at 0.5, and only leaving the level brings back
    // 1.
    zone->DontRestoreWhenExit = true;
    walkIn();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_TRUE(game->CanPause()) << "nothing of this zone ends it, so pausing stays allowed";
    walkOut();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);

    GetEngine().Scenes().LoadScene("StartScreen");
    Frames(2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "leaving the level ends it";
}

TEST_F(BossFightTest, TimedBulletTimeHoldsThePlayerAndPlaysItsMusicForItsDuration) {
    BeginLevel();
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound);
    // Gives the slowdown a current track to silence and later return to.
    sound->SetBgMusic(&Object("Music/Calm"));
    auto* timed = GetEngine().Find("Timed")->GetComponent<BulletTime>();

    // ActivateOnEnable makes the effects start inside this call, so they are checked before any
    // frame runs. The zone hangs at height 30, where the player does not set it off by walking.
    timed->SetEnabled(true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(game->CanPause());
    EXPECT_TRUE(PlayerLocked());
    EXPECT_FALSE(controller->Enabled());
    EXPECT_FALSE(controller->RotateWithCamera);
    EXPECT_TRUE(Shown("Music/Tense"));
    EXPECT_FALSE(Shown("Music/Calm"));

    // One second of game time at half speed: two seconds of frames.
    Frames(55);
    // 55 frames are about 1.83 real seconds, or 0.92 of game time: still slowed.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    // 65 frames make about 1.08 seconds of game time, just past the duration.
    Frames(10);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(game->CanPause());
    EXPECT_FALSE(PlayerLocked());
    EXPECT_TRUE(controller->Enabled());
    EXPECT_TRUE(controller->RotateWithCamera);
    EXPECT_TRUE(Shown("Music/Calm"));
    EXPECT_FALSE(Shown("Music/Tense"));

    // Cut short by leaving the level, it still gives back the scale and pausing.
    timed->SetEnabled(false);
    // Enabling is what starts the slowdown, so the component had to be switched off first.
    timed->SetEnabled(true);
    ASSERT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    GetEngine().Scenes().LoadScene("StartScreen");
    Frames(2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(game->CanPause());
}

}  // namespace
}  // namespace sl
