#include "app/game_setup.h"

#include "app/component_types.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/host/desktop_host.h"
#include "platform/host/host_system.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/net/net_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/animation_channels.h"
#include "platform/render/assets.h"
#include "platform/render/material.h"
#include "platform/render/model.h"
#include "platform/render/render_system.h"
#include "platform/render/shared_textures.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/type_info.h"
#include "platform/scene/visibility.h"
#include "platform/storage/data_folders.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_system.h"

namespace sl {
namespace {

/// Whether a picture, model, material or sound that level data names is there to load.
bool AssetExists(std::string_view kind, std::string_view name) {
    if (kind == "picture") return PictureExists(name);
    if (kind == "model") return Model::Exists(name);
    if (kind == "material") return Material::Exists(name);
    if (kind == "sound") {
        AudioSystem* audio = AudioSystem::Current();
        return !audio || audio->Clips().Exists(name);
    }
    return true;
}

}  // namespace

std::unique_ptr<Game> CreateEngine(const GameOptions& options) {
    std::optional<DataFolders> folders = DataFolders::Locate({options.contentDir, options.userDir});
    if (!folders) return nullptr;
    if (!FolderExists(folders->Content())) {
        log::Error("no content folder at {}", folders->Content().string());
        return nullptr;
    }

    std::unique_ptr<Game> game(new Game(options));
    game->folders_ = std::make_unique<DataFolders>(*folders);
    DataFolders::SetCurrent(game->folders_.get());
    game->prefs_ = PrefStore::Open(folders->User() / Game::kPrefsFile);
    SetPrefs(game->prefs_.get());

    RegisterComponentTypes(TypeRegistry::Get());
    game->engine_ = std::make_unique<Engine>();
    Engine& engine = *game->engine_;
    // Systems act in the order they are added: input comes first in the frame.
    engine.AddSystem<InputSystem>();
    // No publisher SDK runs on the desktop: its stand-in answers the game's calls.
    engine.AddSystem<HostSystem>(std::make_unique<DesktopHost>());
    engine.AddSystem<NetSystem>().SetLockstep(options.lockstepNetwork);
    engine.AddSystem<PhysicsWorld>();
    engine.AddSystem<VisibilitySystem>();
    // Material values, models' nodes and their clips are the drawing module's; drawn or not, they
    // animate.
    ConnectAnimation(engine.AddSystem<AnimationSystem>(AnimationOptions{folders->Content()}).Library());
    AudioOptions sound;
    sound.output = options.sound;
    sound.content = folders->Content();
    engine.AddSystem<AudioSystem>(sound);
    // Drawing uses the window's context, so the caller opens the window first.
    if (options.picture) engine.AddSystem<RenderSystem>();
    // Drawn over the scene; the window gives it a drawer.
    engine.AddSystem<UiSystem>();
    // The engine reset reseeds with the default; a chosen seed gives its own repeatable run.
    Random::Default().Reseed(options.seed.value_or(Random::kDefaultSeed));

    RenderAssets::SetContentFolder(folders->Content());
    game->content_ = std::make_unique<SceneFiles>(folders->Content());
    game->content_->SetAssetCheck(AssetExists);
    if (!game->content_->LoadProjectSettings(engine)) return nullptr;
    if (!engine.System<InputSystem>()->SetBindings(game->content_->Settings(), "Settings/project.json"))
        return nullptr;
    game->content_->Install(engine);
    return game;
}

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() {
    engine_.reset();
    if (prefs_) prefs_->Close();
    SetPrefs(nullptr);
    if (DataFolders::Current() == folders_.get()) DataFolders::SetCurrent(nullptr);
}

bool Game::LoadStartScene() {
    engine_->Scenes().SetOpeningScene(options_.scene);
    std::string first = content_->SceneExists(kBootScene) ? kBootScene : options_.scene;
    if (!content_->SceneExists(first)) {
        log::Error("no scene \"{}\" in {}", first, folders_->Content().string());
        return false;
    }
    startLoad_ = engine_->Scenes().LoadSceneAsync(first);
    return true;
}

void Game::Quit(double frameSeconds) {
    if (!engine_->HasQuit()) {
        engine_->Quit();
        engine_->RunFrame(frameSeconds);
    }
    prefs_->Save();
}

}  // namespace sl
