/*
 * Moves the focus into a dialog on enable and back out on disable.
 */
#include "ui/new_game_confirm_menu.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"

namespace sl {

void NewGameConfirmMenu::OnEnable() {
    EventSystem* events = EventSystem::Current();
    if (!events) return;
    // Read before the focus moves, or the dialog would remember its own button.
    prevSelectionGo_ = events->Selected();
    if (SceneObject* first = ButtonFirstSelect.Get()) events->SetSelected(first);
}

void NewGameConfirmMenu::OnDisable() {
    EventSystem* events = EventSystem::Current();
    SceneObject* previous = prevSelectionGo_.Get();
    if (events && previous) events->SetSelected(previous);
    // Forgotten, so a later hide cannot return the focus to an outdated control.
    prevSelectionGo_ = nullptr;
}

}  // namespace sl
