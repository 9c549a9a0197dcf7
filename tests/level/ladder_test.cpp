/*
 * Checks climbing, ladder contact, the orbit step of hanging ladders and grips with the shipped
 * player. In Level_1 keys drive a whole climb up or down over many frames; Bare leaves out the
 * projection, so its tests set position, camera and contact themselves and look a few frames
 * later. Each test starts with Begin, which fills the player and controller pointers that the
 * checks go through. The behavior state tells of contact and climbing, while the controller holds
 * which ladder is touched.
 */
#include "level/ladder.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/ladder_climb_scene.h"
#include "level/shipped_player_level.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

const std::string kClimbScene = test::LadderClimbScene();

// Bare pieces without the projection, so that a test decides where everything is.
constexpr std::string_view kBareScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera"}, {"type": "TouchOrbit", "RotationDamping": 120}]},
  {"name": "Ground", "layer": "Platforms", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 4]}]},
  {"name": "Player", "template": "Player", "position": [-5, 0, 0]},
  {"name": "Ladder", "tag": "Ladder", "position": [0.3, 2, 0.5], "rotation": [0, 90, 0],
   "components": [{"type": "MeshRenderer", "mesh": "Cube"},
                  {"type": "BoxCollider", "isTrigger": true, "size": [1, 4, 1]},
                  {"type": "Ladder", "ladderBottomPoint": "./Bottom", "ladderPlatform": "../Ledge"}],
   "children": [{"name": "Bottom", "position": [0, -2, 0]}]},
  {"name": "Ledge", "layer": "Platforms", "position": [3, 3.5, 0],
   "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider"}]},
  {"name": "Hold", "position": [-10, 3, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Grip"}]},
  {"name": "HangerA", "tag": "Ladder", "position": [20, 2, 0],
   "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider", "isTrigger": true},
                  {"type": "Ladder", "attachPlayer": true}]},
  {"name": "HangerB", "tag": "Ladder", "position": [-20, 2, 0],
   "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider", "isTrigger": true},
                  {"type": "Ladder", "attachPlayer": true}]}]})";

class LadderTest : public test::ShippedPlayerLevel {
protected:
    LadderTest() : ShippedPlayerLevel({"Ladder"}) {
        WriteScene("Level_1", kClimbScene);
        WriteScene("Bare", kBareScene);
    }

    void Begin(const std::string& scene) {
        Start(scene);
        SceneObject* object = GetEngine().FindWithTag("Player");
        ASSERT_TRUE(object);
        player = object->GetComponent<CharacterBehavior>();
        controller = object->GetComponent<QuilloController>();
        ASSERT_TRUE(player && controller);
        // Bare has no LevelManager, so the game manager may not point at this player yet; this
        // makes it the tagged one in either scene.
        if (GameManager::Instance()->Player() != player) GameManager::Instance()->SetPlayer(player);
    }
    Ladder& LadderNamed(std::string_view name) { return *Object(name).GetComponent<Ladder>(); }
    Vec3 At() { return player->GetTransform().Position(); }
};

TEST_F(LadderTest, ThePlayerWalksToTheLadderClimbsItAndStepsOntoTheLedge) {
    Begin("Level_1");
    SceneObject& ledge = Object("Ledge");
    ASSERT_TRUE(FramesUntil(60, [&] { return controller->State().IsGrounded(); })) << "the spawn lands";
    Frames(5);
    CharacterBehaviorState& state = player->BehaviorState();

    Key("Right", true);
    // FramesUntil stops once the condition is met, so Right is released while the player still
    // touches the ladder; a fixed count could carry it past x = 2.6.
    ASSERT_TRUE(FramesUntil(60, [&] { return state.LadderColliding; })) << "the walk reaches the ladder";
    Key("Right", false);
    EXPECT_EQ(controller->LadderColliding(), &LadderNamed("Ladder"));

    Key("Up", true);
    ASSERT_TRUE(FramesUntil(10, [&] { return state.LadderClimbing; }));
    Frames(10);
    EXPECT_GT(At().y, 0.3f) << "it climbs";
    EXPECT_NEAR(At().x, 2.6f, 0.01f) << "on the ladder's centre line";
    EXPECT_FALSE(state.CanMoveFreely);

    // Right stays held during the climb because the ledge begins at x = 3.05, beyond the centre
    // line at 2.6: once the feet pass y = 4, the player moves sideways onto it.
    Key("Right", true);
    ASSERT_TRUE(FramesUntil(150, [&] { return controller->StandingOn() == &ledge; })) << "at " << At().y;
    // Up goes first, then six more frames of Right take the player away from the edge, past x =
    // 3.5, before the five frames in which it comes to rest.
    Key("Up", false);
    Frames(6);
    Key("Right", false);
    Frames(5);
    EXPECT_NEAR(At().y, 4.0f, 0.05f);
    EXPECT_GT(At().x, 3.5f) << "it walked on along the ledge";
    EXPECT_TRUE(controller->State().IsGrounded());
    // The climb has to undo what it set: a leftover flag or ladder pointer would keep the player
    // bound to the ladder, and gravity left off would let it float.
    EXPECT_FALSE(state.LadderColliding);
    EXPECT_FALSE(state.LadderClimbing);
    EXPECT_TRUE(state.CanMoveFreely);
    EXPECT_EQ(controller->LadderColliding(), nullptr);
    EXPECT_TRUE(controller->IsGravityActive());

    // Back at the top, the ladder top tells the character which ladder leads down, until it leaves.
    Key("Left", true);
    ASSERT_TRUE(FramesUntil(30, [&] { return At().x < 3.8f; }));
    Key("Left", false);
    ASSERT_TRUE(FramesUntil(10, [&] { return state.LadderTopColliding; })) << "at " << At().x;
    ASSERT_TRUE(player->TopOfLadder());
    EXPECT_EQ(player->TopOfLadder()->GetLadder(), &LadderNamed("Ladder"));
    Key("Right", true);
    ASSERT_TRUE(FramesUntil(10, [&] { return !state.LadderTopColliding; }));
    Key("Right", false);
    EXPECT_EQ(player->TopOfLadder(), nullptr);
}

