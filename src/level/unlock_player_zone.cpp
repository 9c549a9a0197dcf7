/*
 * Contacts on the walker proxy layer feed a controller lookup that runs until one is found;
 * DoUnLock then does the releasing, for the trigger and for callers of the registered operation
 * alike.
 */
#include "level/unlock_player_zone.h"

#include "core/game_manager.h"
#include "level/player_lock.h"
#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

void UnlockPlayerZone::Describe(TypeInfo<UnlockPlayerZone>& type) {
    type.Operation("DoUnLock", &UnlockPlayerZone::DoUnLock);
}

QuilloController* UnlockPlayerZone::PlayerController() const {
    return playerController_.Get();
}

void UnlockPlayerZone::OnTriggerStay(Collider& other) {
    if (!OnWalkerProxyLayer(other)) return;
    if (!playerController_) {
        auto* controller = other.Object().GetComponentInParent<QuilloController>();
        if (!controller) return;
        playerController_ = controller;
    }
    DoUnLock();
}

void UnlockPlayerZone::DoUnLock() {
    GameManager* game = GameManager::Instance();
    // Tested here, not in the trigger, so direct calls respect the pause too.
    if (game && game->Paused()) return;
    UnlockPlayerControl();
    // Empty when called directly before a contact.
    if (playerController_) playerController_->SetEnabled(true);
}

}  // namespace sl
