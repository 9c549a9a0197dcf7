#pragma once
/// The choice of on-screen camera rotation buttons (on: shown). It shows the stored
/// "RotationMethod" when it wakes and hands each change to the input manager, which stores it and
/// shows or hides the GUI's rotation buttons.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/toggle.h"

namespace sl {

class RotationMethodToggle final : public Component {
public:
    static constexpr std::string_view kKey = "RotationMethod";

    static void Describe(TypeInfo<RotationMethodToggle>& type) {
        type.Operation("ToggleRotationMethod", &RotationMethodToggle::ToggleRotationMethod);
    }

    void ToggleRotationMethod(bool t);

private:
    void OnWake() override;

    Ref<Toggle> toggle_;
};

}  // namespace sl
