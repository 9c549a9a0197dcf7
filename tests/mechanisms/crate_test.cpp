/*
 * Drops a spawned crate onto different floors and checks which sound switch its landing selects
 * and whether the landing is heard, then checks that switching the crate off returns it to its
 * spawner. The landing test is one chain on a single crate: the switch set by one floor stays on
 * it for the next drop, so the order of the floors matters. Pauses between the drops let the
 * previous sound run out, so that a count of playing events belongs to the latest landing.
 */
#include "mechanisms/blocks/crate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "level/object_spawner.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/player_fixture.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

// A spawned crate over three floors: stone with a land switch, moss whose surface has none, and
// bare ground, where the crate's own default switch holds.
constexpr std::string_view kCrateScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Stone", "layer": "Platforms", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [4, 1, 4]},
     {"type": "SurfaceModifier", "xaSwitchLand": {"group": "CrateSurface", "value": "Stone"}}]},
  {"name": "Moss", "layer": "Platforms", "position": [10, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [4, 1, 4]}, {"type": "SurfaceModifier"}]},
  {"name": "Bare", "layer": "Platforms", "position": [20, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [4, 1, 4]}]},
  {"name": "Box", "template": "Crate", "position": [0, 3, 0], "components": [
     {"type": "Crate", "LandEvent": "Sfx_CrateLand"},
     {"type": "AudioSwitch", "value": {"group": "CrateSurface", "value": "Wood"}}]},
  {"name": "Spawner", "template": "Spawner", "position": [0, 3, 0], "components": [
     {"type": "ObjectSpawner", "ObjectTemplate": "Box", "InitialDelay": 0}]}]})";

class CrateTest : public test::PlayerFixture {
protected:
    CrateTest() {
        UseShipped("Templates/Crate.json");
        UseShipped("Templates/Spawner.json");
        UseShipped("Audio/Sfx");
        UseShipped("Materials");
        WriteScene("Crates", kCrateScene);
    }

    // Finds the spawned crate by its tag. Inside the fixture this name hides the component type,
    // which is why the pool test has to write sl::Crate.
    SceneObject& Crate() {
        SceneObject* crate = GetEngine().FindWithTag("CrateNormal");
        EXPECT_TRUE(crate) << "no crate";
        if (!crate) throw std::runtime_error("no crate");
        return *crate;
    }
    /// Drops the crate from above `x` and waits until it stands again.
    void DropAt(float x) {
        Crate().GetTransform().SetPosition(Vec3(x, 2, 0));
        auto* controller = Crate().GetComponent<QuilloController>();
        // The crate may still count as grounded from its last stand. Two frames let it leave that
        // state; without them the loop could end before the crate has fallen at all.
        Frames(2);
        for (int i = 0; i < 90 && !controller->State().IsGrounded(); ++i) Frames(1);
        ASSERT_TRUE(controller->State().IsGrounded());
    }
    SoundEvents& Events() { return AudioSystem::Current()->Events(); }
    int Playing() { return Events().PlayingCount("Sfx_CrateLand"); }
    std::string Switch() { return Events().Switch("CrateSurface", &Crate()); }
};

TEST_F(CrateTest, LandingTakesTheSurfacesSwitchAndASurfaceWithoutOneIsSilent) {
    Start("Crates");
    ASSERT_TRUE(AudioSystem::Current());
    // Bare ground comes first, while no surface has yet set a switch on this crate.
    DropAt(20);
    EXPECT_EQ(Switch(), "Wood") << "no surface: the crate's own switch";
    EXPECT_EQ(Playing(), 1);

    // Without this pause the sound of the first landing could still be playing and satisfy or
    // upset the count after the next one.
    Frames(30);
    DropAt(0);
    EXPECT_EQ(Switch(), "Stone");
    EXPECT_EQ(Playing(), 1) << "the land event plays again";

    Frames(30);
    // The silence check below means something only if nothing is playing before the drop.
    ASSERT_EQ(Playing(), 0);
    DropAt(10);
    EXPECT_EQ(Playing(), 0) << "a surface without a land switch lands silently";
    EXPECT_EQ(Switch(), "Stone") << "and leaves the last switch";
}

TEST_F(CrateTest, ASwitchedOffCrateGoesBackToItsSpawnersPool) {
    Start("Crates");
    Frames(5);
    SceneObject& crate = Crate();
    // The reference is taken while the crate is still active, so the pool can be searched for this
    // very object afterwards.
    Ref<SceneObject> kept(&crate);
    crate.GetComponent<sl::Crate>()->SetEnabled(false);
    // No frame runs in between, so the crate has to be given back within SetEnabled itself.
    EXPECT_FALSE(crate.ActiveSelf()) << "given back at once";
    const auto& pool = Object("Spawner").GetComponent<ObjectSpawner>()->objectsRecycled;
    EXPECT_NE(std::find(pool.begin(), pool.end(), kept), pool.end()) << "pooled under its spawner's name";
}

}  // namespace
}  // namespace sl
