#include <gtest/gtest.h>

#include <string>

#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/quillo_controller.h"
#include "story/house/house.h"
#include "world/ai_random_walk.h"
#include "world/creatures/ai_avoid_falling.h"
#include "world/creatures/ai_simple_walk.h"
#include "world/creatures_fixture.h"

namespace sl {
namespace {

// Two ledges at different depths that touch on screen (x 2 to 6 and 6 to 10), seen along +z by
// the orthographic level camera; only what the camera sees is projected, and for walkers only
// where a ledge's projection takes others than the player.
constexpr std::string_view kLedges = R"(
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [6, 1, 3]},
  {"name": "Near", "template": "Platform", "position": [4, 1.5, 4], "scale": [4, 1, 1],
   "components": [{"type": "PseudoPerspective", "OnlyPlayer": false}]},
  {"name": "Far", "template": "Platform", "position": [8, 1.5, 8], "scale": [4, 1, 1],
   "components": [{"type": "PseudoPerspective", "OnlyPlayer": false}]})";

std::string Objects(std::string_view more) {
    return std::string(kLedges) + "," + std::string(more);
}

class WalkersTest : public test::CreaturesLevel {};

TEST_F(WalkersTest, WalkersTurnAtTheEndOfTheirOwnGroundOrCrossWhereTheViewJoinsIt) {
    Begin(Objects(R"(
  {"name": "Keeper", "template": "Walker", "position": [3, 2, 4]},
  {"name": "Crosser", "template": "Walker", "position": [5, 2, 4],
   "components": [{"type": "AISimpleWalk", "OnlyOnePlatform": false}]})"));
    if (HasFatalFailure()) return;
    const AISimpleWalk& keeper = Walker<AISimpleWalk>("Keeper");
    float keeperMin = 100, keeperMax = -100, crosserMax = -100, lowest = 100;
    int keeperTurns = 0;
    bool crossed = false;
    float lastDirection = keeper.Direction();
    for (int i = 0; i < 900; ++i) {
        Frames(1);
        const Vec3 k = At("Keeper"), c = At("Crosser");
        keeperMin = std::min(keeperMin, k.x);
        keeperMax = std::max(keeperMax, k.x);
        crosserMax = std::max(crosserMax, c.x);
        lowest = std::min({lowest, k.y, c.y});
        if (Walker<QuilloController>("Crosser").StandingOn() == &Object("Far")) crossed = true;
        if (keeper.Direction() != lastDirection) ++keeperTurns;
        lastDirection = keeper.Direction();
    }
    EXPECT_GT(keeperMin, 1.5f);
    EXPECT_LT(keeperMin, 2.8f) << "walked to its ledge's left end";
    EXPECT_LT(keeperMax, 6.5f) << "the far ledge's box under its ray is not its own ground";
    EXPECT_GT(keeperMax, 5.2f) << "walked to its ledge's right end";
    EXPECT_GE(keeperTurns, 2);
    EXPECT_GT(crosserMax, 7.0f) << "walked on over the far ledge where it looks joined";
    EXPECT_TRUE(crossed) << "stood on the far ledge";
    EXPECT_LT(crosserMax, 10.5f) << "and turned at that ledge's end";
    EXPECT_GT(lowest, 1.9f) << "no walker fell";
}

TEST_F(WalkersTest, ASimpleWalkerHoldsStillWithNoSpeedWhileAHouseVideoPlays) {
    Begin(Objects(R"(
  {"name": "Beetle", "template": "Walker", "position": [3, 2, 4]},
  {"name": "House", "components": [{"type": "House", "VideoTimes": [[0, 2]]}], "children": [
    {"name": "Events", "children": [{"name": "Video0", "components": [{"type": "Timeline", "Duration": 3}]}]},
    {"name": "UICanvas_House"}]})"));
    if (HasFatalFailure()) return;
    House* house = House::Instance();
    ASSERT_TRUE(house);
    house->Initialize();
    Frames(20);
    const QuilloController& walker = Walker<QuilloController>("Beetle");
    ASSERT_NE(walker.Speed().x, 0.0f) << "walking before the video";
    house->PlayerVideoEvent(0, false, 0, 0, 2, {});
    ASSERT_TRUE(house->IsVideoPlaying());
    Frames(3);
    const Vec3 held = At("Beetle");
    Frames(20);
    EXPECT_EQ(walker.Speed().x, 0.0f);
    EXPECT_FLOAT_EQ(At("Beetle").x, held.x) << "no slide during the video";
    ASSERT_TRUE(FramesUntil(120, [&] { return !house->IsVideoPlaying(); }));
    Frames(10);
    EXPECT_NE(At("Beetle").x, held.x) << "walks on after it";
}

TEST_F(WalkersTest, ARandomWalkerStoppedAfterATurnStandsUnflippedAndWalksOnTheSameWay) {
    Begin(Objects(R"({"name": "Roamer", "template": "WalkerRandom", "position": [4, 2, 4]})"));
    if (HasFatalFailure()) return;
    AIRandomWalk& roamer = Walker<AIRandomWalk>("Roamer");
    ASSERT_TRUE(FramesUntil(300, [&] { return roamer.Direction() < 0; })) << "turned at the ledge's end";
    EXPECT_LT(Named("Roamer").GetTransform().LocalScale().x, 0.0f) << "flipped by the turn";
    roamer.StopMoving();
    EXPECT_EQ(roamer.Speed, 0.0f);
    EXPECT_GT(Named("Roamer").GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(roamer.Direction(), -1.0f);
    Frames(10);
    roamer.StartMoving();
    const float before = At("Roamer").x;
    Frames(15);
    EXPECT_LT(At("Roamer").x, before - 0.2f) << "on against its right axis";

    roamer.onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_FLOAT_EQ(At("Roamer").x, 4.0f);
    EXPECT_EQ(roamer.Speed, 0.0f) << "still until started";
    EXPECT_EQ(roamer.Direction(), 1.0f);
}

TEST_F(WalkersTest, AnEdgeGuardImposesItsValueOnlyWhereItDiffersAndGivesBackOnlyWhatItChanged) {
    Begin(Objects(R"(
  {"name": "Careless", "template": "Walker", "position": [3, 2, 4],
   "components": [{"type": "AISimpleWalk", "AvoidFalling": false}]},
  {"name": "Careful", "template": "WalkerRandom", "position": [5, 2, 4]},
  {"name": "GuardA", "components": [{"type": "AIAvoidFalling", "enabled": false, "target": "Careless",
                                     "aovidFalling": true}]},
  {"name": "GuardB", "components": [{"type": "AIAvoidFalling", "enabled": false, "target": "Careful",
                                     "aovidFalling": true}]},
  {"name": "Both", "position": [0, 5, -20], "components": [
    {"type": "AISimpleWalk", "enabled": false, "AvoidFalling": true},
    {"type": "AIRandomWalk", "enabled": false, "AvoidFalling": false}]},
  {"name": "GuardC", "components": [{"type": "AIAvoidFalling", "enabled": false, "target": "Both",
                                     "aovidFalling": true}]})"));
    if (HasFatalFailure()) return;
    AISimpleWalk& careless = Walker<AISimpleWalk>("Careless");
    AIRandomWalk& careful = Walker<AIRandomWalk>("Careful");
    Get<AIAvoidFalling>("GuardA").SetEnabled(true);
    Get<AIAvoidFalling>("GuardB").SetEnabled(true);
    EXPECT_TRUE(careless.AvoidFalling);
    EXPECT_TRUE(careful.AvoidFalling);
    careful.AvoidFalling = false;  // changed by someone else meanwhile
    Get<AIAvoidFalling>("GuardA").SetEnabled(false);
    Get<AIAvoidFalling>("GuardB").SetEnabled(false);
    EXPECT_FALSE(careless.AvoidFalling) << "its own value back";
    EXPECT_FALSE(careful.AvoidFalling) << "nothing was imposed, so nothing is given back";

    // With both walkers on one object, the random one is changed when the simple one agrees,
    // and only it is given back.
    AISimpleWalk& simple = Get<AISimpleWalk>("Both");
    AIRandomWalk& random = Get<AIRandomWalk>("Both");
    Get<AIAvoidFalling>("GuardC").SetEnabled(true);
    EXPECT_TRUE(simple.AvoidFalling);
    EXPECT_TRUE(random.AvoidFalling);
    Get<AIAvoidFalling>("GuardC").SetEnabled(false);
    EXPECT_TRUE(simple.AvoidFalling);
    EXPECT_FALSE(random.AvoidFalling);
}

TEST_F(WalkersTest, ARandomWalkerWhoseSwitcherIsGoneKeepsItsHeading) {
    Begin(Objects(R"(
  {"name": "Switch", "components": [{"type": "MoveDirSwitcher"}]},
  {"name": "Roamer", "template": "WalkerRandom", "position": [4, 2, 4],
   "components": [{"type": "AIRandomWalk", "Switcher": "Switch"}]})"));
    if (HasFatalFailure()) return;
    const float yaw = Named("Roamer").GetTransform().EulerAngles().y;
    GetEngine().Destroy(Object("Switch"));
    const float before = At("Roamer").x;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        ASSERT_NEAR(Named("Roamer").GetTransform().EulerAngles().y, yaw, 0.01f)
            << "no sudden turn, frame " << frame;
    }
    EXPECT_NE(At("Roamer").x, before) << "walked meanwhile";
}

TEST_F(WalkersTest, ALandingLeavesItsDustOnlyWhileTheDustLasts) {
    Begin(Objects(R"({"name": "Hopper", "template": "Walker", "position": [1, 0.6, 0],
     "components": [{"type": "AISimpleWalk", "Speed": 0, "AvoidFalling": false, "AlwaysUpdate": true}]})"));
    if (HasFatalFailure()) return;
    auto dust = [&] { return GetEngine().FindObjectsOfType<ParticleSystem>().size(); };
    Frames(90);  // what the start left behind has died out
    const std::size_t settled = dust();
    for (int hop = 0; hop < 3; ++hop) {
        ASSERT_TRUE(FramesUntil(60, [&] { return Walker<QuilloController>("Hopper").State().IsGrounded(); }));
        Named("Hopper").GetTransform().SetPosition(At("Hopper") + Vec3(0, 2, 0));
        ASSERT_TRUE(FramesUntil(120, [&] { return dust() > settled; })) << "dust at landing " << hop;
        Frames(90);  // the dust's particles have died out
        EXPECT_EQ(dust(), settled) << "and gone again";
    }
}

}  // namespace
}  // namespace sl
