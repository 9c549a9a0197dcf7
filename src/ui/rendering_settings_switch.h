#pragma once
/// The settings toggle for the scene's shadows: it shows the choice stored under its object's name
/// ("Shadow") and forwards to the rendering settings once they have started.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/toggle.h"

namespace sl {

class RenderingSettingsSwitch final : public Component {
public:
    static void Describe(TypeInfo<RenderingSettingsSwitch>& type) {
        type.Operation("ToggleShadow", &RenderingSettingsSwitch::ToggleShadow)
            .Operation("ToggleFullScreen", &RenderingSettingsSwitch::ToggleFullScreen);
    }

    void ToggleShadow(bool t);
    void ToggleFullScreen(bool t) {}

private:
    void OnWake() override;

    Ref<Toggle> toggle_;
};

}  // namespace sl
