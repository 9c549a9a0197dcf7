#pragma once
/// Scenes and templates read from the content folder: Scenes/<name>.json holds a list of objects,
/// Templates/<name>.json one object, Settings/project.json the tags and layers. The format is
/// described for level authors in docs/level-format.md.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/project_settings.h"
#include "platform/storage/data_folders.h"

namespace sl {

class Engine;
class Scene;
class SceneObject;

/// Builds scenes and templates from content files. Every problem is logged naming the file, the
/// object's path and the field, and fails the whole load, so the scene that is running stays.
/// Keep it alive as long as the engine it is installed in may load.
class SceneFiles {
public:
    /// Whether the picture, model or sound `name` exists; `kind` is "picture", "model" or "sound".
    using AssetCheck = std::function<bool(std::string_view kind, std::string_view name)>;

    explicit SceneFiles(std::filesystem::path contentRoot);
    ~SceneFiles();
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

    /// Reads content/Settings/project.json into the engine's layers and the tag list; false + logged error on
    /// failure.
    bool LoadProjectSettings(Engine& engine);
    /// Installs the scene and template builders into engine.Scenes() and engine.Templates().
    void Install(Engine& engine);
    bool SceneExists(std::string_view name) const;
    /// Names of the scene files, sorted.
    std::vector<std::string> SceneNames() const;
    /// Loads every scene and template without waking anything; logs each error; returns the error count.
    int CheckAll(Engine& engine);
    /// Builds one scene from text (tests, tools); errors name `fileLabel`. Nothing is added on failure;
    /// into a loaded scene each root wakes as it is added.
    bool BuildFromText(std::string_view text, const std::string& fileLabel, Scene& into);

    /// Asked for each asset that level data names; without one every asset counts as present.
    void SetAssetCheck(AssetCheck check) { assetCheck_ = std::move(check); }
    const ProjectSettings& Settings() const { return settings_; }

private:
    friend class SceneLoader;

    bool BuildScene(const std::string& name, Scene& into);
    std::unique_ptr<SceneObject> BuildTemplate(const std::string& name);
    std::vector<std::string> TemplateNames() const;
    bool TemplateFileExists(std::string_view name) const;
    /// Logs an error that belongs to no object and counts it.
    void Report(const std::string& message);

    DataFolders folders_;
    ProjectSettings settings_;
    AssetCheck assetCheck_;
    /// Under CheckAll a missing asset is an error rather than a warning.
    bool strictAssets_ = false;
    int errorCount_ = 0;
    /// Set while a reference asks for a template: it reports a missing file itself, naming its field.
    bool quietMissingTemplate_ = false;
    /// Templates being built on their own, innermost last, with their finished objects: a
    /// "template:" reference to one of them points at that object instead of rebuilding it.
    std::vector<std::pair<std::string, SceneObject*>> standalone_;
};

}  // namespace sl
