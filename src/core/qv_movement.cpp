/*
 * Places the object on the line from a to b by the share of time elapsed, not from where it
 * stands, so an object that starts elsewhere jumps onto the line.
 */
#include "core/qv_movement.h"

#include <algorithm>

#include "core/qv_fade.h"
#include "platform/math/vector_ops.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

Routine QvMovement::MoveFromTo(Ref<SceneObject> object, Vec3 a, Vec3 b, float time,
                               float approximationDistance) {
    if (!object) co_return;
    float progress = 0;
    float distance = glm::distance(object->GetTransform().Position(), b);
    while (!(distance < approximationDistance)) {
        if (!object) co_return;
        Transform& transform = object->GetTransform();
        distance = glm::distance(transform.Position(), b);
        // The cap keeps the object from passing b and turns the infinite step of a non-positive
        // time into a jump straight to b.
        progress = std::min(progress + QvFade::Step(time), 1.0f);
        transform.SetPosition(Lerp(a, b, progress));
        co_await NextFrame();
    }
}

}  // namespace sl
