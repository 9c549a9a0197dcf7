#pragma once
/// The movement-control choice: on for the joystick, off for the movement pad. It shows the stored
/// "MovementMode" when it wakes, previews the choice on its two objects, and hands it to the input
/// manager, which stores it and switches the GUI's movement group.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/ui/toggle.h"

namespace sl {

class JoyStickToggle final : public Component {
public:
    static constexpr std::string_view kKey = "MovementMode";

    /// Shown for the movement-pad choice.
    Ref<SceneObject> Pad;
    /// Shown for the joystick choice.
    Ref<SceneObject> JoyStick;

    static void Describe(TypeInfo<JoyStickToggle>& type) {
        type.Field("Pad", &JoyStickToggle::Pad)
            .Field("JoyStick", &JoyStickToggle::JoyStick)
            .Operation("ToggleJoyStick", &JoyStickToggle::ToggleJoyStick);
    }

    void ToggleJoyStick(bool t);

private:
    void OnWake() override;

    Ref<Toggle> toggle_;
};

}  // namespace sl
