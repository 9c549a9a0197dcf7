/*
 * Lets a toggle choose between movement pad and joystick: waking shows the stored choice, and
 * toggling swaps the two objects and tells the input manager.
 */
#include "ui/joy_stick_toggle.h"

#include "player/input_manager.h"
#include "ui/settings_toggle_state.h"

namespace sl {

void JoyStickToggle::OnWake() {
    toggle_ = GetComponent<Toggle>();
    ShowStoredChoice(toggle_.Get(), kKey);
}

void JoyStickToggle::ToggleJoyStick(bool t) {
    if (SceneObject* pad = Pad.Get()) pad->SetActive(!t);
    if (SceneObject* stick = JoyStick.Get()) stick->SetActive(t);
    if (InputManager* input = InputManager::Instance()) input->SetMovementMode(t);
}

}  // namespace sl
