/*
 * Turns the object on each step by its rate times the frame time, and on being disabled, as by
 * leaving the screen, sets the chosen angles unless they are about zero.
 */
#include "world/effects/fx_auto_rotate.h"

#include "platform/scene/clock.h"
#include "platform/scene/transform.h"

namespace sl {

void FxAutoRotate::OnStep() {
    GetTransform().Rotate(rotation * Time::DeltaTime(), space == RotationSpaceKind::World);
}

void FxAutoRotate::OnDisable() {
    if (ApproxEqual(EulerAnglesWhenDisabled, Vec3(0))) return;
    if (space == RotationSpaceKind::Self)
        GetTransform().SetLocalEulerAngles(EulerAnglesWhenDisabled);
    else
        GetTransform().SetEulerAngles(EulerAnglesWhenDisabled);
}

}  // namespace sl
