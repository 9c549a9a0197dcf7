#pragma once
/// Turns its object at a constant rate while any of its renderers is on screen; when it goes off
/// screen it stops and may snap to set angles.

#include "core/auto_rotate.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class FxAutoRotate final : public Component {
public:
    /// Degrees per second about x, y and z.
    Vec3 rotation{0};
    RotationSpaceKind space = RotationSpaceKind::Self;
    /// Angles taken when disabled; zero means none.
    Vec3 EulerAnglesWhenDisabled{0};

    static void Describe(TypeInfo<FxAutoRotate>& type) {
        type.Field("rotation", &FxAutoRotate::rotation)
            .Field("space", &FxAutoRotate::space)
            .Field("EulerAnglesWhenDisabled", &FxAutoRotate::EulerAnglesWhenDisabled);
    }

private:
    void OnStep() override;
    void OnDisable() override;
    void OnBecameVisible() override { SetEnabled(true); }
    void OnBecameInvisible() override { SetEnabled(false); }
};

}  // namespace sl
