// The office characters: the engine's walking body and navigation agent under them, the
// walk-to-target control with its look timetable, the man's automatic walk, the camera follow and
// the woman's follower.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_agent.h"
#include "platform/scene/transform.h"
#include "player/footsteps.h"
#include "story/cues/ai_character_control.h"
#include "story/cues/follow.h"
#include "story/cues/third_person_character.h"
#include "story/cues/third_person_user_control.h"
#include "story/cues_fixture.h"
#include "world/follower/ai_follower_control.h"
#include "world/follower/play_chr_animation.h"

namespace sl::test {
namespace {

// The leading comma continues the component list that CharacterJson has begun. The agent plans the
// way and stops 0.1 short of the goal, and the control hands it the target.
constexpr const char* kWalkTo = R"(,
      {"type": "NavAgent", "speed": 1, "stoppingDistance": 0.1},
      {"type": "AICharacterControl", "target": "Goal", "speed": 1})";

// Gives one scene object as JSON, an unseen box collider centred on `at`, without commas around
// it, so callers add their own. For example, {0, 1, 3} with size {2, 2, 0.4} spans x -1 to 1, y 0
// to 2 and z 2.8 to 3.2.
std::string Wall(std::string_view name, Vec3 at, Vec3 size) {
    auto v = [](Vec3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    };
    return "{\"name\": \"" + std::string(name) + "\", \"position\": " + v(at) +
           ", \"components\": [{\"type\": \"BoxCollider\", \"size\": " + v(size) + "}]}";
}

// Leaves the height out, so a goal above the floor does not count as farther away.
float GroundGap(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class OfficeCharacters : public CuesLevel {};

TEST_F(OfficeCharacters, WalksToItsTargetAndStopsThere) {
    // The goal is 5 units off, 4 along x and 3 along z. The straight way there has a forward x of
    // 0.8, so the 0.5 asked for below leaves room for a last small turn. The 0.3 allowed at the
    // end covers the stopping distance of 0.1 and some drift.
    StartWith(CharacterJson("Man", 0, 0, kWalkTo) + R"(, {"name": "Goal", "position": [4, 0, 3]})");
    Seconds(8);
    const Vec3 man = Position("Man");
    EXPECT_LT(GroundGap(man, Position("Goal")), 0.3f);
    EXPECT_NEAR(man.y, 0, 0.01f) << "the body stays on the floor";
    const NavAgent& agent = Get<NavAgent>("Man");
    EXPECT_TRUE(agent.Arrived());
    // Exactly zero, so an agent that has arrived asks for no movement at all and the body does not
    // creep around its goal.
    EXPECT_EQ(agent.DesiredVelocity(), Vec3{0});
    EXPECT_GT(Object("Man").GetTransform().Forward().x, 0.5f) << "turned toward the goal";
}

TEST_F(OfficeCharacters, GoesAroundAWallAndNeverThroughIt) {
    // The wall stands across the direct line, so a walk straight ahead would cut through it.
    StartWith(CharacterJson("Man", 0, 0, kWalkTo) + R"(, {"name": "Goal", "position": [0, 0, 6]}, )" +
              Wall("Wall", {0, 1, 3}, {2, 2, 0.4f}));
    bool crossed = false;
    for (int i = 0; i < 450; ++i) {
        Frames(1);
        const Vec3 p = Position("Man");
        // Looked at on each frame, because the final position alone cannot tell a way around from
        // a way through. The limits are the wall's own footprint, |x| below 1 and z from 2.8 to
        // 3.2.
        crossed = crossed || (std::abs(p.x) < 1 && std::abs(p.z - 3) < 0.2f);
    }
    EXPECT_FALSE(crossed);
    EXPECT_LT(GroundGap(Position("Man"), Position("Goal")), 0.3f);
}

TEST_F(OfficeCharacters, LowAndHangingFurnitureStopsTheBodyWithOrWithoutAnAgent) {
    // Each spans x -1 .. 1 and z 2.8 .. 3.2; the body's middle misses both.
    struct Case {
        const char* name;
        Vec3 center;
        Vec3 size;
    };
    // The capsules written out in these tests have their middle at 0.9, above the crate's 0.6 and
    // below the table's 1.05. A collision check made at that one height would pass over the first
    // and under the second.
    const Case furniture[] = {{"crate, top at 0.6", {0, 0.3f, 3}, {2, 0.6f, 0.4f}},
                              {"table top, 1.05 .. 1.35", {0, 1.2f, 3}, {2, 0.3f, 0.4f}}};
    for (const Case& c : furniture) {
        for (bool agent : {false, true}) {
            // Without an agent nothing plans a way around, so the body alone has to stop the man.
            // With one he has to find the way as well.
            const std::string walk =
                agent ? kWalkTo : R"(, {"type": "AICharacterControl", "target": "Goal"})";
            StartWith(CharacterJson("Man", 0, 0, walk) + R"(, {"name": "Goal", "position": [0, 0, 6]}, )" +
                      Wall("Desk", c.center, c.size));
            bool through = false;
            for (int i = 0; i < 450; ++i) {
                Frames(1);
                const Vec3 p = Position("Man");
                // The furniture's footprint grown by 0.3, the capsule radius used in these tests:
                // 1 + 0.3 across and 0.2 + 0.3 along. The middle of the body may not come this
                // close even at a corner.
                through = through || (std::abs(p.x) < 1.3f && std::abs(p.z - 3) < 0.5f);
            }
            EXPECT_FALSE(through) << c.name << (agent ? ", with agent" : "");
            if (agent) {
                EXPECT_LT(GroundGap(Position("Man"), Position("Goal")), 0.3f) << c.name << ": walks around";
            } else {
                // The front face is at z 2.8, so a body of radius 0.3 comes to rest near 2.5.
                // Asking for more than 2 shows that he did walk and was not stuck at the start.
                EXPECT_GT(Position("Man").z, 2.0f) << c.name << ": walks up to it";
            }
        }
    }
}

TEST_F(OfficeCharacters, AFastFallLandsOnTheFloor) {
    // Walking off these heights the body passes 0.6 units a frame long before it lands, and its
    // last step ends at some depth below the floor's top (a body standing still drops its speed
    // each step, so it walks).
    for (float height : {200.0f, 150.5f, 120.3f, 90.7f}) {
        // The goal lies 30 units ahead so that the man is still walking when he lands. The several
        // heights make the last step end at different depths, which one height could miss.
        StartWith(R"({"name": "Man", "position": [0, )" + std::to_string(height) + R"(, 0], "components": [
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3},
      {"type": "ThirdPersonCharacter"}, {"type": "AICharacterControl", "target": "Goal"}]},
      {"name": "Goal", "position": [0, 0, 30]})");
        Seconds(6);
        // Catches both a body that sank into the floor and one left hovering above it.
        EXPECT_NEAR(Position("Man").y, 0, 0.01f) << height;
        EXPECT_TRUE(Get<ThirdPersonCharacter>("Man").IsGrounded()) << height;
    }
}

