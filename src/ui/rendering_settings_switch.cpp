/*
 * Showing the stored choice on waking can itself run the handler here; that call is dropped while
 * the settings have not started yet.
 */
#include "ui/rendering_settings_switch.h"

#include "platform/scene/scene_object.h"
#include "ui/rendering_settings.h"
#include "ui/settings_toggle_state.h"

namespace sl {

void RenderingSettingsSwitch::OnWake() {
    toggle_ = GetComponent<Toggle>();
    ShowStoredChoice(toggle_.Get(), Object().Name());
}

void RenderingSettingsSwitch::ToggleShadow(bool t) {
    if (RenderingSettings* settings = StartedRenderingSettings()) settings->ToggleShadow(t);
}

}  // namespace sl
