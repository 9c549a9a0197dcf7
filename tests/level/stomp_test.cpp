/*
 * Plays a small level with the shipped player to check stomping, the bonus block, slow motion and
 * depth-based mass. The fixture's constructor writes the templates and three scenes; four tests
 * call BeginLevel and then mostly set the player's position and run frames, so that contacts arise
 * in play. The mass test starts a separate scene in which plain tagged objects stand in for the
 * camera goal and the player. Time scale and the count of running pickups are global, so the
 * slow-motion tests check that both return to normal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/bonus_block.h"
#include "level/health.h"
#include "level/mass_modifier.h"
#include "level/shipped_player_level.h"
#include "level/stompable.h"
#include "level/time_modifier.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The shipped player on the ground, a bonus block over it, two slow-motion pickups beside it, a
// creature to stomp and a lift (a controller on the platform layer) to stomp with.
constexpr std::string_view kLevel = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [0, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1,
                     "cameraDistance": 20}]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0],
   "components": [{"type": "QuilloController", "StompableMask": ["Enemies"]}]},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [40, 1, 3]},
  {"name": "Block", "template": "BonusBlock", "position": [0, 3.2, 0],
   "components": [{"type": "BonusBlock", "NumberOfAllowedHits": 2, "SpawnedObject": "template:Gem"}]},
  {"name": "Slow", "template": "SlowPickup", "position": [6, 1, 0]},
  {"name": "Slower", "template": "SlowPickup", "position": [9, 1, 0],
   "components": [{"type": "TimeModifier", "TimeSpeed": 0.25, "Duration": 4}]},
  {"name": "Creature", "template": "StompTarget", "position": [-8, 0.5, 0]},
  {"name": "Lift", "layer": "Platforms", "position": [-12, 0.5, 0], "components": [
     {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "QuilloController"}]}]})";

// A player stand-in, the camera's goal pose at the origin looking along +z and bodies at depths.
constexpr std::string_view kDepths = R"({"version": 1, "objects": [
  {"name": "Goal", "tag": "FollowTargetProxy"},
  {"name": "Player", "tag": "Player", "position": [3, 0, 10]},
  {"name": "Level", "position": [-2, 0, 10], "components": [{"type": "Rigidbody", "mass": 4},
     {"type": "MassModifier"}]},
  {"name": "Twice", "position": [0, 5, 20], "components": [{"type": "Rigidbody", "mass": 4},
     {"type": "MassModifier"}]},
  {"name": "JustDeeper", "position": [0, 0, 10.1], "components": [{"type": "Rigidbody", "mass": 4},
     {"type": "MassModifier"}]},
  {"name": "JustNearer", "position": [0, 0, 9.95], "components": [{"type": "Rigidbody", "mass": 4},
     {"type": "MassModifier"}]},
  {"name": "Big", "position": [0, 0, 10], "scale": [2, 2, 2],
   "components": [{"type": "Rigidbody", "mass": 4}, {"type": "MassModifier"}]},
  {"name": "OnGoal", "position": [4, 0, 0], "components": [{"type": "Rigidbody", "mass": 4},
     {"type": "MassModifier"}]}]})";

class StompTest : public test::ShippedPlayerLevel {
protected:
    // The Gem template has to exist under this name because the block in kLevel spawns
    // "template:Gem". StartScreen needs just one object, being only the place to go when a test
    // leaves the level.
    StompTest() : ShippedPlayerLevel({"BonusBlock", "BonusGem", "SlowPickup", "StompTarget"}) {
        WriteTemplate("Gem", R"({"version": 1, "object": {"name": "Gem"}})");
        WriteScene("Level_1", kLevel);
        WriteScene("Depths", kDepths);
        WriteScene("StartScreen", R"({"version": 1, "objects": [{"name": "Ground"}]})");
    }

    void BeginLevel() { StartAndLand(); }
    /// Jumps from the ground and lands again; the frames in which the block's animator said "Hit".
    int JumpUnderTheBlock(Animator& animator) {
        int hitFrames = 0;
        player->JumpStart();
        // One frame takes the player off the ground; without it the loop's condition could find
        // the player still grounded and end before the jump.
        Frames(1);
        for (int i = 0; i < 90 && !controller->State().IsGrounded(); ++i) {
            Frames(1);
            if (animator.GetBool("Hit")) ++hitFrames;
        }
        EXPECT_TRUE(controller->State().IsGrounded()) << "landed again";
        Frames(3);
        return hitFrames;
    }
    std::vector<SceneObject*> Gems() {
        std::vector<SceneObject*> gems;
        Scene* scene = GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == "Gem") gems.push_back(&scene->Root(i));
        }
        return gems;
    }
    /// The player stepped into a pickup's volume.
    void TakePickup(std::string_view name) {
        // Pickups stand at y 1 and the ground's top is at -0.5 + 0.5 = 0, so one unit lower puts
        // the player's origin at ground height.
        player->GetTransform().SetPosition(Object(name).GetTransform().Position() - Vec3(0, 1, 0));
        Frames(2);
    }
};

TEST_F(StompTest, AStompBouncesTheLanderAndHurtsOnlyWhatMayBeStomped) {
    BeginLevel();
    SceneObject& creature = Object("Creature");
    auto* stompable = creature.GetComponent<Stompable>();
    auto* health = creature.GetComponent<Health>();
    ASSERT_TRUE(stompable && health);
    const int before = health->CurrentHealth();

    // Landing on it from above: the controller finds it and the stomp bounces the player back up.
    player->GetTransform().SetPosition(Vec3(-8, 3, 0));
    // Rise is measured from the lowest point so far, so the fall itself counts as 0. For heights
    // 3, 1, 2.2 the lowest goes 3, 1, 1 and the rise 0, 0, 1.2.
    float lowest = 1e9f;
    float rise = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        const float y = player->GetTransform().Position().y;
        lowest = std::min(lowest, y);
        rise = std::max(rise, y - lowest);
    }
    EXPECT_NEAR(lowest, 1, 0.1) << "landed on the creature's top";
    EXPECT_GT(rise, 1) << "thrown up again";
    EXPECT_EQ(health->CurrentHealth(), before - stompable->DamagePerStomp);
    player->GetTransform().SetPosition(Vec3(0, 0.1f, 0));
    for (int i = 0; i < 90 && !controller->State().IsGrounded(); ++i) Frames(1);

    // Called directly with no frame after it, so gravity has not yet changed the speed and it must
    // equal the force.
    stompable->ApplyStomp(controller);
    EXPECT_FLOAT_EQ(controller->Speed().y, stompable->KnockbackForce);
    EXPECT_EQ(health->CurrentHealth(), before - 2 * stompable->DamagePerStomp);

    // No damage still bounces.
    Frames(30);
    // The 30 frames before this let the speed move away from the force, so finding it equal again
    // proves a new bounce.
    stompable->DamagePerStomp = 0;
    stompable->ApplyStomp(controller);
    EXPECT_FLOAT_EQ(controller->Speed().y, stompable->KnockbackForce);
    // The literal 2 stands for the two earlier stomps at 1 each; DamagePerStomp is now 0 and can
    // no longer be used to work it out.
    EXPECT_EQ(health->CurrentHealth(), before - 2);

    // A lift landing on the player's own stompable does nothing.
    Frames(30);
    QuilloController* lift = nullptr;  // its controller renamed it
    for (QuilloController* found : GetEngine().FindObjectsOfType<QuilloController>())
        if (found->Object().Name().starts_with("Lift")) lift = found;
    ASSERT_TRUE(lift && lift->IsPlatform());
    Stompable& onPlayer = player->Object().AddComponent<Stompable>();
    Frames(1);
    onPlayer.ApplyStomp(lift);
    EXPECT_NE(lift->Speed().y, onPlayer.KnockbackForce);
    // A null controller must be accepted; the line has no check because it passes by not crashing.
    stompable->ApplyStomp(nullptr);
}

TEST_F(StompTest, TheBonusBlockCountsHitsFromBelowAndSendsItsCopyJustAboveItsTop) {
    BeginLevel();
    SceneObject& zone = Object("Block");
    auto* block = zone.GetComponent<BonusBlock>();
    auto* animator = zone.GetComponent<Animator>();
    ASSERT_TRUE(block && animator);
    ASSERT_FALSE(animator->GetBool("Off"));
    player->BehaviorParameters().JumpHeight = 2.5f;

    EXPECT_EQ(JumpUnderTheBlock(*animator), 1) << "\"Hit\" holds for one frame";
    EXPECT_EQ(block->NumberOfHitsLeft(), 1);
    ASSERT_EQ(Gems().size(), 1u);
    // The block's top is at 3.7; the copy stops within its arrival distance of 0.5 above it.
    const Vec3 gem = Gems()[0]->GetTransform().Position();
    // The expected height is 3.7 + 0.5 = 4.2 and the copy may stop anywhere within the arrival
    // distance of it, so heights from about 3.69 to 4.71 pass.
    EXPECT_NEAR(gem.y, 4.2, BonusBlock::kArriveDistance + 0.01);
    EXPECT_NEAR(gem.x, 0, 0.01);

    // Landing on it from above counts nothing.
    player->GetTransform().SetPosition(Vec3(0, 5, 0));
    for (int i = 0; i < 90 && !controller->State().IsGrounded(); ++i) Frames(1);
    Frames(3);
    // The ground is at 0 and the block's top at 3.7, so a height over 3 rules out a player that
    // slid off.
    ASSERT_GT(player->GetTransform().Position().y, 3) << "stands on the block";
    EXPECT_EQ(block->NumberOfHitsLeft(), 1);
    EXPECT_EQ(Gems().size(), 1u);
    player->GetTransform().SetPosition(Vec3(0, 0.1f, 0));
    for (int i = 0; i < 90 && !controller->State().IsGrounded(); ++i) Frames(1);
    Frames(3);

    EXPECT_EQ(JumpUnderTheBlock(*animator), 1);
    EXPECT_TRUE(animator->GetBool("Off")) << "spent after the last allowed hit";
    EXPECT_EQ(JumpUnderTheBlock(*animator), 0);
    EXPECT_EQ(Gems().size(), 2u);
}

TEST_F(StompTest, SlowMotionEndsAtTheScaleFromBeforeItDespitePausesAndASecondPickup) {
    BeginLevel();
    TakePickup("Slow");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(Object("Slow").GetComponent<Collider>()->Enabled()) << "taken";

    // A pause in the middle, then a second, slower pickup before the first ends.
    game->Pause(true, false, false);
    Frames(10);
    // The second identical call resumes the game, and it must return to 0.5, the scale at the time
    // of the pause, not to 1.
    game->Pause(true, false, false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    TakePickup("Slower");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
    // Find sees active objects only, so a missing "Slow" means the pickup has been switched off;
    // the bound of 120 frames keeps a failure from looping forever.
    for (int i = 0; i < 120 && GetEngine().Find("Slow"); ++i) Frames(1);
    EXPECT_FALSE(GetEngine().Find("Slow")) << "the first pickup is done and put away";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f) << "still inside the second";
    for (int i = 0; i < 150 && TimeModifier::RunningCount() > 0; ++i) Frames(1);
    EXPECT_EQ(TimeModifier::RunningCount(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Resetting goes back to the scale the game remembers. Had a pickup's slowed scale been
    // remembered, 0.5 or 0.25 would come back here.
    game->ResetTimeScale();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "the remembered scale is the normal one";

    // A checkpoint respawn that lists it brings the pickup back, whole.
    Scene* scene = GetEngine().Scenes().ActiveScene();
    SceneObject* slow = nullptr;
    // The pickup is inactive now and Find would miss it, so the scene's roots are searched, which
    // include inactive ones.
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
        if (scene->Root(i).Name() == "Slow") slow = &scene->Root(i);
    }
    ASSERT_TRUE(slow);
    slow->GetComponent<TimeModifier>()->onPlayerRespawnInThisCheckpoint(nullptr, player);
    EXPECT_TRUE(slow->ActiveSelf());
    EXPECT_TRUE(slow->GetComponent<Collider>()->Enabled());
}

TEST_F(StompTest, LeavingTheLevelInSlowMotionEndsIt) {
    BeginLevel();
    TakePickup("Slower");
    ASSERT_FLOAT_EQ(Time::TimeScale(), 0.25f);
    GetEngine().Scenes().LoadScene("StartScreen");
    // The pickup goes away with its scene before its 4 seconds are over, so it cannot end by
    // running out; the time scale outlives the scene and must be put back on the way out.
    Frames(2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(TimeModifier::RunningCount(), 0);
}

TEST_F(StompTest, MassFollowsTheSquareOfTheDepthRatioToThePlayer) {
    Start("Depths");
    Frames(1);
    // The rule is mass = reference * (player depth / body depth) squared, with the player at depth
    // 10; sideways offsets do not count. Twice gives 4 * (10 / 20)^2 = 1. JustDeeper would give
    // about 3.92 but lies in the dead band.
    struct Case {
        const char* name;
        float mass;
    };
    // Twice as deep: a quarter. Within the dead band round 1 (r 0.990): unchanged. Just nearer
    // (r about 1.005): a little heavier. The scaled body doubled its reference at wake. On the
    // goal's own depth no ratio exists and the mass stays.
    for (Case c : {Case{"Level", 4}, Case{"Twice", 1}, Case{"JustDeeper", 4},
                   Case{"JustNearer", 4 * (10 / 9.95f) * (10 / 9.95f)}, Case{"Big", 8}, Case{"OnGoal", 4}}) {
        auto* body = Object(c.name).GetComponent<Rigidbody>();
        // The tolerance has to stay well under 0.04, since JustNearer's 4.040 must be told apart
        // from an unchanged 4.
        EXPECT_NEAR(body->Mass(), c.mass, 1e-3) << c.name;
    }
    SceneObject& onGoal = Object("OnGoal");
    onGoal.GetTransform().SetPosition(Vec3(0, 0, 20));
    Frames(1);
    // Depth 20 has just made the mass 1, so on the goal's own depth a result of 1 shows that the
    // last computed mass is kept and not the reference 4.
    onGoal.GetTransform().SetPosition(Vec3(0, 0, 0));
    Frames(1);
    EXPECT_NEAR(onGoal.GetComponent<Rigidbody>()->Mass(), 1, 1e-4) << "the last finite mass is kept";
    EXPECT_FLOAT_EQ(onGoal.GetComponent<MassModifier>()->MassOrg(), 4);
}

}  // namespace
}  // namespace sl
