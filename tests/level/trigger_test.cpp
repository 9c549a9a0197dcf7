/*
 * Tests how a trigger decides to fire, what a firing switches and when it is undone. The first
 * fixture runs a flat scene and hands colliders straight to the contact callbacks, or calls
 * StartTrigger; a firing then needs at least one frame to act, so Frames stands between cause and
 * check. The second fixture loads a full level, where the level manager also records fired
 * triggers and a checkpoint can make them ready again. In both, a delayed firing is pending state
 * that may outlive its trigger object but not its level.
 */
#include "level/trigger.h"

#include <gtest/gtest.h>

#include "core/level_fixture.h"
#include "level/check_point.h"
#include "level/health.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// No volume or visitor here has a Rigidbody; the tests send the contacts by hand. A TriggerCount
// of -1 is unlimited, 0 blocks firing, and an entry without the field fires once. Door, Lamp and
// Crank start inactive, so a firing shows as an activation.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Door", "active": false},
  {"name": "Zone", "layer": "Volumes", "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "Trigger", "Target": "Door", "TriggerCount": -1, "ResetWhenExit": true, "InLevel": false}]},
  {"name": "Gated", "layer": "Volumes", "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "Trigger", "Target": "Door", "CameraDir": [0, 0, -1], "InLevel": false}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider"}], "children": [
     {"name": "Proxy", "layer": "ChrProxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Crate", "tag": "CrateNormal", "children": [
     {"name": "Proxy", "layer": "ChrProxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Loose", "layer": "ChrProxy", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Lamp", "active": false},
  {"name": "Slow", "components": [{"type": "Trigger", "Target": "Lamp", "Delay": 2, "InLevel": false}]},
  {"name": "Twice", "components": [{"type": "Trigger", "Target": "Lamp", "TriggerCount": 2, "InLevel": false}]},
  {"name": "Never", "components": [{"type": "Trigger", "Target": "Lamp", "TriggerCount": 0, "InLevel": false}]},
  {"name": "Crank", "active": false, "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"},
     {"type": "Health"}, {"type": "Camera"}]},
  {"name": "Parts", "components": [{"type": "Trigger", "Target": "Crank", "InLevel": false, "TriggerCount": -1,
     "ComponentsToEnable": ["BoxCollider", "Rigidbody", "Health", "NoSuchThing"]}]}]})";

class TriggerContactTest : public test::GameFixture {
protected:
    TriggerContactTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Level_1", kScene);
        Start("Level_1");
    }
    Collider& ColliderOf(std::string_view path) { return *Object(path).GetComponent<Collider>(); }
    // The contact callbacks are called through the Component interface. The path must name an
    // object that has a Trigger, since the result is dereferenced unchecked.
    Component& TriggerOn(std::string_view path) { return *Object(path).GetComponent<Trigger>(); }
    // Find passes over inactive objects, so a null result means that Door is switched off, not
    // that it is gone.
    bool DoorOpen() { return GetEngine().Find("Door") != nullptr; }
};

TEST_F(TriggerContactTest, OnlyThePlayersProxyFiresByContact) {
    struct Case {
        const char* collider;
        bool fires;
    };
    // Crate/Proxy has the proxy layer but a parent that is not the player, Loose has the layer and
    // no parent, and Player has the tag but not the layer. The firing case must come last: nothing
    // closes the door between cases, so any case after it would see the door open.
    for (const Case& c : {Case{"Crate/Proxy", false}, Case{"Loose", false}, Case{"Player", false},
                          Case{"Player/Proxy", true}}) {
        TriggerOn("Zone").OnTriggerEnter(ColliderOf(c.collider));
        Frames(1);
        EXPECT_EQ(DoorOpen(), c.fires) << c.collider;
    }
}

TEST_F(TriggerContactTest, LeavingUndoesTheSwitchAndAnUnlimitedTriggerFiresAgain) {
    Component& zone = TriggerOn("Zone");
    Collider& proxy = ColliderOf("Player/Proxy");
    for (int entry = 0; entry < 2; ++entry) {
        zone.OnTriggerEnter(proxy);
        Frames(1);
        EXPECT_TRUE(DoorOpen()) << "entry " << entry;
        // Undoing happens inside the exit call, so no frame is needed before the check, unlike
        // after an entry.
        zone.OnTriggerExit(proxy);
        EXPECT_FALSE(DoorOpen()) << "exit " << entry;
    }
}

