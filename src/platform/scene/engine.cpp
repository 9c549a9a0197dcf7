/*
 * Runs the scene: it takes components through wake, enable, start, the step passes, disable and
 * destroy, and RunFrame drives these in a fixed order. Activation marks whole trees first and
 * sends notices afterwards; newly enabled components wait in a start queue and join the step lists
 * only after OnStart. Destroy only marks and queues, and ProcessDestroys does the work at the end
 * of the frame. Notices run component code that may disable or destroy other things, so the passes
 * hold Refs and check state again after calling out.
 */
#include "platform/scene/engine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/scene/component_census.h"
#include "platform/scene/errors.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

Engine* gCurrent = nullptr;

/// Smoothing of the frame time for `Time::SmoothDeltaTime`.
constexpr float kSmoothing = 0.2f;

}  // namespace

// Layers

int LayerTable::Index(std::string_view name) const {
    for (int i = 0; i < kCount; ++i) {
        // Unnamed layers are skipped, so looking up an empty name gives -1 and not the first free
        // slot.
        if (!names_[i].empty() && names_[i] == name) return i;
    }
    return -1;
}

const std::string& LayerTable::Name(int index) const {
    static const std::string none;
    return index >= 0 && index < kCount ? names_[index] : none;
}

void LayerTable::Set(int index, std::string name) {
    if (index >= 0 && index < kCount) names_[index] = std::move(name);
}

// Contact is mutual, so both rows change together: SetCollide(2, 5, false) clears bit 5 in row 2
// and bit 2 in row 5. Indices out of range are ignored.
void LayerTable::SetCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
    auto set = [collide](std::uint32_t& row, int bit) {
        row = collide ? row | (1u << bit) : row & ~(1u << bit);
    };
    set(contacts_[a], b);
    set(contacts_[b], a);
}

// Step lists

void StepList::Add(Component& c) {
    // A component is listed at most once, and stays out once its unusedSteps_ flag shows that it
    // does not use this pass.
    if (c.stepIndex_[slot_] >= 0 || (c.unusedSteps_ & kind_)) return;
    c.stepIndex_[slot_] = int(items_.size());
    items_.push_back(&c);
}

// Leaves a null in the slot instead of shifting the rest, so the other components' stored indices
// stay right and a running pass is not disturbed.
void StepList::Remove(Component& c) {
    int i = c.stepIndex_[slot_];
    if (i < 0) return;
    items_[std::size_t(i)] = nullptr;
    c.stepIndex_[slot_] = -1;
    ++holes_;
    Compact();
}

void StepList::Compact() {
    // Closing the gaps moves items, so it waits while a pass runs and until a quarter of the slots
    // are holes: with 100 slots, 24 holes stay and the 25th triggers it. The order of the rest is
    // kept.
    if (running_ || holes_ == 0 || holes_ * 4 < items_.size()) return;
    std::size_t out = 0;
    for (Component* c : items_) {
        if (!c) continue;
        c->stepIndex_[slot_] = int(out);
        items_[out++] = c;
    }
    items_.resize(out);
    holes_ = 0;
}

// Engine

Engine::Engine() {
    if (gCurrent) throw std::logic_error("only one engine may run at a time");
    ResetRunWideState();
    // Set before the parts below are built, so Current() already answers while they are
    // constructed.
    gCurrent = this;
    routines_ = std::make_unique<RoutineScheduler>(clock_);
    scenes_ = std::make_unique<SceneManager>(*this);
    templates_ = std::make_unique<TemplateLibrary>();
}

