/*
 * Follows a checkpoint spawn through its effects on the camera, fog, culling, scene objects,
 * listeners and input. SpawnPlayer does part of its work at once and the rest over later frames:
 * the fall starts after a delay, and control returns when the player lands. Most tests fake the
 * landing by setting the controller's IsCollidingBelow flag, so they decide in which frame it
 * happens. The last fixture drops the shipped player onto a real collider instead.
 */
#include "level/check_point.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/level_fixture.h"
#include "core/level_manager.h"
#include "level/player_respawn_listener.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/render/render_settings.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

/// Counts the spawns it hears, in a run-wide order shared by all such listeners.
class RespawnProbe final : public Component, public IPlayerRespawnListener {
public:
    static void Describe(TypeInfo<RespawnProbe>&) {}
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override {
        // A call without a checkpoint is recorded as an empty name, so it still counts in the
        // list.
        heard.push_back(checkpoint ? checkpoint->Object().Name() : "");
        // Sampled during the call, because the point is that the player is already active when the
        // listeners hear of the spawn. It keeps the answer of the latest call only.
        playerPlaced = player && player->Object().ActiveSelf();
    }
    std::vector<std::string> heard;
    bool playerPlaced = false;
};

namespace {

// Shown starts inactive and Hidden active, so a spawn has to change both. Probe is listed twice on
// purpose, and cameraDir has length 2 to show whether it gets normalised.
constexpr std::string_view kSpawnObjects = R"(
  {"name": "Probe", "components": [{"type": "RespawnProbe"}]},
  {"name": "Shown", "active": false},
  {"name": "Hidden"},
  {"name": "Ground", "template": "Platform", "position": [0, -1.5, 0], "scale": [10, 1, 10]},
  {"name": "Points", "children": [
     {"name": "Start", "template": "CheckPoint", "position": [0, 0, 0], "components": [{"type": "CheckPoint",
        "cameraDir": [0, 0, 2], "cameraDistance": 5, "fallingDownDelay": 0.1,
        "listenerObjects": ["Probe", "Probe"], "activateObjects": ["Shown"],
        "deActivateObjects": ["Hidden"]}]}]})";

class CheckPointTest : public test::PlayerLevelFixture {
protected:
    CheckPointTest()
        : PlayerLevelFixture(kSpawnObjects, {"Templates/Platform.json", "Templates/CheckPoint.json"}) {
        // The scene names RespawnProbe as a component type, so the type must be registered before
        // SetUp loads the scene.
        TypeRegistry::Get().Add<RespawnProbe>("RespawnProbe");
    }
    void SetUp() override {
        Start("Level_1");
        Frames(1);
        level = LevelManager::Instance();
        ASSERT_TRUE(level);
        checkPoint = Object("Points/Start").GetComponent<CheckPoint>();
        player = Object("Game").GetComponent<GameManager>()->Player();
        ASSERT_TRUE(player);
        camera = Camera::Main();
        // Let the level's own first spawn, if any, finish before a test spawns.
        player->Controller()->State().IsCollidingBelow = true;
        Frames(10);
        // Back in the air: with the flag left on, the next spawn would count as landed without the
        // test's doing.
        player->Controller()->State().IsCollidingBelow = false;
        // The level's own spawn may have reached the probe too, and its entries would spoil the
        // exact lists compared later.
        Object("Probe").GetComponent<RespawnProbe>()->heard.clear();
    }
    /// Spawns, lets the fall start, then lands the player.
    void SpawnAndLand() {
        checkPoint->SpawnPlayer(player);
        // Five frames outlast the fallingDownDelay of 0.1 s, so the fall has begun before the
        // landing is reported.
        Frames(5);
        player->Controller()->State().IsCollidingBelow = true;
        Frames(2);
    }

