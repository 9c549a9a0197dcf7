/*
 * Showing the stored choice can already run the handler, which hands the value back; without an
 * input manager the change is dropped.
 */
#include "ui/rotation_method_toggle.h"

#include "player/input_manager.h"
#include "ui/settings_toggle_state.h"

namespace sl {

void RotationMethodToggle::OnWake() {
    toggle_ = GetComponent<Toggle>();
    ShowStoredChoice(toggle_.Get(), kKey);
}

void RotationMethodToggle::ToggleRotationMethod(bool t) {
    if (InputManager* input = InputManager::Instance()) input->SetRotationMethod(t);
}

}  // namespace sl
