/*
 * Checks the components that take control away from the player and give it back: a switchable
 * lock, a rotation lock and a release volume. The state they act on is spread over the input
 * manager, the game manager and the player's two components. The first test captures all of it as
 * one record and compares it with a table, and the other tests read single flags. A lock applies
 * its settings at the moment it is switched on, so settings must be written first and a lock must
 * be switched off before it can act again.
 */
#include <gtest/gtest.h>

#include "level/lock_player.h"
#include "level/lock_rotation.h"
#include "level/player_lock.h"
#include "level/unlock_player_zone.h"
#include "locks_level.h"

namespace sl {
namespace {

// Hold and NoTurns are worked by switching their components on; TurnsHere and Release are volumes
// that the player has to stand in, at x 10 and 20.
constexpr std::string_view kObjects = R"(
  {"name": "Hold", "template": "LockPlayer"},
  {"name": "NoTurns", "template": "LockRotation"},
  {"name": "TurnsHere", "template": "LockRotation", "position": [10, 1, 0], "scale": [2, 4, 3],
   "components": [{"type": "LockRotation", "Lock": false, "isTrigger": true}]},
  {"name": "Release", "template": "UnlockPlayerZone", "position": [20, 1, 0], "scale": [2, 4, 3]})";

class PlayerLocksTest : public test::LocksLevel {
protected:
    PlayerLocksTest() : LocksLevel(kObjects, {"LockPlayer", "LockRotation", "UnlockPlayerZone"}) {}

    void SetUp() override { BeginLevel(); }

    /// Input, rotation, movement and the player's two components, as one comparable record.
    struct Control {
        bool forbidInput, forbidRotation, canMove, behaviour, controller;
        friend bool operator==(const Control&, const Control&) = default;
    };
    // The values are filled in by position, so their order must match the order of the fields in
    // Control; all five are bools, and a swap would still compile.
    Control Now() const {
        return {input->ForbidInput, input->ForbidRotation, game->CanMove, player->Enabled(),
                controller->Enabled()};
    }
    // Writes the flags directly, without going through a lock, so a case does not depend on what
    // the previous one left.
    void Set(const Control& c) {
        input->ForbidInput = c.forbidInput;
        input->ForbidRotation = c.forbidRotation;
        game->CanMove = c.canMove;
        player->SetEnabled(c.behaviour);
        controller->SetEnabled(c.controller);
    }
};

TEST_F(PlayerLocksTest, LockPlayerActsOnEverySwitchOnAsItsSettingsSay) {
    LockPlayer& lock = Get<LockPlayer>("Hold");
    EXPECT_FALSE(lock.Enabled()) << "it switches itself off when it wakes";

    constexpr Control kFree{false, false, true, true, true};
    constexpr Control kHeld{true, true, false, false, false};
    struct Case {
        const char* name;
        bool lock, onlyMovement, onlyInput, exceptInput;
        Control before, after;
    };
    // The two Control columns are the state before and after the switch-on. "Unlock but input",
    // for example, starts fully held and ends with movement and both components back, while input
    // and rotation stay forbidden.
    const Case cases[] = {
        {"full lock with both components", true, false, false, false, kFree, kHeld},
        {"movement only", true, true, false, false, kFree, {false, false, false, true, true}},
        {"input only", true, false, true, false, kFree, {true, true, true, true, true}},
        {"full unlock", false, false, false, false, kHeld, kFree},
        {"unlock but input", false, false, false, true, kHeld, {true, true, true, true, true}},
        {"unlock movement only", false, true, false, false, kHeld, {true, true, true, false, false}},
        {"input only, except input: nothing", false, false, true, true, kHeld, kHeld},
    };
    for (const Case& c : cases) {
        Set(c.before);
        lock.Lock = c.lock;
        lock.OnlyLockMovement = c.onlyMovement;
        lock.OnlyLockInput = c.onlyInput;
        lock.UnlockExceptInput = c.exceptInput;
        // Both component flags are on in all cases, so the movement-only and input-only rows also
        // show that those settings leave the components alone.
        lock.LockBehavior = lock.LockController = true;
        lock.SetEnabled(true);
        const Control after = Now();
        EXPECT_TRUE(after == c.after) << c.name;
        // Without this the next case would find the lock already on, and there would be no new
        // switch-on to act.
        lock.SetEnabled(false);
    }
    EXPECT_EQ(lock.Player.Get(), &player->Object()) << "the tagged player, remembered";
}

TEST_F(PlayerLocksTest, ARotationLockOutlastsARespawnButNotTheLevel) {
    Get<LockRotation>("NoTurns").SetEnabled(true);
    EXPECT_TRUE(input->ForbidRotation);
    EXPECT_FALSE(game->CanRotateView);

    level->KillPlayer(false, false);
    // Waits for both the end of death and the return of input, up to 90 frames, since rotation is
    // only worth checking once the respawn has handed input back.
    for (int i = 0; i < 90 && (player->BehaviorState().IsDead || input->ForbidInput); ++i) Frames(1);
    ASSERT_FALSE(input->ForbidInput) << "the respawn gave input back";
    EXPECT_TRUE(input->ForbidRotation) << "but still no turning";

    // A volume allows turning again while the player stays in it.
    PlayerAt(10);
    EXPECT_FALSE(input->ForbidRotation);
    EXPECT_TRUE(game->CanRotateView);

    // Leaving under a lock must not carry it into the next level.
    Get<LockRotation>("NoTurns").SetEnabled(false);
    // The volume has lifted the lock, so it takes a fresh switch-on to forbid turning again before
    // the level stops.
    Get<LockRotation>("NoTurns").SetEnabled(true);
    game->LevelStop();
    EXPECT_TRUE(game->CanRotateView);
    // Loading again also fetches the managers and the player anew, so the check below reads the
    // new level's input manager.
    BeginLevel();
    EXPECT_FALSE(input->ForbidRotation) << "the next level starts able to turn";
}

TEST_F(PlayerLocksTest, TheUnlockZoneWaitsOutAPauseAndKeepsTheFirstController) {
    LockPlayerControl();
    game->Pause(false, false, false);
    ASSERT_TRUE(game->Paused());
    // The player is put inside while paused and not moved again, so the release after the pause
    // must come from staying in the volume, not from a new entry.
    PlayerAt(20, 5);
    EXPECT_TRUE(input->ForbidInput) << "nothing while paused";
    EXPECT_FALSE(game->CanMove);

    game->UnPause(false, false, false);
    Frames(2);
    EXPECT_FALSE(input->ForbidInput);
    EXPECT_FALSE(input->ForbidRotation);
    EXPECT_TRUE(game->CanMove);

    UnlockPlayerZone& zone = Get<UnlockPlayerZone>("Release");
    EXPECT_EQ(zone.PlayerController(), controller);
    // Only the controller is switched off here, and DoUnLock is called directly, so its return
    // does not depend on a contact.
    controller->SetEnabled(false);
    zone.DoUnLock();
    EXPECT_TRUE(controller->Enabled()) << "the remembered controller is switched on";
}

}  // namespace
}  // namespace sl