TEST_F(LadderTest, DownAtTheLadderTopClimbsDownToTheFoot) {
    // Down crouches first, and the climb goes on crouched: a crouched box wider than the ladder's
    // gap to the ledge lets the ground rays find the ledge again, and the hand-over ends the climb.
    Begin("Level_1");
    ASSERT_TRUE(FramesUntil(60, [&] { return controller->State().IsGrounded(); })) << "the spawn lands";
    player->GetTransform().SetPosition(Vec3(4.5f, 4.0f, 0));
    Frames(10);
    ASSERT_EQ(controller->StandingOn(), &Object("Ledge"));
    CharacterBehaviorState& state = player->BehaviorState();
    Key("Left", true);
    ASSERT_TRUE(FramesUntil(30, [&] { return At().x < 3.8f; }));
    Key("Left", false);
    ASSERT_TRUE(FramesUntil(10, [&] { return state.LadderTopColliding; })) << "at " << At().x;
    Frames(5);
    // Down must be pressed while standing. A player that had already slipped off the edge would be
    // falling beside the ladder, not stepping down from its top.
    ASSERT_TRUE(controller->State().IsGrounded()) << "on the ledge's edge at " << At().x;

    Key("Down", true);
    ASSERT_TRUE(FramesUntil(10, [&] { return state.LadderClimbing; }));
    EXPECT_NEAR(At().y, 3.5f, 0.01f) << "stepped down onto the ladder";
    Frames(30);
    EXPECT_TRUE(state.LadderClimbing) << "on its way down at " << At().y;
    EXPECT_FALSE(controller->IsGravityActive());
    EXPECT_NEAR(At().x, 2.6f, 0.01f) << "on the ladder's centre line";
    EXPECT_LT(At().y, 3.0f);
    ASSERT_TRUE(FramesUntil(200, [&] { return !state.LadderClimbing; })) << "at " << At().y;
    // Down is still held at the foot and during these two frames, so the climb has to end by
    // itself there and must not start anew.
    Frames(2);
    EXPECT_NEAR(At().y, 0.0f, 0.05f) << "let go at the foot";
    EXPECT_TRUE(controller->State().IsGrounded());
    EXPECT_TRUE(state.CanMoveFreely);
    Key("Down", false);
}

TEST_F(LadderTest, LookingAlongTheLadderPullsOntoItsLineWithoutGrabbing) {
    Begin("Bare");
    Frames(10);
    // The ladder has a yaw of 90, so a camera with the same yaw looks along it. The camera turns
    // before the player arrives, or the contact would begin with the ladder seen across and grab
    // at once.
    Object("Main Camera").GetTransform().SetEulerAngles(Vec3(0, 90, 0));
    // The trigger covers x from -0.2 to 0.8 and z from 0 to 1, so a player at the origin touches
    // it, 0.3 and 0.5 away from the ladder's line. Both distances must be gone after three frames.
    player->GetTransform().SetPosition(Vec3(0));
    Frames(3);
    EXPECT_FALSE(player->BehaviorState().LadderColliding);
    EXPECT_NEAR(At().x, 0.3f, 1e-4);
    EXPECT_NEAR(At().z, 0.5f, 1e-4);

    Object("Main Camera").GetTransform().SetEulerAngles(Vec3(0));
    Frames(3);
    EXPECT_TRUE(player->BehaviorState().LadderColliding) << "seen across, it is grabbed";
}

