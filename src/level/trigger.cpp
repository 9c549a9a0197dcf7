/*
 * Turns trigger volume events into switches of a target, at once or after a delay. Enter and stay
 * events must pass the checks for a spent trigger, the right collider and the camera gate; then
 * StartTrigger() counts the fire and copies what it needs into a Firing. OnTrigged() waits with
 * that copy and Trigging() applies it, disabling a spent trigger. cameraDir_ arms the gate: firing
 * zeroes it and leaving sets it again. A respawn clears the count and puts the target back.
 */
#include "level/trigger.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/level_zone.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kProxyLayer = "ChrProxy";
// With unit vectors the view may be off by about 26 degrees, whose cosine is about 0.9. CameraDir
// is not normalized, so its length counts too.
constexpr double kGateAlignment = 0.9;
}  // namespace

void Trigger::Describe(TypeInfo<Trigger>& type) {
    type.Property("Index", &Trigger::Index, &Trigger::SetIndex)
        .Field("Target", &Trigger::Target)
        .Field("ComponentsToEnable", &Trigger::ComponentsToEnable)
        .Field("Disable", &Trigger::Disable)
        .Field("Delay", &Trigger::Delay)
        .Field("TriggerCount", &Trigger::TriggerCount)
        .Field("ResetWhenAwake", &Trigger::ResetWhenAwake)
        .Field("ResetWhenExit", &Trigger::ResetWhenExit)
        .Field("TagOfTrigger", &Trigger::TagOfTrigger)
        .Field("TriggerObject", &Trigger::TriggerObject)
        .Field("CameraDir", &Trigger::CameraDir)
        .Field("CameraBidirection", &Trigger::CameraBidirection)
        .Field("InLevel", &Trigger::InLevel)
        .Field("AllowReentrance", &Trigger::AllowReentrance)
        .Field("debugColor", &Trigger::debugColor)
        .Operation("StartTrigger", &Trigger::StartTrigger)
        .Operation("SaveTriggered", &Trigger::SaveTriggered)
        .Operation("RestoreTriggered", &Trigger::RestoreTriggered);
}

void Trigger::OnWake() {
    CollectComponents();
    if (ResetWhenAwake) ResetTarget();
    cameraDir_ = CameraDir;
    // Trigger volumes are invisible unless they are projection objects.
    if (GetComponent<PseudoPerspective>()) return;
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
}

bool Trigger::Refused() const {
    if (!Target) return true;
    // With TriggerCount 1 the first fire makes the count 1 and the trigger refuses from then on; a
    // negative limit skips this test.
    if (TriggerCount >= 0 && triggerCount_ == TriggerCount) return true;
    LevelManager* level = LevelManager::Instance();
    return InLevel && level && level->IsTriggerTriggerd(index_);
}

void Trigger::StartTrigger() {
    if (Refused()) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Collects again because the target may have been missing at wake; once done, the call returns
    // at once.
    CollectComponents();
    ++triggerCount_;
    // Disarmed so that OnTriggerStay() cannot fire again while the player is still inside.
    cameraDir_ = Vec3(0.0f);
    LevelManager* level = LevelManager::Instance();
    // Built after the count went up: with TriggerCount 2, spends is false for the first fire and
    // true for the second. The listed flag follows the names rather than the components found, so
    // names without a match do not fall back to switching the whole target.
    Firing firing{.target = Target,
                  .level = Ref<LevelManager>(level),
                  .inLevelScene = level != nullptr,
                  .components = components_,
                  .listed = !ComponentsToEnable.empty(),
                  .disable = Disable,
                  .delay = Delay,
                  .index = index_,
                  .inLevel = InLevel,
                  .spends = Spent()};
    // Started on the game manager rather than on this component, so a pending fire does not end
    // with the trigger.
    game->Start(OnTrigged(Ref<Trigger>(this), std::move(firing)));
}

void Trigger::CollectComponents() {
    SceneObject* target = Target.Get();
    if (!target || ComponentsToEnable.empty() || componentsCollected_) return;
    componentsCollected_ = true;
    for (const std::string& name : ComponentsToEnable) {
        for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
            Component& component = target->ComponentAt(i);
            if (component.IsAlive() && component.Type().Name() == name) {
                components_.emplace_back(&component);
                // One component per name: of two with the same type name, only the first live one
                // is switched.
                break;
            }
        }
    }
}

bool Trigger::Qualifies(const Collider& other) const {
    const SceneObject& object = other.Object();
    const SceneObject* parent = object.Parent();
    if (const SceneObject* only = TriggerObject.Get()) return &object == only || parent == only;
    if (!TagOfTrigger.empty() && parent && !parent->CompareTag(TagOfTrigger)) return false;
    if (!parent || !parent->CompareTag(kPlayerTag)) return false;
    return object.Layer() == Engine::Current().Layers().Index(kProxyLayer);
}