// The order matters. DestroyNow uses the routines and the systems, so both must outlast the
// scenes' shutdown, and gCurrent is cleared late so that code run on the way down can still call
// Current().
Engine::~Engine() {
    routines_->StopAll();
    // Components destroyed on their own go before any object can: a renderer lets go of its
    // object's placement as it goes.
    freedComponents_.clear();
    scenes_->Shutdown();
    templates_->Clear();
    freedComponents_.clear();
    freedObjects_.clear();
    systems_.clear();
    systemsByType_.clear();
    routines_.reset();
    ObjectTable::Get().Clear();
    gCurrent = nullptr;
    ResetRunWideState();
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::Exists() {
    return gCurrent != nullptr;
}

SceneObject& Engine::CreateObject(std::string name, Scene* scene) {
    Scene* target = scene ? scene : scenes_->ActiveScene();
    if (!target) target = &scenes_->CreateScene("Untitled");
    return target->AddRoot(std::make_unique<SceneObject>(std::move(name)));
}

// Activation

void Engine::Index(SceneObject& o) {
    // The flag keeps an object from entering its tag's list twice. Only objects active in the
    // hierarchy are indexed, so tag searches do not find inactive ones.
    if (o.indexed_) return;
    o.indexed_ = true;
    tagIndex_[o.tag_].push_back(&o);
}

void Engine::Unindex(SceneObject& o) {
    if (!o.indexed_) return;
    o.indexed_ = false;
    auto it = tagIndex_.find(o.tag_);
    if (it != tagIndex_.end()) std::erase(it->second, &o);
}

// Call this for an indexed object after tag_ already holds the new tag: it adds to the new list
// without looking at indexed_. Unindex searches by the current tag_, so a tag changed without this
// call would leave a stale pointer behind.
void Engine::RetagIndexed(SceneObject& o, const std::string& oldTag) {
    auto it = tagIndex_.find(oldTag);
    if (it != tagIndex_.end()) std::erase(it->second, &o);
    tagIndex_[o.tag_].push_back(&o);
}

void Engine::ActivateTree(SceneObject& root) {
    SceneObject* roots[] = {&root};
    ActivateTrees(roots);
}

void Engine::ActivateTrees(std::span<SceneObject* const> roots) {
    // Mark the whole set live first, parents before children, then wake in type order.
    ScratchLists<SceneObject*>::Lease objects(activating_);
    auto collect = [&](auto& self, SceneObject& o) -> void {
        // An object switched off itself ends the descent, so its whole subtree stays asleep even
        // where the children are set active.
        if (!o.activeSelf_ || o.activeInHierarchy_ || o.destroyPending_) return;
        o.activeInHierarchy_ = true;
        Index(o);
        objects->push_back(&o);
        for (auto& child : o.children_) self(self, *child);
    };
    for (SceneObject* root : roots) collect(collect, *root);

    // Taken as Refs before anything wakes, since one component's wake may destroy another.
    // Components added during the pass are not in this list.
    ScratchLists<Ref<Component>>::Lease components(notified_);
    for (SceneObject* o : *objects) {
        for (auto& c : o->components_) components->emplace_back(c.get());
    }
    // One pass per wake rank, in hierarchy order within it: ranks are few, and a sort that keeps
    // order would need a buffer of its own.
    int rank = std::numeric_limits<int>::min();
    // Each round finds the lowest rank above the last one and wakes its components: ranks 0, -5
    // and 10 run as -5, 0, 10. The loop ends when no higher rank is left.
    for (;;) {
        int next = std::numeric_limits<int>::max();
        for (const Ref<Component>& ref : *components) {
            if (const Component* c = ref.Get(); c && c->Type().WakeOrder() > rank)
                next = std::min(next, c->Type().WakeOrder());
        }
        if (next == std::numeric_limits<int>::max()) break;
        for (const Ref<Component>& ref : *components) {
            if (Component* c = ref.Get(); c && c->Type().WakeOrder() == next) WakeComponent(*c);
        }
        rank = next;
    }
}

void Engine::WakeComponent(Component& c) {
    SceneObject& o = *c.object_;
    // Checked for each component, because one woken earlier in the same pass may have deactivated
    // or destroyed this object.
    if (!o.activeInHierarchy_ || o.destroyPending_ || c.destroyPending_) return;
    if (!c.woken_) {
        // Set before the call, so that a nested activation from inside OnWake cannot run it a
        // second time.
        c.woken_ = true;
        Guarded(&c, "OnWake", [&] { c.OnWake(); });
        if (!c.IsAlive()) return;
    }
    // The state is read afresh because OnWake may have changed it; if OnWake enabled the component
    // itself, enableNotified_ is already set and no second notice goes out.
    if (c.enabled_ && !c.enableNotified_ && o.activeInHierarchy_ && !o.destroyPending_ &&
        !c.destroyPending_) {
        NotifyEnable(c);
    }
}

void Engine::NotifyEnable(Component& c) {
    if (c.enableNotified_) return;
    // Set before the call, so that a disable from inside OnEnable finds an enable to match and
    // sends OnDisable. That clears the flag again, and the check after the call then keeps the
    // component out of the queue and the lists.
    c.enableNotified_ = true;
    Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.IsAlive() || !c.enableNotified_) return;
    // A component that has started goes straight back to its passes; a new one must first run
    // OnStart, and startQueued_ keeps it from queuing twice.
    if (c.started_) {
        frameSteps_.Add(c);
        fixedSteps_.Add(c);
        lateSteps_.Add(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

// Does nothing without a matching enable, so callers may call it freely. An entry in the start
// queue is left there; RunStarts drops it if the component is still disabled by then.
void Engine::NotifyDisable(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    frameSteps_.Remove(c);
    fixedSteps_.Remove(c);
    lateSteps_.Remove(c);
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::DeactivateTree(SceneObject& root) {
    ScratchLists<Ref<SceneObject>>::Lease objects(deactivating_);
    auto collect = [&](auto& self, SceneObject& o) -> void {
        // An inactive object has no active descendants, so the descent can stop here.
        if (!o.activeInHierarchy_) return;
        o.activeInHierarchy_ = false;
        Unindex(o);
        objects->emplace_back(&o);
        for (auto& child : o.children_) self(self, *child);
    };
    collect(collect, root);
    // By now the whole tree is marked inactive and its hosted routines stop before the first
    // OnDisable, so that notice sees the finished state and not a half-switched tree.
    for (const Ref<SceneObject>& ref : *objects) {
        if (ref) routines_->StopHostedBy(*ref);
    }
    ScratchLists<Ref<Component>>::Lease components(notified_);
    for (const Ref<SceneObject>& ref : *objects) {
        SceneObject* o = ref.Get();
        if (!o || o->activeInHierarchy_) continue;  // woken again meanwhile
        components->clear();
        for (auto& c : o->components_) components->emplace_back(c.get());
        for (const Ref<Component>& c : *components) {
            if (c) NotifyDisable(*c);
        }
    }
}

// Cloning

namespace {

class CloneMap final : public RefRemap {
public:
    std::unordered_map<std::uint64_t, EngineObject*> map;
    // Packs slot and generation into one number, so a reused slot gets a different key: slot 2,
    // generation 5 gives 2 * 2^32 + 5.
    static std::uint64_t Key(ObjectTable::Handle h) { return (std::uint64_t(h.slot) << 32) | h.generation; }
    EngineObject* Map(ObjectTable::Handle original) const override {
        auto it = map.find(Key(original));
        // Null means the original lies outside the cloned tree.
        return it == map.end() ? nullptr : it->second;
    }
};

std::unique_ptr<SceneObject> CloneShape(const SceneObject& from, CloneMap& map) {
    auto copy = std::make_unique<SceneObject>(from.Name());
    copy->SetTag(from.Tag());
    copy->SetLayer(from.Layer());
    copy->SetActive(from.ActiveSelf());
    Transform& t = copy->GetTransform();
    t.SetLocalPositionAndRotation(from.GetTransform().LocalPosition(), from.GetTransform().LocalRotation());
    t.SetLocalScale(from.GetTransform().LocalScale());
    map.map[CloneMap::Key(from.Handle())] = copy.get();
    return copy;
}

}  // namespace

// Works in stages: build all objects, then all components, then copy the fields, and only then
// join a parent or scene. Nothing wakes before its settings are in place.
SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    CloneMap map;
    struct Pending {
        const SceneObject* from;
        SceneObject* to;
    };
    std::vector<std::pair<const Component*, Component*>> components;
    std::vector<Pending> built;

    // Build the shape detached (nothing wakes), then copy settings with references remapped.
    auto build = [&](auto& self, const SceneObject& from) -> std::unique_ptr<SceneObject> {
        auto copy = CloneShape(from, map);
        built.push_back({&from, copy.get()});
        for (std::size_t i = 0; i < from.ChildCount(); ++i) {
            const SceneObject& child = from.Child(i);
            if (!child.IsAlive()) continue;
            auto c = self(self, child);
            c->parent_ = copy.get();
            copy->children_.push_back(std::move(c));
        }
        return copy;
    };
    std::unique_ptr<SceneObject> root = build(build, original);
    // Components are made only after the whole shape exists, and each is entered in the map beside
    // its original.
    for (const Pending& p : built) {
        for (const auto& c : p.from->components_) {
            if (!c->IsAlive()) continue;
            std::unique_ptr<Component> made = c->Type().Create();
            if (!made) continue;
            made->object_ = p.to;
            made->type_ = &c->Type();
            made->enabled_ = c->enabled_;
            map.map[CloneMap::Key(c->Handle())] = made.get();
            components.emplace_back(c.get(), made.get());
            p.to->components_.push_back(std::move(made));
            // Components are added to the list directly here, so the count must be raised by hand;
            // whatever was remembered until the count moves would otherwise stay out of date.
            ++ComponentsJoined();
        }
    }
    // Copying waits until the map is complete, so a field can point to an object or component that
    // comes later in the tree.
    for (auto& [from, to] : components) {
        for (const FieldInfo& f : from->Type().Fields()) {
            Guarded(to, "copying " + f.name, [&] { f.copy(from, to, map); });
        }
    }

    SceneObject* raw = root.get();
    raw->activeInHierarchy_ = false;
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(root));
        raw->GetTransform().Invalidate();
        // Under an inactive parent the copy stays asleep until that parent is activated.
        if (parent->activeInHierarchy_) ActivateTree(*raw);
    } else {
        // At the root the copy stands where the original stands, whatever held the original.
        if (original.Parent()) {
            const Transform& from = original.GetTransform();
            raw->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
            raw->GetTransform().SetLocalScale(from.LossyScale());
        }
        Scene* scene = scenes_->ActiveScene();
        if (!scene) scene = &scenes_->CreateScene("Untitled");
        scene->AddRoot(std::move(root));
    }
    return *raw;
}

// Destruction

void Engine::Destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    object.ForEachInSubtree(true, [](SceneObject& o) { o.destroyPending_ = true; });
    destroyQueue_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyQueue_.emplace_back(&component);
}

