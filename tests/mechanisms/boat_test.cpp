/*
 * Drives the boat, its river and the helpers around them through one small JSON level, checking
 * results through the public state of the scene objects. Each test starts with Load(), which runs
 * the level for a few frames and fetches the boat, its body and the river into the fixture; the
 * test then moves objects, calls methods or fires events, and lets frames run so that the
 * components can react. The preference store outlives a level start, so the save tests write or
 * save a key, load again and look at where things stand. Tests that start the level in other ways
 * have to look up their own objects.
 */
#include "mechanisms/boat/boat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/level_manager.h"
#include "level/trigger.h"
#include "mechanisms/boat/boat_chapter2.h"
#include "mechanisms/boat/boat_controller.h"
#include "mechanisms/boat/water_flow_control.h"
#include "mechanisms/boat/water_volume.h"
#include "mechanisms/path/path_movement.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/math/json_text.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/water_surface.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/player_fixture.h"

namespace sl {
namespace {

// A river running left along x at height 0, its volume 20 wide inside a living zone 30 wide with a
// floor at -3, a landing at x 8, the boat frozen at the origin, and a path boat with its crank.
// The camera's goal pose looks along +z from z -10; the player spawns high above, out of the way.
constexpr const char* kRiverScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "TouchOrbit"}]},
  {"name": "Goal", "tag": "FollowTargetProxy", "position": [0, 0, -10]},
  {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider", "size": [1, 2, 1]},
     {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior"}]},
  {"name": "Models", "tag": "Models"},
  {"name": "Points", "children": [{"name": "A", "position": [0, 40, 0], "components": [{"type": "CheckPoint"}]}]},
  {"name": "RiverBed", "position": [0, 0, 0], "children": [
     {"name": "River", "components": [{"type": "WaterSurface", "size": [40, 6], "flowDirection": "Left",
        "rippleHeight": 0}]}]},
  {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [20, 4, 6]},
     {"type": "WaterVolume", "Water": "RiverBed/River", "Boat": "Boat", "SaveWaterPosition": true}]},
  {"name": "Landing", "position": [8, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
     "size": [2, 4, 6]}, {"type": "WaterFlowControl", "Water": "RiverBed/River", "Boat": "Boat"}]},
  {"name": "Floor", "position": [0, -3, 0]},
  {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [30, 20, 10]},
     {"type": "LivingZone", "boat": "Boat", "ManualCheckInUpdate": true, "HorizontalLevel": "Floor"}]},
  {"name": "Steer", "components": [{"type": "BoatController", "enabled": false, "Water": "RiverBed/River"}]},
  {"name": "Boat", "position": [0, 0.05, 0], "components": [{"type": "BoxCollider", "size": [2, 0.6, 1]},
     {"type": "Rigidbody", "mass": 0.5, "constraints": ["FreezePosition", "FreezeRotation"]},
     {"type": "Boat", "enabled": false, "Water": "RiverBed/River", "DragMinMax": [1, 3],
      "AngularDragMinMax": [2, 4], "CanSink": true, "MoveDir": [1, 1, 0], "SplashFx": "Boat/Splash"}],
   "children": [{"name": "Splash", "active": false, "components": [{"type": "ParticleSystem"}],
     "children": [{"name": "Drops", "components": [{"type": "ParticleSystem"}]}]}]},
  {"name": "PathBoat", "position": [0, 10, 30], "components": [{"type": "BoatChapter2"},
     {"type": "PathMovement", "enabled": false, "OneShot": true, "Speed": 3, "Path": [[0, 0, 0], [3, 0, 0]]}],
   "children": [{"name": "Flag"},
     {"name": "Tiller", "active": false, "components": [{"type": "PathMovement", "enabled": false,
        "TargetObject": "PathBoat", "Path": [[0, 0, 0]]}]}]},
  {"name": "Switches", "children": [
     {"name": "Crank", "active": false, "components": [{"type": "PathMovement", "enabled": false,
        "TargetObject": "PathBoat", "Path": [[0, 0, 0]]}]},
     {"name": "Wave", "active": false, "components": [{"type": "PathMovement", "enabled": false,
        "TargetObject": "PathBoat/Flag", "Path": [[0, 0, 0]]}]},
     {"name": "Bulb", "active": false},
     {"name": "Go", "components": [{"type": "Trigger", "Target": "Switches/Crank"}]},
     {"name": "Helm", "components": [{"type": "Trigger", "Target": "PathBoat/Tiller"}]},
     {"name": "Hoist", "components": [{"type": "Trigger", "Target": "Switches/Wave"}]},
     {"name": "Lamp", "components": [{"type": "Trigger", "Target": "Switches/Bulb"}]}]}]})";