TEST_F(OfficeCharacters, WithoutATargetTheHeadLooksAtTheLastTargetPosition) {
    StartWith(CharacterJson("Man", 5, 0, R"(, {"type": "AICharacterControl"})"));
    // Set by hand, since there is no target to take it from. The look position has to equal it
    // exactly, without smoothing.
    Get<AICharacterControl>("Man").targetPos = Vec3{2, 1, 3};
    Frames(3);
    EXPECT_EQ(Get<AICharacterControl>("Man").LookPosition(), (Vec3{2, 1, 3}));
}

TEST_F(OfficeCharacters, BlockedOnEverySideStandsStill) {
    // Each wall stands 1 unit from the man and is 0.2 thick, so the inner faces are at 0.9. At 3
    // units long they overlap at the corners and leave no gap, and the goal lies outside.
    StartWith(CharacterJson("Man", 0, 0, kWalkTo) + R"(, {"name": "Goal", "position": [0, 0, 6]}, )" +
              Wall("N", {0, 1, 1}, {3, 2, 0.2f}) + ", " + Wall("S", {0, 1, -1}, {3, 2, 0.2f}) + ", " +
              Wall("E", {1, 1, 0}, {0.2f, 2, 3}) + ", " + Wall("W", {-1, 1, 0}, {0.2f, 2, 3}));
    Seconds(2);
    EXPECT_LT(GroundGap(Position("Man"), Vec3{0}), 0.05f);
    const NavAgent& agent = Get<NavAgent>("Man");
    EXPECT_EQ(agent.DesiredVelocity(), Vec3{0});
    // Tells this standstill from an arrival, which also has a desired velocity of zero.
    EXPECT_TRUE(agent.Blocked());
}

