#pragma once
/// A control setting keyed by its own object's name: the orbit-speed slider ("OrbitSpeed", a float
/// of degrees per second) or the key-swap toggle ("SwitchKeys", 1 or 0). It shows the stored value
/// when it wakes; the camera orbit and the input manager read the keys when they start.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace sl {

class OperationSettings final : public Component {
public:
    static void Describe(TypeInfo<OperationSettings>& type) {
        type.Operation("AdjustOrbitSpeed", &OperationSettings::AdjustOrbitSpeed)
            .Operation("ToggleSwitchKeys", &OperationSettings::ToggleSwitchKeys);
    }

    /// The main camera's orbit turns at `v` at once; stored only while there is a main camera.
    void AdjustOrbitSpeed(float v);
    /// Stored even without an input manager, which reads it when it starts.
    void ToggleSwitchKeys(bool t);

private:
    void OnWake() override;

    Ref<Toggle> toggle_;
    Ref<Slider> slider_;
};

}  // namespace sl
