/*
 * Loads small scenes through the game fixture and checks what happens when objects are switched
 * on: entries that wait for game time, a teleport, helmet switches, and the shipped templates
 * working together. Both fixtures put the shipped files and a scene in place in their constructor
 * and then start it, so a test body begins with objects that have already woken. From there a test
 * switches objects with SetActive, lets time pass with Frames, and reads back active states,
 * positions and stored preferences. Frames advance at 30 a second, so the frame counts are chosen
 * to fall just before or just after a delay.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/activator_manager.h"
#include "level/health.h"
#include "level/helmet_activation.h"
#include "mechanisms/path/path_movement.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The switches under Helmets share the names Lit and Dark with the helmets under Carrier/Player,
// so tests must name them by full path. Crank's entry also lists a component that does not exist,
// which must not keep Health from being switched.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Lamp", "active": false},
  {"name": "Door"},
  {"name": "Late"},
  {"name": "Now"},
  {"name": "Crank", "active": false, "components": [{"type": "Health"}]},
  {"name": "Timed", "components": [{"type": "ActivatorManager", "gameObjects": [
     {"gameObject": "Lamp"},
     {"gameObject": "Door", "activate": false},
     {"gameObject": "Late", "delay": 2},
     {"gameObject": "Crank", "components": ["Health", "NoSuchThing"], "activate": false, "delay": 3},
     {"gameObject": "Now", "delay": 0}]}]},
  {"name": "Instant", "components": [{"type": "ActivatorManager", "gameObjects": [{"gameObject": "Lamp"}]}]},
  {"name": "Carrier", "children": [
     {"name": "Player", "tag": "Player", "components": [
        {"type": "PathMovement"},
        {"type": "CharacterLightPorts", "HeadLightPort": "./LightPortHead", "HelmetDark": "./Dark",
         "HelmetLight": "./Lit"}],
      "children": [{"name": "LightPortHead", "components": [{"type": "LightLinkPort"}]},
                   {"name": "Dark", "active": false}, {"name": "Lit", "active": false}]}]},
  {"name": "Spot", "position": [5, 2, 0], "rotation": [0, 90, 0]},
  {"name": "Box"},
  {"name": "Jump", "active": false, "components": [
     {"type": "Teleport", "TeleportLocation": "Spot", "NullParent": true, "DisableMovement": true}]},
  {"name": "Idle", "active": false, "components": [{"type": "Teleport", "TargetObject": "Box"}]},
  {"name": "Helmets", "children": [
     {"name": "Lit", "active": false, "components": [{"type": "HelmetActivation", "lighten": true}]},
     {"name": "Both", "active": false, "components": [{"type": "HelmetActivation", "lighten": true,
        "hideDarkWhenlighten": false}]},
     {"name": "Dark", "active": false, "components": [{"type": "HelmetActivation"}]},
     {"name": "Off", "active": false, "components": [{"type": "HelmetActivation", "activate": false}]},
     {"name": "Abandon", "active": false, "components": [{"type": "HelmetActivation", "lighten": true,
        "abandon": true}]}]}]})";

class ActivationTest : public test::GameFixture {
protected:
    // The files and the scene have to be in place before Start, which loads them.
    ActivationTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Acts", kScene);
        Start("Acts");
    }
    // Walks all objects, passing true because most targets start inactive. The path matches with
    // or without its leading slash, so "Lamp" finds "/Lamp" too. A miss records a failure and
    // throws, since a reference cannot be empty.
    SceneObject& Any(std::string_view path) {
        for (SceneObject* object : GetEngine().AllObjects(true))
            if (object->Path() == path || object->Path() == "/" + std::string(path)) return *object;
        ADD_FAILURE() << "no object " << path;
        throw std::runtime_error("no such object");
    }
    // Reads the object's own switch, not whether its parents are on.
    bool Active(std::string_view path) { return Any(path).ActiveSelf(); }
};

TEST_F(ActivationTest, EntriesActAtWakeOrOnceTheirDelayOfGameTimeHasGathered) {
    // The loading frame ran: delays below 0 acted at wake, a delay of 0 in the first frame.
    EXPECT_TRUE(Active("Lamp"));
    // Door starts on and its entry has no delay, so it went off at wake.
    EXPECT_FALSE(Active("Door"));
    EXPECT_TRUE(Active("Now"));
    EXPECT_FALSE(Active("Late")) << "put into the opposite state to wait";
    EXPECT_TRUE(Active("Crank")) << "the opposite of switching its component off";
    Health* health = Any("Crank").GetComponent<Health>();
    EXPECT_TRUE(health->Enabled());
    // Instant's only entry acted at wake, so its manager switched itself off; Timed still has
    // entries waiting.
    EXPECT_FALSE(Any("Instant").GetComponent<ActivatorManager>()->Enabled()) << "nothing left to time";

    // 55 frames are about 1.83 seconds, just short of Late's delay of 2.
    Frames(55);
    EXPECT_FALSE(Active("Late"));
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_FALSE(Active("Late")) << "a paused game gathers no time";
    Time::SetTimeScale(1);
    // With the paused frames left out, 55 + 8 = 63 frames make 2.1 seconds: past Late's 2, short
    // of Crank's 3.
    Frames(8);
    EXPECT_TRUE(Active("Late"));
    EXPECT_TRUE(health->Enabled());
    // 93 counted frames are 3.1 seconds, so Crank's delay of 3 is over too.
    Frames(30);
    EXPECT_FALSE(health->Enabled());
    EXPECT_TRUE(Active("Crank")) << "only the component is switched";
    EXPECT_TRUE(Any("Timed").GetComponent<ActivatorManager>()->Enabled()) << "the list keeps running";
}

TEST_F(ActivationTest, ATeleportMovesThePlayerEachTimeAndOneWithoutLocationDoesNothing) {
    // Taken before the teleport, because detaching the player changes its path and
    // "Carrier/Player" would no longer find it.
    SceneObject& player = Any("Carrier/Player");
    SceneObject& box = Any("Box");
    // Idle names a target but no location, so Box must stay at the origin.
    Any("Idle").SetActive(true);
    EXPECT_EQ(box.GetTransform().Position(), Vec3(0.0f));

    Any("Jump").SetActive(true);
    EXPECT_EQ(player.Parent(), nullptr) << "detached";
    EXPECT_FALSE(player.GetComponent<PathMovement>()->Enabled());
    const Vec3 to(5, 2, 0);
    // The first round checks the activation above, then moves the player away and switches Jump
    // off and on; the second round checks that this moved it back.
    for (int activation = 0; activation < 2; ++activation) {
        const Vec3 d = player.GetTransform().Position() - to;
        EXPECT_LT(glm::dot(d, d), 1e-8f) << "activation " << activation;
        EXPECT_NEAR(player.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
        player.GetTransform().SetPosition(Vec3(-4, 0, 0));
        Any("Jump").SetActive(false);
        Any("Jump").SetActive(true);
    }
}

TEST_F(ActivationTest, HelmetSwitchesShowTheirHelmetAndStoreIt) {
    struct Case {
        const char* helmet;
        bool dark, lit;
        int status;  // -1: no stored status
    };
    // The cases run in order on one player and one store, each starting from what the last one
    // left. Off, for example, follows Lit, so it has to bring the dark helmet back and turn the
    // stored 1 into 0.
    for (const Case& c :
         {Case{"Lit", false, true, 1}, Case{"Both", true, true, 2}, Case{"Dark", true, false, 0},
          Case{"Lit", false, true, 1}, Case{"Off", true, false, 0}, Case{"Abandon", false, false, -1}}) {
        SceneObject& helmet = Any(std::string("Helmets/") + c.helmet);
        helmet.SetActive(true);
        EXPECT_EQ(Active("Carrier/Player/Dark"), c.dark) << c.helmet;
        EXPECT_EQ(Active("Carrier/Player/Lit"), c.lit) << c.helmet;
        // A missing key reads as -1, which keeps it apart from a stored 0.
        EXPECT_EQ(Prefs().HasKey("HeadLightStatus") ? Prefs().GetInt("HeadLightStatus") : -1, c.status)
            << c.helmet;
        // Lit is used twice, and it can only be switched on again after going off.
        helmet.SetActive(false);
    }
    EXPECT_FALSE(Active("Carrier/Player/LightPortHead")) << "taking the helmet off puts the head port out";
}

// The shipped pieces together: the list opens the teleport, which carries the player off the
// key pad; one spawner brings the crate back, another copies the crate template.
constexpr std::string_view kPiecesScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [30, 1, 3]},
  {"name": "Player", "template": "Player"},
  {"name": "Crate", "template": "Crate", "position": [-6, 0, 0]},
  {"name": "Spawner", "template": "Spawner", "position": [3, 0, 0],
   "components": [{"type": "ObjectSpawner", "InitialDelay": 0.5}]},
  {"name": "Maker", "template": "Spawner", "position": [-9, 0, 0],
   "components": [{"type": "ObjectSpawner", "ObjectTemplate": "template:Crate", "UseExistObject": false,
                   "InitialDelay": 0}]},
  {"name": "Pad", "template": "KeyOperation"},
  {"name": "Away", "template": "Teleport", "children": [{"name": "Location", "position": [8, 0, 0]}]},
  {"name": "Helmet", "template": "HelmetSwitch"},
  {"name": "List", "template": "ActivationList", "components": [{"type": "ActivatorManager", "gameObjects": [
     {"gameObject": "Away", "delay": 1}, {"gameObject": "Helmet", "delay": 1}]}]}]})";

class PiecesTest : public test::GameFixture {
protected:
    // Templates bring their own materials, animations and sounds, so this scene needs more shipped
    // folders than the one above.
    PiecesTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Audio/Sfx", "Animators", "Animations",
                                 "Materials", "Templates"})
            UseShipped(file);
        WriteScene("Pieces", kPiecesScene);
        Start("Pieces");
    }
};

TEST_F(PiecesTest, TheShippedPiecesWorkInAScene) {
    // 20 frames are about 0.67 seconds: past the Spawner's delay of 0.5, but before the List opens
    // the teleport at 1.
    Frames(20);
    SceneObject& hint = *Object("Pad").FindChild("Hint");
    EXPECT_TRUE(hint.ActiveSelf()) << "the player stands on the pad";
    int reused = 0, made = 0;
    // The level's crate and the copies carry the same tag; only the Maker_ prefix tells them
    // apart. The level's crate began at x -6, so finding it at 3 shows that it was moved.
    for (SceneObject* crate : GetEngine().FindAllWithTag("CrateNormal")) {
        const float x = crate->GetTransform().Position().x;
        if (crate->Name().starts_with("Maker_")) {
            ++made;
            EXPECT_NEAR(x, -9.0f, 1e-3f) << "a copy of the crate template at its spawner";
        } else {
            ++reused;
            EXPECT_NEAR(x, 3.0f, 1e-3f) << "the level's crate brought to its spawner";
        }
    }
    // One of each: reusing the crate left no second one behind, and the Maker made a single copy
    // in this time.
    EXPECT_EQ(reused, 1);
    EXPECT_EQ(made, 1);

    // 35 frames in all, about 1.17 seconds, put the List's delay of 1 behind.
    Frames(15);
    SceneObject* player = GetEngine().FindWithTag("Player");
    ASSERT_TRUE(player);
    EXPECT_NEAR(player->GetTransform().Position().x, 8.0f, 0.1f) << "teleported";
    // The pad needs a few frames to notice that the player is gone.
    Frames(5);
    EXPECT_FALSE(hint.ActiveSelf()) << "off the pad";
}

}  // namespace
}  // namespace sl
