#include "level/living_zone.h"

#include <string_view>

#include "core/level_manager.h"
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
        .Field("HorizontalLevel", &LivingZone::HorizontalLevel);
}

void LivingZone::OnWake() {
    collider_ = GetComponent<Collider>();
}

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

void LivingZone::OnStep() {
    if (!ManualCheckInUpdate || !collider_ || (!Target && !TargetController)) return;
    if (!orbit_) {
        if (Camera* main = Camera::Main()) orbit_ = main->Object().GetComponent<TouchOrbit>();
    }
    if (orbit_ && orbit_->InRotation()) return;
    if (Target) {
        if (Below(Target->GetTransform().Position().y)) KillTarget();
        return;
    }
    QuilloController& controller = *TargetController;
    const BoxCollider* proxy = controller.ColliderProxy();
    if (!proxy) return;
    const Bounds own = proxy->Bounds();
    // A switched-off proxy has no size and counts as out.
    const bool out = ApproxEqual(own.Size(), Vec3(0.0f)) || !own.Intersects(collider_->Bounds()) ||
                     Below(controller.GetTransform().Position().y);
    if (out) RespawnWalker(controller);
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
    if (KillPlayer) {
        if (level) level->KillPlayer(false, false);
    } else if (isTarget) {
        if (level) level->KillOther(Target.Get(), false, false);
    } else if (isTargetController) {
        RespawnWalker(*controller);
    }
}

}  // namespace sl