    // These point into the scene that SetUp loaded. The fixture owns none of them, and they are
    // good only while that scene stays loaded.
    LevelManager* level = nullptr;
    CheckPoint* checkPoint = nullptr;
    CharacterBehavior* player = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CheckPointTest, PreparedCameraLooksAlongItsDirectionWithItsFog) {
    struct Case {
        Vec2 fogRange;
        float cullingFar;
        float fogStart;
        float fogEnd;
    };
    // Each case starts with a fog from 10 to 30. In the second row the range is moved, not cut:
    // the start rises from 10 to the culling distance 15 and the length of 20 stays, so the end is
    // 35. In the last row the range gives no length, so the current 20 is added to 40, which makes
    // 60.
    const Case cases[] = {
        {{30, 10}, 0, 10, 30},      // either order
        {{30, 10}, 15, 15, 35},     // no nearer than the culling distance
        {{50, 50}, 0, 50, 50.01f},  // a fog of no length still has some
        {{0, 0}, 40, 40, 60},       // keeps the current length of 20
    };
    for (const Case& c : cases) {
        // PrepareCamera changes these global settings, so they are set again for each case.
        // Otherwise the last row would take over the length of 0.01 left by the row before it.
        RenderSettings::SetFogStartDistance(10);
        RenderSettings::SetFogEndDistance(30);
        checkPoint->fogRange = c.fogRange;
        checkPoint->cullingFarDistance = c.cullingFar;
        checkPoint->PrepareCamera();
        EXPECT_FLOAT_EQ(RenderSettings::FogStartDistance(), c.fogStart)
            << c.fogRange.x << "," << c.fogRange.y;
        EXPECT_FLOAT_EQ(RenderSettings::FogEndDistance(), c.fogEnd) << c.fogRange.x << "," << c.fogRange.y;
        EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::Linear);
        EXPECT_EQ(level->CullingFarDistance, c.cullingFar);
    }
    // The camera stands cameraDistance back along the direction: 5 from the checkpoint at the
    // origin gives z = -5. With the raw direction (0, 0, 2) it would be at -10.
    EXPECT_TRUE(ApproxEqual(camera->GetTransform().Position(), Vec3(0, 0, -5)));
    EXPECT_TRUE(ApproxEqual(camera->GetTransform().Forward(), Vec3(0, 0, 1))) << "cameraDir is normalised";

    const float far = camera->FarClipPlane();
    // A far plane of zero or less means that the checkpoint sets none, so the camera keeps the one
    // it has.
    for (float realFar : {-1.0f, 0.0f}) {
        checkPoint->realFarPlane = realFar;
        checkPoint->PrepareCamera();
        EXPECT_EQ(camera->FarClipPlane(), far) << realFar;
    }
    checkPoint->realFarPlane = 80;
    checkPoint->PrepareCamera();
    EXPECT_EQ(camera->FarClipPlane(), 80);
}

TEST_F(CheckPointTest, LayerCullingKeepsLayerOneUnculledAndTakesOverrides) {
    std::vector<float> extra(3, -1.0f);
    extra[0] = 0;
    extra[1] = 50;
    extra[2] = 12;
    // The list is shorter than the camera's set of layers, so this also covers the layers past its
    // end.
    level->SetLayerCulling(30, &extra);
    EXPECT_EQ(camera->LayerCullDistances()[0], 0) << "an override of 0 counts";
    EXPECT_EQ(camera->LayerCullDistances()[1], 0) << "layer 1 is never culled";
    EXPECT_EQ(camera->LayerCullDistances()[2], 12);
    EXPECT_EQ(camera->LayerCullDistances()[3], 30) << "entries past a short list take the distance";
    EXPECT_EQ(level->CamFarClipDistance(), 30);

    level->LayerCulling = false;
    // With LayerCulling off, the distance goes to the camera's far clip plane. The override list
    // may be null.
    level->SetLayerCulling(45, nullptr);
    EXPECT_EQ(camera->FarClipPlane(), 45);
    camera->Object().SetActive(false);
    level->SetLayerCulling(99, nullptr);
    EXPECT_EQ(level->CamFarClipDistance(), 45) << "without a camera nothing changes";
}

TEST_F(CheckPointTest, SpawnSwitchesObjectsCallsListenersAndGivesInputBackOnLanding) {
    int respawns = 0;
    level->OnPlayerRespawn.Add([&] { ++respawns; });
    RespawnProbe& probe = *Object("Probe").GetComponent<RespawnProbe>();
    InputManager& input = *InputManager::Instance();

    checkPoint->SpawnPlayer(player);
    // Find passes over inactive objects, so its result tells whether the checkpoint switched them.
    // No frame has run yet: this part of the spawn happens inside the call.
    EXPECT_TRUE(GetEngine().Find("Shown"));
    EXPECT_FALSE(GetEngine().Find("Hidden"));
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"Start", "Start"}))
        << "an object listed twice hears twice";
    EXPECT_TRUE(probe.playerPlaced);
    EXPECT_TRUE(input.ForbidInput);
    EXPECT_FALSE(GameManager::Instance()->CanMove);

    // The delay is over but nothing is below the player, which separates the start of the fall
    // from the landing. Only the landing may announce the respawn and release the input.
    Frames(5);
    EXPECT_TRUE(player->Controller()->IsGravityActive()) << "the fall starts after the delay";
    EXPECT_EQ(respawns, 0) << "the player has not landed yet";
    EXPECT_TRUE(input.ForbidInput);
    player->Controller()->State().IsCollidingBelow = true;
    Frames(2);
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(input.ForbidInput);
    EXPECT_TRUE(GameManager::Instance()->CanMove);
}