// Equal to the constraints the scene gives the boat's body. Tests compare the whole set with it,
// so a boat with even one axis left free does not pass as frozen.
constexpr auto kFrozen = RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotation;

// Holds plain pointers into the running level, which it does not own. Load() fetches them afresh,
// so a pointer kept from before another start must not be used after it.
class BoatTest : public test::PlayerFixture {
protected:
    BoatTest() {
        UseShipped("Scenes/LoadingScreen.json");
        WriteScene("Level_1", kRiverScene);
    }

    // Three frames let the level's objects wake and the river's volume take hold of the boat
    // before a test looks. A fatal gtest assertion needs a function returning void, and on failure
    // it leaves Load() but not the test that called it.
    void Load() {
        Start("Level_1");
        Frames(3);
        boat = Object("Boat").GetComponent<Boat>();
        body = Object("Boat").GetComponent<Rigidbody>();
        water = Object("RiverBed/River").GetComponent<WaterSurface>();
        ASSERT_TRUE(boat && body && water);
    }
    /// The player's depth along the view, `nearer` units behind the boat's (the boat nearer the camera).
    void PlayerBehind(float nearer) {
        // Depth is z here, since the camera looks along +z from -10 and the boat stays at z 0.
        // With `nearer` 6 the player is 16 from the camera and the boat 10, so the boat is 6
        // nearer. Height 40 keeps the player clear of the river, and the frame lets the boat apply
        // its depth rule.
        PlayerObject().GetTransform().SetPosition({0, 40, nearer});
        Frames(1);
    }
    /// The river level with each edit's first text replaced by its second.
    void WriteRiverWith(const std::vector<std::pair<std::string_view, std::string_view>>& edits) {
        std::string scene(kRiverScene);
        for (const auto& [from, to] : edits) {
            // Edits run in order, each on the text the earlier ones left, and touch the first
            // match. The assertion stops a changed scene text from turning an edit into nothing,
            // which would leave the test running on the plain river.
            const std::size_t at = scene.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            scene.replace(at, from.size(), to);
        }
        WriteScene("Level_1", scene);
    }
    bool Frees(RigidbodyConstraints flag) const { return !HasAll(body->Constraints(), flag); }
    LevelManager& Level() { return *LevelManager::Instance(); }

    Boat* boat = nullptr;
    Rigidbody* body = nullptr;
    WaterSurface* water = nullptr;
};

TEST_F(BoatTest, TheNearerTheBoatIsToTheCameraThanThePlayerTheHarderItIsBraked) {
    Load();
    boat->SetEnabled(true);
    struct Case {
        float nearer;
        float drag, angularDrag, forceScale, mass;
        bool locked;
    };
    // The rule blends between the margins 4 and 6, and the scene's DragMinMax and
    // AngularDragMinMax give the ends. At 5 the share is (5 - 4) / (6 - 4) = 0.5, so drag is 2,
    // angular drag 3 and force scale 4 + 0.5 * (0.1 - 4) = 2.05. Mass is not blended: it stays at
    // the scene's 0.5 and jumps to 20 at the far margin. Beyond either margin the values hold.
    const Case cases[] = {
        {0, 1, 2, 4, 0.5f, false},      // at the player's depth
        {-3, 1, 2, 4, 0.5f, false},     // behind the player
        {4, 1, 2, 4, 0.5f, false},      // at the near margin
        {5, 2, 3, 2.05f, 0.5f, false},  // halfway between the margins
        {6, 3, 4, 0.1f, 20, true},      // at the far margin: braked, sinking and locked
        {9, 3, 4, 0.1f, 20, true},
    };
    // One boat goes through all the cases without a reset, with the locking ones last, so no
    // earlier lock can colour the free and half-braked results.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nearer);
        PlayerBehind(c.nearer);
        EXPECT_NEAR(body->Drag(), c.drag, 1e-4);
        EXPECT_NEAR(body->AngularDrag(), c.angularDrag, 1e-4);
        EXPECT_NEAR(water->ForceScale(), c.forceScale, 1e-4);
        EXPECT_NEAR(body->Mass(), c.mass, 1e-4);
        EXPECT_EQ(boat->IsLocked(), c.locked);
    }
}

