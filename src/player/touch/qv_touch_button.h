#pragma once
/// An on-screen button: a built-in action (movement, jump, camera turn) or its bound events,
/// with a pressed look; in a running dialogue it also stands for a continue key.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace sl {

class CanvasGroup;
class PlayerMovement;
class TouchOrbit;

class QvTouchButton final : public Component,
                            public PointerEnterHandler,
                            public PointerExitHandler,
                            public PointerDownHandler,
                            public PointerUpHandler {
public:
    UiEvent<> ButtonPressedFirstTime;
    UiEvent<> ButtonReleased;
    UiEvent<> ButtonPressed;
    Ref<CanvasGroup> CanvasGroup;
    float PressedOpacity = 0.5f;
    /// The key this button stands for in a running dialogue.
    std::string MapContinueKeyCode;
    bool JumpAction = false;
    bool Camera0rbitLeft = false;
    bool CameraOrbitRight = false;
    Ref<PlayerMovement>
        Movement;  // "PlayerMovement" in level data; found on the object or its parents when unset

    static void Describe(TypeInfo<QvTouchButton>& type);

    bool IsPressed() const { return pressed_; }
    /// The press and release, also reached from the pointer events.
    void Press();
    void Release();

    /// A finger sliding on presses; a hovering mouse does not.
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

private:
    void OnStart() override;
    void OnStep() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void SetPressedLook(bool on);
    TouchOrbit* Orbit();

    Ref<class CanvasGroup> group_;
    float groupOpacity_ = 1;
    Ref<SceneObject> pressedLook_;
    Ref<TouchOrbit> orbit_;
    bool pressed_ = false;
};

}  // namespace sl
