#pragma once
/// A value between two ends, set by dragging along it or by the direction keys along its axis.
/// The fill rectangle stretches to the value and the handle sits on it. Setting `Value` from code
/// raises `OnValueChanged` at once when the (clamped, maybe rounded) value changes.

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace sl {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<std::string_view, SliderDirection> kNames[] = {
        {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom}};
};

class Slider final : public Selectable, public DragHandler {
public:
    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;
    SliderDirection Direction = SliderDirection::LeftToRight;
    UiEvent<float> OnValueChanged;

    static void Describe(TypeInfo<Slider>& type) {
        type.Base<Selectable>()
            .Field("fillRect", &Slider::FillRect)
            .Field("handleRect", &Slider::HandleRect)
            .Field("direction", &Slider::Direction)
            // Level data sets the stored values, in any order; they are clamped once enabled.
            .Field("minValue", &Slider::min_)
            .Field("maxValue", &Slider::max_)
            .Field("wholeNumbers", &Slider::whole_)
            .Field("value", &Slider::value_)
            .Field("onValueChanged", &Slider::OnValueChanged)
            .Operation("SetValue", &Slider::SetValue);
    }

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float MinValue() const { return min_; }
    void SetMinValue(float min);
    float MaxValue() const { return max_; }
    void SetMaxValue(float max);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);
    /// The value as a fraction from the minimum to the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    bool OnMove(MoveDirection direction) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

private:
    /// The fraction of a move key: one whole step, or a tenth of the range.
    static constexpr float kKeyStepFraction = 0.1f;

    void OnEnable() override;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEvent& event);
    int Axis() const;
    bool Reversed() const;

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace sl
