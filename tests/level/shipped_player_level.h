#pragma once
/// A level played by the shipped player: its start-up files, sounds, animations and templates in a
/// scratch content folder, and a start that waits for the spawned player to land.

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl::test {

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

    GameManager* game = nullptr;
    LevelManager* level = nullptr;
    CharacterBehavior* player = nullptr;
    QuilloController* controller = nullptr;
};

}  // namespace sl::test