TEST_F(TriggerContactTest, AGatedTriggerWaitsInsideUntilTheCameraLooksItsWay) {
    Component& gated = TriggerOn("Gated");
    Collider& proxy = ColliderOf("Player/Proxy");
    gated.OnTriggerEnter(proxy);
    // The contact is already under way here. A gated trigger looks at the camera again on a stay,
    // so the player need not leave and come back once the view is right.
    gated.OnTriggerStay(proxy);
    Frames(1);
    EXPECT_FALSE(DoorOpen()) << "the camera looks the other way";

    // An unrotated camera looks along +z; half a turn about y points it along -z, which is the
    // CameraDir of Gated.
    Object("Camera").GetTransform().SetLocalEulerAngles(Vec3(0, 180, 0));
    gated.OnTriggerStay(proxy);
    Frames(1);
    EXPECT_TRUE(DoorOpen());
    // The door is closed by hand so that a second firing would be visible.
    Object("Door").SetActive(false);
    gated.OnTriggerEnter(proxy);
    Frames(1);
    EXPECT_FALSE(DoorOpen()) << "a count of one is spent";
}

TEST_F(TriggerContactTest, ADelayedTriggerActsOnceAfterItsDelayAlsoWhenItsObjectIsGone) {
    Component& slow = TriggerOn("Slow");
    Collider& proxy = ColliderOf("Player/Proxy");
    // Entering, leaving and entering again while the delay runs must leave a single firing
    // pending.
    slow.OnTriggerEnter(proxy);
    slow.OnTriggerExit(proxy);
    slow.OnTriggerEnter(proxy);
    Frames(30);
    EXPECT_FALSE(GetEngine().Find("Lamp")) << "one second of two";
    // The delay belongs to the level's run and not to the trigger object, so destroying the object
    // does not cancel it. With 30 + 31 frames of 1/30 s, 2.03 s have passed, just over the Delay
    // of 2.
    GetEngine().Destroy(Object("Slow"));
    Frames(31);
    EXPECT_TRUE(GetEngine().Find("Lamp")) << "the pending firing still acts";
}

TEST_F(TriggerContactTest, APendingFiringEndsWithItsLevel) {
    Object("Slow").GetComponent<Trigger>()->StartTrigger();
    // The same scene is loaded again, so it holds a new, inactive Lamp that a leftover firing
    // could switch on. The 70 frames are 2.33 s, past the Delay of 2.
    GetEngine().Scenes().LoadScene("Level_1");
    Frames(70);
    EXPECT_FALSE(GetEngine().Find("Lamp")) << "the old level's firing reached the new level";
}

TEST_F(TriggerContactTest, TheCountLimitsFiringFromCodeAndByContact) {
    Trigger& never = *Object("Never").GetComponent<Trigger>();
    never.StartTrigger();
    Frames(1);
    EXPECT_FALSE(GetEngine().Find("Lamp")) << "a count of 0 never fires";

    Trigger& twice = *Object("Twice").GetComponent<Trigger>();
    // Firings 0 and 1 light the lamp and firing 2 does not. The lamp is put out after each round,
    // or the third check would still see the light of the second.
    for (int firing = 0; firing < 3; ++firing) {
        twice.StartTrigger();
        Frames(1);
        EXPECT_EQ(GetEngine().Find("Lamp") != nullptr, firing < 2) << "firing " << firing;
        if (SceneObject* lamp = GetEngine().Find("Lamp")) lamp->SetActive(false);
    }
    EXPECT_EQ(twice.FireCount(), 2);
    EXPECT_FALSE(twice.Enabled()) << "spent";
}

