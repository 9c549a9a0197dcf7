// The shipped player at the rate the levels were tuned for and at a faster one: what the player
// can do must not hang on how many frames a second are drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/ladder_climb_scene.h"
#include "level/shipped_player_level.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

class FrameRateTest : public test::ShippedPlayerLevel, public ::testing::WithParamInterface<int> {
protected:
    FrameRateTest() : ShippedPlayerLevel({"Ladder"}) { WriteScene("Level_1", test::LadderClimbScene()); }

    double FrameSeconds() const { return 1.0 / GetParam(); }
    /// Frames for `seconds` of play at the test's rate.
    int FramesFor(double seconds) const { return int(std::lround(seconds * GetParam())); }
    /// Runs frames at the test's rate until `done` holds, for at most `seconds`.
    template <class F>
    bool PlayUntil(double seconds, F done) {
        for (int i = 0; i < FramesFor(seconds); ++i) {
            if (done()) return true;
            Frames(1, FrameSeconds());
        }
        return done();
    }
    float X() { return player->GetTransform().Position().x; }
};

// Up and the walk key held up the ladder: the character steps off its top onto the ledge. With the
// fall cutting the input after one frame however short, at 60 frames a second it was pulled back
// onto the ladder's line for ever.
TEST_P(FrameRateTest, ClimbingWithTheWalkKeyHeldStepsOffTheLadderTopOntoTheLedge) {
    StartAndLand();
    const CharacterBehaviorState& state = player->BehaviorState();
    Key("Right", true);
    ASSERT_TRUE(PlayUntil(2, [&] { return state.LadderColliding; })) << "the walk reaches the ladder";
    Key("Right", false);
    Key("Up", true);
    ASSERT_TRUE(PlayUntil(0.5, [&] { return state.LadderClimbing; }));
    Key("Right", true);
    SceneObject& ledge = Object("Ledge");
    EXPECT_TRUE(PlayUntil(5, [&] { return controller->StandingOn() == &ledge; })) << "at x " << X();
    Key("Up", false);
    PlayUntil(0.5, [] { return false; });
    Key("Right", false);
    EXPECT_GT(X(), 3.5f) << "it walked on along the ledge";
    EXPECT_FALSE(state.LadderClimbing);
}

// Over the ground's far edge with the walk key held: the fall keeps the walk for a frame at 30 a
// second, however many frames that time holds.
TEST_P(FrameRateTest, AFallCutsTheWalkInputAfterTheSameTime) {
    StartAndLand();
    Key("Left", true);
    auto falling = [&] { return !controller->State().IsCollidingBelow && controller->State().IsFalling; };
    ASSERT_TRUE(PlayUntil(3, falling)) << "the walk goes over the edge at x " << X();
    int kept = 0;
    while (player->HorizontalMove() != 0 && kept < GetParam()) {
        Frames(1, FrameSeconds());
        ++kept;
    }
    Key("Left", false);
    EXPECT_EQ(kept, FramesFor(1.0 / 30)) << "frames of the fall that kept the walk";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, FrameRateTest, ::testing::Values(30, 60));

}  // namespace
}  // namespace sl