void Engine::DestroyImmediate(SceneObject& object) {
    object.ForEachInSubtree(true, [](SceneObject& o) { o.destroyPending_ = true; });
    DestroyNow(object);
}

void Engine::DestroyImmediate(Component& component) {
    component.destroyPending_ = true;
    DestroyNow(component);
}

// Goes through disable, OnDestroy, retire and detach, in that order. Component code runs in the
// first two, and it may destroy this same object, so `ref` is tested after each before going on.
void Engine::DestroyNow(SceneObject& object) {
    // Destroying again from a destroy notice must not notify (or recurse) a second time.
    if (!object.IsAlive() || object.destroying_) return;
    Ref<SceneObject> ref(&object);
    if (object.activeInHierarchy_) DeactivateTree(object);
    if (!ref) return;
    // Collected only after the deactivation, whose notices may have changed the tree.
    std::vector<Ref<SceneObject>> subtree;
    object.ForEachInSubtree(true, [&](SceneObject& o) { subtree.emplace_back(&o); });
    std::vector<Ref<Component>> components;
    for (const Ref<SceneObject>& o : subtree) {
        if (!o) continue;
        for (auto& c : o->components_) components.emplace_back(c.get());
    }
    // Called from a disable while the tree goes inactive, the rest of the tree still needs its disable.
    for (const Ref<Component>& c : components) {
        if (c) NotifyDisable(*c);
    }
    if (!ref) return;
    // The whole subtree is flagged before the first OnDestroy, so a notice that destroys any
    // object in it returns at the top instead of starting over.
    for (const Ref<SceneObject>& o : subtree) {
        if (o) o->destroying_ = true;
    }
    // Components whose destroy is already under way (an ancestor destroyed from a child's
    // destroy notice) have heard it once.
    std::erase_if(components,
                  [](const Ref<Component>& c) { return !c || std::exchange(c->destroying_, true); });
    for (const Ref<Component>& c : components) {
        // A component that never woke gets no OnDestroy, as it never had an OnWake to undo.
        if (c && c->woken_) Guarded(c.Get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
    if (!ref) return;
    // Children first, so nothing alive keeps a retired parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = it->Get();
        if (!o) continue;
        // Routines, step lists and systems let go of each item before it is retired, so none of
        // them keeps working on a dead one.
        routines_->StopHostedBy(*o);
        for (auto& c : o->components_) {
            if (!c->IsAlive()) continue;
            routines_->StopOwnedBy(*c);
            frameSteps_.Remove(*c);
            fixedSteps_.Remove(*c);
            lateSteps_.Remove(*c);
            for (auto& s : systems_) s->Forget(*c);
            c->Retire();
        }
        Unindex(*o);
        routines_->StopOwnedBy(*o);
        for (auto& s : systems_) s->Forget(*o);
        o->Retire();
    }
    // Detach the subtree's root; its memory waits for the end of the frame.
    std::unique_ptr<SceneObject> owned;
    // A child is owned by its parent's list, a root by its scene. Without either, nothing is moved
    // and ownership stays where it is.
    if (object.parent_) {
        auto& list = object.parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    } else if (object.scene_) {
        owned = object.scene_->TakeRoot(object);
    }
    if (owned) freedObjects_.push_back(std::move(owned));
}

// Follows the same stages as for an object. The component leaves its object's list at once, but
// its memory is kept until freedComponents_ is cleared, so a call still running inside it can
// return.
void Engine::DestroyNow(Component& component) {
    if (!component.IsAlive() || component.destroying_) return;
    Ref<Component> ref(&component);
    NotifyDisable(component);
    if (!ref) return;
    component.destroying_ = true;
    if (component.woken_) Guarded(&component, "OnDestroy", [&] { component.OnDestroy(); });
    if (!ref) return;
    routines_->StopOwnedBy(component);
    frameSteps_.Remove(component);
    fixedSteps_.Remove(component);
    lateSteps_.Remove(component);
    for (auto& s : systems_) s->Forget(component);
    component.Retire();
    auto& list = component.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        freedComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::ProcessDestroys() {
    // Destruction can queue more destruction; bounded so a component that keeps re-queuing cannot hang.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        // The queue is moved out, so a Destroy made by a notice lands in a fresh list and is
        // handled in the next round. After 16 rounds the rest waits for the next frame.
        std::vector<Ref<EngineObject>> queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<EngineObject>& ref : queue) {
            EngineObject* target = ref.Get();
            // Already gone, for example a child queued before its parent and destroyed along with
            // it.
            if (!target) continue;
            if (auto* o = dynamic_cast<SceneObject*>(target))
                DestroyNow(*o);
            else if (auto* c = dynamic_cast<Component*>(target))
                DestroyNow(*c);
        }
    }
    freedComponents_.clear();
    freedObjects_.clear();
}

