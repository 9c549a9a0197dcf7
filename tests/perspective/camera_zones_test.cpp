/*
 * Checks what the camera zones write into the fog, the level, the checkpoint, the main camera and
 * its follow and orbit components. The tests work in two ways: in the "Zones" scene they call
 * Apply themselves, while in "Contacts" they switch a zone on around the standing player and run
 * frames until the trigger contact takes effect. Each test starts one of the two scenes, and zones
 * that begin inactive are fetched through Root.
 */
#include "perspective/camera/camera_zones.h"

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "level/check_point.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/render/render_settings.h"
#include "platform/scene/camera.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Neither zone here has a collider, so no contact can set it off. The culling zone even stays
// inactive, and Apply still has to work on it.
constexpr std::string_view kZonesScene = R"({"version": 1, "objects": [
  {"name": "Level_9", "components": [{"type": "LevelManager"}]},
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "CharacterBehavior", "enabled": false}]},
  {"name": "Check", "components": [{"type": "CheckPoint"}]},
  {"name": "Culling", "active": false, "components": [{"type": "CameraCullingDistance", "cullingFarDistance": 61}]},
  {"name": "Far", "components": [{"type": "CameraFarPlane", "farDistance": 150, "nearDistance": 0.5}]}]})";

// A player whose proxy box stands inside zones that are inactive until a test switches one on.
constexpr std::string_view kContactsScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 1, -10], "components": [
    {"type": "Camera"}, {"type": "FollowTarget"}, {"type": "TouchOrbit", "RotationDamping": 90}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior", "enabled": false}],
   "children": [{"name": "Proxy", "layer": "ChrProxy",
                 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}]}]},
  {"name": "Delay", "active": false, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "CameraFollowDelay", "followDelay": [0.3, 0.2], "applyWhenPlayerIsGrounded": true}]},
  {"name": "Offset", "active": false, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "CameraOffset", "cameraOffsetPitch": [2, 4], "offsetYaw": true, "cameraOffsetYaw": 0.7}]},
  {"name": "OrbitOff", "active": false, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "EnableTouchOrbit", "IsTrigger": true, "EnableTO": false, "OrbitDirection": "EOD_RIGHT",
     "CameraDir": [1, 0, 0]}]}]})";

class CameraZonesTest : public test::GameFixture {
protected:
    CameraZonesTest() {
        // The game manager reads its start-up files.
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Zones", kZonesScene);
        WriteScene("Contacts", kContactsScene);
    }
    // Finds inactive roots too, which "Culling", "Delay", "Offset" and "OrbitOff" are at the
    // start. It looks at top-level names only and throws on an unknown one instead of returning
    // null.
    SceneObject& Root(std::string_view name) {
        Scene* scene = GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == name) return scene->Root(i);
        }
        throw std::runtime_error("no such root");
    }
};

TEST_F(CameraZonesTest, TheCullingZoneSetsLinearFogFromItsDistance) {
    Start("Zones");
    LevelManager* level = LevelManager::Instance();
    ASSERT_TRUE(level);
    auto* zone = Root("Culling").GetComponent<CameraCullingDistance>();
    // With the zone's distance at 61, the range 80 to 50 gives a fog 30 deep, from 61 to 91. An
    // empty range keeps the depth of the old fog, 50 - 30 = 20, and so ends at 81. The range 70 to
    // 70 starts at 70 and ends 0.01 later, so the fog keeps some depth.
    struct Case {
        Vec2 fogRange;
        float oldStart, oldEnd;
        float start, end;
    };
    for (const Case c :
         {Case{{80, 50}, 0, 300, 61, 91}, Case{{0, 0}, 30, 50, 61, 81}, Case{{70, 70}, 0, 1, 70, 70.01f}}) {
        // Set anew for each case, because Apply overwrites both distances and the second case is
        // computed from them.
        RenderSettings::SetFogStartDistance(c.oldStart);
        RenderSettings::SetFogEndDistance(c.oldEnd);
        zone->fogRange = c.fogRange;
        zone->Apply();
        EXPECT_TRUE(RenderSettings::Fog());
        EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::Linear);
        EXPECT_FLOAT_EQ(RenderSettings::FogStartDistance(), c.start);
        EXPECT_FLOAT_EQ(RenderSettings::FogEndDistance(), c.end);
        // The level receives the zone's own distance, even in the last case, where the fog starts
        // further out at 70.
        EXPECT_EQ(level->CullingFarDistance, 61);
    }
}

