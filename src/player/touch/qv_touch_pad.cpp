/*
 * Lets the player relocate the pad and stores its new place. A press inside the knob starts a
 * counter that OnStep advances; when it reaches DragablePressTime the pad becomes draggable and
 * takes its drag scale, and the drag handlers, idle until then, begin to act. The end of the drag
 * or the pointer's release fixes the pad again. OnStart restores the stored place and sets ready_,
 * without which no press is counted.
 */
#include "player/touch/qv_touch_pad.h"

#include "platform/math/json_text.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/scene/transform.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sl {

namespace {
/// Left of this viewport x the pad may not go.
constexpr float kAreaLeft = 0.02f;
constexpr float kAreaRight = 0.5f;
}  // namespace

void QvTouchPad::Describe(TypeInfo<QvTouchPad>& type) {
    using P = QvTouchPad;
    type.Field("Pad", &P::Pad)
        .Field("Knob", &P::Knob)
        .Field("TargetCamera", &P::TargetCamera)
        .Field("PressedOpacity", &P::PressedOpacity)
        .Field("LeftHalfScreen", &P::LeftHalfScreen)
        .Field("DragablePressTime", &P::DragablePressTime)
        .Field("DragableScale", &P::DragableScale);
}

void QvTouchPad::OnStart() {
    if (!Pad) {
        log::Error("QvTouchPad : you have to set a Pad");
        return;
    }
    if (!TargetCamera) {
        log::Error("QvTouchPad : you have to set a target camera");
        return;
    }
    Transform& pad = Pad->GetTransform();
    if (HasPrefs() && Prefs().HasKey(kPadPositionKey)) {
        const std::string stored = Prefs().GetString(kPadPositionKey);
        if (std::optional<Vec3> place = Vec3FromJsonText(stored)) {
            // The stored vector mixes two spaces: x and y are a canvas position and z is a local
            // depth, matching what OnEndDrag writes.
            Pad->SetCanvasPosition(Vec2(place->x, place->y));
            Vec3 local = pad.LocalPosition();
            local.z = place->z;
            pad.SetLocalPosition(local);
        } else {
            log::Warn("QvTouchPad: stored {} \"{}\" is no position; the pad keeps its place", kPadPositionKey,
                      stored);
        }
    }
    group_ = Pad->Object().GetComponent<CanvasGroup>();
    if (group_) groupOpacity_ = group_->Alpha;
    // Read after the restore, so a stored depth becomes the one that MoveTo keeps.
    depth_ = pad.LocalPosition().z;
    ready_ = true;
}

void QvTouchPad::OnPointerDown(PointerEvent& event) {
    // A second press cannot restart a count that is already running.
    if (!ready_ || !Knob || pressCounter_ != kNotCounting) return;
    if (RectOf(Knob->Object()).Contains(event.CanvasPosition(Knob->Object()))) pressCounter_ = 0;
}

void QvTouchPad::OnStep() {
    if (pressCounter_ == kNotCounting) return;
    pressCounter_ += Time::DeltaTime();
    // With a press time of 1 second and frames of 0.25 seconds, the fourth step gets here;
    // SetDraggable then stops the count.
    if (pressCounter_ >= DragablePressTime) SetDraggable(true);
}

void QvTouchPad::SetDraggable(bool draggable) {
    // Reset before the early return, so that a release before the time is up cancels the count
    // even though draggable_ is already false.
    pressCounter_ = kNotCounting;
    if (draggable == draggable_ || !Pad) return;
    draggable_ = draggable;
    if (draggable) {
        Pad->GetTransform().SetLocalScale(DragableScale);
        // The place to fall back to when the drag ends outside the area.
        draggablePosition_ = Pad->CanvasPosition();
    } else {
        Pad->GetTransform().SetLocalScale(Vec3(1));
    }
}

// The drag's end must be handled before the pointer's release ends draggable, whichever the UI
// delivers first, or the new place is never stored.
void QvTouchPad::OnPointerUp(PointerEvent& event) {
    if (draggable_ && event.dragging) OnEndDrag(event);
    SetDraggable(false);
}

bool QvTouchPad::InArea(const PointerEvent& event) const {
    if (!LeftHalfScreen) return true;
    const Vec3 viewport = TargetCamera ? TargetCamera->ScreenToViewportPoint(Vec3(event.position, 0))
                                       : Vec3(event.position.x / static_cast<float>(Screen::Width()), 0, 0);
    // The left bound is inside and the right one outside: 0.02 passes, 0.5 does not.
    return viewport.x < kAreaRight && viewport.x >= kAreaLeft;
}

void QvTouchPad::SetOpacity(float alpha) {
    if (group_) group_->Alpha = alpha;
}

void QvTouchPad::MoveTo(const PointerEvent& event) {
    if (!Pad) return;
    Pad->SetCanvasPosition(event.CanvasPosition(Pad->Object()));
    Vec3 local = Pad->GetTransform().LocalPosition();
    local.z = depth_;
    Pad->GetTransform().SetLocalPosition(local);
}

void QvTouchPad::OnBeginDrag(PointerEvent& event) {
    if (!draggable_ || !InArea(event)) return;
    SetOpacity(PressedOpacity);
}

void QvTouchPad::OnDrag(PointerEvent& event) {
    // While the pointer is outside the area the pad waits at its last place, and it follows again
    // once the pointer returns.
    if (!draggable_ || !InArea(event)) return;
    MoveTo(event);
}

void QvTouchPad::OnEndDrag(PointerEvent& event) {
    // SetDraggable(false) below clears the flag, so a second end of the same drag, arriving after
    // OnPointerUp has already called this method, does nothing.
    if (!draggable_ || !Pad) return;
    SetOpacity(groupOpacity_);
    if (InArea(event)) {
        MoveTo(event);
    } else {
        Pad->SetCanvasPosition(draggablePosition_);
    }
    SetDraggable(false);
    // Read back after either branch, so a drag that ended outside the area stores the place the
    // pad returned to, not the pointer's.
    const Vec2 place = Pad->CanvasPosition();
    if (HasPrefs()) Prefs().SetString(kPadPositionKey, ToJsonText(Vec3(place, depth_)));
}

}  // namespace sl
