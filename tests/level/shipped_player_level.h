#pragma once
/// A level played by the shipped player: its start-up files, sounds, animations and templates in a
/// scratch content folder, and a start that waits for the spawned player to land.

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl::test {

/// A level scene for the shipped player: the game and level managers (no intro wait), a fixed
/// orthographic camera looking along +z, the input router, a fixed start checkpoint and the player
/// at `startX` on the x axis, then `objects` (scene objects in JSON, separated by commas).
inline std::string ShippedPlayerScene(std::string_view objects, float startX = 0) {
    const std::string x = std::to_string(startX);
    return std::string(R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [)") +
           x + R"(, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1,
                     "cameraDistance": 20}]}]},
  {"name": "Player", "template": "Player", "position": [)" +
           x + R"(, 0, 0]},
)" + std::string(objects) +
           "]}";
}

class ShippedPlayerLevel : public GameFixture {
protected:
    /// The shipped files a level with the real player reads, `files` besides, and the templates of
    /// the player, platform and checkpoint with `templates`.
    ShippedPlayerLevel(std::initializer_list<const char*> templates,
                       std::initializer_list<const char*> files = {}) {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Audio/Sfx", "Animators", "Animations",
                                 "Materials", "Scenes/LoadingScreen.json"})
            UseShipped(file);
        for (const char* file : files) UseShipped(file);
        for (const char* name : {"Player", "Dust", "Squeeze", "Platform", "CheckPoint"})
            UseShipped("Templates/" + std::string(name) + ".json");
        for (const char* name : templates) UseShipped("Templates/" + std::string(name) + ".json");
    }

    /// Starts `scene` and runs until the spawned player stands, then a few frames more.
    void StartAndLand(const std::string& scene = "Level_1") {
        Start(scene);
        game = GameManager::Instance();
        level = LevelManager::Instance();
        ASSERT_TRUE(game && level);
        SceneObject* object = GetEngine().FindWithTag("Player");
        ASSERT_TRUE(object);
        player = object->GetComponent<CharacterBehavior>();
        controller = object->GetComponent<QuilloController>();
        ASSERT_TRUE(player && controller);
        for (int i = 0; i < 60 && !controller->State().IsGrounded(); ++i) Frames(1);
        ASSERT_TRUE(controller->State().IsGrounded()) << "the spawn lands";
        Frames(5);
    }

    /// Runs frames until `done` holds or `limit` frames have passed; true when it held.
    template <class F>
    bool FramesUntil(int limit, F done) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    GameManager* game = nullptr;
    LevelManager* level = nullptr;
    CharacterBehavior* player = nullptr;
    QuilloController* controller = nullptr;
};

}  // namespace sl::test