TEST_F(OfficeCharacters, StopsAtTheFloorsEdgeRatherThanWalkOff) {
    // The goal is beyond the floor, so the agent can get no nearer than the edge. Staying below x
    // 20 and at height 0 shows that he stopped before it and did not fall.
    StartWith(CharacterJson("Man", 17, 0, kWalkTo) + R"(, {"name": "Goal", "position": [30, 0, 0]})");
    Seconds(5);
    EXPECT_LT(Position("Man").x, 20.0f);
    EXPECT_NEAR(Position("Man").y, 0, 0.01f);
    EXPECT_TRUE(Get<NavAgent>("Man").Blocked());
}

TEST_F(OfficeCharacters, TurnsOnTheSpotBeforeWalking) {
    // Facing +z with a goal straight behind: the first steps turn without walking backwards.
    StartWith(CharacterJson("Man", 0, 0, kWalkTo) + R"(, {"name": "Goal", "position": [0, 0, -5]})");
    Frames(2);
    // The 0.01 allows for rounding, not for a step: walking off before the turn is done would show
    // as a negative z.
    EXPECT_GE(Position("Man").z, -0.01f);
    Seconds(1.5);
    // A forward z below -0.9 means he is within about 26 degrees of facing straight back.
    EXPECT_LT(Object("Man").GetTransform().Forward().z, -0.9f);
}

TEST_F(OfficeCharacters, NegativeSpeedPlacesTheCharacterAtOnce) {
    // The goal's height of 3 differs from the floor on purpose: x and z are taken from it and the
    // height is not.
    StartWith(
        CharacterJson("Man", 0, 0, R"(, {"type": "AICharacterControl", "target": "Goal", "speed": -1})") +
        R"(, {"name": "Goal", "position": [5, 3, 2]})");
    // The walk starts at the end of a frame with a silent walk, and places the body the next.
    auto& character = Get<ThirdPersonCharacter>("Man");
    // Waits for the silent walk to begin instead of counting on an exact frame, and gives up after
    // three so that a walk that does not start fails below.
    for (int i = 0; i < 3 && character.WalkSfxVolumeScale() != 0; ++i) Frames(1);
    EXPECT_EQ(character.WalkSfxVolumeScale(), 0);
    Frames(1);
    const Vec3 man = Position("Man");
    EXPECT_FLOAT_EQ(man.x, 5);
    EXPECT_FLOAT_EQ(man.z, 2);
    EXPECT_NEAR(man.y, 0, 0.01f) << "the height stays";
}