void Engine::Free(std::unique_ptr<SceneObject> object) {
    freedObjects_.push_back(std::move(object));
}
void Engine::Free(std::unique_ptr<Component> component) {
    freedComponents_.push_back(std::move(component));
}

void Engine::DestroySceneObjects(Scene& scene) {
    // Destroying a root takes it out of scene.roots_, so the loop needs its own list; Refs cover a
    // root destroyed by another one's notice.
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : scene.roots_) roots.emplace_back(r.get());
    for (const Ref<SceneObject>& r : roots) {
        if (r) DestroyImmediate(*r);
    }
}

// Moves the whole tree, not just the given object, since only roots belong to a scene directly.
// Trees outside a scene or already persistent stay as they are.
void Engine::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    Scene* from = root->scene_;
    Scene& persistent = scenes_->Persistent();
    if (!from || from == &persistent) return;
    std::unique_ptr<SceneObject> owned = from->TakeRoot(*root);
    if (!owned) return;
    owned->scene_ = &persistent;
    persistent.roots_.push_back(std::move(owned));
}

// Finding

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(std::string(tag));
    return it == tagIndex_.end() ? std::vector<SceneObject*>{} : it->second;
}

// Returns the index's own list without a copy. Activating, deactivating, retagging or destroying
// an object with this tag changes it, so a loop that does so should take the copy from
// FindAllWithTag.
const std::vector<SceneObject*>& Engine::TaggedObjects(std::string_view tag) const {
    static const std::vector<SceneObject*> none;
    auto it = tagIndex_.find(std::string(tag));
    return it == tagIndex_.end() ? none : it->second;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return nullptr;
    for (SceneObject* o : it->second) {
        if (o->IsAlive()) return o;
    }
    return nullptr;
}

