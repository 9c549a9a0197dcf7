#pragma once
/// The on-screen joystick: in free mode a drag on the left half of the screen puts its centre
/// under the finger; the knob's offset gives a value of -1..1 per axis, raised every frame
/// once it has been dragged.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace sl {

class Camera;
class CanvasGroup;
class RectTransform;

/// The 2D value of a joystick.
using JoystickEvent = UiEvent<Vec2>;

class QvTouchJoystick final : public Component, public DragHandler {
public:
    static constexpr const char* kNoticeKey = "JoystickNotice";

    Ref<Camera> TargetCamera;
    float PressedOpacity = 0.5f;
    bool HorizontalAxisEnabled = true;
    bool VerticalAxisEnabled = true;
    float MaxRange = 1.5f;  // canvas units
    JoystickEvent JoystickValue;
    bool FreeMode = false;
    bool LeftHalfScreen = true;
    Ref<SceneObject> Notice;
    Ref<CanvasGroup> Group;  // taken from the object when unset

    static void Describe(TypeInfo<QvTouchJoystick>& type);

    Vec2 Value() const { return value_; }
    bool IsDraggable() const { return draggable_; }
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    void OnStart() override;
    void OnStep() override;
    Vec2 PointerPlace(const PointerEvent& event) const;
    void PlaceKnob(Vec2 place);
    void SetOpacity(float alpha);

    bool ready_ = false;
    Vec2 neutral_{0};
    Vec2 value_{0};
    Vec2 target_{0};
    float depth_ = 0;
    float groupOpacity_ = 1;
    Ref<RectTransform> knob_;
    bool draggable_ = false;
};

}  // namespace sl