TEST_F(OfficeCharacters, AWalkSetsTheWalkingSoundAndItsFootstepsThenStandingResetsThem) {
    // The control starts disabled, so the walk begins with the values given to SetTarget and not
    // with a default one. Volume 0.8 and pitch 1.2 are the recorded values that must come back at
    // the end.
    StartWith(R"({"name": "Man", "components": [
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3},
      {"type": "ThirdPersonCharacter", "walkSpeed": 2, "WalkSfx": "./WalkSound"},
      {"type": "AICharacterControl", "enabled": false, "walkSfxPitch": 0.7}],
      "children": [{"name": "WalkSound", "components": [{"type": "AudioSource", "volume": 0.8, "pitch": 1.2}]},
                   {"name": "Footsteps", "components": [{"type": "Footsteps"}]}]},
      {"name": "Goal", "position": [0, 0, 2]})");
    auto& control = Get<AICharacterControl>("Man");
    const auto& sound = Get<AudioSource>("Man/WalkSound");
    const auto& steps = Get<Footsteps>("Man/Footsteps");
    control.SetEnabled(true);
    control.SetTarget(&Object("Goal"), 0.5f, nullptr, nullptr);
    Frames(2);
    // The pitch is replaced, the volume is scaled: 0.7 stands as it is and not as 1.2 * 0.7, while
    // 0.8 * 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(sound.Pitch(), 0.7f);
    EXPECT_FLOAT_EQ(sound.Volume(), 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(steps.SpeedScale(), 0.7f) << "the speed notice reached the footsteps";
    EXPECT_FLOAT_EQ(Get<ThirdPersonCharacter>("Man").WalkSfxVolumeScale(), 0.5f);
    Seconds(4);
    // An assertion, because the resets below mean nothing unless the walk has ended.
    ASSERT_LT(GroundGap(Position("Man"), Position("Goal")), 0.2f);
    EXPECT_FLOAT_EQ(sound.Pitch(), 1.2f) << "standing gives the recorded pitch back";
    EXPECT_FLOAT_EQ(sound.Volume(), 0.8f);
    EXPECT_FLOAT_EQ(steps.SpeedScale(), 1) << "and the footsteps their own speed";
}

TEST_F(OfficeCharacters, ATargetMovedWithinTheToleranceKeepsTheDestination) {
    struct Case {
        float shift;
        bool taken;
    };
    for (Case c : {Case{0.05f, false}, Case{0.2f, true}}) {
        StartWith(CharacterJson("Man", 0, 0, kWalkTo) + R"(, {"name": "Goal", "position": [0, 0, 8]})");
        // Lets the first destination, with x 0, be taken before the goal is moved.
        Frames(3);
        Object("Goal").GetTransform().SetPosition({c.shift, 0, 8});
        Frames(2);
        // Both the control's copy and the agent's destination must agree. A shift of 0.05 leaves
        // them at 0, so a trembling target does not cause new paths, while 0.2 moves both.
        EXPECT_EQ(Get<AICharacterControl>("Man").targetPos.x, c.taken ? c.shift : 0) << c.shift;
        EXPECT_EQ(Get<NavAgent>("Man").Destination().x, c.taken ? c.shift : 0) << c.shift;
    }
}

TEST_F(OfficeCharacters, LookTimetableMovesBetweenTargetsThenRests) {
    StartWith(CharacterJson("Man", 0, 0, R"(, {"type": "AICharacterControl", "lookTargets": [
        {"time": 0, "target": "A"}, {"time": 3, "target": "B"}]})") +
              R"(, {"name": "A", "position": [-6, 1, 5]}, {"name": "B", "position": [6, 1, 5]})");
    // The look goes from A at x -6 to B at x 6 between times 0 and 3. At 1.5 it is at -6 + 12 *
    // 0.5 = 0, and the half unit allowed covers the frames lost at the start.
    Seconds(1.5);
    const AICharacterControl& control = Get<AICharacterControl>("Man");
    EXPECT_NEAR(control.LookPosition().x, 0, 0.5f) << "half way at half the time";
    Seconds(2);
    // At about 3.5 seconds the last entry's time has passed, so the position is exactly B's and no
    // longer a blend.
    EXPECT_EQ(control.LookPosition(), Position("B"));
    EXPECT_EQ(Get<ThirdPersonCharacter>("Man").lookTarget.Get(), &Object("B"));
    Seconds(1);
    EXPECT_EQ(control.LookPosition(), Position("B")) << "rests on the last entry";
}

TEST_F(OfficeCharacters, AutoWalkKeepsItsDirectionLimitAndStopsAtTheMarker) {
    struct Case {
        int directionLimit;
        float expectedX;
    };
    for (Case c : {Case{1, 0}, Case{0, -3}}) {
        // A negative AutoSpeed walks toward -x. With a limit of 1 that direction is held back and
        // he stays at 0; with 0 he walks until the Left marker at x -3 stops him.
        StartWith(CharacterJson("Man", 0, 0,
                                R"(, {"type": "ThirdPersonUserControl", "AutoSpeed": -0.5,
            "DirectionLimit": )" + std::to_string(c.directionLimit) +
                                    R"(, "LeftLimit": "Left"})") +
                  R"(, {"name": "Left", "position": [-3, 0, 0]})");
        Seconds(6);
        EXPECT_NEAR(Position("Man").x, c.expectedX, 0.1f) << "limit " << c.directionLimit;
    }
}