TEST_F(CameraZonesTest, TheFarPlaneZoneWritesOnlyIntoAMovableCheckpoint) {
    Start("Zones");
    LevelManager* level = LevelManager::Instance();
    auto* checkPoint = Root("Check").GetComponent<CheckPoint>();
    level->SetCurrentCheckPoint(checkPoint);
    auto* zone = Root("Far").GetComponent<CameraFarPlane>();
    // Fills one slot and leaves its neighbour alone, so the checks on slots 3 and 4 show that the
    // distances are copied slot by slot.
    zone->extraLayerDistances[3] = 40;

    // The fixed case has to run first: it expects the checkpoint's initial 30 and -1, which the
    // movable case then overwrites.
    checkPoint->fixedPosition = true;
    zone->Apply();
    // The near plane goes to the camera even though the fixed checkpoint takes nothing.
    EXPECT_EQ(Camera::Main()->NearClipPlane(), 0.5f);
    EXPECT_EQ(checkPoint->cameraFarPlane, 30);
    EXPECT_EQ(checkPoint->extraLayerDistances[3], -1);

    checkPoint->fixedPosition = false;
    zone->Apply();
    EXPECT_EQ(checkPoint->cameraFarPlane, 150);
    EXPECT_EQ(checkPoint->realFarPlane, -1) << "a real far plane of -1 is left alone";
    EXPECT_EQ(checkPoint->extraLayerDistances[3], 40);
    EXPECT_EQ(checkPoint->extraLayerDistances[4], -1);
}

TEST_F(CameraZonesTest, TheFollowDelayZoneWaitsForTheLandingAndOutlivesTheZone) {
    Start("Contacts");
    auto* follow = Object("Cam").GetComponent<FollowTarget>();
    auto* controller = GetEngine().FindWithTag("Player")->GetComponent<QuilloController>();
    ASSERT_TRUE(follow && controller);
    const Vec2 before = follow->followDelay;
    // The controller is disabled in the scene, so the tests play its part and write the ground
    // flag themselves.
    controller->State().IsCollidingBelow = false;
    Root("Delay").SetActive(true);
    Frames(2);
    // Switched off before the landing: the change is already pending and must survive without its
    // zone.
    Root("Delay").SetActive(false);
    Frames(10);
    EXPECT_EQ(follow->followDelay, before) << "waits for the landing";

    controller->State().IsCollidingBelow = true;
    // The half second runs from the landing, not from the contact, or the ten frames above would
    // have used up most of it. At 30 frames a second, 12 frames are 0.4 s and the 18 reached below
    // are 0.6 s.
    Frames(12);
    EXPECT_EQ(follow->followDelay, before) << "then half a second";
    Frames(6);
    EXPECT_EQ(follow->followDelay, (Vec2{0.3f, 0.2f}));
}

TEST_F(CameraZonesTest, TheOffsetZoneSetsThePitchRangePitchAndYaw) {
    Start("Contacts");
    auto* follow = Object("Cam").GetComponent<FollowTarget>();
    // The zone's box is 4 wide around the origin and the proxy of 1 by 2 by 1 stands inside it, so
    // switching the zone on is enough to make a contact.
    Root("Offset").SetActive(true);
    Frames(2);
    EXPECT_EQ(follow->PitchMinMax, (Vec2{2, 4}));
    // The pitch itself lands on the lower end of the new range.
    EXPECT_EQ(follow->OffsetPitch(), 2);
    EXPECT_FLOAT_EQ(follow->OffsetYaw, 0.7f);
}

TEST_F(CameraZonesTest, TheOrbitZoneActsOnlyWhileTheCameraFacesItsDirection) {
    Start("Contacts");
    auto* orbit = Object("Cam").GetComponent<TouchOrbit>();
    Root("OrbitOff").SetActive(true);
    // The player is already in contact here, but the zone asks for a camera facing +x and the
    // camera faces +z, at a right angle to it.
    Frames(3);
    EXPECT_TRUE(orbit->Enabled()) << "the camera looks along +z";
    EXPECT_EQ(orbit->OrbitDirection, EOrbitDirection::EOD_BOTH);

    // A yaw of 90 degrees turns +z into +x. The player has not left the zone, so the direction
    // must be tested while the contact lasts and not just on entry.
    Object("Cam").GetTransform().SetEulerAngles({0, 90, 0});
    Frames(2);
    EXPECT_FALSE(orbit->Enabled());
    EXPECT_EQ(orbit->OrbitDirection, EOrbitDirection::EOD_RIGHT);
}

}  // namespace
}  // namespace sl
