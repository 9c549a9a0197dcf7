#pragma once
/// A settings toggle for one camera effect. It shows the choice stored under its object's name, so
/// the scene names each switch after its key ("Bloom", "EdgeDetection", "Vignette",
/// "ColorGrading", "SunShaft"); its operations, bound to the toggle, forward to the scene's
/// rendering settings once they have started, except the sun shafts, which it switches itself.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/toggle.h"

namespace sl {

class PostProcessSwitch final : public Component {
public:
    static void Describe(TypeInfo<PostProcessSwitch>& type) {
        type.Operation("ToggleBloom", &PostProcessSwitch::ToggleBloom)
            .Operation("ToggleEdge", &PostProcessSwitch::ToggleEdge)
            .Operation("ToggleVignette", &PostProcessSwitch::ToggleVignette)
            .Operation("ToggleColorGrading", &PostProcessSwitch::ToggleColorGrading)
            .Operation("ToggleSunShaft", &PostProcessSwitch::ToggleSunShaft)
            .Operation("ToggleAA", &PostProcessSwitch::ToggleAA);
    }

    void ToggleBloom(bool t);
    void ToggleEdge(bool t);
    void ToggleVignette(bool t);
    void ToggleColorGrading(bool t);
    /// The main camera's sun shafts on or off, stored as "SunShaft" when the camera has them.
    void ToggleSunShaft(bool t);
    void ToggleAA(bool t) {}

private:
    void OnWake() override;

    Ref<Toggle> toggle_;
};

}  // namespace sl