TEST_F(OfficeCharacters, FollowMovesStraightToANewTargetThenStartsTheWalkersTimetable) {
    StartWith(R"({"name": "Cam", "position": [0, 7.5, 0], "components": [{"type": "Follow"}]}, )" +
              CharacterJson("Man", 10, 0, R"(, {"type": "AICharacterControl", "enabled": false})"));
    auto& control = Get<AICharacterControl>("Man");
    control.SetEnabled(true);
    // There is no walk target here, only the camera passed along, which holds back the timetable
    // until it has reached the man.
    control.SetTarget(nullptr, 1, nullptr, &Get<Follow>("Cam"));
    Frames(1);  // the walk starts at the end of the frame
    Seconds(0.5);
    // The camera has 10 units to go and is half way after half a second, so the trip takes about a
    // second whatever the man does meanwhile.
    EXPECT_NEAR(Position("Cam").x, 5, 0.4f);
    EXPECT_FLOAT_EQ(Position("Cam").y, 7.5f) << "a straight line";
    EXPECT_LT(control.TimetableTime(), 0) << "idle until the camera arrives";
    Seconds(0.6);
    // Exact on arrival: x and z are the man's, while the camera keeps its own height of 7.5.
    EXPECT_EQ(Position("Cam"), (Vec3{10, 7.5f, 0}));
    EXPECT_GE(control.TimetableTime(), 0);
    EXPECT_EQ(Get<Follow>("Cam").Target().Get(), &Object("Man"));
}

/// A leader walking right into a wall (so it keeps its move but stays put) and a follower `gap`
/// to its left facing `facing` degrees.
std::string FollowerScene(float gap, float facing, float leaderSpeed = 0.5f) {
    // The wall's near face is at 0.36 - 0.05 = 0.31, just past a body of radius 0.3 standing at 0.
    // The leader therefore keeps walking on the spot and the gap stays as given.
    return CharacterJson(
               "Leader", 0, 0,
               R"(, {"type": "ThirdPersonUserControl", "AutoSpeed": )" + std::to_string(leaderSpeed) + "}") +
           ", " + Wall("Wall", {0.36f, 1, 0}, {0.1f, 2, 2}) + R"(, {"name": "Woman", "position": [)" +
           std::to_string(-gap) + R"(, 0, 0], "rotation": [0, )" + std::to_string(facing) + R"(, 0],
      "components": [{"type": "CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3},
        {"type": "ThirdPersonCharacter"}, {"type": "AIFollowerControl", "target": "Leader"}]})";
}

TEST_F(OfficeCharacters, FollowerFollowsOnlyAWalkingLeaderFacingHerWayBeyondTheGap) {
    // The first case meets the conditions at the limit, a gap of exactly 1. The others fail one
    // each: a gap of 0.99, a follower facing away, a leader standing still.
    struct Case {
        float gap;
        float facing;
        bool follows;
        float leaderSpeed = 0.5f;
    };
    // The leader is turned to +x by its first steps; the follower keeps her own facing.
    for (Case c : {Case{1, 90, true}, Case{0.99f, 90, false}, Case{2, -90, false}, Case{2, 90, false, 0}}) {
        StartWith(FollowerScene(c.gap, c.facing, c.leaderSpeed));
        // Turned at once, so that the two frames below need not include the leader's own turn
        // toward +x.
        Object("Leader").GetTransform().SetEulerAngles({0, 90, 0});
        Frames(2);
        // Following, she takes the leader's move until the gap has closed below the tolerance.
        const bool moved = Position("Woman").x > -c.gap + 0.001f;
        EXPECT_EQ(moved, c.follows) << c.gap << " " << c.facing << " " << c.leaderSpeed;
    }
}

