/*
 * Drops the player off a ledge or moves it out of zones, and checks the level bounds its keeper
 * sets and when crossing them kills. BeginLevel starts one of two scenes and listens for the
 * player's death, recording how often it died and how low it was at that moment. Tests then change
 * the keeper's settings or switch on a living zone, move bodies by setting their positions, and
 * compare the records with the expected heights. A respawn delay of 5 seconds in Level_1 keeps a
 * dead player from coming back, and dying again, during the shorter runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/level_manager.h"
#include "level/living_zone.h"
#include "level/player_bounds.h"
#include "level/shipped_player_level.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The shipped player with a bounds keeper on a short ledge over nothing, a crate walker and a
// stray one on a platform of their own, and living zones switched on by the tests.
constexpr std::string_view kLevel = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0, "respawnDelay": 5}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [0, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1,
                     "cameraDistance": 20, "cameraOrtho": true, "orthoSize": 6}]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0],
   "components": [{"type": "PlayerBounds", "ScreenBounds": false}]},
  {"name": "Ledge", "template": "Platform", "position": [0, -0.5, 0], "scale": [8, 1, 3]},
  {"name": "Shelf", "template": "Platform", "position": [30, -0.5, 0], "scale": [8, 1, 3]},
  {"name": "Crate", "tag": "CrateNormal", "position": [30, 0, 0], "components": [
     {"type": "BoxCollider", "center": [0, 0.5, 0]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "QuilloController", "PlatformMask": ["Platforms", "PlatformsProxy"]}]},
  {"name": "Stray", "tag": "Block", "position": [31.5, 0, 0], "components": [
     {"type": "BoxCollider", "center": [0, 0.5, 0]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "QuilloController", "PlatformMask": ["Platforms", "PlatformsProxy"]}]},
  {"name": "AroundCrate", "template": "LivingZone", "active": false, "position": [30, 1, 0],
   "scale": [4, 4, 4], "components": [{"type": "LivingZone", "KillPlayer": true,
     "TargetController": "../Crate"}]},
  {"name": "AroundPlayer", "template": "LivingZone", "active": false, "position": [0, 1, 0],
   "scale": [6, 6, 6], "components": [{"type": "LivingZone", "KillPlayer": true, "Target": "../Player"}]},
  {"name": "Floor", "position": [0, -3, 0]},
  {"name": "AboveFloor", "template": "LivingZone", "active": false, "position": [0, 0, 0],
   "scale": [60, 60, 60], "components": [{"type": "LivingZone", "KillPlayer": true, "Target": "../Player",
     "ManualCheckInUpdate": true, "HorizontalLevel": "../Floor"}]}]})";

// The same player under the shipped camera rig, whose follow sits 20 behind it.
constexpr std::string_view kFollowed = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_2", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "template": "CameraRig"},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [0, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "fallingDownDelay": 0.1,
                     "cameraDistance": 20, "cullingFarDistance": 32}]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0], "components": [{"type": "PlayerBounds"}]},
  {"name": "Ledge", "template": "Platform", "position": [0, -0.5, 0], "scale": [8, 1, 3]}]})";

class BoundsTest : public test::ShippedPlayerLevel {
protected:
    BoundsTest() : ShippedPlayerLevel({"LivingZone", "CameraRig"}) {
        WriteScene("Level_1", kLevel);
        WriteScene("Level_2", kFollowed);
    }

    // The heights are recorded inside the death callback, because by the time a test looks, the
    // player may have moved on or respawned. The keeper and level pointers hold for the scene
    // started here.
    void BeginLevel(const std::string& scene = "Level_1") {
        StartAndLand(scene);
        if (HasFatalFailure()) return;
        keeper = player->Object().GetComponent<PlayerBounds>();
        ASSERT_TRUE(keeper);
        level->OnPlayerDie.Add([this] {
            ++deaths;
            diedAt = player->GetTransform().Position().y;
            // The body's picture is its first renderer, as the keeper takes it.
            if (const Renderer* picture = player->Object().GetComponentInChildren<Renderer>())
                pictureDiedAt = picture->Bounds().Min().y;
        });
    }
    // Goes through the roots of the active scene, which also reaches the living zones while they
    // are switched off. Names are compared as they are now, so an object renamed at run time is
    // not found under its scene name.
    SceneObject& Root(std::string_view name) {
        Scene* scene = GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == name) return scene->Root(i);
        }
        throw std::runtime_error("no such root");
    }
    /// Puts the player in the air beside the ledge and lets it fall; the lowest height it reached.
    float FallOffTheLedge(int frames) {
        // The ledge is 8 wide round x 0 and ends at 4, so x 6 is clear of it.
        player->GetTransform().SetPosition(Vec3(6, 0.5f, 0));
        // Starts above any height in the scene, so the first frame sets it. The lowest point is
        // kept rather than the last, since the player may be lifted again.
        float lowest = 1e9f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            lowest = std::min(lowest, player->GetTransform().Position().y);
        }
        return lowest;
    }

    PlayerBounds* keeper = nullptr;
    // The two heights below belong to the latest death and mean nothing while this is 0.
    int deaths = 0;
    float diedAt = 0;
    float pictureDiedAt = 0;
};

TEST_F(BoundsTest, TheKeeperHoldsTheBoundsAtTheLastGroundAndActsAsTold) {
    BeginLevel();
    SceneObject* box = keeper->BoundBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Name(), "PlayerBound");
    EXPECT_EQ(box->Layer(), GetEngine().Layers().Index("UI"));
    // The player stands on the ledge here, so this is the height the bounds were last centered on;
    // their bottom lies 10 below it.
    const float ground = player->GetTransform().Position().y;
    const float floor = level->LevelBounds.Min().y;
    EXPECT_NEAR(floor, ground - PlayerBounds::kBoundSize / 2, 1e-3) << "20 high round the grounded player";

    // Nothing: however far it falls, the bounds stay at the ledge and the player lives.
    EXPECT_LT(FallOffTheLedge(45), floor - 5);
    EXPECT_EQ(deaths, 0);
    // The bounds did not follow the fall; otherwise their bottom would have sunk with the player
    // and could never be crossed.
    EXPECT_NEAR(level->LevelBounds.Min().y, floor, 1e-3);

    // Constrain: held with its feet on the bound's bottom, alive.
    player->GetTransform().SetPosition(Vec3(0, 0.2f, 0));
    // Lets the player land again before the next behavior is set, so that each fall starts from
    // the ledge.
    Frames(20);
    keeper->Below = PlayerBounds::BoundsBehavior::Constrain;
    // The same fall took the player more than 5 below the bottom in 45 frames, so staying within 1
    // of it after 60 is the bound's doing.
    EXPECT_GT(FallOffTheLedge(60), floor - 1);
    EXPECT_NEAR(player->GetTransform().Position().y, floor, 1);
    EXPECT_EQ(deaths, 0);

    // Kill by the fall test: once below the bound's bottom.
    player->GetTransform().SetPosition(Vec3(0, 0.2f, 0));
    Frames(20);
    keeper->Below = PlayerBounds::BoundsBehavior::Kill;
    FallOffTheLedge(60);
    // 60 frames are two seconds, well within the respawn delay, so a second death could only be
    // the same one counted twice.
    EXPECT_EQ(deaths, 1);
    EXPECT_LT(diedAt, floor);
    // Less than 1 below the bottom: the death came soon after crossing, not at the end of the
    // fall.
    EXPECT_GT(diedAt, floor - 1);
}

TEST_F(BoundsTest, TheBoundsReachFromTheCameraToTheCullingFarDistance) {
    BeginLevel("Level_2");
    const Vec3 at = player->GetTransform().Position();
    // The depths below are checked along z, which is only right while the player faces that way.
    ASSERT_TRUE(ApproxEqual(player->GetTransform().Forward(), Vec3(0, 0, 1))) << "facing into the view";
    const Bounds bounds = level->LevelBounds;
    // The checkpoint's camera distance is 20 and its culling far distance 32. Both count from the
    // camera, so the bounds begin 20 behind the player and end 32 - 20 = 12 in front of it.
    EXPECT_NEAR(bounds.Min().z, at.z - 20, 1e-3) << "at the camera";
    EXPECT_NEAR(bounds.Max().z, at.z + 12, 1e-3) << "the far distance from the camera";
    EXPECT_NEAR(bounds.Size().x, PlayerBounds::kBoundSize, 1e-3);
    EXPECT_NEAR(bounds.Center().y, at.y, 1e-3);
}

TEST_F(BoundsTest, TheScreenTestKillsWhereThePictureLeavesTheView) {
    BeginLevel();
    keeper->Below = PlayerBounds::BoundsBehavior::Kill;
    keeper->ScreenBounds = true;
    // The world height of the screen threshold, taken 20 in front of the camera at z -20, which is
    // the plane the player falls in.
    const float gone =
        Camera::Main()->ViewportToWorldPoint(Vec3(0.5f, keeper->ScreenBoundBelowThreshold, 20)).y;
    // If the bounds' bottom were reached first, the fall test could kill the player and the checks
    // below would prove nothing about the screen.
    ASSERT_GT(gone, level->LevelBounds.Min().y + 1) << "the screen test comes first";
    FallOffTheLedge(60);
    EXPECT_EQ(deaths, 1);
    // Within a frame's fall after the picture left the view.
    EXPECT_LT(pictureDiedAt, gone);
    // Compares the lower edge of the picture rather than the player's position, since the screen
    // test goes by what is seen.
    EXPECT_GT(pictureDiedAt, gone - 1) << "left where the picture went out of view";
}

TEST_F(BoundsTest, ALivingZoneMatchesOnlyTheBodiesItNames) {
    BeginLevel();
    // Guarding only the crate, the player walking out kills nobody; the crate leaving kills the player.
    SceneObject& aroundCrate = Root("AroundCrate");
    // Switched on with the crate already inside; a few frames let the zone take note of it.
    aroundCrate.SetActive(true);
    Frames(3);
    // Into the crate's zone and out again, with enough frames for both to be noticed.
    player->GetTransform().SetPosition(Vec3(30, 0.1f, 0));
    Frames(10);
    player->GetTransform().SetPosition(Vec3(0, 0.1f, 0));
    Frames(10);
    EXPECT_EQ(deaths, 0) << "the player is not the crate";
    // Another walker without a character is not the crate either.
    SceneObject* stray = GetEngine().FindWithTag("Block");
    ASSERT_TRUE(stray);
    stray->GetTransform().SetPosition(Vec3(40, 0, 0));
    Frames(5);
    EXPECT_EQ(deaths, 0) << "a stray walker left";
    SceneObject* crate = GetEngine().FindWithTag("CrateNormal");  // its controller renamed it
    ASSERT_TRUE(crate);
    crate->GetTransform().SetPosition(Vec3(36, 0, 0));
    Frames(5);
    // The player stands back at x 0, far from the zone, and still dies when the crate leaves.
    EXPECT_EQ(deaths, 1) << "the crate left";
    aroundCrate.SetActive(false);
}

TEST_F(BoundsTest, ALivingZoneKillsAPlayerThatLeavesItOrSinksBelowItsFloor) {
    BeginLevel();
    Root("AroundPlayer").SetActive(true);
    Frames(3);
    // x 30 is above the shelf, so the player leaves the zone with ground below it and the death
    // cannot come from falling.
    player->GetTransform().SetPosition(Vec3(30, 0.1f, 0));
    Frames(5);
    EXPECT_EQ(deaths, 1);

    // Switched off before the respawn, so this zone plays no part in what follows.
    Root("AroundPlayer").SetActive(false);
    // The respawn delay of 5 seconds is 150 frames, and 200 leave time to spare.
    Frames(200);
    ASSERT_FALSE(player->BehaviorState().IsDead) << "respawned";
    const int before = deaths;
    // This zone is scaled to 60, so the short fall below does not leave it; what can kill is its
    // check in each update against the height of Floor, -3.
    Root("AboveFloor").SetActive(true);
    Frames(5);
    EXPECT_EQ(deaths, before) << "above the floor";
    // From 0.5 the player falls past -3 within these 30 frames, and must die before reaching -4.
    FallOffTheLedge(30);
    EXPECT_EQ(deaths, before + 1);
    EXPECT_LT(diedAt, -3);
    EXPECT_GT(diedAt, -4);
}

}  // namespace
}  // namespace sl
