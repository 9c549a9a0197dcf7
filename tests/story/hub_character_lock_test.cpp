// Locking a player that is an office character: it has no ray-cast controller, so the locks hold
// it through its user control's stop flag.

#include <gtest/gtest.h>

#include <string>

#include "level/lock_player.h"
#include "story/cues/third_person_user_control.h"
#include "story/cues_fixture.h"
#include "story/dialogue_trigger.h"

namespace sl::test {
namespace {

/// The man walking right on his own, tagged as the player, and a lock and an unlock that act
/// when switched on.
constexpr const char* kScene = R"({"name": "Man", "tag": "Player", "components": [
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3},
      {"type": "ThirdPersonCharacter", "walkSpeed": 2},
      {"type": "ThirdPersonUserControl", "AutoSpeed": 0.5}]},
  {"name": "Lock", "components": [{"type": "LockPlayer", "Lock": true}]},
  {"name": "Unlock", "components": [{"type": "LockPlayer", "Lock": false}]},
  {"name": "Talk", "components": [{"type": "DialogueTrigger", "lockPlayer": true, "enabled": false}]})";

class HubCharacterLock : public CuesLevel {
protected:
    float Walked(double seconds) {
        const float from = Position("Man").x;
        Seconds(seconds);
        return Position("Man").x - from;
    }
    void SetLocked(bool viaDialogue, bool lock) {
        if (viaDialogue) {
            Get<DialogueTrigger>("Talk").LockPlayer(lock);
        } else {
            Get<LockPlayer>(lock ? "Lock" : "Unlock").SetEnabled(true);
        }
    }
};

TEST_F(HubCharacterLock, EachLockStopsTheWalkAndItsUnlockResumesIt) {
    for (bool viaDialogue : {false, true}) {
        const char* locker = viaDialogue ? "dialogue" : "lock component";
        StartWith(kScene);
        Seconds(1);
        EXPECT_GT(Walked(1), 0.2f) << locker << ": walks before the lock";
        SetLocked(viaDialogue, true);
        EXPECT_TRUE(Get<ThirdPersonUserControl>("Man").StopMovement) << locker;
        Seconds(0.5);  // the body slows down
        EXPECT_LT(Walked(1), 0.05f) << locker << ": stands while locked";
        SetLocked(viaDialogue, false);
        EXPECT_FALSE(Get<ThirdPersonUserControl>("Man").StopMovement) << locker;
        EXPECT_GT(Walked(1.5), 0.2f) << locker << ": walks again";
    }
}

}  // namespace
}  // namespace sl::test
