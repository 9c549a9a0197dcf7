#pragma once
/// Scenes and their loading. A load never takes effect inside the call that asks for it: it
/// happens at the frame's pending-loads step. A background load with activation held reports
/// exactly 0.9 until it is allowed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/event.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Engine;

class Scene {
public:
    enum class Kind { Normal, Persistent };

    Scene(std::string name, int handle, Kind kind = Kind::Normal)
        : name_(std::move(name)), handle_(handle), kind_(kind) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    /// Loaded scenes have their objects live; a scene being built is not yet loaded.
    bool IsLoaded() const { return loaded_; }
    bool IsPersistent() const { return kind_ == Kind::Persistent; }

    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t i) const { return *roots_[i]; }
    /// Adds a root object; in a loaded scene an active one wakes inside the call.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> object);
    /// Takes a root out of this scene without destroying it.
    std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
    /// A root by name, or a path from the roots.
    SceneObject* FindPath(std::string_view path) const;

private:
    friend class SceneManager;
    friend class Engine;
    friend class SceneObject;

    std::string name_;
    int handle_;
    Kind kind_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

enum class LoadMode { Single, Additive };

/// A scene load in progress.
class SceneLoad {
public:
    /// 0 to 0.9 while building, exactly 0.9 while activation is held, 1 once done.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    const std::string& SceneName() const { return name_; }
    bool Failed() const { return failed_; }

private:
    friend class SceneManager;
    std::string name_;
    LoadMode mode_ = LoadMode::Single;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool allowActivation_ = true;
    int priority_ = 0;
    std::unique_ptr<Scene> built_;
};

class SceneManager {
public:
    /// Builds a named scene's objects into `scene`; returns false (having logged why) on failure.
    using Builder = std::function<bool(const std::string& name, Scene& scene)>;
    /// Whether the content has a scene of that name; nothing is built or logged.
    using Catalog = std::function<bool(const std::string& name)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    void SetCatalog(Catalog catalog) { catalog_ = std::move(catalog); }
    /// False without a catalog.
    bool Exists(const std::string& name) const { return catalog_ && catalog_(name); }
    /// The scene the program opens with once its boot scene is done.
    const std::string& OpeningScene() const { return openingScene_; }
    void SetOpeningScene(std::string name) { openingScene_ = std::move(name); }
    /// Loads at the next pending-loads step of the frame.
    void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    /// Builds in the background; activation waits while `SetAllowActivation(false)`.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    /// Removes a loaded scene and destroys its objects at the next pending-loads step.
    void UnloadScene(const std::string& name);

    Scene* ActiveScene() const { return active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    Scene* Find(std::string_view name) const;
    /// Loaded scenes in load order, the persistent one last.
    std::vector<Scene*> Loaded() const;
    Scene& Persistent() { return *persistent_; }
    /// An empty loaded scene made on the spot (tests and tools).
    Scene& CreateScene(const std::string& name);

    /// Runs the loads that are due; the engine calls it once a frame.
    void ProcessPending();
    /// Destroys every scene (engine shutdown).
    void Shutdown();

    /// After a scene's objects have woken, before their starts.
    Event<Scene&, LoadMode> sceneLoaded;
    Event<const std::string&> sceneUnloaded;

private:
    bool Build(SceneLoad& load);
    void Activate(SceneLoad& load);
    void Unload(Scene& scene);

    Engine& engine_;
    Builder builder_;
    Catalog catalog_;
    std::string openingScene_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> pending_;
    std::vector<std::string> pendingUnloads_;
    int nextHandle_ = 1;
};

/// Objects kept outside every scene that scenes clone: never woken, never found.
class TemplateLibrary {
public:
    /// Builds one template's object; returns nullptr (having logged why) on failure.
    using Builder = std::function<std::unique_ptr<SceneObject>(const std::string& name)>;

    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    /// The template object, built on first use; empty when it cannot be built.
    Ref<SceneObject> Get(const std::string& name);
    /// Adds a ready template (tests, tools).
    Ref<SceneObject> Add(const std::string& name, std::unique_ptr<SceneObject> object);
    void Clear();
    ~TemplateLibrary();

private:
    Builder builder_;
    std::vector<std::pair<std::string, std::unique_ptr<SceneObject>>> templates_;
    std::vector<std::string> building_;  // refuses a template that includes itself
};

}  // namespace sl
