#pragma once
/// A named, tagged, layered object in a scene with a transform, ordered children and
/// ordered components. Scenes own their objects; keep a `Ref<SceneObject>` beyond a call.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/scene/value.h"

namespace sl {

class Scene;

class SceneObject final : public EngineObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Wakes and enables (or disables) the subtree inside this call. Unchanged state notifies nothing.
    void SetActive(bool active);
    bool IsDestroyPending() const override { return destroyPending_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const;

    SceneObject* Parent() const { return parent_; }
    /// Moves under `parent` (nullptr: the scene root), keeping the world pose unless told otherwise.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t i) const { return *children_[i]; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    /// A direct child by name, or a path of names separated by '/'; inactive ones included.
    SceneObject* FindChild(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;
    /// Names from the scene root down, separated by '/'.
    std::string Path() const;
    std::string DebugName() const override { return Path(); }

    /// Adds a registered component type. On an active object it wakes (and enables) inside the call.
    template <class T>
    T& AddComponent();
    /// Adds a component built elsewhere (the scene loader, cloning); wakes it like AddComponent.
    Component& AddComponent(std::unique_ptr<Component> component, const TypeInfoBase& type);
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t i) const { return *components_[i]; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Calls the operation of this name on every component here that declares it; a missing
    /// receiver is no error. Disabled and unwoken components receive it; an inactive object does not.
    void SendMessage(std::string_view name, const Value& argument = {});
    /// Sends to this object, then each ancestor.
    void SendMessageUpwards(std::string_view name, const Value& argument = {});
    /// Sends to this object and every active descendant, parents first.
    void BroadcastMessage(std::string_view name, const Value& argument = {});
    /// The same three with an object or component as the argument, passed as itself (none: no
    /// argument). Templates, so that a literal 0 stays a number.
    template <class T>
        requires std::is_base_of_v<EngineObject, T>
    void SendMessage(std::string_view name, T* argument) {
        Deliver(name, PassedPath(argument), argument);
    }
    template <class T>
        requires std::is_base_of_v<EngineObject, T>
    void SendMessageUpwards(std::string_view name, T* argument) {
        DeliverUpwards(name, PassedPath(argument), argument);
    }
    template <class T>
        requires std::is_base_of_v<EngineObject, T>
    void BroadcastMessage(std::string_view name, T* argument) {
        DeliverDown(name, PassedPath(argument), argument);
    }

private:
    friend class Engine;
    friend class Scene;

    void ForEachInSubtree(bool includeInactive, const auto& visit) const;
    /// `passed`, when given, is the argument itself and `argument` its path.
    static Value PassedPath(const EngineObject* passed);
    void Deliver(std::string_view name, const Value& argument, EngineObject* passed);
    void DeliverUpwards(std::string_view name, const Value& argument, EngineObject* passed);
    void DeliverDown(std::string_view name, const Value& argument, EngineObject* passed);
    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& out, bool firstOnly) const;

    // What passes over thousands of objects ask (state, layer, tag) comes first, on the line
    // the object starts with.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;  // its destroy notices are under way
    bool indexed_ = false;     // listed in the engine's find indices
    std::string tag_ = "Untagged";
    std::string name_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sl

#include "platform/scene/type_info.h"

namespace sl {

template <class T>
T& SceneObject::AddComponent() {
    return static_cast<T&>(AddComponent(std::make_unique<T>(), TypeRegistry::Get().Of<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void SceneObject::CollectInChildren(bool includeInactive, std::vector<T*>& out, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        if (!child->IsAlive()) continue;
        child->CollectInChildren(includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, out, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace sl
