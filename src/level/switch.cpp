/*
 * Holds the on/off state of one lever and hands its settings to controllers on the boxes that work
 * it. The controllers find the contacts and flip the state; this class keeps what they share: the
 * state, the controller now holding the lever and the stay counter. Contacts raise the counter and
 * OnStep watches it: once it stops rising, the holding controller is told that its walker has
 * left. Settle must come before a controller is made, as the settings are copied then.
 */
#include "level/switch.h"

#include "platform/physics/box_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerBoxName = "Player";
}

void Switch::Describe(TypeInfo<Switch>& type) {
    type.Field("Handle", &Switch::HandleObject)
        .Field("Angle", &Switch::Angle)
        .Field("OpenFlag", &Switch::OpenFlag)
        .Field("OnInitial", &Switch::OnInitial)
        .Field("AutoRestore", &Switch::AutoRestore)
        .Field("LeaveRestore", &Switch::LeaveRestore)
        .Field("OnlyPlayer", &Switch::OnlyPlayer)
        .Field("AutoRestoreDelay", &Switch::AutoRestoreDelay)
        .Field("stayFrameCounter", &Switch::stayFrameCounter)
        .Field("TriggerTargetObject", &Switch::TriggerTargetObject)
        .Property("IsOn", &Switch::IsOn, &Switch::SetIsOn)
        .Property("Controller", &Switch::Controller, &Switch::SetController)
        .Field("triggersWhenSwitchOn", &Switch::triggersWhenSwitchOn)
        .Field("triggersWhenSwitchOff", &Switch::triggersWhenSwitchOff)
        .Field("triggersWhenPlayerEnter", &Switch::triggersWhenPlayerEnter)
        .Operation("AddProxy", &Switch::AddProxy)
        .Operation("ResetStayCounter", &Switch::ResetStayCounter)
        .Operation("IncrementStayCounter", &Switch::IncrementStayCounter);
}

// Runs once, since boxes can become children too: MakeTargetObjectBox adds one and then comes back
// here through AddController, and a lever with a single child and no flag would take that box for
// its flag. AutoRestore wins over LeaveRestore because controllers do not switch on entry while
// LeaveRestore is set.
void Switch::Settle() {
    if (settled_) return;
    settled_ = true;
    SceneObject& self = Object();
    if (!HandleObject && self.ChildCount() > 0) HandleObject = &self.Child(0);
    if (!OpenFlag && self.ChildCount() > 1) OpenFlag = &self.Child(1);
    if (AutoRestore) LeaveRestore = false;
}

void Switch::OnWake() {
    Settle();
    isOn_ = OnInitial;
    SceneObject& self = Object();
    BoxCollider* own = GetComponent<BoxCollider>();
    if (!own) own = &self.AddComponent<BoxCollider>();
    if (TriggerTargetObject) MakeTargetObjectBox(*own);
    ShowState();
}

// Zero offset, unit scale and the copied centre and size lay this box over the lever's own.
// TriggerTargetObject is set on the new controller afterwards, which makes it compare objects
// instead of names; clearing OnlyPlayer lets AddProxy take other walkers' boxes from now on.
void Switch::MakeTargetObjectBox(const BoxCollider& own) {
    SceneObject& box = Engine::Current().CreateObject(TriggerTargetObject->Name());
    box.SetLayer(Object().Layer());
    box.SetParent(&Object(), false);
    box.GetTransform().SetLocalPosition(Vec3(0.0f));
    box.GetTransform().SetLocalScale(Vec3(1.0f));
    auto& collider = box.AddComponent<BoxCollider>();
    collider.SetCenter(own.Center());
    collider.SetSize(own.Size());
    collider.SetIsTrigger(true);
    OnlyPlayer = false;
    AddController(box, false).TriggerTargetObject = TriggerTargetObject;
}

