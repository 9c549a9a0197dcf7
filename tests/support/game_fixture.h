#pragma once
/// A real game, set up as the program sets it up, over a scratch content folder that holds the
/// shipped project settings and sound events plus whatever scenes, templates and files a test
/// writes. Frames run on a virtual clock at 30 frames a second; sound goes to the loopback device.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_setup.h"
#include "platform/host/desktop_host.h"
#include "platform/host/host_system.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/scratch_folder.h"

namespace sl::test {

class GameFixture : public testing::Test {
protected:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    GameFixture() {
        for (const char* shipped : {"Settings/project.json", "Audio/events.json"}) UseShipped(shipped);
    }

    /// Copies a shipped file or folder of the real content into the scratch content.
    void UseShipped(const std::string& relative) {
        const std::filesystem::path from = std::filesystem::path(SL_CONTENT_DIR) / relative;
        const std::filesystem::path to = content.Path() / relative;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy(
            from, to,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void WriteContent(const std::string& relative, std::string_view text) {
        const std::filesystem::path path = content.Path() / relative;
        ASSERT_TRUE(CreateFolders(path.parent_path()));
        ASSERT_TRUE(WriteFileAtomic(path, std::string(text)));
    }
    void WriteScene(const std::string& name, std::string_view json) {
        WriteContent("Scenes/" + name + ".json", json);
    }
    void WriteTemplate(const std::string& name, std::string_view json) {
        WriteContent("Templates/" + name + ".json", json);
    }

    /// Sets the game up (the first time) and loads `scene`, running the frame that loads it.
    void Start(const std::string& scene) {
        if (!game) {
            GameOptions options;
            options.contentDir = content.Path();
            options.userDir = user.Path();
            options.scene = scene;
            options.sound = AudioOutput::Loopback;
            game = CreateEngine(options);
            ASSERT_TRUE(game) << "the game did not set up";
        }
        GetEngine().Scenes().LoadScene(scene);
        Frames(1);
    }
    void Frames(int count, double seconds = kFrameSeconds) {
        for (int i = 0; i < count; ++i) GetEngine().RunFrame(seconds);
    }
    Engine& GetEngine() { return game->GetEngine(); }
    /// A real key press or release, seen by the next frame.
    void Key(const char* key, bool down) {
        GetEngine().System<InputSystem>()->Push(
            InputEvent::Key(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, *KeyCodeOf(key)));
    }
    /// An active object by name or path; fails the test when there is none.
    SceneObject& Object(std::string_view path) {
        SceneObject* object = GetEngine().Find(path);
        EXPECT_TRUE(object) << "no active object " << path;
        if (!object) throw std::runtime_error("no such object");
        return *object;
    }
    /// The desktop's stand-in for the host activity (none once a test has taken it away).
    DesktopHost* Host() { return dynamic_cast<DesktopHost*>(GetEngine().System<HostSystem>()->Activity()); }
    /// Whether the game has called `method` of the host.
    bool HostCalled(std::string_view method) {
        DesktopHost* host = Host();
        return host && std::ranges::find(host->Calls(), method) != host->Calls().end();
    }
    std::string ActiveSceneName() {
        Scene* active = GetEngine().Scenes().ActiveScene();
        return active ? active->Name() : std::string();
    }

    ScratchFolder content;
    ScratchFolder user;
    std::unique_ptr<Game> game;
};

}  // namespace sl::test
