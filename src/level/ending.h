#pragma once
/// An ending that shows its children when it becomes active while the main camera's right axis
/// points along `CameraDir`, and hides them when it is switched off.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Ending final : public Component {
public:
    /// The alignment above which the children show: the dot of the camera's right axis and `CameraDir`.
    static constexpr float kFacingThreshold = 0.9f;

    Vec3 CameraDir{0.0f};

    static void Describe(TypeInfo<Ending>& type) {
        type.Field("CameraDir", &Ending::CameraDir).Operation("ShowChildren", &Ending::ShowChildren);
    }

    void ShowChildren(bool show);

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sl
