#pragma once
/// Camera-facing sprites and boards.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

/// Turns its object to face along the main camera's view in the late pass.
class Billboard final : public Component {
public:
    /// Keep the object upright (only its forward follows the camera); else take the whole turn.
    bool Vertical = true;
    /// Face the camera instead of looking away from it.
    bool Flip = false;

    static void Describe(TypeInfo<Billboard>& type) {
        type.Field("Vertical", &Billboard::Vertical).Field("Flip", &Billboard::Flip);
    }

private:
    void OnLateStep() override;
};

}  // namespace sl
