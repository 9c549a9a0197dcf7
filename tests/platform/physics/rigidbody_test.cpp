/*
 * Steps single bodies through the physics world and compares their motion with values worked out
 * by hand. Two helpers set the scene: a ball above a wide floor, or a ball floating free of
 * gravity. Tests change a body, run Steps(), and then read the result from the body or from its
 * transform, which have to agree. The last test leaves motion aside and sends the constraints
 * through the type registry's field reader and writer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/scene/type_info.h"

namespace sl::test {
namespace {

constexpr float kRadius = 0.5f;

class Bodies : public PhysicsTest {
protected:
    /// A ball with a body, `height` above a 100000-long floor whose top is at y 0.
    Rigidbody& BallOverFloor(float height) {
        // The box is 1 high and centred at -0.5, which puts its top at 0. As the ball's centre
        // starts at height + kRadius, height is the gap beneath the ball.
        Box("Floor", {0, -0.5f, 0}, {100000, 1, 100000});
        return Ball("Ball", {0, height + kRadius, 0}, kRadius).Object().AddComponent<Rigidbody>();
    }
    /// A body alone in space, without gravity.
    Rigidbody& Floating(float mass) {
        // A new ball is placed at the origin on each call, so a test that calls this in a loop
        // must destroy the previous one or the two would overlap.
        auto& body = Ball("Free", {0, 0, 0}, kRadius).Object().AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(mass);
        return body;
    }
    static constexpr float kStep = Clock::kFixedDeltaTime;
};

TEST_F(Bodies, AFallingBallLandsOnAVeryLongFloorAndComesToRest) {
    Rigidbody& body = BallOverFloor(2);
    Steps(10);
    EXPECT_LT(body.GetTransform().Position().y, 2 + kRadius) << "the transform follows the body";
    EXPECT_LT(body.Velocity().y, -1);
    // Long enough for the landing to die out and the body to fall asleep; its centre then rests
    // one radius above the floor.
    Steps(300);
    EXPECT_NEAR(body.GetTransform().Position().y, kRadius, 0.02f);
    EXPECT_NEAR(glm::length(body.Velocity()), 0, 0.01f);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, for 10 along x on a body of mass 2
    };
    // Force and Impulse divide by the mass, the other two ignore it; Force and Acceleration are
    // spread over time and so are multiplied by the step. For 10 on mass 2, Impulse gives 5 and
    // VelocityChange gives 10.
    const Case cases[] = {{ForceMode::Force, 10 / 2.0f * kStep},
                          {ForceMode::Acceleration, 10 * kStep},
                          {ForceMode::Impulse, 10 / 2.0f},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Rigidbody& body = Floating(2);
        body.AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4);
        // The full new speed already counts in the first step: velocity is updated before
        // position.
        EXPECT_NEAR(body.GetTransform().Position().x, c.expectedSpeed * kStep, 1e-4);
        engine.DestroyImmediate(body.Object());
    }
}

TEST_F(Bodies, FrozenAxesNeitherMoveNorTurn) {
    Rigidbody& body = Floating(1);
    body.SetUseGravity(true);
    body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    body.AddForce({5, 0, 5}, ForceMode::VelocityChange);
    body.AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    Steps(10);
    Vec3 p = body.GetTransform().Position();
    // Compared exactly, since a frozen axis must not drift even by a rounding error.
    EXPECT_EQ(p.x, 0);
    EXPECT_LT(p.y, 0) << "gravity still acts on y";
    // Z is left free and keeps its speed of 5 over the ten steps.
    EXPECT_NEAR(p.z, 5 * 10 * kStep, 1e-3);
    EXPECT_TRUE(ApproxEqual(body.GetTransform().Rotation(), IdentityQuat()));
}

TEST_F(Bodies, SleepWakeAndSettings) {
    Rigidbody& body = Floating(1);
    body.SetVelocity({1, 0, 0});
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    // The body was given a speed before Sleep(), yet it stays put: a sleeping body is not moved
    // on.
    Steps(5);
    EXPECT_EQ(body.GetTransform().Position().x, 0);
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    // Set again, so the distance below does not depend on what sleeping did to the earlier
    // velocity.
    body.SetVelocity({1, 0, 0});
    Steps(5);
    EXPECT_NEAR(body.GetTransform().Position().x, 5 * kStep, 1e-4);

    // Drag slows it; a body switched off keeps its velocity for when it comes back.
    body.SetDrag(5);
    Steps(5);
    EXPECT_LT(body.Velocity().x, 0.9f);
    body.SetEnabled(false);
    // Read while the body is off, so this checks both that the velocity can still be asked for and
    // that switching on leaves it alone.
    Vec3 kept = body.Velocity();
    body.SetEnabled(true);
    EXPECT_TRUE(ApproxEqual(body.Velocity(), kept));
}

TEST_F(Bodies, ABallRollsAcrossTheFloor) {
    Rigidbody& body = BallOverFloor(0);
    Steps(5);
    // The ball is given speed but no spin, so friction with the floor has to set it turning.
    body.SetVelocity({2, 0, 0});
    Steps(50);
    Vec3 spin = body.AngularVelocity();
    // Rolling without slipping: spin about z matches speed over radius.
    EXPECT_GT(body.GetTransform().Position().x, 0.5f);
    // At a speed of 1.5, for example, the radius of 0.5 asks for a spin of 3. Sizes are compared
    // because rolling towards +x turns the ball the negative way about z.
    EXPECT_NEAR(std::abs(spin.z), std::abs(body.Velocity().x) / kRadius, 0.2f);
    EXPECT_NEAR(body.GetTransform().Position().y, kRadius, 0.02f);
}

TEST_F(Bodies, TransformWritesTeleportAndKinematicBodiesPush) {
    Rigidbody& ball = BallOverFloor(0);
    Steps(5);
    ball.GetTransform().SetPosition({30, 3, 0});
    Steps(1);
    EXPECT_NEAR(ball.Position().x, 30, 1e-4);
    EXPECT_GT(ball.Position().y, 2.9f);
    // Lets the ball drop from 3 and come to rest near x 30 before the paddle arrives.
    Steps(200);

    // A kinematic paddle swept into the resting ball pushes it along; the paddle itself is not pushed.
    auto& paddle = Box("Paddle", {28, 0.5f, 0}, {1, 1, 1}).Object().AddComponent<Rigidbody>();
    paddle.SetIsKinematic(true);
    for (int i = 1; i <= 50; ++i) {
        // Fifty moves of 0.04 take the paddle from 28 to 30. Its front face starts at 28.5 and
        // meets the ball's near side, at 29.5, about halfway, then ends at 30.5, where the ball
        // must have given way.
        paddle.MovePosition({28 + i * 0.04f, 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(paddle.GetTransform().Position().x, 30, 1e-4);
    EXPECT_GT(ball.Position().x, 30.4f);
}

TEST_F(Bodies, BlocksFarFromEveryBodyStillCatchTheBodiesThatReachThem) {
    // Both blocks start well out of the ball's reach: one far below, one far to the side.
    Box("Low", {0, -40.5f, 0}, {1, 1, 1});
    Box("Far", {500, -0.5f, 0}, {1, 1, 1});
    auto& ball = Ball("Ball", {0, kRadius, 0}, kRadius).Object().AddComponent<Rigidbody>();
    Steps(200);
    // The block's top is at -40. After a fall of 40 the ball arrives at about 28 units per second,
    // so a step covers a good part of the block's height.
    EXPECT_NEAR(ball.Position().y, -40 + kRadius, 0.05f) << "a fast fall onto a small block";

    ball.GetTransform().SetPosition({500, 1 + kRadius, 0});
    // Clears the old motion, so the ball drops straight from 1 above the block and stays at x 500.
    ball.SetVelocity(Vec3(0));
    Steps(100);
    EXPECT_NEAR(ball.Position().y, kRadius, 0.05f) << "a teleport next to a block";
    EXPECT_NEAR(ball.Position().x, 500, 0.05f);
}

TEST_F(Bodies, ConstraintsReadAsOneNameOrAList) {
    const FieldInfo* field = TypeRegistry::Get().Find("Rigidbody")->FindField("constraints");
    ASSERT_NE(field, nullptr);
    Rigidbody& body = Floating(1);
    struct Reader final : FieldReader {
        // Counts complaints over the whole test; the other overrides are there to complete the
        // interface and do nothing.
        int errors = 0;
        void Error(std::string_view) override { ++errors; }
        void ResolveLater(std::string, std::function<std::optional<std::string>(SceneObject*)>) override {}
        std::optional<int> LayerIndex(std::string_view) override { return std::nullopt; }
        std::string LayerName(int) override { return {}; }
    } reader;

    Value::Array list{Value("FreezePositionY"), Value("FreezeRotation")};
    ASSERT_TRUE(field->read(&static_cast<Component&>(body), Value(list), reader));
    EXPECT_EQ(body.Constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Value written = field->write(&static_cast<Component&>(body));
    // Wiped first, so the flags seen after the next read must come from the written value. The
    // form of that value is left open; it just has to read back the same.
    body.SetConstraints(RigidbodyConstraints::None);
    ASSERT_TRUE(field->read(&static_cast<Component&>(body), written, reader));
    EXPECT_EQ(body.Constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    ASSERT_TRUE(field->read(&static_cast<Component&>(body), Value("FreezeAll"), reader));
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(field->read(&static_cast<Component&>(body), Value("FreezeEverything"), reader));
    // One error in total also shows that the three accepted reads raised none.
    EXPECT_EQ(reader.errors, 1);
}

}  // namespace
}  // namespace sl::test
