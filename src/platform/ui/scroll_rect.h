#pragma once
/// Moves a content rectangle inside a viewport by dragging. Released, the content keeps its speed
/// and slows down (inertia); pulled past its ends it stretches and springs back (elastic), or stops
/// there (clamped). Scroll bars it names show the view's share and place, and move it when they
/// are moved.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/ui_event.h"

namespace sl {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

template <>
struct EnumNames<ScrollMovement> {
    static constexpr std::pair<std::string_view, ScrollMovement> kNames[] = {
        {"Unrestricted", ScrollMovement::Unrestricted},
        {"Elastic", ScrollMovement::Elastic},
        {"Clamped", ScrollMovement::Clamped}};
};

class ScrollRect final : public Component, public DragHandler {
public:
    Ref<RectTransform> Content;
    /// The visible window; its own object's rectangle when unset.
    Ref<RectTransform> Viewport;
    bool Horizontal = true;
    bool Vertical = true;
    ScrollMovement MovementType = ScrollMovement::Elastic;
    /// Seconds the spring back takes, roughly.
    float Elasticity = 0.1f;
    bool Inertia = true;
    /// The share of its speed the content keeps after one second.
    float DecelerationRate = 0.135f;
    Ref<ScrollBar> HorizontalScrollBar;
    Ref<ScrollBar> VerticalScrollBar;
    UiEvent<Vec2> OnValueChanged;

    static void Describe(TypeInfo<ScrollRect>& type) {
        type.Field("content", &ScrollRect::Content)
            .Field("viewport", &ScrollRect::Viewport)
            .Field("horizontal", &ScrollRect::Horizontal)
            .Field("vertical", &ScrollRect::Vertical)
            .Field("movementType", &ScrollRect::MovementType)
            .Field("elasticity", &ScrollRect::Elasticity)
            .Field("inertia", &ScrollRect::Inertia)
            .Field("decelerationRate", &ScrollRect::DecelerationRate)
            .Field("horizontalScrollBar", &ScrollRect::HorizontalScrollBar)
            .Field("verticalScrollBar", &ScrollRect::VerticalScrollBar)
            .Field("onValueChanged", &ScrollRect::OnValueChanged)
            .Operation("StopMovement", &ScrollRect::StopMovement);
    }

    /// Canvas units per second.
    Vec2 Velocity() const { return velocity_; }
    /// Sets the content moving; inertia then slows it as after a fling.
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vec2(0); }
    bool IsDragging() const { return dragging_; }
    /// 0 at the left and bottom ends, 1 at the right and top; 0 on an axis with nothing to scroll.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    /// Lays out the view and its content now, and brings the scroll bars up to date.
    void Rebuild();

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    /// Speeds below this stop the content.
    static constexpr float kRestSpeed = 1;
    /// How quickly the drag speed follows the pointer (per second).
    static constexpr float kVelocityFollow = 10;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateStep() override;
    /// A scroll bar of `axis` was moved to `value`.
    void OnBarMoved(int axis, float value);
    void UpdateScrollBars();
    /// Follows the bars named now, while enabled.
    void Listen();
    UiRect ViewRect() const;
    /// The content's bounds, at least as large as the view.
    UiRect ContentBounds() const;
    /// How far the content must move to be back inside its limits.
    Vec2 OffsetFor(Vec2 move) const;
    void SetContentPosition(Vec2 position);
    Vec2 Mask() const { return {Horizontal ? 1.0f : 0.0f, Vertical ? 1.0f : 0.0f}; }

    Vec2 velocity_{0};
    Vec2 dragStartPointer_{0};
    Vec2 dragStartContent_{0};
    Vec2 previousPosition_{0};
    bool dragging_ = false;
    int dragPointer_ = 0;
    /// The bars this view listens to, per axis.
    Ref<ScrollBar> listened_[2];
    bool listening_ = false;
};

}  // namespace sl
