#pragma once
/// Base of all behaviour on scene objects. The engine calls the `On...` notifications; a component
/// overrides those it needs. A notification that is never overridden costs nothing per frame.

#include <string>
#include <string_view>

#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/value.h"

namespace sl {

class SceneObject;
class Transform;
class Collider;
class TypeInfoBase;
struct Collision;

class Component : public EngineObject {
public:
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    const TypeInfoBase& Type() const { return *type_; }

    bool Enabled() const { return enabled_; }
    /// Setting an unchanged state notifies nothing.
    void SetEnabled(bool enabled);
    /// Enabled, woken and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasWoken() const { return woken_; }
    /// Also true when its object is marked.
    bool IsDestroyPending() const override;

    /// Starts a routine hosted on this component's object. Refused (empty handle) when the
    /// object is inactive.
    RoutineHandle Start(Routine routine, std::string_view name = {});
    void StopRoutine(RoutineHandle handle);
    /// Stops the routines started through this component under this name.
    void StopRoutine(std::string_view name);
    /// Stops every routine started through this component.
    void StopAllRoutines();

    /// Component lookups on this component's object.
    template <class T>
    T* GetComponent() const;

    std::string DebugName() const override;

    /// Declares settings and operations; a type with neither may leave this out.
    template <class Info>
    static void Describe(Info&) {}

    // Notifications. Wake runs once at the object's first activation, also when disabled.
    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first frame step.
    virtual void OnStart() {}
    virtual void OnStep() { unusedSteps_ |= kFrameStep; }
    virtual void OnFixedStep() { unusedSteps_ |= kFixedStep; }
    virtual void OnLateStep() { unusedSteps_ |= kLateStep; }
    virtual void OnDestroy() {}
    // Contacts arrive in the fixed step, also to disabled components.
    virtual void OnTriggerEnter(Collider& other) { unusedContacts_ |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider& other) { unusedContacts_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider& other) { unusedContacts_ |= kTriggerExit; }
    virtual void OnCollisionEnter(const Collision& collision) { unusedContacts_ |= kCollisionEnter; }
    virtual void OnCollisionStay(const Collision& collision) { unusedContacts_ |= kCollisionStay; }
    virtual void OnCollisionExit(const Collision& collision) { unusedContacts_ |= kCollisionExit; }
    // Visibility, for renderers on this object; also when nothing is drawn.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnWillRenderObject() { ignoresWillRender_ = true; }
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    /// Which per-frame passes this component has shown it does not use.
    enum StepKind : unsigned { kFrameStep = 1, kFixedStep = 2, kLateStep = 4 };
    /// Contact notices, as flags: a component that has shown it ignores one is not sent it again.
    enum ContactKind : unsigned {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kCollisionEnter = 8,
        kCollisionStay = 16,
        kCollisionExit = 32,
    };
    bool IgnoresContact(ContactKind kind) const { return (unusedContacts_ & kind) != 0; }
    /// The component has shown it does nothing before its object is drawn.
    bool IgnoresWillRender() const { return ignoresWillRender_; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class StepList;

    SceneObject* object_ = nullptr;
    const TypeInfoBase* type_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool enableNotified_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;  // its destroy notice is under way
    unsigned unusedSteps_ = 0;
    unsigned unusedContacts_ = 0;
    bool ignoresWillRender_ = false;
    int stepIndex_[3] = {-1, -1, -1};
};

}  // namespace sl