void Switch::ShowState() {
    SceneObject* handle = HandleObject.Get();
    // The angle is set outright, not added, so repeated calls agree: with 45 degrees about x the
    // handle stands at 45 when on and -45 when off.
    if (handle && Angle != Vec3(0.0f)) handle->GetTransform().SetLocalEulerAngles(isOn_ ? Angle : -Angle);
    if (SceneObject* flag = OpenFlag.Get()) flag->SetActive(isOn_);
}

bool Switch::IsHandleOrFlag(const SceneObject& child, bool includeFlag) const {
    return &child == HandleObject.Get() || (includeFlag && &child == OpenFlag.Get());
}

void Switch::OnEnable() {
    initialized_ = true;
    SceneObject& self = Object();
    // The proxy boxes come back, so walkers can work the switch again.
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.Child(i);
        if (!IsHandleOrFlag(child, true)) child.SetActive(true);
    }
    ShowState();
}

void Switch::OnDisable() {
    if (!initialized_ || Object().IsDestroyPending()) return;
    // This turn is not carried over: on the next enabling ShowState sets the angle outright from
    // isOn_, which the disabling leaves alone.
    if (SceneObject* handle = HandleObject.Get()) handle->GetTransform().Rotate(OnInitial ? Angle : -Angle);
    SceneObject& self = Object();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.Child(i);
        if (!IsHandleOrFlag(child, false)) child.SetActive(false);
    }
    // The flag may live outside the lever.
    if (SceneObject* flag = OpenFlag.Get()) flag->SetActive(false);
}

void Switch::OnStart() {
    ResetStayCounter();
}

void Switch::ResetStayCounter() {
    triggerStayCounter_ = 0;
    triggerStayCounterReference_ = -1;
    triggerStayFrameCounter_ = 0;
}

void Switch::OnFixedStep() {
    fixedStepRan_ = true;
}

void Switch::OnStep() {
    // Stay contacts come only with physics steps: a frame without one says nothing about the walker.
    if (!updateEnable_ || !fixedStepRan_) return;
    fixedStepRan_ = false;
    // With stayFrameCounter 1 and a count of 3 already noted as the reference, the first physics
    // frame that still finds 3 raises the frame counter to 1, and the second calls TriggerExit.
    // After a reset the count 0 cannot match the reference -1, so nobody is sent away before a
    // contact has been counted.
    if (triggerStayCounter_ == triggerStayCounterReference_) {
        if (triggerStayFrameCounter_ >= stayFrameCounter) {
            if (SwitchController* controller = controller_.Get()) controller->TriggerExit(nullptr);
        } else {
            ++triggerStayFrameCounter_;
        }
    } else if (triggerStayCounter_ != 0) {
        triggerStayCounterReference_ = triggerStayCounter_;
        triggerStayFrameCounter_ = 0;
    }
}

void Switch::AddProxy(Ref<SceneObject> proxyGo) {
    SceneObject* box = proxyGo.Get();
    if (!box) return;
    const bool isPlayers = box->Name() == kPlayerBoxName;
    if (OnlyPlayer && !isPlayers) return;
    AddController(*box, isPlayers);
}

// Settings are copied, so later changes to the switch's fields do not reach controllers already
// made.
SwitchController& Switch::AddController(SceneObject& box, bool withPlayerEnter) {
    Settle();
    auto& controller = box.AddComponent<SwitchController>();
    controller.HandleObject = HandleObject;
    controller.Angle = Angle;
    controller.OpenFlag = OpenFlag;
    controller.OnInitial = OnInitial;
    controller.AutoRestore = AutoRestore;
    controller.LeaveRestore = LeaveRestore;
    controller.AutoRestoreDelay = AutoRestoreDelay;
    controller.triggersWhenSwitchOn = triggersWhenSwitchOn;
    controller.triggersWhenSwitchOff = triggersWhenSwitchOff;
    if (withPlayerEnter) controller.triggersWhenPlayerEnter = triggersWhenPlayerEnter;
    controller.SetSwitch(this);
    return controller;
}

}  // namespace sl
