/*
 * Objects form a tree here: a parent's children_ or a scene's roots_ holds the owning pointer,
 * while parent_ and scene_ are raw links back up. Changes are recorded on the object first and
 * then handed to Engine::Current(), which activates or deactivates whole subtrees.
 * activeInHierarchy_ is only read here, so SetActive and SetParent compare it with the wanted
 * state to decide whether the engine has to be called. Messages all end in Deliver; the upward and
 * downward forms just choose which objects it runs on.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/component_census.h"
#include "platform/scene/engine.h"
#include "platform/scene/errors.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

// Finds the object by address and moves its owner out before erasing the slot, so the object
// survives the erase. The other siblings keep their order; null means it was not in this list.
std::unique_ptr<SceneObject> TakeFrom(std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject& o) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> taken = std::move(*it);
    list.erase(it);
    return taken;
}

/// Argument-reading context for messages: references resolve at once against the loaded scenes.
class MessageReader final : public FieldReader {
public:
    MessageReader(std::string where, EngineObject* passed) : where_(std::move(where)), passed_(passed) {}
    void Error(std::string_view message) override { log::Error("{}: message argument: {}", where_, message); }
    // Nothing is deferred despite the name: the path is looked up now, and when no object is found
    // assign is not called.
    void ResolveLater(std::string path,
                      std::function<std::optional<std::string>(SceneObject*)> assign) override {
        SceneObject* found = Engine::Current().Find(path);
        if (!found) return Error("no object at \"" + path + "\"");
        if (auto problem = assign(found)) Error(*problem);
    }
    std::optional<int> LayerIndex(std::string_view name) override {
        int i = Engine::Current().Layers().Index(name);
        return i < 0 ? std::nullopt : std::optional<int>(i);
    }
    std::string LayerName(int index) override { return Engine::Current().Layers().Name(index); }
    EngineObject* PassedObject() override { return passed_; }

private:
    std::string where_;
    EngineObject* passed_;
};

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag goes along with the call because tag_ already holds the new one by the time the
    // index is updated.
    std::string old = std::exchange(tag_, std::move(tag));
    if (indexed_) Engine::Current().RetagIndexed(*this, old);
}

void SceneObject::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++LayersChanged();
}

// Climbs to the root because scene_ is null on children. The result is null while the root belongs
// to no scene.
Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine& engine = Engine::Current();
    // An object under an inactive parent is already inactive in the hierarchy, so clearing its own
    // flag needs no engine call.
    if (!active) {
        if (activeInHierarchy_) engine.DeactivateTree(*this);
        return;
    }
    if (destroyPending_) return;
    Scene* scene = GetScene();
    // A child follows its parent's state, a root follows whether its scene is loaded. Under an
    // inactive parent, SetActive(true) therefore only records the flag.
    bool parentLive = parent_ ? parent_->activeInHierarchy_ : (scene && scene->IsLoaded());
    if (parentLive) engine.ActivateTree(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // IsChildOf does not count the object itself, hence the separate equality test. A cycle would
    // make every walk up parent_ endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        log::Warn("{}: cannot become a child of its own descendant {}", Path(), parent->Path());
        return;
    }
    // Pose and scene must be read before the object is unlinked, since both depend on the old
    // ancestors.
    Mat4 oldWorld = transform_.LocalToWorld();
    Quat oldRotation = transform_.Rotation();
    Scene* oldScene = GetScene();

    std::unique_ptr<SceneObject> self =
        parent_ ? TakeFrom(parent_->children_, *this) : (oldScene ? oldScene->TakeRoot(*this) : nullptr);
    if (!self) return;  // not owned by a scene or parent: a template being built
    bool wasLive = activeInHierarchy_;

    if (parent) {
        parent_ = parent;
        // Only roots carry a scene_, so it is cleared under a parent and set again when the object
        // becomes a root.
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        Scene* target = oldScene ? oldScene : Engine::Current().Scenes().ActiveScene();
        scene_ = target;
        target->roots_.push_back(std::move(self));
    }
    if (keepWorldPose) {
        transform_.KeepWorldUnder(parent ? &parent->transform_ : nullptr, oldWorld, oldRotation);
    } else {
        transform_.Invalidate();
    }

    Scene* scene = GetScene();
    // Liveness is worked out again from the new place and compared with wasLive. Moving between
    // two active parents notifies nothing; moving from an active to an inactive one deactivates
    // the subtree.
    bool nowLive = activeSelf_ && !destroyPending_ &&
                   (parent_ ? parent_->activeInHierarchy_ : (scene && scene->IsLoaded()));
    if (wasLive && !nowLive) Engine::Current().DeactivateTree(*this);
    if (!wasLive && nowLive) Engine::Current().ActivateTree(*this);
}

std::size_t SceneObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    std::unique_ptr<SceneObject> self = TakeFrom(list, *this);
    // Clamped after removal, so the index counts positions among the remaining siblings: in A, B,
    // C, moving A to 1 gives B, A, C, and moving it to 5 clamps to 2 and gives B, C, A.
    index = std::min(index, list.size());
    list.insert(list.begin() + std::ptrdiff_t(index), std::move(self));
}

// Consumes one path part per turn. Empty parts and "." are skipped, so "Arm//Hand" equals
// "Arm/Hand" and an empty path returns this object; ".." climbs and fails above the root. The
// first living child with a matching name is taken without backtracking: if only a second "Arm"
// has a "Hand", "Arm/Hand" yields null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
            if (!at) return nullptr;
            continue;
        }
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->IsAlive() && child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, const TypeInfoBase& type) {
    if (type.Single()) {
        // For a single-instance type the existing component is returned and the one passed in is
        // destroyed on return, so callers must use the returned reference.
        for (const auto& c : components_) {
            if (c->IsAlive() && type.Fits(*c)) {
                log::Warn("{}: already has a {}; another is not added", Path(), type.Name());
                return *c;
            }
        }
    }
    // Owner and type are set before waking, because the component's code may ask for either.
    component->object_ = this;
    component->type_ = &type;
    Component& added = *component;
    components_.push_back(std::move(component));
    ++ComponentsJoined();
    if (activeInHierarchy_ && !destroyPending_) Engine::Current().WakeComponent(added);
    return added;
}

void SceneObject::SendMessage(std::string_view name, const Value& argument) {
    Deliver(name, argument, nullptr);
}
void SceneObject::SendMessageUpwards(std::string_view name, const Value& argument) {
    DeliverUpwards(name, argument, nullptr);
}
void SceneObject::BroadcastMessage(std::string_view name, const Value& argument) {
    DeliverDown(name, argument, nullptr);
}

Value SceneObject::PassedPath(const EngineObject* passed) {
    return passed ? Value(detail::PathOf(passed)) : Value();
}

void SceneObject::Deliver(std::string_view name, const Value& argument, EngineObject* passed) {
    if (!activeInHierarchy_) return;
    // Receivers may add or remove components; walk by index over handles taken up front.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : components_) {
        if (c->IsAlive() && c->type_->FindOperation(name)) receivers.emplace_back(c.get());
    }
    // A receiver may destroy the object passed: it is passed only while it lives.
    Ref<EngineObject> alive(passed);
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (!c) continue;
        // The raw pointer tells "no argument" from "argument destroyed": with none, delivery goes
        // on, but once a given one has died the remaining receivers are skipped.
        if (passed && !alive) return;
        const OperationInfo* op = c->type_->FindOperation(name);
        MessageReader reader(c->DebugName(), passed);
        Guarded(c, name, [&] { op->call(c, argument, reader); });
    }
}

void SceneObject::DeliverUpwards(std::string_view name, const Value& argument, EngineObject* passed) {
    Ref<SceneObject> at(this);
    while (at) {
        // The parent is noted before delivery, so a receiver that moves or destroys this object
        // does not divert the walk. Inactive objects are passed over by Deliver, yet the climb
        // continues.
        Ref<SceneObject> parent(at->parent_);
        at->Deliver(name, argument, passed);
        at = parent;
    }
}

void SceneObject::DeliverDown(std::string_view name, const Value& argument, EngineObject* passed) {
    // Targets are fixed before the first call, so objects added by a receiver are not reached.
    // Those destroyed meanwhile are skipped here, and those switched off are refused by Deliver.
    std::vector<Ref<SceneObject>> targets;
    ForEachInSubtree(false, [&](SceneObject& o) { targets.emplace_back(&o); });
    for (const Ref<SceneObject>& t : targets) {
        if (t) t->Deliver(name, argument, passed);
    }
}

}  // namespace sl
