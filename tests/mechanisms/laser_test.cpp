/*
 * Runs the laser through short simulated levels: one beam fires at start and is cut by a box,
 * another grows from a collapsed scale, and the same one is later fed by a light port. The tests
 * share one scene text, but each starts the level itself, steps frames and reads the length scale
 * or the enabled state. The cut, the growth and the feeding delay advance with frames, so their
 * checks follow a step, while darkening the end port acts at once.
 */
#include "mechanisms/light/laser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "core/level_fixture.h"
#include "core/level_manager.h"
#include "mechanisms/light/light_link_port.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// "Down" shoots down from a start of scale 2, its beam 4 long at that scale, its end named after it
// by the laser; "Cover/Down" stands for the box a projection object builds over the beam for it. "Up" carries
// an end port and is fed by "Feed".
constexpr std::string_view kLaserScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "BoxCollider", "size": [1, 2, 1]}, {"type": "QuilloController", "enabled": false},
     {"type": "CharacterBehavior"}]},
  {"name": "CheckPoints", "children": [{"name": "Start", "components": [{"type": "CheckPoint"}]}]},
  {"name": "Down", "position": [0, 10, 0], "components": [
     {"type": "Laser", "laserType": "ELT_NONE", "EnableWhenAwake": true, "initialSpawn": true,
      "checkRayCast": true}],
   "children": [{"name": "Spawner", "children": [{"name": "Start", "scale": [1, 2, 1], "children": [
     {"name": "Beam", "position": [0, -1, 0], "scale": [0.1, 2, 0.1],
      "components": [{"type": "MeshRenderer", "mesh": "Cube"}],
      "children": [{"name": "End", "tag": "KillOnTouch", "layer": "Item", "position": [0, -0.5, 0]}]}]}]}]},
  {"name": "Cover", "position": [0, 4, 0], "children": [{"name": "Down", "layer": "PlatformsProjectileProxy",
     "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]}]},
  {"name": "Up", "components": [
     {"type": "Laser", "laserType": "ELT_EXTRUDE", "duration": 1, "minScale": 0.1}],
   "children": [{"name": "Spawner", "children": [{"name": "Start", "children": [
     {"name": "Beam", "position": [0, 1, 0], "scale": [0.1, 2, 0.1],
      "components": [{"type": "MeshRenderer", "mesh": "Cube"}],
      "children": [{"name": "End", "position": [0, 0.5, 0], "components": [{"type": "LightLinkPort"}]}]}]}]}]},
  {"name": "Feed", "components": [{"type": "LightLinkPort", "LaserOut": "Up", "LaserOutDelay": 0.5,
     "LightenClr": [0, 0, 0, 1]}]}]})";

class LaserTest : public test::GameFixture {
protected:
    // The shipped start files and the scene are put in place here because each test body begins
    // with Start, which needs them.
    LaserTest() {
        for (const char* file : test::kLevelStartFiles) UseShipped(file);
        WriteScene("Level_1", kLaserScene);
    }
    // The object must exist and carry a Laser, since the component pointer is dereferenced
    // unchecked.
    Laser& Named(std::string_view name) { return *Object(name).GetComponent<Laser>(); }
};

TEST_F(LaserTest, ACoverCutsTheBeamMeasuredAgainstItsFullLengthScale) {
    Start("Level_1");
    Frames(2);
    Laser& laser = Named("Down");
    EXPECT_TRUE(Object("Down").FindChild("Spawner/Start/Beam/Down")) << "the end takes the laser's name";
    // The box 6 below the start lies beyond the 4-long beam: with the ray as long as scale times
    // length (8) it would stretch the beam; the ray ends where the beam does.
    EXPECT_FLOAT_EQ(laser.LengthScale(), 2.0f);

    // The box is 0.2 high, so a centre at 7.9 puts its top at 8, 2 below the start at 10. The beam
    // is 2 long per unit of scale, hence a cut at 2 / 2 = 1.
    Object("Cover").GetTransform().SetPosition(Vec3(0, 7.9, 0));
    Frames(1);
    EXPECT_NEAR(laser.LengthScale(), 1.0f, 1e-4f) << "cut at the box's top, 2 below the start";

    // The box is matched to the beam by its name, so renaming it, without moving it, brings back
    // the full scale of 2.
    Object("Cover/Down").SetName("Other");
    Frames(1);
    EXPECT_FLOAT_EQ(laser.LengthScale(), 2.0f) << "a box built for another projectile cuts nothing";
}

TEST_F(LaserTest, AnExtrudingBeamGrowsAndShrinksWithinItsRun) {
    Start("Level_1");
    Laser& laser = Named("Up");
    EXPECT_FALSE(Object("Up").FindChild("Spawner/Start")->ActiveSelf())
        << "collapsed and hidden until spawned";
    laser.Spawn();
    // The length peaks in the middle of the run, where a single reading at the end would miss it,
    // so both extremes are gathered frame by frame.
    float longest = 0.0f;
    float shortest = 1.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        longest = std::max(longest, laser.LengthScale());
        shortest = std::min(shortest, laser.LengthScale());
    }
    EXPECT_NEAR(longest, 1.0f, 0.01f) << "full length at half the run";
    EXPECT_GE(shortest, 0.1f) << "never below the collapsed scale";
    // These frames carry the laser past its duration of 1; a negative run time marks that no run
    // is in progress.
    Frames(40);
    EXPECT_LT(laser.RunTime(), 0.0f) << "a run without loop ends";
    EXPECT_FLOAT_EQ(laser.LengthScale(), 1.0f) << "and stays at full length";
}

TEST_F(LaserTest, APortSendsItsLightOutAsALaserWhoseDarkenedEndStopsIt) {
    Start("Level_1");
    LevelManager& level = *LevelManager::Instance();
    Laser& laser = Named("Up");
    LightLinkPort& feed = *Object("Feed").GetComponent<LightLinkPort>();
    feed.Lighten(false, true, true, false);
    // The feed's delay is 0.5 seconds: five frames fall short of it, and the fifteen that follow
    // carry the count past it.
    Frames(5);
    EXPECT_FALSE(laser.Enabled()) << "the light waits its delay";
    Frames(15);
    ASSERT_TRUE(laser.Enabled());
    EXPECT_FALSE(feed.bLighten) << "the light left the port";
    // The scene text calls this object "End", but the laser has renamed it after itself, so the
    // path finishes in "Up".
    LightLinkPort& end = *Object("Up/Spawner/Start/Beam/Up").GetComponent<LightLinkPort>();
    EXPECT_TRUE(end.bLighten) << "the laser lights its end port";
    EXPECT_FALSE(level.IsLaserDeactivate(laser.Index()));

    // Darkening the end port works back along the beam: it disables the laser, hides the start and
    // makes the level report the laser's index as deactivated.
    end.Darken(true, true);
    EXPECT_FALSE(laser.Enabled());
    EXPECT_FALSE(Object("Up").FindChild("Spawner/Start")->ActiveSelf());
    EXPECT_TRUE(level.IsLaserDeactivate(laser.Index()));
}

}  // namespace
}  // namespace sl
