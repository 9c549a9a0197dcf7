/*
 * Checks that blocks hold still unless pushed, freeze when the camera looks along them, and obey
 * activators whose direction fits the camera. One scene drives blocks and activators with a plain
 * trigger body in place of a walker; another holds pieces whose references are absent, to show
 * that they skip the steps concerned. The last test uses the shipped player and block, where the
 * push comes from real walking. Trigger and physics effects need frames to pass, so moves are
 * followed by a short wait before anything is read.
 */
#include "mechanisms/blocks/block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "level/shipped_player_level.h"
#include "mechanisms/blocks/block_activator.h"
#include "mechanisms/blocks/rollable_object.h"
#include "mechanisms/blocks/squeeze_restore.h"
#include "platform/math/rotation.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/player_fixture.h"

namespace sl {
namespace {

// Two blocks on a floor seen along +z: "Across" turned a quarter (forward +x), "Facing" with its
// forward axis along the view. Each activator drives "Across"; "Walker" stands for a walker's proxy.
constexpr std::string_view kBlockScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera"}]},
  {"name": "Floor", "layer": "Platforms", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [60, 1, 6]}]},
  {"name": "Across", "position": [0, 0.5, 0], "rotation": [0, 90, 0], "components": [
     {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "Block"}]},
  {"name": "Facing", "position": [6, 0.5, 0], "components": [
     {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "Block"}]},
  {"name": "Walker", "layer": "ChrProxy", "position": [0, -50, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Freeze", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "BlockActivator", "block": "Across", "Activate": false, "CameraDir": [0, 0, 1]}]},
  {"name": "NoDirection", "position": [24, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "BlockActivator", "block": "Across"}]},
  {"name": "WrongDirection", "position": [28, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "BlockActivator", "block": "Across", "CameraDir": [0, 0, -1]}]},
  {"name": "Free", "position": [32, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "BlockActivator", "block": "Across", "CameraDir": [0, 0, 1]}]}]})";

// Each piece without what level data should have named: no body, no block, no controller.
constexpr std::string_view kBareScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Walker", "layer": "ChrProxy", "position": [0, -50, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Bodiless", "position": [0, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Block"}]},
  {"name": "Blockless", "position": [4, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "BlockActivator", "CameraDir": [0, 0, 1]}, {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Unbound", "position": [8, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "SqueezeRestore", "triggersWhenRestore": [null]}, {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Still", "position": [12, 0, 0], "rotation": [0, 0, 90], "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "RollableObject"}]},
  {"name": "Silent", "components": [{"type": "Crate"}]}]})";

// Both scenes are written for every test, and each test picks one by name in Start.
class BlockTest : public test::PlayerFixture {
protected:
    BlockTest() {
        WriteScene("Blocks", kBlockScene);
        WriteScene("Bare", kBareScene);
    }

    Rigidbody& Body(std::string_view path) { return *Object(path).GetComponent<Rigidbody>(); }
    // Sets the walker down in the volume instead of moving it there, so it touches nothing on the
    // way. The frames after it let physics report the contact; without them a caller would read
    // the state from before the visit.
    void WalkTo(std::string_view volume) {
        Object("Walker").GetTransform().SetPosition(Object(volume).GetTransform().Position());
        Frames(3);
    }
};

// Speed and rotation are held by separate rules. After the block has been switched off and on, the
// first no longer applies and the second still does, so the test checks both before and after.
TEST_F(BlockTest, AFreeBlockNeverKeepsSpeedOrTurns) {
    Start("Blocks");
    // Lets the block settle on the floor, so the start position holds no leftover fall.
    Frames(5);
    Rigidbody& body = Body("Across");
    ASSERT_FALSE(body.IsKinematic()) << "seen from the side, the block stays free";
    Transform& tm = Object("Across").GetTransform();
    const Vec3 start = tm.Position();
    const Quat held = tm.Rotation();

    body.SetVelocity(Vec3(10, 0, 0));
    tm.SetRotation(FromEuler(Vec3(0, 30, 10)));
    Frames(10);
    EXPECT_LT(glm::length(tm.Position() - start), 0.5f) << "one frame of drift, then stopped";
    EXPECT_LT(glm::length(body.Velocity()), 1e-4f);
    EXPECT_TRUE(ApproxEqual(tm.Rotation(), held)) << "turned back to its rotation at wake";

    // A block switched off once lets its body go for good, but still holds its rotation.
    Block& block = *Object("Across").GetComponent<Block>();
    block.SetEnabled(false);
    block.SetEnabled(true);
    body.SetVelocity(Vec3(3, 0, 0));
    tm.SetRotation(FromEuler(Vec3(0, 50, 0)));
    Frames(3);
    EXPECT_GT(body.Velocity().x, 1.0f) << "its speed is no longer stopped";
    EXPECT_TRUE(ApproxEqual(tm.Rotation(), held));
}

