#pragma once
/// Moves an object from one point to another over a time.

#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class SceneObject;

class QvMovement {
public:
    /// Linear from `a` to `b` over `time` seconds of game time; ends on the step after the object
    /// came within `approximationDistance` of `b`.
    static Routine MoveFromTo(Ref<SceneObject> object, Vec3 a, Vec3 b, float time,
                              float approximationDistance);
};

}  // namespace sl
