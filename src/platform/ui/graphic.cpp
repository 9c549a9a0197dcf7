/*
 * Multiplies a graphic's colour by its tint channel by channel, and tests pointer hits against its
 * object's rectangle.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace sl {

Color Graphic::DrawColor() const {
    return {color_.r * Tint.r, color_.g * Tint.g, color_.b * Tint.b, color_.a * Tint.a};
}

bool Graphic::Hit(Vec2 canvasPoint) const {
    return RectOf(Object()).Contains(canvasPoint);
}

}  // namespace sl
