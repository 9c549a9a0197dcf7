/*
 * Ties one slider or toggle to the stored value named after its object, and applies changes to the
 * running game.
 */
#include "ui/operation_settings.h"

#include "perspective/camera/touch_orbit.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/input_manager.h"
#include "ui/settings_toggle_state.h"

namespace sl {

void OperationSettings::OnWake() {
    const std::string& key = Object().Name();
    toggle_ = GetComponent<Toggle>();
    ShowStoredChoice(toggle_.Get(), key);
    // Without a stored value the slider keeps the scene's setting and this method writes nothing.
    slider_ = GetComponent<Slider>();
    // Setting the value runs the bound handler, which applies it again.
    if (Slider* slider = slider_.Get(); slider && Prefs().HasKey(key))
        slider->SetValue(Prefs().GetFloat(key));
}

void OperationSettings::AdjustOrbitSpeed(float v) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    // A main camera without an orbit still gets the value stored, for an orbit that reads it
    // later.
    if (TouchOrbit* orbit = camera->GetComponent<TouchOrbit>()) orbit->RotationDamping = v;
    Prefs().SetFloat(Object().Name(), v);
}

void OperationSettings::ToggleSwitchKeys(bool t) {
    if (InputManager* input = InputManager::Instance()) input->SwitchKeys = t;
    Prefs().SetInt(Object().Name(), t ? 1 : 0);
}

}  // namespace sl
