/*
 * Watches a body by two routes: a per-frame test, run only with ManualCheckInUpdate, and the
 * trigger exit of a proxy collider. Both end in a kill through the level manager or in a respawn.
 * The per-frame route handles one body per call, trying Target, then the controller, then the
 * boat. The exit route matches Target and TargetController only, so a boat depends on the
 * per-frame test.
 */
#include "level/living_zone.h"

#include <string_view>

#include "core/level_manager.h"
#include "mechanisms/boat/boat.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kProxyLayer = "ChrProxy";
// A walker answers it by going back to its start pose.
constexpr std::string_view kRespawnMessage = "Respawn";
}  // namespace

void LivingZone::Describe(TypeInfo<LivingZone>& type) {
    type.Field("Target", &LivingZone::Target)
        .Field("TargetController", &LivingZone::TargetController)
        .Field("KillPlayer", &LivingZone::KillPlayer)
        .Field("ManualCheckInUpdate", &LivingZone::ManualCheckInUpdate)
        .Field("boat", &LivingZone::boat)
        .Field("HorizontalLevel", &LivingZone::HorizontalLevel);
}

void LivingZone::OnWake() {
    collider_ = GetComponent<Collider>();
}

// Without a HorizontalLevel nothing is ever below. The comparison is strict, so a body exactly at
// the floor height is still in.
bool LivingZone::Below(float height) const {
    return HorizontalLevel && height < HorizontalLevel->GetTransform().Position().y;
}

void LivingZone::KillTarget() const {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    if (KillPlayer) {
        level->KillPlayer(false, false);
    } else if (Target) {
        level->KillOther(Target.Get(), false, false);
    }
}

void LivingZone::RespawnWalker(QuilloController& controller) {
    controller.Object().SendMessage(kRespawnMessage);
}

// Needs collider_ to be set, which OnStep checks before it gets here. With the floor at y = 2, a
// body at 1.9 is out even while its bounds still touch the zone.
bool LivingZone::Out(const Bounds& bounds, float height) const {
    return ApproxEqual(bounds.Size(), Vec3(0.0f)) || !bounds.Intersects(collider_->Bounds()) || Below(height);
}

void LivingZone::OnStep() {
    if (!ManualCheckInUpdate || !collider_ || (!Target && !TargetController && !boat)) return;
    if (!orbit_) {
        if (Camera* main = Camera::Main()) orbit_ = main->Object().GetComponent<TouchOrbit>();
    }
    // Nothing is judged in a frame in which the camera is turning; the test resumes once the
    // rotation is over.
    if (orbit_ && orbit_->InRotation()) return;
    // A character is tested here for height alone; its leaving the volume is handled by
    // OnTriggerExit. The return means that a controller or boat set beside it is not tested.
    if (Target) {
        if (Below(Target->GetTransform().Position().y)) KillTarget();
        return;
    }
    // A switched-off proxy or hull has no size and counts as out.
    QuilloController* controller = TargetController.Get();
    // A controller without a proxy does not end the method: the boat, if set, is tested instead.
    if (const BoxCollider* proxy = controller ? controller->ColliderProxy() : nullptr) {
        if (Out(proxy->Bounds(), controller->GetTransform().Position().y)) RespawnWalker(*controller);
        return;
    }
    Boat* floating = boat.Get();
    if (const Collider* hull = floating ? floating->Coll() : nullptr) {
        if (Out(hull->Bounds(), floating->GetTransform().Position().y)) floating->Respawn();
    }
}

void LivingZone::OnTriggerExit(Collider& other) {
    if (!Target && !TargetController) return;
    if (other.Object().Layer() != Engine::Current().Layers().Index(kProxyLayer)) return;
    CharacterBehavior* character = other.Object().GetComponentInParent<CharacterBehavior>();
    QuilloController* controller = other.Object().GetComponentInParent<QuilloController>();
    // Only set fields are matched: an unset one must not stand for a body without that component.
    const bool isTarget = Target && character == Target.Get();
    const bool isTargetController = TargetController && controller == TargetController.Get();
    if (!isTarget && !isTargetController) return;
    LevelManager* level = LevelManager::Instance();
    // KillPlayer takes precedence over both matches, so with it set a walker's exit kills the
    // player instead of sending the walker back.
    if (KillPlayer) {
        if (level) level->KillPlayer(false, false);
    } else if (isTarget) {
        if (level) level->KillOther(Target.Get(), false, false);
    } else if (isTargetController) {
        RespawnWalker(*controller);
    }
}

}  // namespace sl
