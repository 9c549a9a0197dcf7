/*
 * Keeps a pressed flag between the pointer's down and up events and, while it is set, raises
 * AxisPressed with 1 on each step. A CanvasGroup on the object, if there is one, shows the press
 * through its opacity.
 */
#include "player/touch/qv_touch_axis.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace sl {

void QvTouchAxis::Describe(TypeInfo<QvTouchAxis>& type) {
    type.Field("AxisPressedFirstTime", &QvTouchAxis::AxisPressedFirstTime)
        .Field("AxisReleased", &QvTouchAxis::AxisReleased)
        .Field("AxisPressed", &QvTouchAxis::AxisPressed)
        .Field("PressedOpacity", &QvTouchAxis::PressedOpacity);
}

void QvTouchAxis::OnStart() {
    group_ = GetComponent<CanvasGroup>();
    // Read here, before a press changes it, because OnPointerUp restores this value.
    if (group_) groupOpacity_ = group_->Alpha;
}

void QvTouchAxis::OnPointerDown(PointerEvent&) {
    pressed_ = true;
    if (group_) group_->Alpha = PressedOpacity;
    AxisPressedFirstTime.Invoke();
}

void QvTouchAxis::OnStep() {
    if (pressed_) AxisPressed.Invoke(1.0f);
}

void QvTouchAxis::OnPointerUp(PointerEvent&) {
    pressed_ = false;
    if (group_) group_->Alpha = groupOpacity_;
    AxisReleased.Invoke();
}

}  // namespace sl
