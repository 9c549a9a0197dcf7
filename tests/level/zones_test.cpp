/*
 * Tests the volumes and markers that follow the player's way through a level: zones that show
 * details, sections that report progress, win and ending objects, and the time counter. The scene
 * is assembled from text by the fixture, and SetUp starts it and fetches the level manager that
 * the tests talk to. Zones and sections take their number from the order of their objects, and
 * that number links them to detail children, to the level's record of passed zones and to the
 * progress kept by DataManager.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/level_fixture.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "level/ending.h"
#include "level/level_zone.h"
#include "level/section.h"
#include "level/time_counter.h"
#include "online/data_manager.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "player/character_behavior.h"

namespace sl {
namespace {

// The player's proxy carries the body that meets the section volumes.
constexpr std::string_view kPlayerChildren = R"({"name": "Model"}, {"name": "Proxy", "layer": "ChrProxy",
     "components": [{"type": "BoxCollider", "isTrigger": true},
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})";

// Detail groups: "Near" has a child for each zone, "Far" only for the first, "Third" is never a
// zone's.
constexpr std::string_view kObjects = R"(
  {"name": "Analytics", "components": [{"type": "DataManager"}]},
  {"name": "Walker", "position": [0, 80, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
   "children": [{"name": "Proxy", "layer": "ChrProxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Points", "children": [{"name": "A", "position": [0, 50, 0], "components": [{"type": "CheckPoint"}]}]},
  {"name": "Settings", "components": [{"type": "RenderingSettings", "SceneDetails": "Details"}]},
  {"name": "Details", "children": [
     {"name": "Near", "children": [{"name": "D0", "active": false}, {"name": "D1", "active": false},
        {"name": "D2", "active": false}]},
     {"name": "Far", "children": [{"name": "E0", "active": false}]},
     {"name": "Third", "children": [{"name": "F0", "active": false}]}]},
  {"name": "Zones", "children": [
     {"name": "Z0", "template": "LevelZone"},
     {"name": "Z1", "template": "LevelZone", "components": [{"type": "LevelZone", "ClearResetPoints": false}]},
     {"name": "Z2", "template": "LevelZone", "active": false}]},
  {"name": "Sections", "children": [
     {"name": "S0", "template": "Section", "position": [0, 0, 0]},
     {"name": "S1", "template": "Section", "position": [10, 0, 0]},
     {"name": "S2", "template": "Section", "position": [20, 0, 0]}]},
  {"name": "Ends", "children": [
     {"name": "Flag", "active": false},
     {"name": "Win", "template": "LevelWin",
      "components": [{"type": "LevelWin", "Target": "Player", "triggersWhenWin": ["Ends/Flag"]}]},
     {"name": "LooseFlag", "active": false},
     {"name": "LooseWin", "template": "LevelWin",
      "components": [{"type": "LevelWin", "triggersWhenWin": ["Ends/LooseFlag"]}]},
     {"name": "EndRight", "template": "Ending"},
     {"name": "EndEdge", "template": "Ending", "components": [{"type": "Ending", "CameraDir": [0.9, 0, 0]}]}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"name": "Clock", "template": "TimeCounter", "active": false}]})";

class ZonesTest : public test::PlayerLevelFixture {
protected:
    // The base fixture gets the extra objects, the shipped files they need and the player's
    // children; nothing is started here.
    ZonesTest()
        : PlayerLevelFixture(
              kObjects,
              {"Materials", "Templates/LevelZone.json", "Templates/Section.json", "Templates/LevelWin.json",
               "Templates/Ending.json", "Templates/TimeCounter.json"},
              kPlayerChildren) {}

    // Starting here and not in the constructor allows the fatal assertion, which a constructor
    // cannot use; if it fails, the test body is not run.
    void SetUp() override {
        Start("Level_1");
        Frames(3);
        level = LevelManager::Instance();
        ASSERT_TRUE(level);
    }

    // Goes through the active parent, because FindChild also returns inactive children such as
    // Flag.
    SceneObject& End(std::string_view name) { return *Object("Ends").FindChild(name); }
    bool Shown(std::string_view path) { return Object("Details").FindChild(path)->ActiveSelf(); }
    // The zone must still exist, as the result is dereferenced. Checks for a destroyed zone
    // therefore use FindChild directly.
    LevelZone& Zone(std::string_view name) {
        return *Object("Zones").FindChild(name)->GetComponent<LevelZone>();
    }
    /// Puts a proxy's owner into a section's volume for a few fixed steps.
    void Visit(SceneObject& owner, float x) {
        owner.GetTransform().SetPosition(Vec3(x, 0, 0));
        Frames(3);
    }

    LevelManager* level = nullptr;
};

TEST_F(ZonesTest, ActiveZonesShowTheirOwnChildOfEachDetailGroup) {
    // Zone i shows child i of the first two groups: Z0 has D0 and E0, Z1 has D1 and nothing in
    // Far, and Z2 would have D2.
    EXPECT_TRUE(Shown("Near/D0"));
    EXPECT_TRUE(Shown("Near/D1"));
    EXPECT_FALSE(Shown("Near/D2")) << "its zone is inactive";
    EXPECT_TRUE(Shown("Far/E0"));
    EXPECT_FALSE(Shown("Third/F0")) << "only the first two groups are the zones'";

    Object("Zones").FindChild("Z2")->SetActive(true);
    // The details follow a zone's activity at once, with no frame in between.
    EXPECT_TRUE(Shown("Near/D2"));
    EXPECT_EQ(Object("Details/Far").ChildCount(), 1u) << "a zone past a group's children leaves it alone";
    Object("Zones/Z1").SetActive(false);
    EXPECT_FALSE(Shown("Near/D1"));
    EXPECT_TRUE(Shown("Far/E0")) << "zone 1 has no child in the second group";
}

TEST_F(ZonesTest, PassingAZoneDestroysItForGoodAndTheLevelRemembersIt) {
    // The rest of the test addresses the zones by these numbers, so it stops here if they differ.
    ASSERT_EQ(Zone("Z0").Index(), 0);
    ASSERT_EQ(Zone("Z1").Index(), 1);
    // Z1 is already on record: passing it again changes nothing, and its object stays.
    level->DestroyLevelZone(1);
    // A zone acts only when its passing is new to the record. Here the record was made first, so
    // the object stays until the level is loaded again.
    Zone("Z1").DestorySelf();
    Frames(1);
    EXPECT_TRUE(Object("Zones").FindChild("Z1")) << "already recorded";

    Zone("Z0").DestorySelf();
    // The frame lets the destruction take effect before the child is looked up.
    Frames(1);
    EXPECT_FALSE(Object("Zones").FindChild("Z0"));
    EXPECT_FALSE(Shown("Near/D0")) << "the destroyed zone hid its details";
    EXPECT_FALSE(Shown("Far/E0"));

    // The record survives a save and a reload: the zone is gone again before the player spawns.
    level->SaveAllLevelPrefs();
    // The save must come before this start, since the new level reads its record of passed zones
    // from the store.
    Start("Level_1");
    Frames(3);
    EXPECT_FALSE(Object("Zones").FindChild("Z0"));
    EXPECT_FALSE(Shown("Near/D0"));
    EXPECT_FALSE(Object("Zones").FindChild("Z1")) << "on record: destroyed at the load";
    EXPECT_TRUE(Object("Zones").FindChild("Z2"));
    // The level member was set before the restart, so the manager is asked for again.
    ASSERT_TRUE(LevelManager::Instance());
    EXPECT_TRUE(LevelManager::Instance()->IsLevelZoneDestroyed(0));
}

TEST_F(ZonesTest, PassingAZoneEmptiesTheResetRingOnlyWhenItSaysSo) {
    CheckPoint* point = level->CurrentCheckPoint();
    ASSERT_TRUE(point);
    // Reset points take the checkpoint's place: two platforms, the player now on the second.
    auto ringOfTwo = [&] {
        // Emptying the ring first keeps points from the earlier half of the test out of the second
        // one.
        level->ClearResetPoints();
        point->GetTransform().SetPosition(Vec3(1, 50, 0));
        level->SetResetPoint(&End("Flag"), Vec3(0), Vec3(0, 0, 1));
        point->GetTransform().SetPosition(Vec3(2, 50, 0));
        level->SetResetPoint(&Object("Zones"), Vec3(0), Vec3(0, 0, 1));
    };
    ringOfTwo();
    // Z1 has ClearResetPoints off, so both points survive and restoring steps back from the
    // platform at x = 2 to the one at x = 1.
    Zone("Z1").DestorySelf();
    level->RestoreLastPoint();
    EXPECT_NEAR(point->GetTransform().Position().x, 1, 1e-5) << "the ring was kept";
    Frames(40);

    ringOfTwo();
    // Z0 keeps the template's setting and empties the ring. With no earlier point to go back to,
    // the checkpoint stays at x = 2.
    Zone("Z0").DestorySelf();
    level->RestoreLastPoint();
    EXPECT_NEAR(point->GetTransform().Position().x, 2, 1e-5) << "the ring was emptied";
}

TEST_F(ZonesTest, SectionsFollowThePlayerAndMarkEachReachedOnce) {
    DataManager* data = DataManager::Instance();
    ASSERT_TRUE(data);
    Section& s0 = *Object("Sections/S0").GetComponent<Section>();
    Section& s2 = *Object("Sections/S2").GetComponent<Section>();
    ASSERT_TRUE(level->Player());
    SceneObject& player = level->Player()->Object();
    // The scene text gives no number; 2 is the place of S2 among its siblings, counted from 0.
    EXPECT_EQ(s2.SectionId(), 2);

    // Walker has a body and a proxy on the right layer, so it differs from the player only in who
    // owns the proxy.
    Visit(Object("Walker"), 20);
    EXPECT_FALSE(s2.Entered()) << "a proxy whose parent is not the player";
    EXPECT_EQ(data->CurrSection(), -1);

    // Section 0 becomes the current one but is not marked as entered, as there is no section
    // before it that could have been passed.
    Visit(player, 0);
    EXPECT_EQ(data->CurrSection(), 0);
    EXPECT_FALSE(s0.Entered()) << "the first section is never reported";
    EXPECT_EQ(data->SectionPassed(), -1);
    // The player is put straight from x = 0 to x = 20 and does not touch S1 at x = 10. The passed
    // section is still 1, so it follows from the number reached, 2 - 1, and not from a visit.
    Visit(player, 20);
    EXPECT_EQ(data->CurrSection(), 2);
    EXPECT_TRUE(s2.Entered());
    EXPECT_EQ(data->SectionPassed(), 1) << "reaching section 2 passes section 1";
    Visit(player, 0);
    EXPECT_EQ(data->CurrSection(), 0) << "the current section follows the player back";
}

TEST_F(ZonesTest, LevelWinFiresOnlyWithATargetAndEndingsShowByTheCameraRightAxis) {
    // Activating a win object is what fires it, and its listed triggers are switched on within the
    // call. The two differ in their Target: Win names the player, LooseWin has none.
    End("Win").SetActive(true);
    End("LooseWin").SetActive(true);
    EXPECT_TRUE(End("Flag").ActiveSelf());
    EXPECT_FALSE(End("LooseFlag").ActiveSelf()) << "no target, no win";

    // The camera looks along +z, so its right axis is +x: 1 is above the threshold, 0.9 is not.
    auto sign = [&](std::string_view ending) { return End(ending).FindChild("Sign")->ActiveSelf(); };
    End("EndRight").SetActive(true);
    End("EndEdge").SetActive(true);
    EXPECT_TRUE(sign("EndRight"));
    EXPECT_FALSE(sign("EndEdge"));
    // Disabling the component is enough to hide the sign; the ending object itself stays active.
    End("EndRight").GetComponent<Ending>()->SetEnabled(false);
    EXPECT_FALSE(sign("EndRight"));
}

TEST_F(ZonesTest, TimeCounterCountsScaledTimeFromZero) {
    SceneObject& clock = *Object("Canvas").FindChild("Clock");
    // The clock is inactive in the scene, so counting starts from this call.
    clock.SetActive(true);
    TimeCounter& counter = *clock.GetComponent<TimeCounter>();
    Text& text = *clock.GetComponent<Text>();
    Frames(1);
    EXPECT_EQ(text.GetText(), "0") << "the frame it is enabled";
    Frames(30);
    // In all 1 + 30 frames of 1/30 s have run since the counter was switched on, the first one
    // included.
    EXPECT_NEAR(counter.Time(), 31.0f / 30.0f, 1e-3);

    Time::SetTimeScale(0);
    const float paused = counter.Time();
    Frames(10);
    // Compared exactly: at a time scale of 0 a frame adds nothing, so the value may not drift at
    // all.
    EXPECT_EQ(counter.Time(), paused) << "stands still while paused";
    // The scale has to be back at 1 before the respawn check below, or the counter would stand at
    // 0 anyway and the check would show nothing.
    Time::SetTimeScale(1);

    // The flag is a request that the next frame carries out and clears. That frame adds no time of
    // its own, so the counter reads exactly 0 after it.
    counter.ResetCounter = true;
    Frames(1);
    EXPECT_EQ(counter.Time(), 0.0f);
    EXPECT_FALSE(counter.ResetCounter);
    // Three frames bring the counter to about 0.1 s, which gives the respawn something to clear.
    // It does so within the call, without waiting for a frame.
    Frames(3);
    counter.onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_EQ(counter.Time(), 0.0f);
}

}  // namespace
}  // namespace sl
