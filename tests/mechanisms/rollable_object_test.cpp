/*
 * Checks a ball that the player can roll by walking into it, but only while it stands upright. The
 * scene tests drive the shipped player with key presses and follow the ball through its states:
 * lying and kinematic, raised by an operation step, pushed by impulses, put back by a respawn. A
 * second ball has its axis along the camera's right, where no push applies. The push direction is
 * also checked alone, as a static function that needs no scene.
 */
#include "mechanisms/blocks/rollable_object.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "level/shipped_player_level.h"
#include "level/user_operation.h"
#include "mechanisms/wind_level.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {
namespace {

// The shipped player left of a ball lying on its side (turned about z), with a key step aimed at
// it; "Axle" is an upright ball whose axis runs along the camera's right axis.
constexpr std::string_view kRollObjects = R"(
  {"name": "Ball", "position": [1, 0.5, 0], "rotation": [0, 90, 90], "components": [
     {"type": "SphereCollider", "radius": 0.5},
     {"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 1.4]},
     {"type": "Rigidbody", "mass": 1}, {"type": "RollableObject", "force": 3}]},
  {"name": "Raise", "position": [1, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [6, 2, 2]},
     {"type": "UserOperation", "operations": [{"key": 102, "target": "../Ball"}]}]},
  {"name": "Axle", "position": [-8, 0.5, 0], "components": [
     {"type": "SphereCollider", "radius": 0.5},
     {"type": "BoxCollider", "isTrigger": true, "size": [1.4, 1, 1.4]},
     {"type": "Rigidbody", "mass": 1}, {"type": "RollableObject", "rotateAxis": [1, 0, 0], "force": 3}]})";

// Adds two balls and an operation volume to the shared level. StartAndLand has to come first in a
// scene test, since the helpers and checks work on the running scene and the landed player.
class RollableObjectTest : public test::ShippedPlayerLevel {
protected:
    RollableObjectTest() : ShippedPlayerLevel({}) { WriteScene("Level_1", test::WindLevel(kRollObjects)); }

    void Walk(const char* key, int frames) {
        Key(key, true);
        Frames(frames);
        // The two frames after the release let the key's end be processed before the caller
        // measures or presses another key.
        Key(key, false);
        Frames(2);
    }
    RollableObject& Rollable(std::string_view path) { return *Object(path).GetComponent<RollableObject>(); }
    float X(std::string_view path) { return Object(path).GetTransform().Position().x; }
};

TEST_F(RollableObjectTest, AFallenObjectRollsOnlyOnceAnOperationRaisesIt) {
    StartAndLand();
    RollableObject& ball = Rollable("Ball");
    ASSERT_FALSE(ball.interactable) << "turned about z, it lies on its side";
    EXPECT_TRUE(Object("Ball").GetComponent<Rigidbody>()->IsKinematic());

    // Up against it: in its volume, short of its body.
    const float lying = X("Ball");
    Key("Right", true);
    // Stops by position, not by time: the key is let go once the player passes x = -1, 2 units
    // short of the ball at x = 1. The cap of 90 frames keeps a blocked player from looping
    // forever.
    for (int i = 0; i < 90 && player->GetTransform().Position().x < lying - 2.0f; ++i) Frames(1);
    Key("Right", false);
    Frames(10);
    ASSERT_LT(player->GetTransform().Position().x, lying - 0.9f);
    EXPECT_FLOAT_EQ(X("Ball"), lying) << "walking into it moves nothing";

    // The key step of the volume the player stands in raises it and is reported done.
    auto& steps = *Object("Raise").GetComponent<UserOperation>();
    Key("F", true);
    Frames(3);
    Key("F", false);
    Frames(2);
    EXPECT_TRUE(ball.interactable);
    EXPECT_EQ(steps.currOperationId, 1) << "the step is done";
    EXPECT_NEAR(Object("Ball").GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f) << "upright";
    EXPECT_FALSE(Object("Ball").GetComponent<Rigidbody>()->IsKinematic());

    // Raising it again does nothing, and reports nothing.
    steps.currOperationId = 0;
    ball.OnUserOperation(Ref<UserOperation>(&steps));
    EXPECT_EQ(steps.currOperationId, 0);

    Walk("Right", 40);
    // A ball merely shoved along would stay in touch with the player, so a gap of more than 2
    // units shows that it rolled on ahead.
    EXPECT_GT(X("Ball") - player->GetTransform().Position().x, 2.0f)
        << "its impulses roll it along the camera's right axis, ahead of the player";
    EXPECT_LT(Object("Ball").GetComponent<Rigidbody>()->Velocity().y, 1.0f) << "rolled, not thrown up";

    // A respawn puts it back where it woke, standing.
    ball.onPlayerRespawnInThisCheckpoint(nullptr, player);
    EXPECT_TRUE(ApproxEqual(Object("Ball").GetTransform().Position(), ball.positionOrg));
    EXPECT_NEAR(Object("Ball").GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(RollableObjectTest, AnAxisAlongTheViewsRightNeverRolls) {
    StartAndLand();
    Walk("Left", 60);
    // The ball's radius is 0.5, so under 1.5 units apart means that the two are still about in
    // contact, unlike the ball in the other test, which runs ahead.
    EXPECT_LT(player->GetTransform().Position().x - X("Axle"), 1.5f)
        << "no impulse, its axis lying along the camera's right axis: only shoved by the player's body";
}

TEST(RollableObjectPush, DirectionFollowsTheWalkAndSnapsNearWholeComponents) {
    // The sign of the speed picks the side and its size is ignored: speed 2 along (1, 0, 0) still
    // gives length 1. Components close to 0 or 1 are snapped, so (0.995, 0.005, -0.005) becomes
    // (1, 0, 0), while (0.6, 0, 0.8) is near neither and passes through unchanged.
    struct Case {
        Vec3 right;
        float speed;
        Vec3 expected;
    } cases[] = {
        {{1, 0, 0}, 2.0f, {1, 0, 0}},
        {{1, 0, 0}, -2.0f, {-1, 0, 0}},
        {{0.995f, 0.005f, -0.005f}, 1.0f, {1, 0, 0}},
        {{0.995f, 0.005f, -0.005f}, -1.0f, {-1, 0, 0}},
        {{0.6f, 0, 0.8f}, 1.0f, {0.6f, 0, 0.8f}},
        {{0, 0, -1}, 1.0f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const Vec3 got = RollableObject::PushDirection(c.right, c.speed);
        EXPECT_TRUE(ApproxEqual(got, c.expected)) << c.right.x << "," << c.right.z << " at " << c.speed;
    }
}

}  // namespace
}  // namespace sl
