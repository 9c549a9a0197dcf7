/*
 * Drives one bird through sending, flying, landing, dying, being revived and pausing, in a small
 * level built from a text fragment. A sender object passes the bird a target and leaves that
 * target in the prefs, from which the bird places itself when it is switched on. The flight tests
 * wait for states with a frame limit instead of counting exact frames. Every test calls Begin
 * first, because the bird and the level exist only after it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/level_manager.h"
#include "platform/animation/animator.h"
#include "platform/math/json_text.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "world/av_bird.h"
#include "world/creatures/bird_fly_to_target.h"
#include "world/creatures_fixture.h"

namespace sl {
namespace {

// A list of objects without the enclosing scene, which Begin hands to the base fixture. Perch is
// turned by 90 degrees so that a kept rotation differs from the default one. Send starts disabled,
// so nothing is sent until a test enables it.
constexpr std::string_view kPlace = R"(
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [40, 1, 10]},
  {"name": "Bird", "template": "Bird", "position": [3, 0, 2]},
  {"name": "Perch", "position": [8, 1, 4], "rotation": [0, 90, 0]},
  {"name": "High", "position": [3.5, 7, 2.5]},
  {"name": "Send", "components": [{"type": "BirdFlyToTarget", "enabled": false, "bird": "Bird"}]})";

// Adds short accessors for the bird, its sender and the stored prefs to the creatures level.
class BirdsTest : public test::CreaturesLevel {
protected:
    void Begin() { CreaturesLevel::Begin(kPlace); }
    av_Bird& Bird() { return Get<av_Bird>("Bird"); }
    BirdFlyToTarget& Sender() { return Get<BirdFlyToTarget>("Send"); }
    // Tells a missing key from one that holds an empty string, which a plain GetString would not
    // show to the test.
    std::optional<std::string> Stored(std::string_view key) {
        if (!Prefs().HasKey(key)) return std::nullopt;
        return Prefs().GetString(key);
    }
};

// A send with a target always stores it. The rotation is stored only when the bird is placed at
// once, and a flight removes an old one. Without a target, both keys stay as they were.
TEST_F(BirdsTest, ASendKeepsTheTaggedBirdsTargetAndASendWithoutOneKeepsNothing) {
    Begin();
    // A fatal assertion inside Begin returns only from the function it is in, so the test has to
    // stop itself before it touches objects that may not exist.
    if (HasFatalFailure()) return;
    const Vec3 perch = At("Perch");
    const Quat turn = Object("Perch").GetTransform().Rotation();
    // Each send starts with no target kept and a rotation left from before.
    struct Case {
        const char* what;
        bool immediate;
        bool withTarget;
        std::optional<std::string> target;
        std::optional<std::string> rotation;
    };
    const std::string stale = "stale";
    // "stale" marks a rotation the send must leave alone, and nullopt marks a key that must be
    // absent afterwards.
    const Case cases[] = {
        {"placed at once", true, true, ToJsonText(perch), ToJsonText(turn)},
        {"flown", false, true, ToJsonText(perch), std::nullopt},
        {"flown with no target", false, false, std::nullopt, stale},
        {"placed with no target", true, false, std::nullopt, stale},
    };
    for (const Case& c : cases) {
        Prefs().DeleteKey(av_Bird::kTargetKey);
        Prefs().SetString(av_Bird::kRotationKey, stale);
        BirdFlyToTarget& send = Sender();
        send.immediate = c.immediate;
        send.target = c.withTarget ? &Object("Perch") : nullptr;
        // Enabling the component does the send at once, with no frame needed. Disabling it again
        // makes the next round a new switch-on.
        send.SetEnabled(true);
        send.SetEnabled(false);
        EXPECT_EQ(Stored(av_Bird::kTargetKey), c.target) << c.what;
        EXPECT_EQ(Stored(av_Bird::kRotationKey), c.rotation) << c.what;
    }
    // The last case leaves no target stored, so one is put back to give the clear something to
    // remove.
    Prefs().SetString(av_Bird::kTargetKey, ToJsonText(perch));
    level->ClearAllLevelPrefs();
    EXPECT_FALSE(Prefs().HasKey(av_Bird::kTargetKey)) << "the level's clear takes the bird's keys";
}

// The cases build on each other, because text that cannot be read leaves the bird where the case
// before put it. Keep their order.
TEST_F(BirdsTest, TheTaggedBirdStandsAtItsKeptTargetAndIgnoresTextThatIsNoVector) {
    Begin();
    if (HasFatalFailure()) return;
    struct Case {
        const char* target;
        const char* rotation;
        Vec3 at;
        float yaw;
    };
    // Equal y and w of 0.7071068 make a quarter turn about y, hence the yaw of 90. The second case
    // changes nothing, so it expects the first one's place again. The third moves the bird but
    // keeps its yaw.
    const Case cases[] = {
        {R"({"x":5.0,"y":0.0,"z":3.0})", R"({"x":0.0,"y":0.7071068,"z":0.0,"w":0.7071068})", {5, 0, 3}, 90},
        {"nowhere", "3", {5, 0, 3}, 90},
        {R"({"x":-2.0,"y":1.0,"z":4.0})", "", {-2, 1, 4}, 90},
    };
    av_Bird& bird = Bird();
    for (const Case& c : cases) {
        Prefs().SetString(av_Bird::kTargetKey, c.target);
        Prefs().SetString(av_Bird::kRotationKey, c.rotation);
        // The keys are read each time the bird is switched on, as it is when its level loads.
        bird.SetEnabled(false);
        bird.SetEnabled(true);
        const Transform& placed = bird.GetTransform();
        EXPECT_NEAR(glm::length(placed.Position() - c.at), 0.0f, 1e-4f) << c.target;
        EXPECT_NEAR(placed.EulerAngles().y, c.yaw, 0.01f) << c.rotation;
    }
}

// Flies to Perch and from there on to High, a much steeper climb of 6 units.
TEST_F(BirdsTest, AFlightTakesOffAndSettlesExactlyOnItsTarget) {
    Begin();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Bird().CollideWithObjects()) << "not before a rise";
    for (const char* goal : {"Perch", "High"}) {
        const Vec3 target = At(goal);
        av_Bird& bird = Bird();
        bird.Flee(target);
        EXPECT_FALSE(bird.OnGround());
        // The waits follow the order of a flight: it takes off, turns on collisions while rising,
        // and reports the ground at the end. Each has its own limit, so a failure shows which
        // stage hung.
        ASSERT_TRUE(FramesUntil(30, [&] { return bird.Flying(); })) << goal;
        ASSERT_TRUE(FramesUntil(120, [&] { return bird.CollideWithObjects(); })) << "set by the rise";
        ASSERT_TRUE(FramesUntil(40 * 30, [&] { return bird.OnGround(); })) << goal;
        // The tolerance is tiny because the bird must end on the target itself, not merely near
        // it.
        EXPECT_NEAR(glm::length(At("Bird") - target), 0.0f, 1e-4f) << goal;
        const Vec3 euler = Object("Bird").GetTransform().EulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 0.01f) << "levelled";
        EXPECT_NEAR(euler.z, 0.0f, 0.01f) << "levelled";
    }
}

// The kill comes in the middle of a landing, since a landing that ran on would mark the dead bird
// as standing.
TEST_F(BirdsTest, AKillEndsARunningLandingAndFellsTheBirdUntilARevivalStandsItBackUp) {
    Begin();
    if (HasFatalFailure()) return;
    av_Bird& bird = Bird();
    BoxCollider& box = Get<BoxCollider>("Bird");
    Rigidbody& body = Get<Rigidbody>("Bird");
    // Copied before the kill, which shrinks the collider, so the revival can be compared with the
    // original shape.
    const Vec3 standingCentre = box.Center(), standingSize = box.Size();
    bird.Landing();
    Frames(3);
    ASSERT_TRUE(bird.IsLanding());
    bird.KillBird();
    Frames(60);  // well past the landing's settle
    EXPECT_TRUE(bird.Dead());
    EXPECT_FALSE(bird.OnGround()) << "a dead bird does not report that it stands";
    // A dead bird becomes an ordinary falling body: a solid, almost flat box with gravity on and
    // no longer kinematic.
    EXPECT_FALSE(box.IsTrigger());
    EXPECT_NEAR(glm::length(box.Center()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(box.Size() - Vec3(0.1f, 0.01f, 0.1f)), 0.0f, 1e-6f);
    EXPECT_TRUE(body.UseGravity());
    EXPECT_FALSE(body.IsKinematic());
    bird.Flee(At("Perch"));
    Frames(5);
    EXPECT_FALSE(bird.Flying()) << "a dead bird ignores a flee";

    // Undoes the kill's changes to collider and gravity straight away, with no frame in between.
    bird.Revive();
    EXPECT_FALSE(bird.Dead());
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_NEAR(glm::length(box.Center() - standingCentre), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(box.Size() - standingSize), 0.0f, 1e-6f);
    EXPECT_FALSE(body.UseGravity());
    EXPECT_FALSE(bird.OnGround()) << "stands again only after a flight or landing ends";
}

// The bird's velocity has to outlast the pause, during which the body is kinematic and the
// animator stands still.
TEST_F(BirdsTest, APauseHoldsAFlyingBirdAndTheUnpauseGivesBackItsSpeed) {
    Begin();
    if (HasFatalFailure()) return;
    av_Bird& bird = Bird();
    Rigidbody& body = Get<Rigidbody>("Bird");
    Animator& animator = Get<Animator>("Bird");
    bird.Flee(At("Perch"));
    // Waits for real speed, because a velocity near zero would make the comparison at the end pass
    // without proving anything.
    ASSERT_TRUE(FramesUntil(120, [&] { return glm::length(body.Velocity()) > 0.5f; })) << "in the air";
    const Vec3 velocity = body.Velocity();
    bird.PauseBird();
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(animator.Speed, 0.0f);
    const Vec3 held = At("Bird");
    Frames(20);
    EXPECT_NEAR(glm::length(At("Bird") - held), 0.0f, 1e-4f) << "held still";
    bird.UnPauseBird();
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(animator.Speed, 1.0f);
    // No frame runs after the unpause, so this is the restored speed itself, before gravity or
    // steering can change it.
    EXPECT_NEAR(glm::length(body.Velocity() - velocity), 0.0f, 1e-4f);
}

// A zero vector passed to Flee means no target, so the bird chooses its own: up to 100 away on x
// and z, and 10 above where it is.
TEST_F(BirdsTest, AFleeWithNoTargetPicksAPointAroundAndAbove) {
    Begin();
    if (HasFatalFailure()) return;
    av_Bird& bird = Bird();
    // The choice varies, so it is tried twenty times. No frame runs in the loop, so the bird does
    // not fly off between tries.
    for (int i = 0; i < 20; ++i) {
        const Vec3 from = At("Bird");
        bird.Flee(Vec3(0.0f));
        const Vec3 offset = bird.Target() - from;
        EXPECT_GE(offset.x, -100.0f);
        EXPECT_LE(offset.x, 99.0f);
        EXPECT_GE(offset.z, -100.0f);
        EXPECT_LE(offset.z, 99.0f);
        EXPECT_NEAR(offset.y, 10.0f, 1e-4f);
        // A target at the origin would read as no target at all.
        EXPECT_NE(glm::length(bird.Target()), 0.0f) << "never the origin";
    }
}

}  // namespace
}  // namespace sl
