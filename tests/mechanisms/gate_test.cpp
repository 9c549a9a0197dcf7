/*
 * Walks the shipped player into the screen outline of a gate behind the road and follows what the
 * gate does: freeze the player, wait, carry the player to Transport, and release. Begin loads the
 * level and fetches the gate, WalkIntoFrame steers the player until the gate reports a pass, and
 * Frozen and Free read the state of player, controller, input and game together. The gate's passed
 * and transport flags mark the stages, and the tests wait on them with a frame limit. Variants
 * change the direction, the smoothing, the portal or the Transport child before the walk begins.
 */
#include "mechanisms/view/gate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/shipped_player_level.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

// The shipped player walks right along the ground under a fixed camera looking along +z. The gate
// stands 10 behind the road: seen from the camera its frame covers the road from about x 3.7 to
// 5.7, and its "Transport" and (inactive) portal sit on a ledge further right and back.
constexpr std::string_view kGateScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [0, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1,
                     "cameraDistance": 20, "listenerObjects": ["Gate"]}]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0]},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]},
  {"name": "FarLedge", "template": "Platform", "position": [12, -0.5, 10], "scale": [4, 1, 3]},
  {"name": "Gate", "position": [7, 1.5, 10], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [3, 6, 0.2]}, {"type": "Gate", "dirToPass": [0, 0, 1]}],
   "children": [{"name": "Transport", "position": [5, -1.5, 0]},
     {"name": "Portal", "layer": "Volumes", "active": false, "position": [5, -0.5, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}, {"type": "Portal", "Platform": "FarLedge"}]}]}]})";

// World position of Transport: the gate at (7, 1.5, 10) plus the child's offset (5, -1.5, 0). It
// has to follow changes to either one in the scene.
const Vec3 kTransport{12, 0, 10};

class GateTest : public test::ShippedPlayerLevel {
protected:
    GateTest() : ShippedPlayerLevel({}) {
        WriteScene("Level_1", kGateScene);
        std::string bare(kGateScene);
        const std::string transport = R"({"name": "Transport", "position": [5, -1.5, 0]},)";
        // The text must match the scene character for character. Otherwise find returns npos, and
        // erase throws std::out_of_range.
        bare.erase(bare.find(transport), transport.size());
        WriteScene("Level_2", bare);
    }

    void Begin(const std::string& scene = "Level_1") {
        StartAndLand(scene);
        gate = Object("Gate").GetComponent<Gate>();
        ASSERT_TRUE(gate);
    }
    /// Walks right until the gate takes the player or the player has walked past it.
    bool WalkIntoFrame() {
        Key("Right", true);
        // The gate spans x 5.5 to 8.5 at depth 30 from the camera and the road lies at depth 20,
        // so on the road its frame covers 5.5 * 20 / 30 = 3.67 to 5.67. A player beyond x 7 has
        // therefore walked past it.
        FramesUntil(120, [&] { return gate->passed || At().x > 7; });
        Key("Right", false);
        Frames(1);
        return gate->passed;
    }
    bool Frozen() {
        // Frozen and Free are not opposites: each needs all four switches to agree, so a
        // half-finished freeze or release satisfies neither.
        return !controller->Enabled() && !player->Enabled() && InputManager::Instance()->ForbidInput &&
               !GameManager::Instance()->CanMove;
    }
    bool Free() {
        return controller->Enabled() && player->Enabled() && !InputManager::Instance()->ForbidInput &&
               GameManager::Instance()->CanMove;
    }
    Vec3 At() { return player->GetTransform().Position(); }
    float ToTransport() { return glm::distance(At(), kTransport); }

    Gate* gate = nullptr;
};