TEST_F(BoatTest, EnablingFreesTheBoatOnItsAxesAndDisablingOrARespawnFreezesItAgain) {
    Load();
    EXPECT_TRUE(body->IsKinematic()) << "frozen until the level enables it";
    EXPECT_TRUE(water->IsFloating(*boat->Coll())) << "the river's volume holds it";
    boat->SetEnabled(true);
    EXPECT_FALSE(body->IsKinematic());
    // MoveDir is [1, 1, 0] in the scene: a part that is not zero frees its axis and a zero one
    // leaves it frozen. The boat can drift and bob but keeps its z, which PlayerBehind() counts
    // on.
    EXPECT_TRUE(Frees(RigidbodyConstraints::FreezePositionX));
    EXPECT_TRUE(Frees(RigidbodyConstraints::FreezePositionY));
    EXPECT_FALSE(Frees(RigidbodyConstraints::FreezePositionZ));
    EXPECT_TRUE(water->Enabled());
    EXPECT_TRUE(water->FlowEnabled());
    Frames(30);
    EXPECT_LT(Object("Boat").GetTransform().Position().x, -0.3f) << "the current carries it left";

    boat->SetEnabled(false);
    EXPECT_TRUE(body->IsKinematic());
    // Disabling the boat stops more than its body: the river's surface and current go off too, and
    // the river lets go of the boat's collider.
    EXPECT_FALSE(water->Enabled());
    EXPECT_FALSE(water->FlowEnabled());
    EXPECT_FALSE(water->IsFloating(*boat->Coll()));

    // The boat has already drifted more than 0.3 to the left, so the respawn has a real distance
    // to undo. It must put back the scene's starting place, not the place where the boat was last
    // enabled.
    boat->SetEnabled(true);
    Frames(5);
    boat->Respawn();
    EXPECT_TRUE(ApproxEqual(Object("Boat").GetTransform().Position(), Vec3(0, 0.05f, 0)));
    EXPECT_FALSE(boat->Enabled());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Constraints(), kFrozen);
}

TEST_F(BoatTest, SteeringSetsTheCurrentButALockedBoatStaysFrozen) {
    Load();
    boat->SetEnabled(true);
    using D = WaterFlowDirection;
    boat->Backward();
    EXPECT_EQ(water->FlowDirection(), D::Left) << "before a forward only a still current counts as forward";
    // The first Forward() on a running current records its direction, here Left, as forward.
    // Backward() turns the current only while it runs that way, so Left becomes Right, and the
    // second call finds Right and leaves it.
    boat->Forward();
    boat->Backward();
    EXPECT_EQ(water->FlowDirection(), D::Right);
    boat->Backward();
    EXPECT_EQ(water->FlowDirection(), D::Right) << "no longer running forward";
    boat->Forward();
    EXPECT_EQ(water->FlowDirection(), D::Left);
    // This swap does not ask which way is forward. It exchanges Left and Right, and a current
    // running Up has no counterpart to take, so it stays.
    boat->ChangeWaterFlowDir();
    EXPECT_EQ(water->FlowDirection(), D::Right);
    water->SetFlowDirection(D::Up);
    boat->ChangeWaterFlowDir();
    EXPECT_EQ(water->FlowDirection(), D::Up);
    boat->Lock();
    EXPECT_EQ(body->Constraints(), kFrozen);
    EXPECT_FALSE(water->FlowEnabled());

    // At 6, the far margin, the depth rule itself locks the boat. The current still runs Up from
    // the step above, so the change to Left shows that Forward() sets the recorded direction even
    // though it neither starts the flow nor frees the body.
    PlayerBehind(6);
    ASSERT_TRUE(boat->IsLocked());
    boat->Forward();
    EXPECT_EQ(water->FlowDirection(), D::Left) << "the direction is still set";
    EXPECT_FALSE(water->FlowEnabled());
    EXPECT_EQ(body->Constraints(), kFrozen);
    // Switched on by hand so that a Lock() that did act would be seen: on a free boat it stops the
    // flow, as checked above.
    water->SetFlowEnabled(true);
    boat->Lock();
    EXPECT_TRUE(water->FlowEnabled()) << "a locked boat's lock does nothing";
}