TEST_F(CheckPointTest, ALockedPlayerKeepsInputForbiddenAfterLanding) {
    int respawns = 0;
    level->OnPlayerRespawn.Add([&] { ++respawns; });
    // Set before the spawn, which must not clear it. The landing then announces the respawn but
    // leaves the input and movement blocks from the spawn in place.
    player->Controller()->IsLocked = true;
    SpawnAndLand();
    EXPECT_EQ(respawns, 1) << "the respawn is still announced";
    EXPECT_TRUE(InputManager::Instance()->ForbidInput);
    EXPECT_FALSE(GameManager::Instance()->CanMove);
}

// The shipped player dropped from a checkpoint above a real platform.
constexpr std::string_view kLandingScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "template": "CameraRig"},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Ground", "layer": "Platforms", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 4]}]},
  {"name": "Player", "template": "Player"},
  {"name": "Points", "children": [
     {"name": "Start", "position": [2, 3, 0], "components": [{"type": "CheckPoint",
        "fallingDownDelay": 0.2}]}]}]})";

// The ground is 1 high with its centre at y = -0.5, so its top is at 0, three below the checkpoint
// at (2, 3, 0). The intro fade and the delay after it are 0, so the level makes its first spawn
// within a few frames and no test has to call for it.
class CheckPointLandingTest : public test::GameFixture {
protected:
    CheckPointLandingTest() {
        for (const char* file :
             {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
              "ChapterSelection.txt", "Data", "Templates/Player.json", "Templates/CameraRig.json",
              "Templates/Dust.json", "Templates/Squeeze.json", "Audio/Sfx", "Animators", "Animations"})
            UseShipped(file);
        WriteScene("Level_1", kLandingScene);
    }
};

TEST_F(CheckPointLandingTest, TheLevelsFirstSpawnFallsOntoTheGroundAndGivesControlBack) {
    Start("Level_1");
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(level);
    int respawns = 0;
    level->OnPlayerRespawn.Add([&] { ++respawns; });
    // Four frames are shorter than the fallingDownDelay of 0.2 s, so the player exists but has not
    // begun to fall.
    Frames(4);
    CharacterBehavior* player = level->Player();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetTransform().Position(), Vec3(2, 3, 0)) << "it hangs while the delay runs";
    EXPECT_TRUE(InputManager::Instance()->ForbidInput);

    Frames(60);
    EXPECT_TRUE(player->Controller()->State().IsGrounded());
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.05f) << "it stands on the ground's top";
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(InputManager::Instance()->ForbidInput);
    EXPECT_TRUE(GameManager::Instance()->CanMove);
    Camera* camera = Camera::Main();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->Object().GetComponent<FollowTarget>()->Enabled()) << "the follow is back";

    // The checkpoint's default orbit damping leaves the player's own orbit speed in force.
    TouchOrbit& orbit = *camera->Object().GetComponent<TouchOrbit>();
    CheckPoint& start = *Object("Points/Start").GetComponent<CheckPoint>();
    struct Case {
        float damping;
        float stored;
        float expected;
    };
    // The stored speed is 200 in both cases. With the default damping of 120 the stored value is
    // used; with 90 the checkpoint's own value replaces it. Both values have to be in place before
    // SpawnPlayer.
    for (const Case& c : {Case{120, 200, 200}, Case{90, 200, 90}}) {
        start.touchOrbitDamping = c.damping;
        Prefs().SetFloat("OrbitSpeed", c.stored);
        start.SpawnPlayer(player);
        Frames(60);
        EXPECT_EQ(orbit.RotationDamping, c.expected) << "checkpoint damping " << c.damping;
    }
    // One respawn from the level's start and one for each of the two cases.
    EXPECT_EQ(respawns, 3);
}

}  // namespace
}  // namespace sl
