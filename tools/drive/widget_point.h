#pragma once
/// Where a scripted click lands on a widget.

#include <optional>

#include "platform/math/types.h"

namespace sl {
class SceneObject;
}

namespace sl::drive {

/// The centre of the object's UI rectangle in window pixels from the top left, as the pointer
/// reports it; none when the object is on no canvas.
std::optional<Vec2> ClickPoint(const SceneObject& object);

}  // namespace sl::drive
