#pragma once
/// The shipped player standing on a long ledge of a level "Level_1" under an orthographic camera
/// that looks along +z, with input routed; each test adds its own pieces after the player.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/shipped_player_level.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl::test {

class LocksLevel : public ShippedPlayerLevel {
protected:
    /// `objects`: scene objects in JSON after the ledge; `templates`: shipped templates they use.
    LocksLevel(std::string_view objects, std::initializer_list<const char*> templates)
        : ShippedPlayerLevel(templates) {
        std::string scene(R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [0, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1,
                     "cameraDistance": 20, "cameraOrtho": true, "orthoSize": 6, "playerOrientation": 30}]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0]},
  {"name": "Ledge", "template": "Platform", "position": [0, -0.5, 0], "scale": [80, 1, 3]},)");
        scene.append(objects).append("]}");
        WriteScene("Level_1", scene);
    }

    /// Loads the level and waits for the player's first landing and the input it gives back.
    void BeginLevel() {
        Start("Level_1");
        level = LevelManager::Instance();
        game = GameManager::Instance();
        input = InputManager::Instance();
        ASSERT_TRUE(level && game && input);
        SceneObject* object = GetEngine().FindWithTag("Player");
        ASSERT_TRUE(object);
        player = object->GetComponent<CharacterBehavior>();
        controller = object->GetComponent<QuilloController>();
        ASSERT_TRUE(player && controller);
        for (int i = 0; i < 60 && (input->ForbidInput || !controller->State().IsGrounded()); ++i) Frames(1);
        ASSERT_TRUE(controller->State().IsGrounded()) << "the spawn lands";
        ASSERT_FALSE(input->ForbidInput) << "the spawn gives input back";
    }
    /// Puts the player at x on the ledge for a few fixed steps.
    void PlayerAt(float x, int frames = 2) {
        player->GetTransform().SetPosition(Vec3(x, 0, 0));
        Frames(frames);
    }
    /// An object by path, active or not; a controller's object also by the name it had before
    /// waking (controllers add "_N" to it).
    SceneObject& Piece(std::string_view path) {
        SceneObject* object = nullptr;
        for (SceneObject* candidate : GetEngine().AllObjects(true)) {
            std::string at = candidate->Path();
            if (at.starts_with('/')) at.erase(0, 1);
            if (at == path) object = candidate;
            const std::size_t mark = at.rfind('_');
            const bool renamed = mark != std::string::npos && mark + 1 < at.size() &&
                                 at.find_first_not_of("0123456789", mark + 1) == std::string::npos;
            if (!object && renamed && at.substr(0, mark) == path) object = candidate;
        }
        EXPECT_TRUE(object) << "no object " << path;
        if (!object) throw std::runtime_error("no such object");
        return *object;
    }
    template <class T>
    T& Get(std::string_view path) {
        T* component = Piece(path).GetComponent<T>();
        EXPECT_TRUE(component) << path;
        if (!component) throw std::runtime_error("no such component");
        return *component;
    }

    InputManager* input = nullptr;
};

}  // namespace sl::test
