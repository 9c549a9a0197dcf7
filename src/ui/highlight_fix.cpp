/*
 * Ties pointer hover to the event system's selection and reacts when that selection changes.
 * Entering with the pointer only moves the selection; `OnStep` then compares it with `highlighted`
 * and plays the sound or clears the hover tint, so keyboard or gamepad focus gets the same
 * treatment.
 */
#include "ui/highlight_fix.h"

#include "platform/audio/audio_system.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace sl {

bool HighlightFix::IsSelected() const {
    EventSystem* events = EventSystem::Current();
    return events && events->Selected() == &Object();
}

void HighlightFix::OnPointerEnter(PointerEvent&) {
    EventSystem* events = EventSystem::Current();
    if (!events || IsSelected()) return;
    // An inert control taking the focus would leave no focus to be seen.
    const Selectable* control = GetComponent<Selectable>();
    if (control && !control->IsInteractable()) return;
    events->SetSelected(&Object());
}

void HighlightFix::OnStep() {
    if (!EventSystem::Current()) return;
    const bool selected = IsSelected();
    // Only the change counts: while the control stays selected, `highlighted` is true and the
    // sound does not repeat.
    if (!highlighted && selected) {
        if (!HighlightEvent.Empty()) {
            Camera* camera = Camera::Main();
            if (camera) {
                HighlightEvent.Post(camera->Object());
            } else if (AudioSystem* audio = AudioSystem::Current()) {
                // Without a main camera the event is posted by name, with no object to play from.
                audio->Events().Post(HighlightEvent.name, nullptr);
            }
        }
        highlighted = true;
    } else if (highlighted && !selected) {
        highlighted = false;
        // Losing the focus also ends the hover tint a pointer left behind.
        if (Selectable* control = GetComponent<Selectable>()) {
            PointerEvent left;
            control->OnPointerExit(left);
        }
    }
}

}  // namespace sl
