/*
 * Turns a drag into a value between -1 and 1 per axis. OnStart must finish first, as ready_ gates
 * the start of a drag; OnBeginDrag then fixes the centre and sets draggable_, which lets OnDrag
 * and OnEndDrag act. The drag handlers only store the value, and OnStep passes it to
 * JoystickValue. OnStep also shows a notice and records that it was shown.
 */
#include "player/touch/qv_touch_joystick.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sl {

namespace {
constexpr float kAreaRight = 0.5f;

/// -1..1 along one axis: the share of the range, with the offset's sign.
float AxisValue(float offset, float range) {
    // Zero is caught first, so a range of 0 gives 0 at the centre and full deflection elsewhere.
    // An offset of -0.75 with range 1.5 gives -0.5.
    if (offset == 0) return 0;
    const float share = range > 0 ? std::min(std::abs(offset) / range, 1.0f) : 1.0f;
    return offset < 0 ? -share : share;
}
}  // namespace

void QvTouchJoystick::Describe(TypeInfo<QvTouchJoystick>& type) {
    using J = QvTouchJoystick;
    type.Field("TargetCamera", &J::TargetCamera)
        .Field("PressedOpacity", &J::PressedOpacity)
        .Field("HorizontalAxisEnabled", &J::HorizontalAxisEnabled)
        .Field("VerticalAxisEnabled", &J::VerticalAxisEnabled)
        .Field("MaxRange", &J::MaxRange)
        .Field("JoystickValue", &J::JoystickValue)
        .Field("FreeMode", &J::FreeMode)
        .Field("LeftHalfScreen", &J::LeftHalfScreen)
        .Field("Notice", &J::Notice)
        .Field("Group", &J::Group);
}

void QvTouchJoystick::OnStart() {
    if (!TargetCamera) {
        log::Error("QvTouchJoystick : you have to set a target camera");
        return;
    }
    depth_ = GetTransform().LocalPosition().z;
    if (Object().ChildCount() > 0) knob_ = Object().Child(0).GetComponent<RectTransform>();
    if (!Group) Group = GetComponent<CanvasGroup>();
    if (Group) groupOpacity_ = Group->Alpha;
    if (knob_) neutral_ = knob_->CanvasPosition();
    ready_ = true;
}

Vec2 QvTouchJoystick::PointerPlace(const PointerEvent& event) const {
    return event.CanvasPosition(Object());
}

void QvTouchJoystick::PlaceKnob(Vec2 place) {
    if (!knob_) return;
    knob_->SetCanvasPosition(place);
    Vec3 local = knob_->GetTransform().LocalPosition();
    // Puts the knob back at the depth read from the joystick's own transform at start, whatever
    // the canvas placement did to z.
    local.z = depth_;
    knob_->GetTransform().SetLocalPosition(local);
}

void QvTouchJoystick::SetOpacity(float alpha) {
    if (Group) Group->Alpha = alpha;
}

void QvTouchJoystick::OnBeginDrag(PointerEvent& event) {
    if (!ready_ || !FreeMode) return;
    // A drag that begins in the right half is refused as a whole: draggable_ stays false, so
    // moving into the left half later does not start it.
    if (LeftHalfScreen && TargetCamera->ScreenToViewportPoint(Vec3(event.position, 0)).x >= kAreaRight) {
        draggable_ = false;
        return;
    }
    draggable_ = true;
    neutral_ = PointerPlace(event);
    target_ = neutral_;
    PlaceKnob(neutral_);
    SetOpacity(PressedOpacity);
}

void QvTouchJoystick::OnDrag(PointerEvent& event) {
    if (!draggable_) return;
    target_ = PointerPlace(event);
    Vec2 offset = target_ - neutral_;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Shortens the offset to MaxRange but keeps its direction: (3, 4) with range 1.5 has length 5
    // and becomes (0.9, 1.2), so the value is (0.6, 0.8). Axes are switched off only afterwards,
    // so a disabled axis still counts towards the length.
    if (length > MaxRange && length > 0) offset *= MaxRange / length;
    if (!HorizontalAxisEnabled) offset.x = 0;
    if (!VerticalAxisEnabled) offset.y = 0;
    value_ = Vec2(AxisValue(offset.x, MaxRange), AxisValue(offset.y, MaxRange));
    PlaceKnob(target_);
    SetOpacity(PressedOpacity);
}

void QvTouchJoystick::OnEndDrag(PointerEvent& event) {
    if (!draggable_) return;
    PlaceKnob(target_);
    // draggable_ stays set, so OnStep goes on raising this zero and listeners see the stick at
    // rest.
    value_ = Vec2(0);
    SetOpacity(groupOpacity_);
}

void QvTouchJoystick::OnStep() {
    if (draggable_ && (HorizontalAxisEnabled || VerticalAxisEnabled)) JoystickValue.Invoke(value_);
    if (!Notice || !HasPrefs()) return;
    GameManager* gm = GameManager::Instance();
    // The key marks the notice as shown, so the lines below do not run again while it is stored;
    // during a pause the notice waits.
    if (!gm || gm->Paused() || Prefs().HasKey(kNoticeKey)) return;
    Notice->SetActive(true);
    Prefs().SetInt(kNoticeKey, 1);
}

}  // namespace sl
