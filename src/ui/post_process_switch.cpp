/*
 * Passes a settings toggle's choice on to the rendering settings, which apply and store it. Until
 * those have started, the four forwarded choices are dropped and nothing is stored. The sun shafts
 * skip that route: they are switched on the main camera and stored here.
 */
#include "ui/post_process_switch.h"

#include "platform/render/effects/sun_shafts.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "ui/rendering_settings.h"
#include "ui/settings_toggle_state.h"

namespace sl {

void PostProcessSwitch::OnWake() {
    toggle_ = GetComponent<Toggle>();
    ShowStoredChoice(toggle_.Get(), Object().Name());
}

void PostProcessSwitch::ToggleBloom(bool t) {
    if (RenderingSettings* settings = StartedRenderingSettings()) settings->ToggleBloom(t);
}

void PostProcessSwitch::ToggleEdge(bool t) {
    if (RenderingSettings* settings = StartedRenderingSettings()) settings->ToggleEdge(t);
}

void PostProcessSwitch::ToggleVignette(bool t) {
    if (RenderingSettings* settings = StartedRenderingSettings()) settings->ToggleVignette(t);
}

void PostProcessSwitch::ToggleColorGrading(bool t) {
    if (RenderingSettings* settings = StartedRenderingSettings()) settings->ToggleColorGrading(t);
}

void PostProcessSwitch::ToggleSunShaft(bool t) {
    Camera* camera = Camera::Main();
    SunShafts* shafts = camera ? camera->GetComponent<SunShafts>() : nullptr;
    if (!shafts) return;
    shafts->SetEnabled(t);
    // Stored under the settings' own key, not the object's name, so the two must match for OnWake
    // to show this choice again.
    Prefs().SetInt(RenderingSettings::kSunShaftKey, t ? 1 : 0);
}

}  // namespace sl