TEST_F(BoatTest, AForwardOnAStillCurrentRecordsNothingSoALaterOneTakesTheWayItThenRuns) {
    Load();
    boat->SetEnabled(true);
    using D = WaterFlowDirection;
    water->SetFlowDirection(D::None);
    boat->Forward();
    EXPECT_EQ(water->FlowDirection(), D::None);
    water->SetFlowDirection(D::Left);
    boat->Forward();
    EXPECT_EQ(water->FlowDirection(), D::Left) << "the running current is recorded as forward";
    // If every Forward() recorded the current anew, Right would simply stay Right here. Turning
    // back to Left proves that the first recorded direction holds.
    water->SetFlowDirection(D::Right);
    boat->Forward();
    EXPECT_EQ(water->FlowDirection(), D::Left) << "and kept";
}

TEST_F(BoatTest, ASplashRestartsItsParticlesAndLetsTheLastOnesPlayOut) {
    Load();
    auto& splash = *Object("Boat").FindChild("Splash")->GetComponent<ParticleSystem>();
    // The `true` takes in inactive objects, which is needed because the scene keeps "Splash"
    // switched off until a splash. The two systems are its own and the one on its child "Drops".
    const auto systems = splash.Object().GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_EQ(systems.size(), 2u);
    // These drops stand for an earlier splash. No frame runs before the count is read, so none can
    // die of age, and a count other than 3 would mean that the restart cleared them or added new
    // ones.
    for (ParticleSystem* system : systems) system->Emit(3);
    boat->OnWaterSplash();
    EXPECT_TRUE(splash.Object().ActiveSelf());
    for (ParticleSystem* system : systems) {
        SCOPED_TRACE(system->Object().Name());
        EXPECT_TRUE(system->IsPlaying());
        EXPECT_EQ(system->ParticleCount(), 3) << "the last splash's drops are still in the air";
    }
}

TEST_F(BoatTest, LevelDataWithoutARiverABodyOrARiverParentOrWidthBreaksNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string_view, std::string_view>> edits;
        float waterY;  // where the volume's river starts, with a stored place at 2.5
        bool savesWaterPosition;
    };
    // Each case takes away one thing the boat or the volume leans on; an empty replacement drops
    // the whole component. The search texts must match the scene character for character, spaces
    // included. "Pond" is a root object: the volume places the water's parent, so without one the
    // stored 2.5 is not applied, the water stays at 0 and nothing is saved.
    const Case cases[] = {
        {"a boat without its river",
         {{R"("type": "Boat", "enabled": false, "Water": "RiverBed/River",)",
           R"("type": "Boat", "enabled": false,)"}},
         2.5f,
         true},
        {"a boat without a body",
         {{R"({"type": "Rigidbody", "mass": 0.5, "constraints": ["FreezePosition", "FreezeRotation"]},)",
           ""}},
         2.5f,
         true},
        {"a volume whose river has no parent",
         {{R"("Water": "RiverBed/River", "Boat": "Boat", "SaveWaterPosition")",
           R"("Water": "Pond", "Boat": "Boat", "SaveWaterPosition")"},
          {R"({"name": "Floor",)",
           R"({"name": "Pond", "components": [{"type": "WaterSurface"}]}, {"name": "Floor",)"}},
         0,
         false},
        {"a river of no width", {{R"("size": [40, 6])", R"("size": [0, 6])"}}, 2.5f, true},
    };
    // A width of 0 invites a division by zero. The infinity or NaN it gives would crash nothing
    // but would spread through the mesh and on to whatever floats on it, so every coordinate is
    // looked at.
    const auto finite = [](const std::vector<Vec3>& points) {
        return std::all_of(points.begin(), points.end(), [](Vec3 p) {
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        });
    };
    Load();  // opens the store
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRiverWith(c.edits);
        Prefs().SetString(WaterVolume::kPositionKey, R"({"x":0.0,"y":2.5,"z":0.0})");
        // Start() is used instead of Load() because Load() asserts that the boat has a body, which
        // one case removes. The stored place must be in the store by now, as the volume reads it
        // while the level starts. The fixture's pointers are not refreshed, so the loop looks up
        // its own objects.
        Start("Level_1");
        Frames(3);
        Boat& b = *Object("Boat").GetComponent<Boat>();
        const WaterSurface& volumeWater = *Object("Volume").GetComponent<WaterVolume>()->Water;
        EXPECT_NEAR(volumeWater.GetTransform().Position().y, c.waterY, 1e-5);

        // From here to the splash the boat's calls are simply made once each: they pass by not
        // crashing when the river or the body is missing. Depth 5 lies between the margins, so the
        // blending of drag and force scale runs as well.
        b.SetEnabled(true);
        b.Forward();
        b.Backward();
        b.ChangeWaterFlowDir();
        b.Lock();
        PlayerBehind(5);
        Frames(10);
        b.OnWaterSplash();
        // The key was put there by this loop. Deleting it first means that finding it after the
        // save proves the volume wrote it.
        Prefs().DeleteKey(WaterVolume::kPositionKey);
        Level().SaveAllLevelPrefs();
        EXPECT_EQ(Prefs().HasKey(WaterVolume::kPositionKey), c.savesWaterPosition);
        const WaterSurface* river = Object("RiverBed/River").GetComponent<WaterSurface>();
        // These are the same surface except in the "Pond" case, where the volume and the boat use
        // different ones.
        for (const WaterSurface* w : {&volumeWater, river}) {
            EXPECT_TRUE(finite(w->SurfaceMesh()->Vertices()));
            EXPECT_TRUE(finite(w->SurfaceMesh()->Normals()));
        }
        EXPECT_TRUE(finite({Object("Boat").GetTransform().Position()}));

        b.Respawn();
        EXPECT_TRUE(ApproxEqual(Object("Boat").GetTransform().Position(), Vec3(0, 0.05f, 0)));
        EXPECT_FALSE(b.Enabled());
    }
}

