/*
 * At wake, entries with a negative delay are applied at once, and the others have their object set
 * to the opposite of its goal, to be switched when their time comes. Each step then compares the
 * gathered time with the delays and marks what it has applied, so an entry acts once per wake. If
 * nothing is left waiting, the component disables itself.
 */
#include "level/activator_manager.h"

#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

void ActivatorManager::GoActivate::Describe(StructInfo<GoActivate>& info) {
    info.Field("gameObject", &GoActivate::gameObject)
        .Field("components", &GoActivate::components)
        .Field("delay", &GoActivate::delay)
        .Field("activate", &GoActivate::activate)
        .Field("processed", &GoActivate::processed);
}

void ActivatorManager::Describe(TypeInfo<ActivatorManager>& type) {
    type.Field("gameObjects", &ActivatorManager::gameObjects);
}

void ActivatorManager::Apply(const GoActivate& entry) {
    SceneObject* object = entry.gameObject.Get();
    if (!object) return;
    if (entry.components.empty()) {
        object->SetActive(entry.activate);
        return;
    }
    // Each name switches the first living component whose type name matches exactly; further ones
    // of that type on the object stay as they are.
    for (const std::string& name : entry.components) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            if (component.IsAlive() && component.Type().Name() == name) {
                component.SetEnabled(entry.activate);
                break;
            }
        }
    }
    // Switching components on also activates their object, which OnWake may have set inactive;
    // switching them off leaves the object's activity alone.
    if (entry.activate) object->SetActive(true);
}

void ActivatorManager::OnWake() {
    bool waiting = false;
    for (GoActivate& entry : gameObjects) {
        if (entry.delay < 0.0f) {
            Apply(entry);
            entry.processed = true;
        } else {
            // With a delay of 2 and activate true, the object goes off here and comes on in the
            // first step that finds time_ at 2 or more. This acts on the whole object even when
            // the entry names components.
            if (SceneObject* object = entry.gameObject.Get()) object->SetActive(!entry.activate);
            waiting = true;
        }
    }
    if (!waiting) {
        SetEnabled(false);
        return;
    }
    time_ = 0.0f;
}

void ActivatorManager::OnStep() {
    // A delay of 0 acts in the first frame, when no time has gathered yet.
    for (GoActivate& entry : gameObjects) {
        if (entry.processed || entry.delay < 0.0f || entry.delay > time_) continue;
        Apply(entry);
        entry.processed = true;
    }
    time_ += Time::DeltaTime();
}

}  // namespace sl
