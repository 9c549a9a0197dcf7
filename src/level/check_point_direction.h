#pragma once
/// Marks a platform with the camera direction and offset that the moving checkpoint takes on it.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class CheckPointDirection final : public Component {
public:
    /// Zero means the camera's own forward axis.
    Vec3 CameraDir{0.0f};
    /// Added to the player's position.
    Vec3 PosOffset{0.0f};

    static void Describe(TypeInfo<CheckPointDirection>& type) {
        type.Field("CameraDir", &CheckPointDirection::CameraDir)
            .Field("PosOffset", &CheckPointDirection::PosOffset);
    }
};

}  // namespace sl