TEST_F(TriggerContactTest, ListedComponentsAreSwitchedInPlaceOfTheTargetsActivity) {
    SceneObject* crank = nullptr;
    // Crank is inactive, so Find would not return it; the list is asked to include inactive
    // objects.
    for (SceneObject* object : GetEngine().AllObjects(true))
        if (object->Name() == "Crank") crank = object;
    ASSERT_TRUE(crank);
    auto* box = crank->GetComponent<BoxCollider>();
    auto* body = crank->GetComponent<Rigidbody>();
    auto* health = crank->GetComponent<Health>();
    auto* camera = crank->GetComponent<Camera>();
    // The reset at wake switches the parts off and leaves the target as it is.
    EXPECT_FALSE(crank->ActiveSelf());
    EXPECT_FALSE(box->Enabled());
    // A body is switched through its kinematic flag: off means kinematic, on means driven by
    // physics.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(health->Enabled());

    Trigger& parts = *Object("Parts").GetComponent<Trigger>();
    // NoSuchThing in the list matches no component and must not keep the other three from being
    // switched. The firing also activates the target itself.
    parts.StartTrigger();
    Frames(1);
    EXPECT_TRUE(crank->ActiveSelf());
    EXPECT_TRUE(box->Enabled());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(health->Enabled());
    EXPECT_TRUE(camera->Enabled()) << "an unlisted component is left alone";

    // A respawn switches the listed parts back off but leaves Crank active, so the reset is not a
    // full reversal of the firing.
    parts.onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_TRUE(crank->ActiveSelf());
    EXPECT_FALSE(box->Enabled());
    EXPECT_TRUE(body->IsKinematic());
}

class TriggerInLevelTest : public test::LevelFixture {};

TEST_F(TriggerInLevelTest, ARespawnAtACheckpointListingASpentTriggerMakesItReadyAgain) {
    WriteLevel();
    LevelManager& level = Load();
    Trigger& close = Get<Trigger>("Triggers/Close");
    // Firing Close switches Gate off, so for this trigger the not-fired state is an active Gate.
    close.StartTrigger();
    Frames(1);
    ASSERT_TRUE(level.IsTriggerTriggerd(close.Index()));
    ASSERT_FALSE(Find("Gate").ActiveSelf());

    CheckPoint& checkPoint = Get<CheckPoint>("CheckPoints/Ka");
    // The checkpoint resets the objects assigned to it when it spawns the player, so the
    // assignment has to come first.
    checkPoint.AssignObjectToCheckPoint(&close);
    checkPoint.SpawnPlayer(level.Player());
    EXPECT_FALSE(level.IsTriggerTriggerd(close.Index()));
    EXPECT_TRUE(Find("Gate").ActiveSelf()) << "the target is back in its not-fired state";
    EXPECT_TRUE(close.Enabled());
    EXPECT_EQ(close.FireCount(), 0);
    // The store is checked after a save because that is when the level's records are written; with
    // the one firing undone, neither key may be left.
    level.SaveAllLevelPrefs();
    EXPECT_FALSE(Store().HasKey("TriggerList"));
    EXPECT_FALSE(Store().HasKey("TriggeredGoList")) << "the switch record is gone";

    close.StartTrigger();
    Frames(1);
    EXPECT_FALSE(Find("Gate").ActiveSelf()) << "ready again";
}

TEST_F(TriggerInLevelTest, APendingFiringEndsWithItsLevelAlsoWhenItsTargetOutlivesIt) {
    WriteLevel();
    Load();
    Trigger* slow = nullptr;
    // Picks the delayed trigger by its field, whatever its path in the level.
    for (Trigger* trigger : GetEngine().FindObjectsOfType<Trigger>(true))
        if (trigger->Delay > 0) slow = trigger;
    ASSERT_TRUE(slow);
    SceneObject& kept = GetEngine().CreateObject("Kept");
    GetEngine().DontDestroyOnLoad(kept);
    kept.SetActive(false);
    // The target is swapped for an object that survives the load. With a target that dies with the
    // level, a late firing would have nothing to act on and the test could not notice it.
    slow->Target = &kept;
    slow->StartTrigger();
    // Read before the reload, because the trigger goes away with its level.
    const int index = slow->Index();

    LevelManager& next = Load();
    Frames(30);
    EXPECT_FALSE(kept.ActiveSelf()) << "the old level's firing reached past a restart";
    EXPECT_FALSE(next.IsTriggerTriggerd(index)) << "and was recorded in the new level";
}

}  // namespace
}  // namespace sl