SceneObject* Engine::Find(std::string_view nameOrPath) const {
    std::string_view path = nameOrPath;
    // A single leading slash is dropped: "/Hud" is then searched as a plain name, while
    // "/Hud/Score" still holds a slash and is searched as a path.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.find('/') != std::string_view::npos) {
        for (Scene* scene : scenes_->Loaded()) {
            if (SceneObject* o = scene->FindPath(path); o && o->ActiveInHierarchy()) return o;
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    ForEachObject(false, [&](SceneObject& o) {
        // The first match is kept although the walk goes on to the end, so a search by name costs
        // a visit to every active object.
        if (!found && o.Name() == path) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Engine::AllObjects(bool includeInactive) const {
    std::vector<SceneObject*> out;
    ForEachObject(includeInactive, [&](SceneObject& o) { out.push_back(&o); });
    return out;
}

// The frame

void Engine::RunStarts() {
    // A start may enable more components; they start in this pass too.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        // Cleared before the checks, so that a component dropped here because it is disabled can
        // queue again at its next enable.
        c->startQueued_ = false;
        if (c->started_ || !c->enableNotified_ || c->destroyPending_ || c->object_->destroyPending_) continue;
        c->started_ = true;
        Guarded(c, "OnStart", [&] { c->OnStart(); });
        // A component that disabled itself in OnStart still counts as started; its next enable
        // puts it straight into the step lists.
        if (!c->IsAlive() || !c->enableNotified_) continue;
        frameSteps_.Add(*c);
        fixedSteps_.Add(*c);
        lateSteps_.Add(*c);
    }
    startQueue_.clear();
}

// Turns the varying frame time into whole fixed steps and carries the rest over: from an empty
// accumulator, a 0.05 s frame runs two steps of 0.02 and keeps 0.01. At time scale 0 nothing is
// added, so no step runs.
void Engine::RunFixedSteps() {
    fixedAccumulator_ += clock_.deltaTime;
    // A tiny slack keeps float drift from dropping a step at exact multiples.
    constexpr double kSlack = 1e-6;
    while (fixedAccumulator_ + kSlack >= Clock::kFixedDeltaTime) {
        fixedAccumulator_ -= Clock::kFixedDeltaTime;
        clock_.fixedTime += Clock::kFixedDeltaTime;
        // While this is set, Time::DeltaTime() and Time::Seconds() give the fixed values to
        // components and systems alike.
        clock_.inFixedStep = true;
        fixedSteps_.Run([](Component& c) { Guarded(&c, "OnFixedStep", [&] { c.OnFixedStep(); }); });
        for (auto& s : systems_) s->FixedSimulate();
        clock_.inFixedStep = false;
    }
}

// The order of the passes is what components rely on: starts come before steps, late steps after
// routines and animation, and drawing after all of these. A component enabled after RunStarts gets
// its OnStart in the next frame.
void Engine::RunFrame(double realDeltaSeconds) {
    float real = static_cast<float>(std::max(0.0, realDeltaSeconds));
    // Only game time is capped: a 2 s stall adds 2 to realTime but a third of a second to
    // unscaledTime. A negative delta counts as 0.
    float unscaled = std::min(real, Clock::kMaxDeltaTime);
    ++clock_.frame;
    clock_.realTime += real;
    clock_.unscaledDeltaTime = unscaled;
    clock_.unscaledTime += unscaled;
    clock_.deltaTime = unscaled * clock_.timeScale;
    clock_.scaledTime += clock_.deltaTime;
    // Moves a fifth of the way to the new delta each frame: from 0.02 with a delta of 0.07 it
    // becomes 0.03. The first frame has nothing to blend with and takes its delta as it is.
    clock_.smoothDeltaTime =
        clock_.frame == 1 ? clock_.deltaTime
                          : clock_.smoothDeltaTime + (clock_.deltaTime - clock_.smoothDeltaTime) * kSmoothing;

    for (auto& s : systems_) s->PreFrame();
    scenes_->ProcessPending();
    RunStarts();
    RunFixedSteps();
    frameSteps_.Run([](Component& c) { Guarded(&c, "OnStep", [&] { c.OnStep(); }); });
    routines_->ResumeFrame();
    for (auto& s : systems_) s->Animate();
    lateSteps_.Run([](Component& c) { Guarded(&c, "OnLateStep", [&] { c.OnLateStep(); }); });
    for (auto& s : systems_) s->Visibility();
    for (auto& s : systems_) s->Draw();
    routines_->ResumeEndOfFrame();
    // Comes after drawing and the end-of-frame routines, so objects queued by Destroy stay alive
    // through the whole frame.
    ProcessDestroys();
    if (quitRequested_ && !quitDone_) SendQuit();
}

// Only sets a flag; the notices go out at the end of a frame, and quitDone_ limits them to one
// time however often this is called.
void Engine::Quit() {
    quitRequested_ = true;
}

void Engine::SendQuit() {
    quitDone_ = true;
    // Gathered first as Refs, since a handler may destroy objects. Inactive objects are left out,
    // but disabled components on active ones are told too.
    std::vector<Ref<Component>> all;
    ForEachObject(false, [&](SceneObject& o) {
        for (auto& c : o.components_) all.emplace_back(c.get());
    });
    for (const Ref<Component>& c : all) {
        if (c) Guarded(c.Get(), "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
}

void Engine::SetApplicationPaused(bool paused) {
    // Repeating the current state sends nothing. This call only stores the flag and sends the
    // notices; RunFrame does not read paused_.
    if (paused == paused_) return;
    paused_ = paused;
    std::vector<Ref<Component>> all;
    ForEachObject(false, [&](SceneObject& o) {
        for (auto& c : o.components_) all.emplace_back(c.get());
    });
    for (const Ref<Component>& c : all) {
        if (c) Guarded(c.Get(), "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

}  // namespace sl