TEST_F(BoatTest, AnOrbitStepHoldsTheDepthRuleAndGivesTheCurrentBackAsItWas) {
    Load();
    boat->SetEnabled(true);
    TouchOrbit& orbit = *Object("Camera").GetComponent<TouchOrbit>();
    // Running both states shows that the end of the step gives back what was there before. Merely
    // switching the current on would pass the first round and fail the second.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        water->SetFlowEnabled(on);
        orbit.OnRotationStarted.Invoke();
        EXPECT_FALSE(water->FlowEnabled());
        // A depth of 9 is past the far margin and would lock the boat in this one frame if the
        // rule were running.
        PlayerBehind(9);
        EXPECT_FALSE(boat->IsLocked()) << "no depth rule during the step";
        orbit.OnDirChanged.Invoke();
        EXPECT_EQ(water->FlowEnabled(), on);
        // No frame has run since the step ended, so the player is back at the boat's depth before
        // the rule looks again, and the next round starts with a free boat.
        PlayerBehind(0);
    }
}

TEST_F(BoatTest, ASteeringSwitchTurnsTheCurrentRoundBothWaysAndSetsItRunning) {
    Load();
    auto& steer = *Object("Steer").GetComponent<BoatController>();
    steer.SetEnabled(true);
    EXPECT_EQ(water->FlowDirection(), WaterFlowDirection::Right);
    EXPECT_TRUE(water->FlowEnabled());
    // The flow is stopped by hand so that the check below shows disabling the switch to start it
    // again, besides turning Right back to Left.
    water->SetFlowEnabled(false);
    steer.SetEnabled(false);
    EXPECT_EQ(water->FlowDirection(), WaterFlowDirection::Left);
    EXPECT_TRUE(water->FlowEnabled());
}

