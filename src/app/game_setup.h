#pragma once
/// Start-up shared by the game and the drive tool: folders, the engine with its systems in frame
/// order, the component types, the preference store, the content's scenes and the start scene.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/mixer.h"

namespace sl {

class Engine;
class PrefStore;
class SceneFiles;
class SceneLoad;
class DataFolders;

struct GameOptions {
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> userDir;
    /// The scene the game opens with.
    std::string scene = "Start";
    /// Without one the default seed is used, so runs repeat.
    std::optional<std::uint64_t> seed;
    /// Draw pictures (the game, screenshots of scripted runs); the window must be open first.
    bool picture = false;
    /// Scripted runs mix into the loopback device: silent, and the same every run.
    AudioOutput sound = AudioOutput::Device;
    /// Scripted runs on a virtual clock: a frame waits for the peer's answer to what was sent.
    bool lockstepNetwork = false;
};

/// A set-up game: owns the engine, the content's scene files and the open preference store.
class Game {
public:
    /// Name of the scene that runs first where the content has it.
    static constexpr const char* kBootScene = "Boot";
    static constexpr const char* kPrefsFile = "prefs.db";

    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& GetEngine() { return *engine_; }
    SceneFiles& Content() { return *content_; }
    PrefStore& Prefs() { return *prefs_; }
    const DataFolders& Folders() const { return *folders_; }
    const GameOptions& Options() const { return options_; }

    /// Asks for the first scene: "Boot" where the content has it, else the options' scene. It
    /// loads in the next frame; false (logged) when no such scene exists.
    bool LoadStartScene();
    /// The load asked for by LoadStartScene, to tell when it is done or failed.
    const SceneLoad* StartLoad() const { return startLoad_.get(); }

    /// A normal quit: quit notices go out in one last frame of `frameSeconds`, then preferences are saved.
    void Quit(double frameSeconds);

private:
    friend std::unique_ptr<Game> CreateEngine(const GameOptions& options);
    explicit Game(GameOptions options);

    GameOptions options_;
    std::unique_ptr<DataFolders> folders_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<SceneFiles> content_;
    std::unique_ptr<Engine> engine_;  // last: goes first, while content and prefs still exist
    std::shared_ptr<SceneLoad> startLoad_;
};

/// Sets up a game without loading a scene; none, with the reason logged, when the folders or the
/// project settings cannot be used.
std::unique_ptr<Game> CreateEngine(const GameOptions& options);

}  // namespace sl
