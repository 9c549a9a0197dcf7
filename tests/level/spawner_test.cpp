/*
 * Drives an ObjectSpawner through simulated frames and checks when objects are hidden, placed,
 * pooled and copied. Each test calls Load first, which writes the scene with that test's settings,
 * starts it and fills the spawner and crate pointers. Seconds and Frames move time on, and many
 * checks come in pairs, one just before a moment is due and one just after. Objects go back
 * through the static ObjectSpawner::Recycle, and the objectsRecycled pool shows what the spawner
 * kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/mass_modifier.h"
#include "level/object_spawner.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// A crate to reuse (its controller renames it as it wakes), a box to copy, and one spawner whose
// settings each test gives.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Crate", "tag": "CrateNormal", "layer": "Player", "position": [-6, 0, 0],
   "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true, "mass": 2},
     {"type": "MassModifier"},
     {"type": "QuilloController", "enabled": false, "CheckBelowRayLength": 0.4}]},
  {"name": "Box", "layer": "Player", "position": [0, -8, 0],
   "components": [{"type": "BoxCollider"}, {"type": "QuilloController", "enabled": false}]},
  {"name": "Spawner", "position": [4, 1, 0], "scale": [%SCALE%],
   "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "ObjectSpawner", %SETTINGS%}]}]})";

class SpawnerTest : public test::GameFixture {
protected:
    // The settings text is spliced into the spawner's JSON object as it stands, so it must be a
    // list of key and value pairs without outer braces, and not empty, since a comma already
    // stands before it.
    void Load(const std::string& settings, const std::string& scale = "1, 1, 1") {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        std::string scene(kScene);
        // The 7 and the 10 below are the lengths of the two placeholders, percent signs included;
        // rename a placeholder and its number must change with it, or stray characters end up in
        // the JSON.
        scene.replace(scene.find("%SCALE%"), 7, scale);
        scene.replace(scene.find("%SETTINGS%"), 10, settings);
        WriteScene("Spawn", scene);
        Start("Spawn");
        spawner = Find("Spawner")->GetComponent<ObjectSpawner>();
        crate = FindTagged("CrateNormal");
        ASSERT_TRUE(spawner && crate);
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame; a quotient that comes out a
    // hair under a whole number would otherwise lose a frame.
    void Seconds(double seconds) { Frames(int(seconds / kFrameSeconds + 0.5)); }
    /// By name, or the name a controller gave it, active or not.
    SceneObject* Find(std::string_view name) {
        // The underscore in the prefix keeps "Crate" from matching a name such as "Crates", while
        // "Crate_" plus a number still matches. The first match in the engine's order wins.
        for (SceneObject* object : GetEngine().AllObjects(true))
            if (object->Name() == name || object->Name().starts_with(std::string(name) + "_")) return object;
        return nullptr;
    }
    SceneObject* FindTagged(std::string_view tag) {
        for (SceneObject* object : GetEngine().AllObjects(true))
            if (object->CompareTag(tag)) return object;
        return nullptr;
    }
    /// Copies carry the spawner's name, with their controller's number after it.
    std::vector<SceneObject*> Copies(bool activeOnly) {
        std::vector<SceneObject*> out;
        // AllObjects takes whether to include inactive objects, the reverse of activeOnly. The
        // underscore leaves out the spawner itself, whose name is plain "Spawner".
        for (SceneObject* object : GetEngine().AllObjects(!activeOnly))
            if (object->Name().starts_with("Spawner_")) out.push_back(object);
        return out;
    }
    bool AtSpawner(const SceneObject& object) {
        // The vector is the spawner's position in kScene and must change with it. The squared
        // distance is compared, so 1e-6 allows an error of 0.001 units.
        const Vec3 d = object.GetTransform().Position() - Vec3(4, 1, 0);
        return glm::dot(d, d) < 1e-6f;
    }

    ObjectSpawner* spawner = nullptr;
    SceneObject* crate = nullptr;
};

TEST_F(SpawnerTest, ACrateSpawnerHidesTheCrateThenPutsItInPlaceOnceAndSwitchesOff) {
    Load(R"("UseExistObject": true)");
    EXPECT_FALSE(crate->ActiveSelf()) << "hidden until placed";
    EXPECT_FALSE(Find("Spawner")->GetComponent<Renderer>()->Enabled()) << "the spawner is invisible";
    Seconds(0.8);
    EXPECT_FALSE(crate->ActiveSelf());
    Seconds(0.4);
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_TRUE(AtSpawner(*crate));
    EXPECT_FALSE(spawner->Enabled());
}

TEST_F(SpawnerTest, AGivenBackCrateReturnsAfterTheIntervalWithItsScaledMassAndRays) {
    // Half scale makes the expected numbers: mass 2 becomes 2 * 0.5 = 1 and the ray length 0.4
    // becomes 0.4 * 0.5 = 0.2.
    Load(R"("UseExistObject": true, "DisableAfterSpawn": false, "RespawnWhenDestroyed": true,
            "SpawnInterval": 5, "InitialDelay": 0)",
         "0.5, 0.5, 0.5");
    ASSERT_TRUE(crate->ActiveSelf()) << "no initial delay";
    auto* body = crate->GetComponent<Rigidbody>();
    auto* controller = crate->GetComponent<QuilloController>();
    EXPECT_FLOAT_EQ(body->Mass(), 1.0f) << "mass times the spawner's smallest scale";
    EXPECT_EQ(crate->GetTransform().LocalScale(), Vec3(0.5f));

    // Play changes the crate; giving it back and respawning restores what the spawner recorded.
    crate->GetTransform().SetPosition(Vec3(-3, 5, 0));
    // 9 and 3 differ from the recorded 1 and 0.2, so the checks after the respawn can only pass if
    // those values are written back.
    body->SetMass(9.0f);
    controller->CheckBelowRayLength = 3.0f;
    // True gives the object back at once, with no frame in between; false, as in the copies test,
    // waits until the next frame.
    ObjectSpawner::Recycle(crate, true);
    EXPECT_FALSE(crate->ActiveSelf());
    ASSERT_EQ(spawner->objectsRecycled.size(), 1u) << "pooled under the controller's new name";
    ObjectSpawner::Recycle(crate, true);
    EXPECT_EQ(spawner->objectsRecycled.size(), 1u) << "never pooled twice";

    Seconds(4.8);
    EXPECT_FALSE(crate->ActiveSelf());
    Seconds(0.4);
    ASSERT_TRUE(crate->ActiveSelf());
    EXPECT_TRUE(AtSpawner(*crate));
    EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
    EXPECT_FLOAT_EQ(crate->GetComponent<MassModifier>()->MassOrg(), 1.0f);
    EXPECT_FLOAT_EQ(controller->CheckBelowRayLength, 0.2f);
    EXPECT_TRUE(spawner->objectsRecycled.empty());
}

TEST_F(SpawnerTest, AnIntervalSpawnerTakesTheCrateBackWhereverItIs) {
    Load(R"("UseExistObject": true, "DisableAfterSpawn": false, "SpawnInterval": 10, "InitialDelay": 0)");
    crate->GetTransform().SetPosition(Vec3(-3, 5, 0));
    Seconds(9.8);
    EXPECT_FALSE(AtSpawner(*crate));
    Seconds(0.4);
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_TRUE(AtSpawner(*crate));
}

TEST_F(SpawnerTest, CopiesComeFromThePoolFirstAndAreMadeOnlyWhenItIsEmpty) {
    Load(R"("ObjectTemplate": "Box", "SpawnAmount": 3, "DisableAfterSpawn": false, "SpawnInterval": 2,
            "InitialDelay": 0)");
    EXPECT_FALSE(Find("Box")->ActiveSelf()) << "the template stays hidden";
    std::vector<SceneObject*> first = Copies(true);
    ASSERT_EQ(first.size(), 3u);
    for (SceneObject* copy : first) EXPECT_TRUE(AtSpawner(*copy));

    first[0]->GetTransform().SetPosition(Vec3(-3, 5, 0));
    ObjectSpawner::Recycle(first[0], false);
    EXPECT_TRUE(first[0]->ActiveSelf()) << "given back one frame later";
    Frames(1);
    EXPECT_FALSE(first[0]->ActiveSelf());
    EXPECT_EQ(spawner->objectsRecycled.size(), 1u);

    // A little over one interval of 2 seconds gives one more batch of 3: the pooled copy and 2 new
    // ones, so 3 + 2 = 5 copies exist in all, counting inactive ones.
    Seconds(2.1);
    EXPECT_TRUE(first[0]->ActiveSelf()) << "the pooled copy goes first";
    EXPECT_TRUE(AtSpawner(*first[0]));
    EXPECT_EQ(Copies(false).size(), 5u) << "two new copies for the empty pool";
}

TEST_F(SpawnerTest, AnOverfullPoolStillSpawns) {
    // Two live objects sharing a registered name both come back: the pool holds more than the amount.
    Load(R"("ObjectTemplate": "Box", "DisableAfterSpawn": false, "RespawnWhenDestroyed": true,
            "SpawnInterval": 0.5, "InitialDelay": 0)");
    std::vector<SceneObject*> copies = Copies(true);
    ASSERT_EQ(copies.size(), 1u);
    SceneObject& twin = GetEngine().Instantiate(*copies[0]);
    // Recycle looks the spawner up by the object's name, so the twin must carry the exact name
    // that the first copy was registered under.
    twin.SetName(copies[0]->Name());
    ObjectSpawner::Recycle(copies[0], true);
    ObjectSpawner::Recycle(&twin, true);
    ASSERT_EQ(spawner->objectsRecycled.size(), 2u);
    Seconds(1);
    EXPECT_TRUE(copies[0]->ActiveSelf());
    EXPECT_FALSE(twin.ActiveSelf()) << "one object per spawn";
}

TEST_F(SpawnerTest, WithoutIntervalOrRepeatOnlyTheFirstSpawnHappens) {
    Load(R"("ObjectTemplate": "Box", "DisableAfterSpawn": false, "SpawnInterval": -1, "InitialDelay": 0)");
    Seconds(3);
    EXPECT_EQ(Copies(false).size(), 1u);
    EXPECT_TRUE(spawner->Enabled());
}

TEST_F(SpawnerTest, ASpawnerWaitingForItsTriggerSpawnsWhenEnabled) {
    Load(R"("UseExistObject": true, "InitialSpawn": false, "InitialDelay": 0.5)");
    EXPECT_FALSE(spawner->Enabled());
    EXPECT_TRUE(crate->ActiveSelf()) << "untouched until enabled";
    // Four times the delay of 0.5 passes, which shows that the delay does not count while the
    // spawner is disabled.
    Seconds(2);
    EXPECT_TRUE(crate->ActiveSelf());
    spawner->SetEnabled(true);
    // No frame has run since SetEnabled, so the hiding happens inside that call, and the delay of
    // 0.5 starts from there.
    EXPECT_FALSE(crate->ActiveSelf());
    Seconds(0.6);
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_TRUE(AtSpawner(*crate));
}

TEST_F(SpawnerTest, AnObjectWhoseNameNoSpawnerTookIsOnlyDeactivated) {
    Load(R"("ObjectTemplate": "Box", "InitialDelay": 0)");
    SceneObject& stray = GetEngine().CreateObject("Stray");
    ObjectSpawner::Recycle(&stray, true);
    EXPECT_FALSE(stray.ActiveSelf());
    EXPECT_TRUE(spawner->objectsRecycled.empty());
}

}  // namespace
}  // namespace sl