TEST_F(GateTest, PassesOnlyWhenThePlayerFacesThePassingDirection) {
    struct Case {
        const char* name;
        Vec3 dirToPass;
        bool passed;
    };
    // The limit lies between these two angles: 25 degrees off still passes, 26 does not.
    const float a25 = glm::radians(25.0f);
    const float a26 = glm::radians(26.0f);
    const std::vector<Case> cases = {
        {"straight", {0, 0, 1}, true},
        {"25 degrees off", {std::sin(a25), 0, std::cos(a25)}, true},
        {"26 degrees off", {std::sin(a26), 0, std::cos(a26)}, false},
        {"opposite", {0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pass freezes the player and leaves the gate's flags set, so each case starts the level
        // afresh.
        Begin();
        gate->dirToPass = c.dirToPass;
        EXPECT_EQ(WalkIntoFrame(), c.passed) << "at x " << At().x;
        if (c.passed) {
            EXPECT_GT(At().x, 3.7f);
            EXPECT_LT(At().x, 5.7f) << "the whole outline lies in the frame";
        }
    }
}

TEST_F(GateTest, FreezesCarriesAfterTheDelayAndReleasesAtTransportYetKeepsPulling) {
    Begin();
    ASSERT_TRUE(WalkIntoFrame());
    EXPECT_TRUE(Frozen());
    const Vec3 passedAt = At();

    // These frames end within the delay, and the ten further below reach past it, so together they
    // show both the hold and the start of the carrying.
    Frames(25);
    EXPECT_FALSE(gate->transport);
    EXPECT_LT(glm::distance(At(), passedAt), 0.01f) << "held where it passed for the delay";

    Frames(10);
    EXPECT_TRUE(gate->transport);
    EXPECT_TRUE(Frozen());
    EXPECT_GT(glm::distance(At(), passedAt), 0.1f) << "carried";
    EXPECT_GT(ToTransport(), 0.5f) << "smoothly, not at once";

    ASSERT_TRUE(FramesUntil(40, [&] { return Free(); })) << "released two seconds after the pass";
    EXPECT_LT(ToTransport(), 0.001f) << "exactly at Transport";

    // Without a portal the gate stays on and pulls the released player back to Transport.
    Key("Left", true);
    Frames(20);
    Key("Left", false);
    // The pull is already at work during the walk, so the player has to get this far against it.
    EXPECT_GT(ToTransport(), 0.5f) << "the player walks off";
    Frames(90);
    // The release puts the player exactly at Transport, but the pull afterwards only closes in on
    // it, hence the wider tolerance.
    EXPECT_LT(ToTransport(), 0.15f) << "and is pulled back";
    EXPECT_TRUE(gate->Enabled());
}

TEST_F(GateTest, NegativeSmoothTimeHoldsThePlayerFrozenAtTransport) {
    Begin();
    gate->smoothTime = -1;
    ASSERT_TRUE(WalkIntoFrame());
    ASSERT_TRUE(FramesUntil(35, [&] { return gate->transport; }));
    Frames(1);
    EXPECT_LT(ToTransport(), 0.001f) << "at Transport at once";
    // Longer than the release takes in the test with smoothing, so a player who is still frozen
    // shows that no release comes.
    Frames(90);
    EXPECT_TRUE(Frozen()) << "never released by the gate";
    EXPECT_LT(ToTransport(), 0.001f);
}

TEST_F(GateTest, APortalAtTransportReleasesSwitchesTheGateOffAndSeatsThePlayerOnItsPlatform) {
    Begin();
    // The portal stands at (12, 1, 10) and is 2 high, so it reaches from y 0 to 2 around
    // Transport, and a carried player ends up inside it.
    Object("Gate").FindChild("Portal")->SetActive(true);
    ASSERT_TRUE(WalkIntoFrame());
    ASSERT_TRUE(FramesUntil(90, [&] { return !gate->Enabled(); })) << "the portal switches the gate off";
    EXPECT_TRUE(Free());
    // The platform is assigned in the same step that switches the gate off; being grounded on it
    // follows some frames later.
    EXPECT_EQ(controller->StandingOn(), &Object("FarLedge"));
    Frames(15);
    EXPECT_TRUE(controller->State().IsGrounded()) << "seated on the ledge";
    EXPECT_NEAR(At().y, 0, 0.05f);

    // The gate is off: the player walks away freely.
    Key("Right", true);
    Frames(10);
    Key("Right", false);
    EXPECT_GT(ToTransport(), 0.5f);
    // The same kind of wait in which the gate without a portal draws the player back; here the
    // distance has to stay.
    Frames(30);
    EXPECT_GT(ToTransport(), 0.5f);
}

TEST_F(GateTest, ARespawnAtACheckpointListingTheGateLetsItBePassedAgain) {
    Begin();
    Object("Gate").FindChild("Portal")->SetActive(true);
    ASSERT_TRUE(WalkIntoFrame());
    ASSERT_TRUE(FramesUntil(90, [&] { return !gate->Enabled(); }));

    level->KillPlayer(false, false);
    // Both conditions matter: WalkIntoFrame would stop at once and report a pass if the old flag
    // were still set.
    ASSERT_TRUE(FramesUntil(300, [&] { return gate->Enabled() && !gate->passed; }));
    EXPECT_FALSE(gate->transport);
    // The gate may be reset before the player has respawned, so the walk waits until the player
    // can move and stands on the ground.
    ASSERT_TRUE(FramesUntil(300, [&] { return Free() && controller->State().IsGrounded(); }));
    EXPECT_LT(At().x, 1) << "back at the start";
    EXPECT_TRUE(WalkIntoFrame());
}

TEST_F(GateTest, WithoutTransportTheGateFreezesAndReleasesInPlace) {
    Begin("Level_2");
    ASSERT_TRUE(WalkIntoFrame());
    const Vec3 passedAt = At();
    // Without a target there is no arrival to wait for, so the freeze has to end by time alone.
    ASSERT_TRUE(FramesUntil(90, [&] { return Free(); }));
    EXPECT_LT(glm::distance(At(), passedAt), 0.05f);
    EXPECT_TRUE(std::isfinite(At().x) && std::isfinite(At().y));
}

}  // namespace
}  // namespace sl
