/*
 * Plays one keyboard session with the shipped player in a loaded level: settle, walk right, stop,
 * jump, land. The fixture's constructor lays out the shipped files and writes the scene before the
 * test starts it. Key events are pushed into the input system and the frames run afterwards carry
 * them out, so the checks on movement, sound and animation come after a run of frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "player_fixture.h"

namespace sl {
namespace {

// The shipped player on a wide platform, walked by the keyboard.
constexpr std::string_view kWalkScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Ground", "layer": "Platforms", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 4]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0]}]})";

class PlayerTemplateTest : public test::PlayerFixture {
protected:
    PlayerTemplateTest() {
        // The names become paths such as Templates/Dust.json. The scene itself names just the
        // Player template; the dust is looked for at the end, after the landing.
        for (const char* name : {"Player", "Dust", "Squeeze"})
            UseShipped("Templates/" + std::string(name) + ".json");
        UseShipped("Audio/Sfx");
        UseShipped("Animators");
        UseShipped("Animations");
        WriteScene("Level_0", kWalkScene);
    }
};

TEST_F(PlayerTemplateTest, ShippedPlayerWalksAndJumpsByKeyboard) {
    Start("Level_0");
    SceneObject* playerObject = GetEngine().FindWithTag("Player");
    ASSERT_TRUE(playerObject);
    auto* player = playerObject->GetComponent<CharacterBehavior>();
    ASSERT_TRUE(player);
    GameManager::Instance()->SetPlayer(player);
    Frames(15);
    ASSERT_TRUE(player->Controller()->State().IsGrounded()) << "it stands on the ground";
    EXPECT_EQ(player->AnimatorParameters().size(), 24u) << "its animator has every parameter it drives";
    EXPECT_TRUE(player->IsInIdleState());
    // Read once the player is grounded, so the later distances and heights are measured from where
    // it really stands.
    const Vec3 start = playerObject->GetTransform().Position();

    auto* input = GetEngine().System<InputSystem>();
    // The key counts as held until its KeyUp is pushed, so the 30 frames below are one unbroken
    // walk.
    input->Push(InputEvent::Key(InputEvent::Kind::KeyDown, *KeyCodeOf("Right")));
    Frames(30);
    SceneObject& runSound = *playerObject->FindChild("RunSound");
    EXPECT_TRUE(runSound.ActiveSelf()) << "the run loop plays while walking";
    EXPECT_FALSE(player->IsInIdleState()) << "the animator runs";
    input->Push(InputEvent::Key(InputEvent::Kind::KeyUp, *KeyCodeOf("Right")));
    Frames(10);
    EXPECT_FALSE(runSound.ActiveSelf()) << "and stops with the walk";
    // Read after the key is released, so any run-out is included. The ground reaches from x -20 to
    // 20, which leaves ample room.
    const Vec3 walked = playerObject->GetTransform().Position();
    EXPECT_GT(walked.x - start.x, 3) << "a second of walking at 8 a second";
    EXPECT_NEAR(walked.y, start.y, 0.05);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0);

    input->Push(InputEvent::Key(InputEvent::Kind::KeyDown, *KeyCodeOf("Space")));
    Frames(10);
    EXPECT_GT(playerObject->GetTransform().Position().y, start.y + 1);
    input->Push(InputEvent::Key(InputEvent::Kind::KeyUp, *KeyCodeOf("Space")));
    Frames(60);
    EXPECT_NEAR(playerObject->GetTransform().Position().y, start.y, 0.05) << "it lands again";
    EXPECT_TRUE(GetEngine().Find("Dust")) << "and a landing after a jump raises dust";
}

}  // namespace
}  // namespace sl