TEST_F(BoatTest, ALandingStopsTheCurrentAndForgetsARespawnedBoat) {
    Load();
    boat->SetEnabled(true);
    auto& landing = *Object("Landing").GetComponent<WaterFlowControl>();
    Transform& tm = Object("Boat").GetTransform();
    // The landing is 2 wide around x 8, so it spans 7 to 9 and the boat sits in its middle. The
    // frames are needed because setting a position does not itself report an entry.
    tm.SetPosition({8, 0.05f, 0});
    Frames(2);
    EXPECT_TRUE(landing.BoatInside());
    EXPECT_FALSE(water->FlowEnabled());

    // Respawned, the boat's object stays active but its collider goes off, which sends no exit.
    boat->Respawn();
    Frames(1);
    EXPECT_FALSE(landing.BoatInside());
    boat->SetEnabled(true);
    // Enabling the boat sets the current running again. That would hide a landing that still
    // believed the boat was inside, so the next entry is tried as well.
    EXPECT_TRUE(water->FlowEnabled());
    tm.SetPosition({8, 0.05f, 0});
    Frames(2);
    EXPECT_FALSE(water->FlowEnabled()) << "its next entry stops the current again";
    tm.SetPosition({0, 0.05f, 0});
    Frames(2);
    EXPECT_FALSE(landing.BoatInside());
    EXPECT_TRUE(water->FlowEnabled());
}

TEST_F(BoatTest, ALivingZonePutsBackABoatThatDriftsOutOrSinksBelowItsFloor) {
    Load();
    // Each place breaks one limit alone. The zone is 30 wide, so x 20 is past its edge at 15 but
    // above the floor. It is 20 high, so y -4 is still inside its box, which ends at -10, but
    // below the floor at -3.
    for (const Vec3 out : {Vec3(20, 0, 0), Vec3(0, -4, 0)}) {
        SCOPED_TRACE(testing::Message() << out.x << ", " << out.y);
        // The respawn at the end of the first round leaves the boat disabled, so it has to be
        // enabled again for the second.
        boat->SetEnabled(true);
        Frames(2);
        Object("Boat").GetTransform().SetPosition(out);
        Frames(1);
        EXPECT_TRUE(ApproxEqual(Object("Boat").GetTransform().Position(), Vec3(0, 0.05f, 0)));
        EXPECT_FALSE(boat->Enabled());
    }
}

TEST_F(BoatTest, TheRiverLeavesAndTakesTheBoatAtItsVolumeAndItsPlaceComesBack) {
    Load();
    Transform& tm = Object("Boat").GetTransform();
    // The volume ends at x 10 and the zone at 15. The boat, 2 wide, now spans 11.5 to 13.5: out of
    // the water's hold, yet not far enough for the living zone to put it back.
    tm.SetPosition({12.5f, 0.05f, 0});
    Frames(2);
    EXPECT_FALSE(water->IsFloating(*boat->Coll()));
    tm.SetPosition({0, 0.05f, 0});
    Frames(2);
    EXPECT_TRUE(water->IsFloating(*boat->Coll()));

    // The parent is moved, not the river itself, since the parent's position is what the volume
    // saves and restores.
    Object("RiverBed").GetTransform().SetPosition({0, 1.5f, 0});
    Level().SaveAllLevelPrefs();
    EXPECT_EQ(Vec3FromJsonText(Prefs().GetString(WaterVolume::kPositionKey)),
              std::optional(Vec3(0, 1.5f, 0)));

    struct Case {
        const char* stored;
        float y;  // where the water's parent starts
    };
    const Case cases[] = {{R"({"x":0.0,"y":2.5,"z":0.0})", 2.5f},
                          {"", 0},
                          {"not a vector", 0},
                          {R"({"x":0.0,"y":1e39,"z":0.0})", 0}};
    // A stored text that is empty, unreadable or out of range leaves the water at the scene's 0.
    // In the last case 1e39 is more than a float can hold (about 3.4e38), and the whole place is
    // refused, not just its y.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs().SetString(WaterVolume::kPositionKey, c.stored);
        Load();
        EXPECT_NEAR(Object("RiverBed").GetTransform().Position().y, c.y, 1e-5);
    }
    Level().ClearAllLevelPrefs();
    EXPECT_FALSE(Prefs().HasKey(WaterVolume::kPositionKey));
}

