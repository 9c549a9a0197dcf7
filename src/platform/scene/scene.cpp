/*
 * Holds the loaded scenes and turns queued requests into scene changes. LoadScene and UnloadScene
 * only record what is wanted; ProcessPending does the work, unloading first, then building loads
 * through the scene builder and activating them once allowed. A scene's loaded flag decides
 * whether a root added to it wakes at once or waits for activation. The persistent scene is kept
 * apart from the list, so single loads leave it alone. The template library builds objects by name
 * on first request and keeps them.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

/// Rounds of destruction an unloading scene gets for objects its destroy notices make.
constexpr int kUnloadRounds = 16;

}  // namespace

// Scene

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject& added = *object;
    object->parent_ = nullptr;
    object->scene_ = this;
    roots_.push_back(std::move(object));
    added.GetTransform().Invalidate();
    if (loaded_) Engine::Current().ActivateTree(added);
    return added;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> taken = std::move(*it);
    roots_.erase(it);
    taken->scene_ = nullptr;
    return taken;
}

SceneObject* Scene::FindPath(std::string_view path) const {
    auto slash = path.find('/');
    // For "A/B/C", `first` is "A" and "B/C" goes to FindChild. Roots may share a name: if one "A"
    // has no such child, the next is tried.
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (!root->IsAlive() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Scene manager

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", 0, Scene::Kind::Persistent)) {
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::LoadScene(const std::string& name, LoadMode mode) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    load->mode_ = mode;
    pending_.push_back(std::move(load));
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name, LoadMode mode) {
    LoadScene(name, mode);
    return pending_.back();
}

void SceneManager::UnloadScene(const std::string& name) {
    pendingUnloads_.push_back(name);
}

Scene* SceneManager::Find(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->Name() == name) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::Loaded() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        if (s->loaded_) out.push_back(s.get());
    }
    out.push_back(persistent_.get());
    return out;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    auto scene = std::make_unique<Scene>(name, nextHandle_++);
    scene->loaded_ = true;
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    if (!active_) active_ = &ref;
    return ref;
}

bool SceneManager::Build(SceneLoad& load) {
    auto scene = std::make_unique<Scene>(load.name_, nextHandle_++);
    bool ok = builder_ && builder_(load.name_, *scene);
    if (!builder_) log::Error("no scene source: cannot load \"{}\"", load.name_);
    if (!ok) {
        // The running scene stays; the half-built one goes without ever waking.
        for (auto& root : scene->roots_) engine_.Free(std::move(root));
        scene->roots_.clear();
        // A failed load also counts as done with full progress, so ProcessPending drops it and
        // code polling it is not left waiting.
        load.failed_ = true;
        load.done_ = true;
        load.progress_ = 1;
        return false;
    }
    load.built_ = std::move(scene);
    load.progress_ = 0.9f;
    return true;
}

void SceneManager::Unload(Scene& scene) {
    // Copied because erasing the scene from the list frees it, and the notice at the end still
    // needs the name.
    std::string name = scene.Name();
    // Destroy notices may make objects in the scene that is going; they go with it, notified.
    // Bounded, so a notice that keeps making objects cannot hang the load.
    for (int round = 0; round < kUnloadRounds && scene.RootCount() > 0; ++round)
        engine_.DestroySceneObjects(scene);
    scene.loaded_ = false;
    // What is made from here on never wakes, so it is freed with the scene without notices.
    engine_.DestroySceneObjects(scene);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
    if (active_ == &scene) active_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    // The loop does not stop at the first match, so the last loaded scene wins: with A, B and C
    // loaded and A active, unloading A makes C active.
    if (!active_) {
        for (const auto& s : scenes_) {
            if (s->loaded_) active_ = s.get();
        }
    }
    sceneUnloaded.Invoke(name);
}

void SceneManager::Activate(SceneLoad& load) {
    if (load.mode_ == LoadMode::Single) {
        // Unload erases from `scenes_`, so the loop walks a copy of the pointers. The new scene
        // joins the list only afterwards and is not unloaded with the old ones.
        std::vector<Scene*> old;
        for (const auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) Unload(*s);
    }
    std::unique_ptr<Scene> owned = std::move(load.built_);
    Scene& scene = *owned;
    scenes_.push_back(std::move(owned));
    if (load.mode_ == LoadMode::Single || !active_) active_ = &scene;
    // The scene is listed and marked loaded before its objects wake, so code they run can find it,
    // and roots they add to it are activated at once.
    scene.loaded_ = true;
    std::vector<SceneObject*> roots;
    for (auto& r : scene.roots_) roots.push_back(r.get());
    engine_.ActivateTrees(roots);
    load.progress_ = 1;
    load.done_ = true;
    sceneLoaded.Invoke(scene, load.mode_);
}

void SceneManager::ProcessPending() {
    // Taking the queue out first means an unload requested by a destroy notice waits for the next
    // call instead of changing the vector under the loop.
    for (const std::string& name : std::exchange(pendingUnloads_, {})) {
        if (Scene* s = Find(name)) Unload(*s);
    }
    // Higher priority first; loads already built wait only for their activation.
    std::vector<std::shared_ptr<SceneLoad>> due = pending_;
    // Priorities 0, 5, 0 run as the 5, then the two zeros in request order. Sorting a copy leaves
    // LoadScene free to append to `pending_` while scenes activate.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a->priority_ > b->priority_; });
    for (const auto& load : due) {
        if (!load->built_ && !load->done_ && !Build(*load)) continue;
        if (load->allowActivation_ && load->built_) Activate(*load);
    }
    std::erase_if(pending_, [](const auto& l) { return l->done_; });
}

void SceneManager::Shutdown() {
    pending_.clear();
    std::vector<Scene*> all;
    for (const auto& s : scenes_) all.push_back(s.get());
    // Persistent objects go last, and the scenes themselves are freed only after these passes, so
    // a destroy notice can still find a scene by name. No sceneUnloaded notice is sent here.
    for (Scene* s : all) engine_.DestroySceneObjects(*s);
    engine_.DestroySceneObjects(*persistent_);
    scenes_.clear();
    active_ = nullptr;
}

// Templates

TemplateLibrary::~TemplateLibrary() = default;

Ref<SceneObject> TemplateLibrary::Get(const std::string& name) {
    for (auto& [n, object] : templates_) {
        if (n == name) return Ref<SceneObject>(object.get());
    }
    if (!builder_) return {};
    // `building_` is the stack of names under construction. If building A asks for B and B asks
    // for A, it holds A and B, and the second request for A gets an empty reference instead of
    // recursing without end.
    if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
        log::Error("template \"{}\" includes itself", name);
        return {};
    }
    building_.push_back(name);
    std::unique_ptr<SceneObject> built = builder_(name);
    building_.pop_back();
    // A failed build is not remembered, so the next Get for this name calls the builder again.
    if (!built) return {};
    return Add(name, std::move(built));
}

Ref<SceneObject> TemplateLibrary::Add(const std::string& name, std::unique_ptr<SceneObject> object) {
    Ref<SceneObject> ref(object.get());
    templates_.emplace_back(name, std::move(object));
    return ref;
}

void TemplateLibrary::Clear() {
    templates_.clear();
}

}  // namespace sl
