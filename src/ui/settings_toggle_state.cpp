#include "ui/settings_toggle_state.h"

#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/toggle.h"
#include "ui/rendering_settings.h"

namespace sl {

void ShowStoredChoice(Toggle* toggle, std::string_view key) {
    // Switching the toggle runs its bound handler, which applies the stored choice again.
    if (toggle && Prefs().HasKey(key)) toggle->SetIsOn(Prefs().GetInt(key) > 0);
}

RenderingSettings* StartedRenderingSettings() {
    RenderingSettings* settings = RenderingSettings::Instance();
    return settings && settings->HasStarted() ? settings : nullptr;
}

}  // namespace sl
