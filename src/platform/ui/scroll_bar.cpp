/*
 * Turns presses, drags and direction keys into a value from 0 to 1, and shows that value by
 * writing the handle's anchors. Changes of value go through Set, which clamps, redraws and only
 * then notifies. A press on the handle records the pointer and its grip, which later drags need; a
 * press beside it pages once.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace sl {

int ScrollBar::Axis() const {
    bool across =
        Direction == ScrollBarDirection::LeftToRight || Direction == ScrollBarDirection::RightToLeft;
    return across ? 0 : 1;
}

bool ScrollBar::Reversed() const {
    return Direction == ScrollBarDirection::RightToLeft || Direction == ScrollBarDirection::TopToBottom;
}

void ScrollBar::SetSize(float size) {
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void ScrollBar::Set(float value, bool notify) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == value_) {
        // The anchors are still rewritten, so OnEnable can pass in the value it already holds and
        // have the handle placed.
        UpdateVisuals();
        return;
    }
    value_ = value;
    UpdateVisuals();
    if (notify) OnValueChanged.Invoke(value_);
}

void ScrollBar::OnEnable() {
    Selectable::OnEnable();
    size_ = std::clamp(size_, 0.0f, 1.0f);
    Set(value_, false);
}

void ScrollBar::UpdateVisuals() {
    RectTransform* handle = HandleRect.Get();
    if (!handle) return;
    int axis = Axis();
    float t = Reversed() ? 1 - value_ : value_;
    // The start runs over what the handle leaves free: size 0.2 and value 0.5 give anchors 0.4 to
    // 0.6, and value 1 gives 0.8 to 1.
    float start = t * (1 - size_);
    handle->AnchorMin[axis] = start;
    handle->AnchorMax[axis] = start + size_;
}

UiRect ScrollBar::Track() const {
    return HandleRect ? ParentRectOf(HandleRect->Object()) : RectOf(Object());
}

float ScrollBar::PointerAlong(const PointerEvent& event) const {
    return event.CanvasPosition(Object())[Axis()];
}

void ScrollBar::MoveHandleTo(float centre) {
    int axis = Axis();
    UiRect track = Track();
    float handle = HandleRect ? HandleRect->Rect().Size()[axis] : 0;
    float room = track.Size()[axis] - handle;
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // room.
    if (room <= 0) return;
    // Track from 0 to 200, handle 40, centre 100: (100 - 20 - 0) / 160 = 0.5.
    float t = std::clamp((centre - handle / 2 - track.Min()[axis]) / room, 0.0f, 1.0f);
    SetValue(Reversed() ? 1 - t : t);
}

bool ScrollBar::OnMove(MoveDirection direction) {
    bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    // False for keys across the axis lets the focus move on. Keys along it return true even at an
    // end, so the focus stays.
    if (!IsInteractable() || horizontal != (Axis() == 0)) return false;
    bool increase = direction == MoveDirection::Right || direction == MoveDirection::Up;
    if (Reversed()) increase = !increase;
    SetValue(value_ + (increase ? kKeyStep : -kKeyStep));
    return true;
}

void ScrollBar::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    grabbed_ = false;
    if (!IsInteractable() || !HandleRect) return;
    int axis = Axis();
    UiRect handle = HandleRect->Rect();
    float at = PointerAlong(event);
    if (at >= handle.Min()[axis] && at <= handle.Max()[axis]) {
        grabbed_ = true;
        grabPointer_ = event.pointerId;
        // Keeping the grip stops the handle from jumping its centre to the pointer on the first
        // drag.
        grabOffset_ = at - handle.Center()[axis];
        return;
    }
    // Beside the handle: a page towards the press; dragging from there moves nothing.
    bool towardsEnd = (at > handle.Center()[axis]) != Reversed();
    SetValue(value_ + (towardsEnd ? size_ : -size_));
}

void ScrollBar::OnDrag(PointerEvent& event) {
    if (!grabbed_ || event.pointerId != grabPointer_ || !IsInteractable()) return;
    MoveHandleTo(PointerAlong(event) - grabOffset_);
}

void ScrollBar::OnPointerUp(PointerEvent& event) {
    Selectable::OnPointerUp(event);
    // Another pointer's release must not end this drag.
    if (event.pointerId == grabPointer_) grabbed_ = false;
}

}  // namespace sl
