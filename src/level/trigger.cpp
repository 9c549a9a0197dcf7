#include "level/trigger.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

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
        .Operation("StartTrigger", &Trigger::StartTrigger);
}

void Trigger::StartTrigger() {
    if (!Target) return;
    if (TriggerCount >= 0 && triggerCount_ >= TriggerCount) return;
    LevelManager* level = LevelManager::Instance();
    if (InLevel && level && level->IsTriggerTriggerd(index_)) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    ++triggerCount_;
    game->Start(OnTrigged(Ref<Trigger>(this), Target, Disable, Delay, ComponentsToEnable));
}

Routine Trigger::OnTrigged(Ref<Trigger> self, Ref<SceneObject> target, bool disable, float delay,
                           std::vector<std::string> components) {
    if (delay > 0.0f) co_await Seconds(delay);
    SceneObject* object = target.Get();
    if (!object) co_return;
    if (components.empty()) {
        object->SetActive(!disable);
    } else {
        for (const std::string& name : components) {
            for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
                Component& component = object->ComponentAt(i);
                if (component.Type().Name() == name) component.SetEnabled(!disable);
            }
        }
    }
    if (self) self->RecordIfSpent(*object, components.empty(), !disable);
}

void Trigger::RecordIfSpent(SceneObject& target, bool switchedActivity, bool active) {
    if (TriggerCount < 0 || triggerCount_ < TriggerCount) return;
    LevelManager* level = LevelManager::Instance();
    // The level keeps the switch and the spent state, so a reload finds both.
    if (level && switchedActivity) level->AddTriggeredObjects(&target, index_, active);
    SetEnabled(false);
    if (level && InLevel) level->AddTriggerdTrigger(index_);
}

}  // namespace sl