TEST_F(OfficeCharacters, FollowerFacingAlongZLatchesLater) {
    // Facing 0 degrees points along z, so it is neither the leader's way nor against it.
    StartWith(FollowerScene(2, 0));
    Object("Leader").GetTransform().SetEulerAngles({0, 90, 0});
    Frames(3);
    auto& woman = Get<AIFollowerControl>("Woman");
    EXPECT_FALSE(woman.Following()) << "no facing along x yet";
    EXPECT_FLOAT_EQ(Position("Woman").x, -2);
    // Nothing but her facing changes here, so following must be decided anew while the level runs
    // and not once at the start.
    Object("Woman").GetTransform().SetEulerAngles({0, 90, 0});
    Frames(2);
    EXPECT_TRUE(woman.Following());
    EXPECT_GT(Position("Woman").x, -2);
}

TEST_F(OfficeCharacters, MoveLooksWithTheWeightGivenAndFullWeightWhenNegative) {
    StartWith(CharacterJson("Man", 0, 0, R"(, {"type": "Animator", "Controller": "OfficeCharacter"})"));
    auto& man = Get<ThirdPersonCharacter>("Man");
    const auto& animator = Get<Animator>("Man");
    for (auto [given, used] : {std::pair{-1.0f, 1.0f}, std::pair{0.3f, 0.3f}}) {
        // No frame runs before the checks, so Move has to pass the weight to the animator itself.
        // A weight of -1 stands for full weight, while 0.3 is used as given.
        man.Move(Vec3{0}, false, false, Vec3{0, 1.6f, 5}, given);
        EXPECT_FLOAT_EQ(man.lookWeight, used);
        EXPECT_FLOAT_EQ(animator.LookAtWeight(), used) << given;
    }
}

TEST_F(OfficeCharacters, AnimationCueHoldsItsBoolUntilItsDelayOrItsEnd) {
    struct Case {
        float stopDelay;
        bool stopWhenDisabled;
        bool heldAfterDelay;
        bool heldAfterDisable;
    };
    // A delay of 1 clears the bool within the 1.2 seconds waited. With -1 it holds until the cue
    // is disabled. With 0 and no stop on disabling nothing clears it, so it outlasts the cue.
    for (Case c : {Case{1, false, false, false}, Case{-1, true, true, false}, Case{0, false, true, true}}) {
        StartWith(CharacterJson("Woman", 0, 0, R"(, {"type": "Animator", "Controller": "OfficeCharacter"},
            {"type": "AIFollowerControl"})") +
                  R"(, {"name": "Cue", "components": [{"type": "PlayChrAnimation", "enabled": false,
            "animator": "Woman", "condition": "Wave", "stopDelay": )" +
                  std::to_string(c.stopDelay) +
                  ", \"stopWhenDisabled\": " + (c.stopWhenDisabled ? "true" : "false") + "}]}");
        auto& cue = Get<PlayChrAnimation>("Cue");
        const auto& animator = Get<Animator>("Woman");
        // Takes effect within the call: the bool is up and both drivers are off before another
        // frame runs, so they cannot move her during the animation.
        cue.SetEnabled(true);
        EXPECT_TRUE(animator.GetBool("Wave"));
        EXPECT_FALSE(Get<ThirdPersonCharacter>("Woman").Enabled()) << "the driver is off meanwhile";
        EXPECT_FALSE(Get<AIFollowerControl>("Woman").Enabled());
        Seconds(1.2);
        EXPECT_EQ(animator.GetBool("Wave"), c.heldAfterDelay) << c.stopDelay;
        cue.SetEnabled(false);
        EXPECT_EQ(animator.GetBool("Wave"), c.heldAfterDisable) << c.stopDelay;
        // The drivers come back with the bool's release and not with the cue's end, so in the last
        // case she stays switched off.
        EXPECT_EQ(Get<ThirdPersonCharacter>("Woman").Enabled(), !c.heldAfterDisable);
    }
}

}  // namespace
}  // namespace sl::test
