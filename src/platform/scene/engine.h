#pragma once
/// The engine: owns the scenes, their objects and the subsystems, and runs the frame.
///
/// One frame: input, host callbacks, network; pending scene loads; starts; fixed steps of 0.02 s
/// (step, simulate, contacts); frame steps; routines; animation and timelines; late steps;
/// visibility; drawing; end-of-frame routines; destruction.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scratch_lists.h"

namespace sl {

class Scene;
class SceneManager;
class RoutineScheduler;
class TemplateLibrary;

/// A part of the engine that acts at fixed places in the frame (physics, drawing, input...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Input, host callbacks and network, before anything else in the frame.
    virtual void PreFrame() {}
    /// After each fixed step of the components: simulate and deliver contacts.
    virtual void FixedSimulate() {}
    /// Animation and timelines, after the routines.
    virtual void Animate() {}
    /// After the late steps: visibility notices, also when nothing is drawn.
    virtual void Visibility() {}
    virtual void Draw() {}
    /// An object or component is about to be freed; drop what points at it.
    virtual void Forget(const EngineObject&) {}
};

/// The 32 named layers; names come from content.
class LayerTable {
public:
    static constexpr int kCount = 32;
    /// -1 when unknown.
    int Index(std::string_view name) const;
    const std::string& Name(int index) const;
    void Set(int index, std::string name);
    /// Whether objects of the two layers touch (content's contact matrix; all by default).
    bool Collide(int a, int b) const { return (contacts_[a] >> b) & 1u; }
    void SetCollide(int a, int b, bool collide);

private:
    std::array<std::string, kCount> names_{"Default"};
    std::array<std::uint32_t, kCount> contacts_ = Everything();
    static std::array<std::uint32_t, kCount> Everything() {
        std::array<std::uint32_t, kCount> a{};
        a.fill(0xffffffffu);
        return a;
    }
};

/// Components stepped in one pass, in the order they joined it.
class StepList {
public:
    explicit StepList(Component::StepKind kind, int slot) : kind_(kind), slot_(slot) {}
    void Add(Component& c);
    void Remove(Component& c);
    /// Calls `step` on each member; members that prove not to use the pass leave it for good.
    template <class F>
    void Run(F&& step);
    std::size_t Size() const { return items_.size() - holes_; }

private:
    void Compact();
    Component::StepKind kind_;
    int slot_;
    std::vector<Component*> items_;
    std::size_t holes_ = 0;
    bool running_ = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; there is one at a time.
    static Engine& Current();
    static bool Exists();

    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto system = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *system;
        systemsByType_[typeid(T)] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* System() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    SceneManager& Scenes() { return *scenes_; }
    TemplateLibrary& Templates() { return *templates_; }
    RoutineScheduler& Routines() { return *routines_; }
    LayerTable& Layers() { return layers_; }
    Clock& GetClock() { return clock_; }

    /// A new active root object in the active scene (or `scene`).
    SceneObject& CreateObject(std::string name, Scene* scene = nullptr);
    /// A deep copy with references inside the copy remapped onto it, placed under `parent` with the
    /// original's local placement, or at the active scene's root where the original stands. It
    /// wakes at once unless it (or its new parent) is inactive.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    /// Marks for destruction at the end of the frame: disable, then destroy.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Destroys now; memory is still kept until the end of the frame.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    /// Keeps a root object (and its subtree) across single scene loads.
    void DontDestroyOnLoad(SceneObject& object);

    /// Active objects with this tag, in activation order; looked up in constant time. A copy, so
    /// the caller may deactivate or destroy them while walking it.
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    /// The index's own list behind `FindAllWithTag`, without the copy: for per-frame lookups that
    /// neither activate, deactivate nor destroy objects while walking it.
    const std::vector<SceneObject*>& TaggedObjects(std::string_view tag) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    /// An active object by name, or by a path from a scene root.
    SceneObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Every object of every loaded scene, parents first; for tools and tests.
    std::vector<SceneObject*> AllObjects(bool includeInactive) const;

    /// Runs one frame that took `realDeltaSeconds` of real time.
    void RunFrame(double realDeltaSeconds);
    /// Asks for a normal quit: quit notices go out at the end of this frame.
    void Quit();
    bool HasQuit() const { return quitDone_; }
    bool QuitRequested() const { return quitRequested_; }
    /// Going to the background and back.
    void SetApplicationPaused(bool paused);

    // Used by the scene layer itself.
    void ActivateTrees(std::span<SceneObject* const> roots);
    void ActivateTree(SceneObject& root);
    void DeactivateTree(SceneObject& root);
    void WakeComponent(Component& c);
    void NotifyEnable(Component& c);
    void NotifyDisable(Component& c);
    void Free(std::unique_ptr<SceneObject> object);
    void Free(std::unique_ptr<Component> component);
    void RetagIndexed(SceneObject& object, const std::string& oldTag);
    /// Destroys everything in a scene now (unloading).
    void DestroySceneObjects(Scene& scene);

private:
    template <class F>
    void ForEachObject(bool includeInactive, F&& visit) const;
    void Index(SceneObject& o);
    void Unindex(SceneObject& o);
    void RunStarts();
    void RunFixedSteps();
    void ProcessDestroys();
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void SendQuit();

    Clock clock_;
    LayerTable layers_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<RoutineScheduler> routines_;
    StepList frameSteps_{Component::kFrameStep, 0};
    StepList fixedSteps_{Component::kFixedStep, 1};
    StepList lateSteps_{Component::kLateStep, 2};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<EngineObject>> destroyQueue_;
    std::vector<std::unique_ptr<SceneObject>> freedObjects_;
    std::vector<std::unique_ptr<Component>> freedComponents_;
    std::unordered_map<std::string, std::vector<SceneObject*>> tagIndex_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool paused_ = false;
    ScratchLists<SceneObject*> activating_;
    ScratchLists<Ref<SceneObject>> deactivating_;
    ScratchLists<Ref<Component>> notified_;
};

template <class F>
void StepList::Run(F&& step) {
    running_ = true;
    std::size_t count = items_.size();
    // Thousands of members lie apart in memory: each is asked for some way ahead, and its object
    // once the member has come, so that the waits overlap.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) __builtin_prefetch(items_[i + 2 * kAhead]);
        if (i + kAhead < count) {
            if (const Component* ahead = items_[i + kAhead]) __builtin_prefetch(&ahead->Object());
        }
        Component* c = items_[i];
        if (!c || c->IsDestroyPending()) continue;
        step(*c);
        if (items_[i] == c && (c->unusedSteps_ & kind_)) Remove(*c);
    }
    running_ = false;
    Compact();
}

}  // namespace sl

#include "platform/scene/scene.h"

namespace sl {

template <class F>
void Engine::ForEachObject(bool includeInactive, F&& visit) const {
    for (Scene* scene : scenes_->Loaded()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            scene->Root(i).ForEachInSubtree(includeInactive, visit);
        }
    }
}

void SceneObject::ForEachInSubtree(bool includeInactive, const auto& visit) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
    visit(const_cast<SceneObject&>(*this));
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInSubtree(includeInactive, visit);
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](SceneObject& o) {
        if (!found) found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](SceneObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace sl