bool Trigger::GatePasses(const Vec3& armed) const {
    const Camera* camera = Camera::Main();
    if (!camera) return true;
    const Vec3 forward = camera->GetTransform().Forward();
    double dot = double(forward.x) * armed.x + double(forward.y) * armed.y + double(forward.z) * armed.z;
    if (CameraBidirection) dot = std::abs(dot);
    return dot >= kGateAlignment;
}

void Trigger::SwitchComponents(const std::vector<Ref<Component>>& components, bool active) {
    for (const Ref<Component>& listed : components) {
        Component* component = listed.Get();
        if (!component) continue;
        // A rigidbody is switched by its kinematic flag: on means physics moves it, off means it
        // is held.
        if (auto* body = dynamic_cast<Rigidbody*>(component)) {
            body->SetIsKinematic(!active);
        } else {
            component->SetEnabled(active);
        }
    }
}

void Trigger::ResetTarget() {
    SceneObject* object = Target.Get();
    if (!object) return;
    if (ComponentsToEnable.empty()) {
        // Disable is passed as it stands because the not-fired state is the opposite of what
        // firing sets: with Disable false, firing turns the target on, so it rests off.
        object->SetActive(Disable);
        return;
    }
    CollectComponents();
    SwitchComponents(components_, Disable);
}

void Trigger::OnTriggerEnter(Collider& other) {
    if (Refused() || !Qualifies(other)) return;
    if (cameraDir_ != Vec3(0.0f) && !GatePasses(cameraDir_)) return;
    StartTrigger();
}

void Trigger::OnTriggerStay(Collider& other) {
    // Only a gated trigger acts here: the player may turn the camera while inside.
    if (cameraDir_ == Vec3(0.0f) || !Camera::Main()) return;
    if (Refused() || !Qualifies(other) || !GatePasses(cameraDir_)) return;
    StartTrigger();
}

void Trigger::OnTriggerExit(Collider& other) {
    if (!Qualifies(other)) return;
    if (ResetWhenExit) ResetTarget();
    if (cameraDir_ == Vec3(0.0f)) cameraDir_ = CameraDir;
}

bool Trigger::Firing::Gone() const {
    // A null level has two meanings: with inLevelScene false there never was one and the firing
    // goes on; with it true the level has gone.
    return !target || (inLevelScene && !level);
}

Routine Trigger::OnTrigged(Ref<Trigger> self, Firing firing) {
    if (firing.delay != 0.0f) {
        const double until = Time::Seconds() + firing.delay;
        // Checks Gone() during the wait as well, so the routine ends early instead of sitting out
        // the delay. The reference capture holds because firing lives in the coroutine's own
        // frame.
        co_await Until([&firing, until] { return firing.Gone() || Time::Seconds() >= until; });
    }
    // A trigger destroyed meanwhile still acts; a restart or exit ends the firing, even when its
    // target outlives the level.
    if (firing.Gone()) co_return;
    Trigging(self.Get(), firing);
}

void Trigger::Trigging(Trigger* self, const Firing& firing) {
    SceneObject& target = *firing.target.Get();
    const bool active = !firing.disable;
    // A live trigger judges by its current count: a respawn reset may have come during the wait.
    const bool spent = self ? self->Spent() : firing.spends;
    LevelManager* level = firing.level.Get();
    if (firing.listed) {
        if (active) target.SetActive(true);
        SwitchComponents(firing.components, active);
    } else {
        target.SetActive(active);
        if (spent) {
            // The level keeps the switch, so a reload finds it.
            if (level) level->AddTriggeredObjects(&target, firing.index, active);
            if (!active) {
                if (LevelZone* zone = target.GetComponent<LevelZone>()) zone->DestorySelf();
            }
        }
    }
    if (!spent) return;
    if (self) self->SetEnabled(false);
    if (level && firing.inLevel) level->AddTriggerdTrigger(firing.index);
}

void Trigger::SaveTriggered() {
    LevelManager* level = LevelManager::Instance();
    // Spent() holds as soon as the last fire starts, so a save during its delay records the switch
    // before it is applied.
    if (!level || !Spent()) return;
    if (ComponentsToEnable.empty() && Target) level->AddTriggeredObjects(Target.Get(), index_, !Disable);
    if (InLevel) level->AddTriggerdTrigger(index_);
}

void Trigger::RestoreTriggered() {
    LevelManager* level = LevelManager::Instance();
    if (!level || !InLevel) return;
    level->RestoreTriggerdTrigger(index_);
    if (Target) level->RestoreTriggeredObject(Target.Get());
}

void Trigger::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    // A fire still waiting now finds the trigger unspent: with TriggerCount 1 it switches the
    // target but neither disables nor records the trigger.
    triggerCount_ = 0;
    cameraDir_ = CameraDir;
    RestoreTriggered();
    ResetTarget();
    SetEnabled(true);
}

}  // namespace sl
