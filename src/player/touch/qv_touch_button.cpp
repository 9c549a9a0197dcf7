/*
 * Merges pointer events, direct calls, disabling and application pauses into one pressed flag that
 * only Press and Release change. A press picks one action in a fixed order: movement, jump, camera
 * turn, then the bound event. While the flag is set, OnStep drives the movement or raises
 * ButtonPressed, unless an active Office forces a release.
 */
#include "player/touch/qv_touch_button.h"

#include "perspective/camera/touch_orbit.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "player/input_manager.h"
#include "player/touch/player_movement.h"
#include "story/dialogue_trigger.h"
#include "story/office.h"

namespace sl {

void QvTouchButton::Describe(TypeInfo<QvTouchButton>& type) {
    using B = QvTouchButton;
    type.Field("ButtonPressedFirstTime", &B::ButtonPressedFirstTime)
        .Field("ButtonReleased", &B::ButtonReleased)
        .Field("ButtonPressed", &B::ButtonPressed)
        .Field("CanvasGroup", &B::CanvasGroup)
        .Field("PressedOpacity", &B::PressedOpacity)
        .Field("MapContinueKeyCode", &B::MapContinueKeyCode)
        .Field("JumpAction", &B::JumpAction)
        .Field("Camera0rbitLeft", &B::Camera0rbitLeft)
        .Field("CameraOrbitRight", &B::CameraOrbitRight)
        .Field("PlayerMovement", &B::Movement)
        .Operation("Press", &B::Press)
        .Operation("Release", &B::Release);
}

void QvTouchButton::OnStart() {
    // The member CanvasGroup hides the type of the same name here, so the template argument needs
    // the word class.
    group_ = CanvasGroup ? CanvasGroup.Get() : GetComponent<class CanvasGroup>();
    if (group_) groupOpacity_ = group_->Alpha;
    if (!Movement) Movement = Object().GetComponentInParent<PlayerMovement>();
    if (Object().ChildCount() > 0) pressedLook_ = &Object().Child(0);
}

TouchOrbit* QvTouchButton::Orbit() {
    // Looked up on first use and again while the reference is empty, so a main camera that appears
    // later can still supply it; callers must expect null.
    if (!orbit_) {
        if (Camera* main = Camera::Main()) orbit_ = main->GetComponent<TouchOrbit>();
    }
    return orbit_.Get();
}

void QvTouchButton::SetPressedLook(bool on) {
    if (pressedLook_) pressedLook_->SetActive(on);
}

void QvTouchButton::OnPointerEnter(PointerEvent& event) {
    if (event.pointerId != PointerEvent::kMouse || Input::GetMouseButton(0)) Press();
}

void QvTouchButton::OnPointerExit(PointerEvent& event) {
    Release();
}

void QvTouchButton::OnPointerDown(PointerEvent& event) {
    Press();
}

void QvTouchButton::OnPointerUp(PointerEvent& event) {
    Release();
}

void QvTouchButton::Press() {
    // One touch can raise both enter and down; the flag lets only the first of them start the
    // action.
    if (pressed_) return;
    pressed_ = true;
    if (group_) group_->Alpha = PressedOpacity;
    SetPressedLook(true);
    if (PlayerMovement* movement = Movement.Get()) {
        movement->MoveStart();
    } else if (JumpAction) {
        if (InputManager* input = InputManager::Instance()) input->JumpPressedDown();
    } else if (Camera0rbitLeft || CameraOrbitRight) {
        if (TouchOrbit* orbit = Orbit()) {
            // Left wins when both flags are set.
            if (Camera0rbitLeft) {
                orbit->RotateLeft();
            } else {
                orbit->RotateRight();
            }
        }
    } else {
        ButtonPressedFirstTime.Invoke();
    }
    // Runs after whichever action was chosen, so a movement or jump button also continues the
    // dialogue; a key name that gives no code is passed as 0.
    if (DialogueTrigger* dialogue = DialogueTrigger::sCurrDialogue().Get()) {
        dialogue->ContinueBtnPress(KeyCodeOf(MapContinueKeyCode).value_or(0));
    }
}

void QvTouchButton::Release() {
    // Exit and up can both follow one press, and OnDisable may come with no press at all; the
    // action is ended only once per press.
    if (!pressed_) return;
    pressed_ = false;
    if (group_) group_->Alpha = groupOpacity_;
    SetPressedLook(false);
    if (PlayerMovement* movement = Movement.Get()) {
        movement->MoveStop();
    } else if (JumpAction) {
        if (InputManager* input = InputManager::Instance()) input->JumpReleased();
    } else {
        ButtonReleased.Invoke();
    }
}

void QvTouchButton::OnStep() {
    // Tested on every step, so a press made while the Office is active is ended at the next step,
    // before it can act as held.
    if (Office* office = Office::Instance(); office && office->Object().ActiveInHierarchy()) {
        Release();
        return;
    }
    if (!pressed_) return;
    SetPressedLook(true);
    if (PlayerMovement* movement = Movement.Get()) {
        movement->Moving();
    } else {
        ButtonPressed.Invoke();
    }
}

void QvTouchButton::OnDisable() {
    Release();
}

void QvTouchButton::OnApplicationPause(bool paused) {
    if (paused) Release();
}

}  // namespace sl
