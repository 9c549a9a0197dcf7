/*
 * Takes its object's rotation from the main camera in each late step, and leaves it alone when
 * there is no main camera.
 */
#include "world/effects/billboard.h"

#include "platform/math/rotation.h"
#include "platform/scene/camera.h"
#include "platform/scene/transform.h"

namespace sl {

void Billboard::OnLateStep() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Transform& view = camera->GetTransform();
    Transform& tm = GetTransform();
    if (Vertical) {
        const Vec3 forward = Flip ? -view.Forward() : view.Forward();
        tm.SetRotation(LookRotation(forward, axis::kUp));
    } else {
        // `Flip` has no effect in this mode.
        tm.SetRotation(view.Rotation());
    }
}

}  // namespace sl
