#pragma once
/// A handle in a track: the value (0 to 1) places the handle along the track, and the size (0 to
/// 1) is the share of the track the handle covers. Dragging the handle or the direction keys along
/// its axis change the value; a press on the track beside the handle moves it a page (its size)
/// towards the press. Setting `Value` from code raises `OnValueChanged` at once when the clamped
/// value changes. A scroll view that names it keeps it in step both ways.

#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace sl {

enum class ScrollBarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<ScrollBarDirection> {
    static constexpr std::pair<std::string_view, ScrollBarDirection> kNames[] = {
        {"LeftToRight", ScrollBarDirection::LeftToRight},
        {"RightToLeft", ScrollBarDirection::RightToLeft},
        {"BottomToTop", ScrollBarDirection::BottomToTop},
        {"TopToBottom", ScrollBarDirection::TopToBottom}};
};

class ScrollBar final : public Selectable, public DragHandler {
public:
    /// The handle; its parent's rectangle is the track.
    Ref<RectTransform> HandleRect;
    ScrollBarDirection Direction = ScrollBarDirection::LeftToRight;
    UiEvent<float> OnValueChanged;

    static void Describe(TypeInfo<ScrollBar>& type) {
        type.Base<Selectable>()
            .Field("handleRect", &ScrollBar::HandleRect)
            .Field("direction", &ScrollBar::Direction)
            // Stored as written; clamped once enabled.
            .Field("value", &ScrollBar::value_)
            .Field("size", &ScrollBar::size_)
            .Field("onValueChanged", &ScrollBar::OnValueChanged)
            .Operation("SetValue", &ScrollBar::SetValue);
    }

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return size_; }
    void SetSize(float size);
    /// 0: along x, 1: along y.
    int Axis() const;

    bool OnMove(MoveDirection direction) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

private:
    /// The value a move key adds or takes away.
    static constexpr float kKeyStep = 0.1f;

    void OnEnable() override;
    void Set(float value, bool notify);
    void UpdateVisuals();
    bool Reversed() const;
    UiRect Track() const;
    /// Where the pointer is along the axis, in canvas units.
    float PointerAlong(const PointerEvent& event) const;
    /// Puts the handle's centre at `centre` along the axis, as far as the track allows.
    void MoveHandleTo(float centre);

    float value_ = 0;
    float size_ = 0.2f;
    /// The pointer's distance from the handle's centre when it took hold of the handle.
    float grabOffset_ = 0;
    bool grabbed_ = false;
    int grabPointer_ = 0;
};

}  // namespace sl
