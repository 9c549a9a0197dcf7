/*
 * Runs the perspective pickup through a loaded level: it is taken into an inventory, handed back
 * by a death, kept past a checkpoint, or used up and brought back beside the checkpoint.
 * StartLevel has to come first, since it loads the scene and fills the pointers that the other
 * helpers and the tests read. A death is raised by invoking OnPlayerDie directly, while the use of
 * an item and its return need game time, which the tests pass by running frames and counting them.
 */
#include "perspective/items/camera_pickups.h"

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "level/check_point.h"
#include "perspective/items/inventory.h"
#include "platform/scene/engine.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// "Roof" and "Walls" close in a spot away from the rest, where the tests move the checkpoint.
constexpr std::string_view kPickupScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_9", "components": [{"type": "LevelManager"}]},
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Ground", "layer": "Platforms", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior", "enabled": false},
    {"type": "Inventory"}]},
  {"name": "Check", "components": [{"type": "CheckPoint"}]},
  {"name": "Tilt", "position": [3, 1, 0], "components": [{"type": "PerspectiveModifier"}]},
  {"name": "Roof", "layer": "Platforms", "position": [20, 5.55, 20],
   "components": [{"type": "BoxCollider", "size": [1, 0.8, 1]}]},
  {"name": "Walls", "active": false, "children": [
    {"name": "Right", "layer": "Platforms", "position": [20.25, 5.1, 20],
     "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]},
    {"name": "Left", "layer": "Platforms", "position": [19.75, 5.1, 20],
     "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]},
    {"name": "Far", "layer": "Platforms", "position": [20, 5.1, 20.25],
     "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]},
    {"name": "Near", "layer": "Platforms", "position": [20, 5.1, 19.75],
     "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}]}]})";

class CameraPickupsTest : public test::GameFixture {
protected:
    CameraPickupsTest() {
        // The game manager reads its start-up files.
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Pickups", kPickupScene);
    }

    void StartLevel() {
        Start("Pickups");
        Frames(2);
        level = LevelManager::Instance();
        ASSERT_TRUE(level);
        // The level keeps the player hidden until its spawn; these tests play after it.
        auto inventories = GetEngine().FindObjectsOfType<Inventory>(true);
        ASSERT_EQ(inventories.size(), 1u);
        SceneObject* player = &inventories.front()->Object();
        player->SetActive(true);
        inventory = player->GetComponent<Inventory>();
        controller = player->GetComponent<QuilloController>();
        pickup = Object("Tilt").GetComponent<PerspectiveModifier>();
        ASSERT_TRUE(inventory && controller && pickup);
        // The index is the key for the level's got and destroyed queries, so a negative one would
        // make the later checks meaningless.
        ASSERT_GE(pickup->Index(), 0);
        level->SetCurrentCheckPoint(Object("Check").GetComponent<CheckPoint>());
        ReachNewCheckpoint();
    }
    /// The player lands on the ground and the checkpoint follows it there.
    void ReachNewCheckpoint() {
        // Besides moving the checkpoint this advances CheckPointCounter: it is 0 after the call in
        // StartLevel and 1 after the next one. That step is how a pickup taken before a checkpoint
        // differs from one taken since.
        controller->SetStandingOn(&Object("Ground"));
        level->SetCheckPointStart({0, 0, 0});
        level->SetCheckPoint({1, 0, 1}, {0, 0, 1}, {0, 0, 0});
    }
    SceneObject& Tilt() { return pickup->Object(); }
    // Searches the scene's root list, which also holds inactive objects; "Walls" starts inactive.
    // Children such as "Left" are not found, the first match wins, and an unknown name throws, so
    // the returned reference is always valid.
    SceneObject& Root(std::string_view name) {
        Scene* scene = GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == name) return scene->Root(i);
        }
        throw std::runtime_error("no such root");
    }
    /// Takes the pickup, uses its item up and returns the frames from the stop until it is back.
    int FramesUntilRespawn() {
        pickup->CDTime = 0.2f;
        pickup->NewItem(inventory);
        InventoryItemPtr item = pickup->Item();
        EXPECT_TRUE(item && item->Use());
        // Waits for the use to end, with a limit so that an item that never finishes fails the
        // next check instead of hanging the test.
        for (int i = 0; i < 30 && item->IsUsed(); ++i) Frames(1);
        EXPECT_FALSE(item->IsUsed());
        // The level stops counting the pickup as taken when the use ends, before the pickup is
        // visible again.
        EXPECT_FALSE(level->IsPerspectiveModifierGot(pickup->Index()));
        // Counts from 1 because a frame runs before each look, which leaves 0 free to mean that
        // the pickup never came back.
        for (int i = 1; i <= 30; ++i) {
            Frames(1);
            if (Tilt().ActiveSelf()) return i;
        }
        // FAIL() would return without a value, which a function returning int can't do; this
        // records the failure and goes on. It also covers the callers that ignore the result.
        ADD_FAILURE() << "the pickup never came back";
        return 0;
    }

    // Borrowed pointers into the loaded scene, null until StartLevel has run.
    LevelManager* level = nullptr;
    Inventory* inventory = nullptr;
    QuilloController* controller = nullptr;
    PerspectiveModifier* pickup = nullptr;
};

TEST_F(CameraPickupsTest, DeathBeforeTheNextCheckpointGivesThePickupBack) {
    StartLevel();
    ASSERT_EQ(level->CheckPointCounter(), 0);
    pickup->NewItem(inventory);
    EXPECT_FALSE(Tilt().ActiveSelf());
    EXPECT_TRUE(level->IsPerspectiveModifierGot(pickup->Index()));
    EXPECT_EQ(inventory->Count(), 1);

    // No frame runs after this, so the handlers must have restored the pickup, the level's record
    // and the inventory by the time Invoke returns.
    level->OnPlayerDie.Invoke();
    EXPECT_TRUE(Tilt().ActiveSelf()) << "the pickup must not hide itself again";
    EXPECT_FALSE(level->IsPerspectiveModifierGot(pickup->Index()));
    EXPECT_EQ(inventory->Count(), 0);
    // A death puts the pickup back at its place in the scene, unlike the return after use, which
    // goes to the checkpoint.
    EXPECT_TRUE(ApproxEqual(Tilt().GetTransform().Position(), {3, 1, 0}));
}

TEST_F(CameraPickupsTest, DeathAfterANewCheckpointOrOfADestroyedPickupChangesNothing) {
    StartLevel();
    pickup->NewItem(inventory);
    // Reached after the pickup was taken: the counter moves from 0 to 1, so the death no longer
    // undoes the taking.
    ReachNewCheckpoint();
    ASSERT_EQ(level->CheckPointCounter(), 1);
    level->OnPlayerDie.Invoke();
    EXPECT_FALSE(Tilt().ActiveSelf());
    EXPECT_EQ(inventory->Count(), 1);

    // Taken again since that checkpoint, then destroyed for good.
    Tilt().SetActive(true);
    pickup->NewItem(inventory);
    // Without this call the death would give the pickup back, as it was taken at the current
    // checkpoint. The object itself still exists, so its index can be read below.
    pickup->onDestroy();
    level->OnPlayerDie.Invoke();
    EXPECT_FALSE(Tilt().ActiveSelf());
    EXPECT_TRUE(level->IsPerspectiveModifierDestroyed(pickup->Index()));
}

TEST_F(CameraPickupsTest, AUsedUpPickupComesBackHalfASecondLaterBesideTheCheckpoint) {
    StartLevel();
    ASSERT_TRUE(level->ItemAutoRespawn);
    // Under the roof: the place above is taken, so the pickup comes back along the camera's right.
    Object("Check").GetTransform().SetPosition({20, 5, 20});
    const int frames = FramesUntilRespawn();
    // Half a second is 15 frames at 30 frames a second; one frame either way is allowed.
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
    const Vec3 place = Tilt().GetTransform().Position();
    // The roof's underside is at 5.55 - 0.4 = 5.15, just over the checkpoint at y 5. The pickup
    // therefore moves at least 0.1 along x, the camera's right here, and sits 0.1 up.
    EXPECT_GE(place.x, 20.1f - 1e-4f);
    EXPECT_NEAR(place.y, 5.1f, 1e-4f);
    EXPECT_NEAR(place.z, 20, 1e-4f);
    EXPECT_TRUE(ApproxEqual(Tilt().GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f}));

    // Closed in on every side: back on the checkpoint itself.
    Root("Walls").SetActive(true);
    // Gives the walls a frame in the scene before the pickup looks for room. "Right" spans x 20.05
    // to 20.45 and y 4.9 to 5.3, so it covers the spot at 20.1, 5.1 used before; the other three
    // do the same on their sides.
    Frames(1);
    FramesUntilRespawn();
    EXPECT_TRUE(ApproxEqual(Tilt().GetTransform().Position(), {20, 5, 20}));

    // In the open: above the checkpoint.
    Root("Walls").SetActive(false);
    // The roof has to go as well, or the place above would still be taken.
    Object("Roof").SetActive(false);
    Frames(1);
    FramesUntilRespawn();
    const Vec3 above = Tilt().GetTransform().Position();
    EXPECT_NEAR(above.x, 20, 1e-4f);
    // The sideways place is at height 5.1, so anything higher can only be the place above.
    EXPECT_GT(above.y, 5.1f);
    EXPECT_NEAR(above.z, 20, 1e-4f);
}

}  // namespace
}  // namespace sl
