#pragma once
/// A game with the shipped start-up files, so the game manager starts quietly, and the player's
/// object found by its tag (its controller renames it).

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/game_fixture.h"

namespace sl::test {

class PlayerFixture : public GameFixture {
protected:
    PlayerFixture() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt"}) {
            UseShipped(file);
        }
        UseShipped("Data");
    }

    SceneObject& PlayerObject() {
        SceneObject* player = GetEngine().FindWithTag("Player");
        EXPECT_TRUE(player) << "no player";
        if (!player) throw std::runtime_error("no player");
        return *player;
    }
};

}  // namespace sl::test