TEST_F(BoatTest, ThePathBoatSavesWhereItsRideLastRestedAndStartsThereWhenTheStoreIsMeantForIt) {
    Load();
    Level().SaveAllLevelPrefs();
    EXPECT_FALSE(Prefs().HasKey(BoatChapter2::kLocationKey)) << "no step yet";
    Object("PathBoat").GetComponent<PathMovement>()->SetEnabled(true);
    Frames(10);
    EXPECT_GT(Object("PathBoat").GetTransform().Position().x, 0.5f);
    // Saved mid-ride, the boat comes back where the ride set off: its mover stays off after a
    // reload, and a place mid-river would leave it out of reach.
    auto saved = [this] {
        Level().SaveAllLevelPrefs();
        EXPECT_EQ(Prefs().GetString(BoatChapter2::kNameKey), "PathBoat");
        return Vec3FromJsonText(Prefs().GetString(BoatChapter2::kLocationKey));
    };
    // The ride is under way, past x 0.5, but the saved place is still the one it set off from.
    const std::optional<Vec3> setOff = saved();
    ASSERT_TRUE(setOff);
    EXPECT_TRUE(ApproxEqual(*setOff, Vec3(0, 10, 30)));
    Frames(30);
    const std::optional<Vec3> arrived = saved();
    ASSERT_TRUE(arrived);
    // The path's points are offsets from where the boat was placed: x 0 + 3 = 3.
    EXPECT_NEAR(arrived->x, 3, 0.15f) << "at the path's end the ride rests";

    struct Case {
        std::optional<std::string> name;
        std::string location;
        Vec3 start;
    };
    const Vec3 placed(0, 10, 30);
    const std::string there = R"({"x":7.0,"y":1.0,"z":2.0})";
    // The stored place counts when the stored name is the boat's or is missing altogether. Another
    // boat's name, or a location that is not an x, y, z object within float range, leaves the boat
    // where the scene placed it.
    const Case cases[] = {
        {std::nullopt, there, Vec3(7, 1, 2)}, {"PathBoat", there, Vec3(7, 1, 2)},
        {"OtherBoat", there, placed},         {"PathBoat", "", placed},
        {"PathBoat", "[1, 2, 3]", placed},    {"PathBoat", R"({"x":1e39,"y":0,"z":0})", placed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        if (c.name) {
            Prefs().SetString(BoatChapter2::kNameKey, *c.name);
        } else {
            // A missing name is a case of its own and not the same as an empty one, so the key
            // left by an earlier load has to go.
            Prefs().DeleteKey(BoatChapter2::kNameKey);
        }
        Prefs().SetString(BoatChapter2::kLocationKey, c.location);
        Load();
        EXPECT_TRUE(ApproxEqual(Object("PathBoat").GetTransform().Position(), c.start));
    }
}

TEST_F(BoatTest, ASavedSwitchOfTheMoverThatCarriesThePathBoatIsNotReplayed) {
    struct Case {
        const char* trigger;
        bool replayed;
    };
    // Whether a target or a mover's object is the boat's asks that object itself, not its parents.
    const Case cases[] = {
        {"Switches/Go", false},    // a mover elsewhere that carries the boat
        {"Switches/Helm", false},  // a mover on a part of the boat that carries the boat
        {"Switches/Hoist", true},  // a mover that carries only a part of the boat
        {"Switches/Lamp", true},   // anything else
    };
    Load();
    std::map<std::string, int> ids;
    for (const Case& c : cases) {
        Trigger& trigger = *Object(c.trigger).GetComponent<Trigger>();
        // The index is kept because these Trigger objects belong to the present level, while the
        // saved list is looked at again after a reload.
        ids[c.trigger] = trigger.Index();
        trigger.StartTrigger();
    }
    Frames(2);
    Level().SaveAllLevelPrefs();
    const auto listed = [&](const char* trigger) {
        // The list holds indices with a comma after each. The comma added in front lets the first
        // entry match like the rest, and searching for ",2," keeps index 2 from being found inside
        // "12,".
        const std::string list = "," + Prefs().GetString("TriggeredGoList");
        return list.find("," + std::to_string(ids[trigger]) + ",") != std::string::npos;
    };
    // All four must be in the first save. Otherwise, a trigger missing from the second one would
    // say nothing about the replay.
    for (const Case& c : cases) EXPECT_TRUE(listed(c.trigger)) << c.trigger << " was fired";
    Load();
    Level().SaveAllLevelPrefs();
    // After the reload nothing is fired by hand, so a trigger is listed here only if loading the
    // level replayed it.
    for (const Case& c : cases) EXPECT_EQ(listed(c.trigger), c.replayed) << c.trigger;
}

}  // namespace
}  // namespace sl
