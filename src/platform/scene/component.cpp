/*
 * Passes a component's requests on to its object and to the current engine, which sends the
 * notices and hosts the routines. The component itself keeps only flags and pointers, so calls
 * that go through the engine need one to be running.
 */
#include "platform/scene/component.h"

#include "platform/scene/engine.h"
#include "platform/scene/routine_scheduler.h"

namespace sl {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
const std::string& Component::Name() const {
    return object_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!woken_) return;  // waking decides; a component disabled while waking gets no enable
    Engine& engine = Engine::Current();
    if (enabled) {
        // On an inactive object only the flag changes; the engine sends the enable when the object
        // is next activated.
        if (object_->ActiveInHierarchy() && !destroyPending_ && !object_->IsDestroyPending())
            engine.NotifyEnable(*this);
    } else {
        // No activity check is needed, as the engine drops a disable that has no earlier enable to
        // match.
        engine.NotifyDisable(*this);
    }
}

bool Component::IsDestroyPending() const {
    return destroyPending_ || (object_ && object_->IsDestroyPending());
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && woken_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::Start(Routine routine, std::string_view name) {
    // The object is the host, so deactivating it stops the routine; `this` is recorded as the
    // starter for the stop calls below.
    return Engine::Current().Routines().Start(std::move(routine), *object_, this, name);
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
    Engine::Current().Routines().StopNamed(*this, name);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopStartedBy(*this);
}

std::string Component::DebugName() const {
    // Object and type both start out null, so each needs a fallback text.
    return (object_ ? object_->Path() : std::string("(detached)")) + " [" + (type_ ? type_->Name() : "?") +
           "]";
}

}  // namespace sl
