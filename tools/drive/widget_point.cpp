/*
 * Finds where to click a widget by climbing to its nearest canvas and projecting the rectangle's
 * centre through the root canvas.
 */
#include "widget_point.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sl::drive {

std::optional<Vec2> ClickPoint(const SceneObject& object) {
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o && !canvas; o = o->Parent()) canvas = o->GetComponent<Canvas>();
    if (!canvas) return std::nullopt;
    Vec2 screen = canvas->RootCanvas().ToScreen(RectOf(object).Center());
    // Flips y: on a screen 600 high, 100 becomes 500.
    return Vec2(screen.x, float(Screen::Height()) - screen.y);
}

}  // namespace sl::drive
