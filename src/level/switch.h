#pragma once
/// The lever switch and the per-walker controllers on its proxy boxes. A walker's proxy meeting
/// its own box on the switch turns the switch on or off: the handle swings, the open flag shows
/// or hides, and the matching trigger array fires. A switch toggles on each entry, is on only while
/// a walker stays (`LeaveRestore`), or springs back by itself (`AutoRestore`).

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class BoxCollider;
class Collider;
class SceneObject;
class SwitchController;
template <class T>
class TypeInfo;

class Switch : public Component {
public:
    static constexpr Vec3 kDefaultAngle{45.0f, 0.0f, 0.0f};
    static constexpr float kDefaultAutoRestoreDelay = 0.5f;

    static void Describe(TypeInfo<Switch>& type);

    /// The part that swings, "Handle" in level data (every engine object has a `Handle()` already);
    /// child 0 when unset.
    Ref<SceneObject> HandleObject;
    /// The handle's local Euler angles when on; its negation when off. Zero: the handle never moves.
    Vec3 Angle = kDefaultAngle;
    /// Shown while on; child 1 when unset.
    Ref<SceneObject> OpenFlag;
    bool OnInitial = false;
    /// Springs back `AutoRestoreDelay` after switching on; clears `LeaveRestore`.
    bool AutoRestore = false;
    /// On only while a walker stays on it.
    bool LeaveRestore = true;
    /// Only the player's proxy box gets a controller.
    bool OnlyPlayer = false;
    float AutoRestoreDelay = kDefaultAutoRestoreDelay;
    /// Frames in which physics ran with no stay contact before a staying walker counts as gone.
    int stayFrameCounter = 1;
    /// Works the switch by touching the switch's own box.
    Ref<SceneObject> TriggerTargetObject;
    std::vector<Ref<SceneObject>> triggersWhenSwitchOn;
    std::vector<Ref<SceneObject>> triggersWhenSwitchOff;
    std::vector<Ref<SceneObject>> triggersWhenPlayerEnter;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { isOn_ = on; }
    Ref<SwitchController> Controller() const { return controller_; }
    void SetController(Ref<SwitchController> controller) { controller_ = controller; }

    /// Answers "AddProxy": puts a controller carrying this switch's settings on the new box.
    void AddProxy(Ref<SceneObject> proxyGo);
    void ResetStayCounter();
    void IncrementStayCounter() { ++triggerStayCounter_; }
    /// Sets the handle and the flag from `IsOn`.
    void ShowState();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnStep() override;

private:
    /// The wake-time settings: handle and flag from the children, no holding while springing back.
    /// A projection component may send "AddProxy" before this switch has woken.
    void Settle();
    SwitchController& AddController(SceneObject& box, bool withPlayerEnter);
    /// A trigger copy of the switch's box, worked by `TriggerTargetObject` alone.
    void MakeTargetObjectBox(const BoxCollider& own);
    bool IsHandleOrFlag(const SceneObject& child, bool includeFlag) const;

    bool isOn_ = false;
    Ref<SwitchController> controller_;
    bool initialized_ = false;
    int triggerStayCounter_ = 0;
    int triggerStayCounterReference_ = -1;
    int triggerStayFrameCounter_ = 0;
    bool updateEnable_ = true;
    bool fixedStepRan_ = false;
    bool settled_ = false;
};

/// One walker's hand on a switch: sits on that walker's proxy box (or on the copy of the switch's
/// box for `TriggerTargetObject`) and answers only to that walker.
class SwitchController : public Component {
public:
    static void Describe(TypeInfo<SwitchController>& type);

    /// "Handle" in level data.
    Ref<SceneObject> HandleObject;
    Vec3 Angle = Switch::kDefaultAngle;
    Ref<SceneObject> OpenFlag;
    bool OnInitial = false;
    bool AutoRestore = false;
    bool LeaveRestore = true;
    float AutoRestoreDelay = Switch::kDefaultAutoRestoreDelay;
    std::vector<Ref<SceneObject>> triggersWhenSwitchOn;
    std::vector<Ref<SceneObject>> triggersWhenSwitchOff;
    std::vector<Ref<SceneObject>> triggersWhenPlayerEnter;
    Ref<SceneObject> TriggerTargetObject;

    Ref<sl::Switch> GetSwitch() const { return switch_; }
    void SetSwitch(Ref<sl::Switch> owner) { switch_ = owner; }

    /// The leave step; with no collider, the one working the switch through this controller.
    void TriggerExit(Collider* collider);
    /// Turns the switch over and fires the matching trigger array.
    void Switching();

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnStep() override;

private:
    /// The collider is the walker this controller was made for (or `TriggerTargetObject`).
    bool Accepts(const Collider& collider) const;
    void FirePlayerEnter(const Collider& collider) const;
    static Routine SpringBack(Ref<SwitchController> self, float delay);

    Ref<sl::Switch> switch_;
    Vec3 angle_{0.0f};
    Ref<Collider> collider_;
};

}  // namespace sl
