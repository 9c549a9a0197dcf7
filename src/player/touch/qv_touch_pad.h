#pragma once
/// The movement pad's container: a long press on the knob lets the player drag the pad to
/// another place on the left half of the screen, which is stored.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"

namespace sl {

class Camera;
class CanvasGroup;
class RectTransform;

class QvTouchPad final : public Component,
                         public PointerDownHandler,
                         public PointerUpHandler,
                         public DragHandler {
public:
    /// The stored place of the pad, the JSON text of a 3D vector.
    static constexpr const char* kPadPositionKey = "Pad_Position";

    Ref<RectTransform> Pad;
    Ref<RectTransform> Knob;
    Ref<Camera> TargetCamera;
    float PressedOpacity = 0.5f;
    bool LeftHalfScreen = true;
    float DragablePressTime = 1;  // seconds
    Vec3 DragableScale{0.75f, 0.75f, 1};

    static void Describe(TypeInfo<QvTouchPad>& type);

    bool IsDraggable() const { return draggable_; }
    /// The pointer events; a press counts only on the knob.
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    static constexpr float kNotCounting = -1;

    void OnStart() override;
    void OnStep() override;
    void SetDraggable(bool draggable);
    /// Inside the area the pad may be dragged to.
    bool InArea(const PointerEvent& event) const;
    void MoveTo(const PointerEvent& event);
    void SetOpacity(float alpha);

    bool ready_ = false;
    float depth_ = 0;
    float pressCounter_ = kNotCounting;
    bool draggable_ = false;
    Vec2 draggablePosition_{0};
    Ref<CanvasGroup> group_;
    float groupOpacity_ = 1;
};

}  // namespace sl
