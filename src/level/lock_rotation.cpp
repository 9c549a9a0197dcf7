/*
 * Writes one choice to two places with opposite signs: Lock = true sets the input manager's
 * ForbidRotation to true and the game manager's CanRotateView to false. isTrigger decides whether
 * OnEnable or OnTriggerStay leads to DoLock, so a single setup never uses both.
 */
#include "level/lock_rotation.h"

#include <string_view>

#include "core/game_manager.h"
#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/type_info.h"
#include "player/input_manager.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void LockRotation::Describe(TypeInfo<LockRotation>& type) {
    type.Field("Lock", &LockRotation::Lock)
        .Field("isTrigger", &LockRotation::isTrigger)
        .Operation("DoLock", &LockRotation::DoLock);
}

void LockRotation::OnWake() {
    // A volume stays switched on, since it acts on contacts and not on being enabled.
    if (!isTrigger) SetEnabled(false);
}

void LockRotation::OnEnable() {
    if (!isTrigger) DoLock();
}

void LockRotation::OnTriggerStay(Collider& other) {
    if (isTrigger && OnWalkerProxyLayer(other)) DoLock();
}

void LockRotation::DoLock() {
    // While no tagged player exists, neither flag is touched.
    if (!Engine::Current().FindWithTag(kPlayerTag)) return;
    if (InputManager* input = InputManager::Instance()) input->ForbidRotation = Lock;
    // Every checkpoint spawn applies it again, so it carries across respawns.
    if (GameManager* game = GameManager::Instance()) game->CanRotateView = !Lock;
}

}  // namespace sl
