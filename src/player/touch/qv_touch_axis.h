/*
 * Declares a pointer-driven axis button whose down and up handlers set the flag that the step
 * reads, with separate events for the start, the hold and the end of a press.
 */
#pragma once
/// An on-screen axis button: raises 1 every frame while held.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace sl {

class CanvasGroup;

using AxisEvent = UiEvent<float>;

class QvTouchAxis final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    UiEvent<> AxisPressedFirstTime;
    UiEvent<> AxisReleased;
    AxisEvent AxisPressed;
    float PressedOpacity = 0.5f;

    static void Describe(TypeInfo<QvTouchAxis>& type);

    bool IsPressed() const { return pressed_; }
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

private:
    void OnStart() override;
    void OnStep() override;

    bool pressed_ = false;
    Ref<CanvasGroup> group_;
    // The opacity to return to on release; without a CanvasGroup it stays 1 and is not applied.
    float groupOpacity_ = 1;
};

}  // namespace sl