TEST_F(LadderTest, ALostProxyReleasesOnlyAfterFramesWithAPhysicsStep) {
    Begin("Bare");
    Frames(10);
    player->GetTransform().SetPosition(Vec3(0));
    Frames(3);
    CharacterBehaviorState& state = player->BehaviorState();
    ASSERT_TRUE(state.LadderColliding);
    ASSERT_EQ(controller->LadderColliding(), &LadderNamed("Ladder"));

    // The proxy vanishes without leaving; a paused game runs frames without physics steps.
    controller->ColliderProxy()->Object().SetActive(false);
    // A time scale of 0 keeps frames coming but stops physics steps. Without a step no contact can
    // be reported, so counting such frames as lost contact would drop the ladder in a pause.
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_TRUE(state.LadderColliding) << "a pause does not count as lost contact";
    Time::SetTimeScale(1);
    // Nor does a camera turn, during which the proxies are moved about.
    TouchOrbit* orbit = Object("Main Camera").GetComponent<TouchOrbit>();
    orbit->OnRotationStarted.Invoke();
    Frames(10);
    EXPECT_TRUE(state.LadderColliding) << "the watch rests while the camera turns";
    // Ends the turn that OnRotationStarted announced. From here the missing contact counts, and
    // five frames are enough to let go.
    orbit->OnDirChanged.Invoke();
    Frames(5);
    EXPECT_FALSE(state.LadderColliding);
    EXPECT_EQ(controller->LadderColliding(), nullptr);
}

TEST_F(LadderTest, StandingWellAboveThePlatformSwitchesTheTriggerOff) {
    Begin("Bare");
    Frames(3);
    Collider* box = LadderNamed("Ladder").GetCollider();
    // Ledge is a unit cube at y = 3.5, so its top is 4.0 and the limit 4.1: 4.2 switches the
    // trigger off, 4.05 leaves it on. At x = -5 the player is far from the ladder, so height
    // decides. Nothing is right under its feet, so a longer wait would let it fall below the
    // limit.
    player->GetTransform().SetPosition(Vec3(-5, 4.2f, 0));
    Frames(1);
    EXPECT_FALSE(box->Enabled()) << "more than 0.1 above the platform's top";
    player->GetTransform().SetPosition(Vec3(-5, 4.05f, 0));
    Frames(1);
    EXPECT_TRUE(box->Enabled());
}

TEST_F(LadderTest, OnlyTheHangingLadderThatRaisedTheOrbitStepLowersIt) {
    Begin("Bare");
    Frames(3);
    TouchOrbit* orbit = Object("Main Camera").GetComponent<TouchOrbit>();
    Ladder& a = LadderNamed("HangerA");
    Ladder& b = LadderNamed("HangerB");
    controller->ColliderProxy()->Object().SetActive(false);  // no contacts of its own
    Frames(1);

    struct Case {
        float speedBefore;
        const char* what;
    };
    // In the second case the orbit already has the ladder's speed, so comparing speeds cannot tell
    // whether the ladder raised the step. Letting go must still lower doubleRotate and leave 180
    // in place.
    for (Case c : {Case{120, "a slower orbit"}, Case{180, "an orbit already at the hanging speed"}}) {
        orbit->RotationDamping = c.speedBefore;
        orbit->doubleRotate = false;
        controller->SetLadderColliding(&a);
        Frames(2);
        EXPECT_TRUE(orbit->doubleRotate) << c.what;
        EXPECT_FLOAT_EQ(orbit->RotationDamping, a.touchOrbitSpeed) << c.what;
        controller->SetLadderColliding(nullptr);
        Frames(2);
        EXPECT_FALSE(orbit->doubleRotate) << c.what;
        EXPECT_FLOAT_EQ(orbit->RotationDamping, c.speedBefore) << c.what;
    }

    // A ladder that raised nothing leaves a step raised by another alone.
    orbit->RotationDamping = 120;
    controller->SetLadderColliding(&a);
    Frames(2);
    b.SetEnabled(false);
    b.SetEnabled(true);
    EXPECT_TRUE(orbit->doubleRotate);
    // Switching the raising ladder off while the player hangs restores the single step.
    a.SetEnabled(false);
    // Checked with no frame in between: the step must be lowered while the ladder is being
    // disabled, not by a later update.
    EXPECT_FALSE(orbit->doubleRotate);
    EXPECT_FLOAT_EQ(orbit->RotationDamping, 120);
}

TEST_F(LadderTest, AGripHoldsTheCharacterTouchingItUntilItLeaves) {
    Begin("Bare");
    Frames(3);
    // Starts half a unit below the grip at y = 3. Without a hold, ten frames of gravity would take
    // the player lower, so ending at 3.0 shows both the lift to the grip and the hold.
    player->GetTransform().SetPosition(Vec3(-10, 2.5f, 0));
    Frames(10);
    EXPECT_TRUE(player->BehaviorState().Gripping);
    EXPECT_NEAR(At().y, 3.0f, 0.05f) << "held at the grip, not falling";
    EXPECT_EQ(At().x, -10.0f);
    player->GetTransform().SetPosition(Vec3(-5, 0, 0));
    Frames(2);
    EXPECT_FALSE(player->BehaviorState().Gripping);
}

}  // namespace
}  // namespace sl
