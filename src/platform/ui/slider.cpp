/*
 * Keeps one stored value and mirrors it in the anchors of the fill and handle. Setters, direction
 * keys and pointer input all end in `Set`, which clamps, rounds, redraws and then, if asked,
 * raises the event. Pointer input first becomes a fraction of the track, and that fraction becomes
 * a value.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"

namespace sl {

int Slider::Axis() const {
    return Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
}

void Slider::SetMinValue(float min) {
    min_ = min;
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    // Equal ends leave no range to divide by, so the fraction is 0.
    return min_ == max_ ? 0 : InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(min_, max_, t));
}

void Slider::Set(float value, bool notify) {
    // The ends may be given in reverse, but `std::clamp` needs them ordered: min 10 and max 0 give
    // lo 0 and hi 10.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    value = std::clamp(value, lo, hi);
    if (whole_) value = std::round(value);
    if (value == value_) {
        // The range may have changed even if the value has not: 5 moves from half to a quarter
        // when the maximum goes from 10 to 20.
        UpdateVisuals();
        return;
    }
    value_ = value;
    UpdateVisuals();
    if (notify) OnValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings loaded values into range without raising the event.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    float t = NormalizedValue();
    if (RectTransform* fill = FillRect.Get()) {
        // At t = 0.25 a reversed fill spans 0.75 to 1, and its handle sits at 0.75.
        fill->AnchorMin[axis] = Reversed() ? 1 - t : 0;
        fill->AnchorMax[axis] = Reversed() ? 1 : t;
    }
    if (RectTransform* handle = HandleRect.Get()) {
        float at = Reversed() ? 1 - t : t;
        handle->AnchorMin[axis] = at;
        handle->AnchorMax[axis] = at;
    }
}

bool Slider::OnMove(MoveDirection direction) {
    bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    if (!IsInteractable() || horizontal != (Axis() == 0)) return false;
    bool increase = direction == MoveDirection::Right || direction == MoveDirection::Up;
    if (Reversed()) increase = !increase;
    float step = whole_ ? 1 : (max_ - min_) * kKeyStepFraction;
    SetValue(value_ + (increase ? step : -step));
    return true;
}

void Slider::SetFromPointer(const PointerEvent& event) {
    // The handle (or fill) moves inside its parent: that is the track.
    const RectTransform* part = HandleRect ? HandleRect.Get() : FillRect.Get();
    UiRect track = part ? ParentRectOf(part->Object()) : RectOf(Object());
    int axis = Axis();
    if (track.Size()[axis] <= 0) return;
    // On a track starting at 100 with size 200, a pointer at 150 gives 0.25, or 0.75 once
    // reversed.
    float t = (event.CanvasPosition(Object())[axis] - track.Min()[axis]) / track.Size()[axis];
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event);
}

void Slider::OnDrag(PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event);
}

}  // namespace sl
