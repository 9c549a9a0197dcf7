/*
 * Scrolls by writing the content's AnchoredPosition. Drags, bars, normalized positions and the
 * late step all end in SetContentPosition, which holds locked axes still, refreshes the bars and
 * raises the event. While a drag lasts, OnDrag places the content and OnLateStep only measures its
 * speed; after release OnLateStep spends that speed on inertia or the spring. Both ask OffsetFor
 * for the way back inside the limits.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/math/smoothing.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_walk.h"

namespace sl {
namespace {

/// How far a pull of `over` past the end shows in a view of `viewSize`: less and less.
float RubberDelta(float over, float viewSize) {
    constexpr float kStretch = 0.55f;
    if (viewSize <= 0) return 0;
    // The result nears viewSize but never reaches it, and keeps the sign of `over`: 100 past the
    // end in a view of 100 shows as about 35.5.
    return (1 - 1 / (std::abs(over) * kStretch / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

UiRect ScrollRect::ViewRect() const {
    return Viewport ? Viewport->Rect() : RectOf(Object());
}

UiRect ScrollRect::ContentBounds() const {
    UiRect content = Content->Rect();
    UiRect view = ViewRect();
    Vec2 min = content.Min(), size = content.Size();
    for (int axis = 0; axis < 2; ++axis) {
        float missing = view.Size()[axis] - size[axis];
        if (missing > 0) {
            // Short content grows around its pivot, so it rests where its pivot says.
            min[axis] -= missing * Content->Pivot[axis];
            // View 300, content 100, pivot 1: min drops by 200 and the size becomes 300, so the
            // upper edge stays where it was.
            size[axis] = view.Size()[axis];
        }
    }
    return {min.x, min.y, size.x, size.y};
}

Vec2 ScrollRect::OffsetFor(Vec2 move) const {
    if (MovementType == ScrollMovement::Unrestricted) return Vec2(0);
    UiRect bounds = ContentBounds();
    UiRect view = ViewRect();
    Vec2 offset{0};
    for (int axis = 0; axis < 2; ++axis) {
        if (Mask()[axis] == 0) continue;
        float min = bounds.Min()[axis] + move[axis], max = bounds.Max()[axis] + move[axis];
        // The bounds are never smaller than the view, so at most one end can lie inside it and one
        // correction per axis is enough.
        if (min > view.Min()[axis])
            offset[axis] = view.Min()[axis] - min;
        else if (max < view.Max()[axis])
            offset[axis] = view.Max()[axis] - max;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    Vec2& current = Content->AnchoredPosition;
    // The mask is 0 or 1 per axis, so a locked axis keeps its current position whatever the caller
    // asks.
    position = glm::mix(current, position, Mask());
    // The late step calls this even for resting content; without the return, listeners would hear
    // an event each time.
    if (position == current) return;
    current = position;
    UpdateScrollBars();
    OnValueChanged.Invoke(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!Content) return Vec2(0);
    UiRect bounds = ContentBounds();
    UiRect view = ViewRect();
    Vec2 out{0};
    for (int axis = 0; axis < 2; ++axis) {
        float range = bounds.Size()[axis] - view.Size()[axis];
        // Content 300 in a view of 100 has a range of 200; with its lower end 50 below the view's,
        // the position is 50 / 200 = 0.25.
        if (range > 0) out[axis] = (view.Min()[axis] - bounds.Min()[axis]) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    if (!Content) return;
    UiRect bounds = ContentBounds();
    UiRect view = ViewRect();
    Vec2 target = Content->AnchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float range = bounds.Size()[axis] - view.Size()[axis];
        if (range <= 0) continue;
        float wantedMin = view.Min()[axis] - position[axis] * range;
        // Moving the anchored position shifts the bounds by the same amount, so the difference
        // between wanted and present min can be added directly.
        target[axis] += wantedMin - bounds.Min()[axis];
    }
    SetContentPosition(target);
    // Leftover speed would carry the content away from the place just set.
    velocity_ = Vec2(0);
}

void ScrollRect::Rebuild() {
    // Layout goes first, since the bars are computed from the rectangles it produces.
    RebuildLayout(Object());
    UpdateScrollBars();
}

void ScrollRect::OnEnable() {
    // Set before the update, whose call to Listen attaches to bars only while this is true.
    listening_ = true;
    UpdateScrollBars();
}

void ScrollRect::OnDisable() {
    listening_ = false;
    // With listening_ false both wanted bars are empty, so this detaches from the old ones.
    Listen();
}

void ScrollRect::Listen() {
    const Ref<ScrollBar> wanted[2] = {listening_ ? HorizontalScrollBar : Ref<ScrollBar>(),
                                      listening_ ? VerticalScrollBar : Ref<ScrollBar>()};
    for (int axis = 0; axis < 2; ++axis) {
        // Skipping an unchanged bar keeps repeated calls from adding a second listener.
        if (listened_[axis] == wanted[axis]) continue;
        if (ScrollBar* old = listened_[axis].Get()) old->OnValueChanged.listeners.RemoveAll(*this);
        listened_[axis] = wanted[axis];
        if (ScrollBar* bar = listened_[axis].Get())
            bar->OnValueChanged.listeners.Add(*this, [this, axis](float value) { OnBarMoved(axis, value); });
    }
}

void ScrollRect::OnBarMoved(int axis, float value) {
    if (!Content || Mask()[axis] == 0) return;
    // Starts from the present position so that the other axis keeps its place.
    Vec2 position = NormalizedPosition();
    position[axis] = value;
    SetNormalizedPosition(position);
}

void ScrollRect::UpdateScrollBars() {
    // Bars may be named or renamed from code at any time.
    Listen();
    if (!Content) return;
    UiRect bounds = ContentBounds();
    UiRect view = ViewRect();
    Vec2 position = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        ScrollBar* bar = listened_[axis].Get();
        if (!bar) continue;
        bar->SetSize(bounds.Size()[axis] > 0 ? view.Size()[axis] / bounds.Size()[axis] : 1);
        // A notifying set would come back through OnBarMoved, which ends in clearing the velocity
        // and would stop a fling.
        bar->SetValueWithoutNotify(position[axis]);
    }
}

void ScrollRect::OnBeginDrag(PointerEvent& event) {
    // A second finger can't take over a drag in progress.
    if (!Content || dragging_) return;
    dragging_ = true;
    dragPointer_ = event.pointerId;
    velocity_ = Vec2(0);
    // From where the finger went down, so the content stays under it past the drag threshold.
    PointerEvent press = event;
    press.position = event.pressPosition;
    dragStartPointer_ = press.CanvasPosition(Object());
    dragStartContent_ = Content->AnchoredPosition;
}

void ScrollRect::OnDrag(PointerEvent& event) {
    if (!Content || !dragging_ || event.pointerId != dragPointer_) return;
    // Measured from the drag's start instead of added up per event, so the elastic shortening
    // below doesn't compound.
    Vec2 position = dragStartContent_ + (event.CanvasPosition(Object()) - dragStartPointer_);
    Vec2 offset = OffsetFor(position - Content->AnchoredPosition);
    position += offset;
    if (MovementType == ScrollMovement::Elastic) {
        UiRect view = ViewRect();
        for (int axis = 0; axis < 2; ++axis) {
            // The position is already back at the limit, and the offset points inward, so
            // subtracting lets part of the pull show outside again. Pulled 100 too far in a view
            // of 100, the content rests about 35.5 past its end.
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view.Size()[axis]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEvent& event) {
    if (event.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnLateStep() {
    if (!Content) return;
    float dt = Time::UnscaledDeltaTime();
    // The measured speed below divides by dt.
    if (dt <= 0) return;
    Vec2 position = Content->AnchoredPosition;
    if (!dragging_) {
        Vec2 offset = OffsetFor(Vec2(0));
        Vec2 next = position;
        for (int axis = 0; axis < 2; ++axis) {
            if (Mask()[axis] == 0) continue;
            if (MovementType == ScrollMovement::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                // The spring starts from the speed the content already has, so a fling past the
                // end runs on into it without a jerk.
                next[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, Elasticity, dt);
                if (std::abs(speed) < kRestSpeed) speed = 0;
                velocity_[axis] = speed;
            } else if (Inertia) {
                // The power makes the slowing independent of the step length: at 0.135, two
                // half-second steps each keep about 0.367, together 0.135.
                velocity_[axis] *= std::pow(DecelerationRate, dt);
                if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0;
                next[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (MovementType == ScrollMovement::Clamped) {
            Vec2 clamp = OffsetFor(next - position);
            next += clamp;
            for (int axis = 0; axis < 2; ++axis) {
                // Otherwise the content would go on pushing against the end it has reached.
                if (clamp[axis] != 0) velocity_[axis] = 0;
            }
        }
        SetContentPosition(next);
    } else if (Inertia) {
        Vec2 measured = (position - previousPosition_) / dt;
        // Blends towards the latest speed, by 20% at a dt of 0.02, so holding the finger still
        // before release lets the fling die away. The limit of 1 stops long steps from
        // overshooting.
        velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * kVelocityFollow));
    }
    // Recorded when not dragging too, so the first measurement of a new drag covers one step only.
    previousPosition_ = Content->AnchoredPosition;
    // The content may have grown or shrunk without moving.
    UpdateScrollBars();
}

}  // namespace sl
