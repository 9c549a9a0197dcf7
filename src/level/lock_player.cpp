/*
 * Applies or lifts a lock whose depth is chosen by the flags. DoLock finds the player and passes
 * it to LockTarget or UnlockTarget, which test the cases in the same order: no controller,
 * movement only, input only, full. The first case that fits wins, so OnlyLockMovement overrides
 * OnlyLockInput. The component keeps no record of what it locked; unlocking goes by its own flags
 * alone.
 */
#include "level/lock_player.h"

#include <string_view>

#include "core/game_manager.h"
#include "level/player_lock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/cues/third_person_user_control.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void LockPlayer::Describe(TypeInfo<LockPlayer>& type) {
    type.Field("Player", &LockPlayer::Player)
        .Field("Lock", &LockPlayer::Lock)
        .Field("OnlyLockMovement", &LockPlayer::OnlyLockMovement)
        .Field("LockBehavior", &LockPlayer::LockBehavior)
        .Field("LockController", &LockPlayer::LockController)
        .Field("OnlyLockInput", &LockPlayer::OnlyLockInput)
        .Field("UnlockExceptInput", &LockPlayer::UnlockExceptInput)
        .Operation("DoLock", &LockPlayer::DoLock);
}

void LockPlayer::OnWake() {
    // Starting switched off lets a later switch-on count as a change and run OnEnable.
    SetEnabled(false);
}

void LockPlayer::OnEnable() {
    DoLock();
}

void LockPlayer::DoLock() {
    // The search runs only while no player is set, and a failed one is repeated on the next call.
    if (!Player) {
        if (SceneObject* tagged = Engine::Current().FindWithTag(kPlayerTag)) Player = tagged;
    }
    SceneObject* player = Player.Get();
    if (!player) return;
    if (Lock) {
        LockTarget(*player);
    } else {
        UnlockTarget(*player);
    }
}

void LockPlayer::LockTarget(SceneObject& player) const {
    auto* controller = player.GetComponent<QuilloController>();
    if (!controller) {
        // An office character has no controller: its user control holds it still.
        if (auto* user = player.GetComponent<ThirdPersonUserControl>()) user->StopMovement = true;
        return;
    }
    if (OnlyLockMovement) {
        if (GameManager* game = GameManager::Instance()) game->FreezeCharacter();
        return;
    }
    if (OnlyLockInput) {
        ForbidPlayerInput(true);
        return;
    }
    LockPlayerControl();
    // The two component switches belong to the full lock: the movement-only and input-only cases
    // have returned by now.
    if (LockBehavior) {
        if (auto* character = player.GetComponent<CharacterBehavior>()) character->SetEnabled(false);
    }
    if (LockController) controller->SetEnabled(false);
}

void LockPlayer::UnlockTarget(SceneObject& player) const {
    auto* controller = player.GetComponent<QuilloController>();
    if (!controller) {
        if (auto* user = player.GetComponent<ThirdPersonUserControl>()) user->StopMovement = false;
        return;
    }
    if (OnlyLockMovement) {
        if (GameManager* game = GameManager::Instance()) game->CanMove = true;
        return;
    }
    // Placed before the OnlyLockInput return because the input-only and the full unlock share it.
    // With both UnlockExceptInput and OnlyLockInput set, the call therefore changes nothing.
    if (!UnlockExceptInput) ForbidPlayerInput(false);
    if (OnlyLockInput) return;
    if (GameManager* game = GameManager::Instance()) game->CanMove = true;
    if (LockBehavior) {
        if (auto* character = player.GetComponent<CharacterBehavior>()) character->SetEnabled(true);
    }
    // To undo a lock that switched the controller off, the unlocking component needs
    // LockController set as well; the same goes for LockBehavior.
    if (LockController) controller->SetEnabled(true);
}

}  // namespace sl
