/*
 * Sends one walker a stop message the first time it enters the trigger, and moves that walker onto
 * the stopper whenever the component is enabled. The flag stop_ ties the callbacks together:
 * entering sets it, while enabling, disabling and a checkpoint respawn clear it.
 */
#include "level/movement_stopper.h"

#include <string_view>

#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
// The walker answers it by standing still.
constexpr std::string_view kStopMessage = "StopMoving";
}  // namespace

void MovementStopper::Describe(TypeInfo<MovementStopper>& type) {
    type.Field("Target", &MovementStopper::Target).Field("debugColor", &MovementStopper::debugColor);
}

void MovementStopper::OnEnable() {
    stop_ = false;
    if (!Target) return;
    Transform& target = Target->GetTransform();
    // The walker keeps its own height: a stopper at (4, 1, 0) puts a walker at height 3 on (4, 3,
    // 0).
    const Vec3 here = GetTransform().Position();
    target.SetPosition(Vec3(here.x, target.Position().y, here.z));
}

void MovementStopper::OnDisable() {
    stop_ = false;
}

void MovementStopper::OnTriggerEnter(Collider& other) {
    if (stop_ || !Target) return;
    if (WalkerController(other) != Target.Get()) return;
    // Set before the message goes out, so a contact raised while it is handled sends no second
    // one.
    stop_ = true;
    Target->Object().SendMessage(kStopMessage);
}

void MovementStopper::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    stop_ = false;
    SetEnabled(true);
}

}  // namespace sl
