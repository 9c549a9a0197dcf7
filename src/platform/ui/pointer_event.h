#pragma once
/// Pointer and key events of the UI, and the interfaces a component implements to receive them.
/// An event goes to the nearest object, from the one under the pointer upwards, that has an
/// enabled component with the matching interface.

#include "platform/math/types.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;

/// One finger, or the mouse while its button is held (and, for enter and exit, while it hovers).
struct PointerEvent {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;
    /// Window pixels from the bottom left.
    Vec2 position{0};
    /// Movement since the last event of this pointer, in pixels.
    Vec2 delta{0};
    Vec2 pressPosition{0};
    bool dragging = false;

    /// `position` in the canvas units of the canvas that `object` is on.
    Vec2 CanvasPosition(const SceneObject& object) const;
    Vec2 CanvasDelta(const SceneObject& object) const;
};

enum class MoveDirection { Left, Up, Right, Down };

struct PointerEnterHandler {
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};
struct PointerExitHandler {
    virtual void OnPointerExit(PointerEvent& event) = 0;
};
struct PointerDownHandler {
    virtual void OnPointerDown(PointerEvent& event) = 0;
};
struct PointerUpHandler {
    virtual void OnPointerUp(PointerEvent& event) = 0;
};
/// Down and up on the same object without a drag in between.
struct PointerClickHandler {
    virtual void OnPointerClick(PointerEvent& event) = 0;
};
/// A drag begins once the pointer moves beyond the event system's threshold.
struct DragHandler {
    virtual void OnBeginDrag(PointerEvent& event) {}
    virtual void OnDrag(PointerEvent& event) = 0;
    virtual void OnEndDrag(PointerEvent& event) {}
};
/// The submit key or button while the object is selected.
struct SubmitHandler {
    virtual void OnSubmit() = 0;
};
struct CancelHandler {
    virtual void OnCancel() = 0;
};

}  // namespace sl