// "Facing" is visited by nobody, so its kinematic body is the block's own doing. "Across" lies
// sideways to the view and changes through the activators.
TEST_F(BlockTest, LookingAlongItFreezesItAndOnlyAMatchingActivatorActs) {
    Start("Blocks");
    Frames(2);
    EXPECT_TRUE(Body("Facing").IsKinematic()) << "the camera looks along its forward axis";

    struct Case {
        const char* volume;
        bool kinematicAfter;
    } cases[] = {
        {"Freeze", true},          // freezes from its direction
        {"NoDirection", true},     // the zero direction never matches
        {"WrongDirection", true},  // the camera faces away from it
        {"Free", false},           // frees from its direction
    };
    // The order matters, as each visit starts from the state the last one left. "Freeze" makes the
    // body kinematic; the next two would free it if they acted, so finding it still kinematic
    // shows that they did not. "Free" then shows that the same visit does work from the right
    // direction.
    for (const Case& c : cases) {
        WalkTo(c.volume);
        EXPECT_EQ(Body("Across").IsKinematic(), c.kinematicAfter) << c.volume;
    }
}

// Much of this test is that it gets to its end: the visits and frames run the pieces' callbacks
// with a body, block or list entry absent. "Silent" is visited by nobody and just has to live
// through the frames.
TEST_F(BlockTest, PiecesMissingTheirReferencesSkipTheirSteps) {
    Start("Bare");
    for (const char* volume : {"Bodiless", "Blockless", "Unbound", "Still"}) WalkTo(volume);
    // Called directly with an empty argument. The object lies on its side and has no body to
    // raise, yet must still end up interactable.
    Object("Still").GetComponent<RollableObject>()->OnUserOperation({});
    Frames(3);
    EXPECT_TRUE(Object("Still").GetComponent<RollableObject>()->interactable) << "raised without a body";
    EXPECT_FALSE(Object("Unbound").GetComponent<SqueezeRestore>()->Restoring());
}

// The shipped player walking at full speed into a shipped block that its activator has freed.
const std::string kShippedBlockScene = test::ShippedPlayerScene(
    R"(  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [30, 1, 3]},
  {"name": "Block", "template": "Block", "position": [3, 0, 0],
   "components": [{"type": "Rigidbody", "isKinematic": false, "constraints": ["FreezePositionZ"]}]})",
    -2);

// The scene uses the "Block" template but overrides its body, making it non-kinematic and fixed in
// z, so the block can be pushed along x without an activator.
class ShippedBlockTest : public test::ShippedPlayerLevel {
protected:
    ShippedBlockTest() : ShippedPlayerLevel({"Block"}) { WriteScene("Level_1", kShippedBlockScene); }
};

// Neither check is enough alone: an immovable block would also stop the player, and a block the
// player sinks into might still be moved.
TEST_F(ShippedBlockTest, ThePlayerStopsAtAFreedBlockAndPushesIt) {
    StartAndLand();
    Transform& block = Object("Block").GetTransform();
    // A kinematic body would not give way to the player, and the push check would then fail for
    // the wrong reason.
    ASSERT_FALSE(Object("Block").GetComponent<Rigidbody>()->IsKinematic());
    const float blockStart = block.Position().x;
    const float halfBlock = 0.5f;

    // The closest the player's centre comes to the block's; walking through it makes this negative.
    float closest = block.Position().x - controller->GetTransform().Position().x;
    Key("Right", true);
    // The distance is sampled after each frame and its minimum kept, because the final positions
    // alone could hide a moment when the player was inside the block.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        closest = std::min(closest, block.Position().x - controller->GetTransform().Position().x);
    }
    Key("Right", false);
    EXPECT_GT(closest, halfBlock) << "the player never enters the block";
    EXPECT_GT(block.Position().x, blockStart + 0.3f) << "the walk pushed the block along";
}

}  // namespace
}  // namespace sl
