/*
 * Runs a rain cloud through its whole cycle at 30 frames a second: the cloud ramp, then the rain
 * ramp, then the objects switched on at full rain, and the way back after a stop. The tests
 * advance frames and compare the cloud's two clocks with what its child effects and shape show.
 * Begin has to come first, since it loads the scene and fills the cloud pointer.
 */
#include "world/rain_cloud.h"

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/render/particle_system.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// A cloud with its three effects, its shape and a trigger element; default ramp times.
constexpr std::string_view kCloudScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera"}]},
  {"name": "Full", "active": false},
  {"name": "Cloud", "components": [{"type": "RainCloud", "triggersWhenGen": ["Full"]}], "children": [
     {"name": "Cloud", "components": [{"type": "ParticleSystem", "rateOverTime": 20}]},
     {"name": "Rain", "components": [{"type": "ParticleSystem", "rateOverTime": 40}]},
     {"name": "RainSheet", "components": [{"type": "ParticleSystem"}]},
     {"name": "RainCloud", "components": [{"type": "MeshRenderer", "mesh": "Sphere"},
        {"type": "MeshMaterials", "materials": ["Level/Clay"]}]}]},
  {"name": "Bare", "components": [{"type": "RainCloud", "cloudGenTime": 0.5, "rainGenTime": 0.5,
     "triggersWhenGen": ["BareFull"]}]},
  {"name": "BareFull", "active": false}]})";

class RainCloudTest : public test::GameFixture {
protected:
    RainCloudTest() {
        UseShipped("Materials");
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Sky", kCloudScene);
    }

    void Begin() {
        Start("Sky");
        cloud = Object("Cloud").GetComponent<RainCloud>();
        ASSERT_TRUE(cloud);
    }
    // The search is among the children, so "Cloud" here means the particle effect and not the
    // parent of the same name.
    float Rate(std::string_view child) {
        return Object("Cloud").FindChild(child)->GetComponent<ParticleSystem>()->EmissionRateMultiplier();
    }
    float Alpha() {
        Renderer* shape = Object("Cloud").FindChild("RainCloud")->GetComponent<Renderer>();
        return MaterialsOf(*shape)->Material()->GetColor("_Color").a;
    }
    // Walks the engine's objects instead of using a lookup by name, because the object starts
    // inactive. A path that matches nothing also reads as not shown.
    bool FullShown(std::string_view path = "Full") {
        for (SceneObject* object : GetEngine().AllObjects(true)) {
            if (object->Path() == path) return object->ActiveSelf();
        }
        return false;
    }

    RainCloud* cloud = nullptr;
};

TEST_F(RainCloudTest, CloudThenRainBuildUpOverTheirTimesAndFullRainFiresOnceAndStays) {
    Begin();
    EXPECT_EQ(Alpha(), 0) << "invisible until the ramp starts";
    // Half of the four-second ramp gives an alpha of 0.5 * 0.5 = 0.25, while the emission rises in
    // a straight line from 0.125 to 1.
    Frames(60);  // two seconds: half the cloud ramp
    EXPECT_NEAR(Alpha(), 0.25f, 0.03f) << "alpha grows with the square of the ramp";
    EXPECT_NEAR(Rate("Cloud"), 0.125f + 0.875f * 0.5f, 0.03f);
    EXPECT_EQ(Rate("Rain"), 0) << "no rain before the cloud is full";

    // 122 frames are just over four seconds, so the cloud is full and the rain clock has barely
    // begun.
    Frames(62);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_GE(cloud->RainTime(), 0);
    EXPECT_FALSE(FullShown());

    int frames = 0;
    // The cloud disables itself at full rain, which ends the loop; the cap of 200 keeps a cloud
    // that never finishes from hanging the test.
    while (cloud->Enabled() && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 3) << "the rain takes its four seconds";
    EXPECT_TRUE(FullShown());
    EXPECT_EQ(Rate("Rain"), 1);
    EXPECT_EQ(Rate("RainSheet"), 1);

    cloud->Stop();
    Frames(30);
    EXPECT_EQ(Rate("Rain"), 1) << "full rain stays";
}

TEST_F(RainCloudTest, FadingBackEmptiesTheRainFirstThenTheCloudAndAPauseHoldsBoth) {
    Begin();
    Frames(150);  // a second into the rain
    ASSERT_GT(cloud->RainTime(), 0.5f);
    cloud->Stop();
    // A second and a half: about one second drains the rain and the rest starts on the cloud. The
    // drained rain rests at its 0.125 floor, not at the 0 it had before raining.
    Frames(45);
    EXPECT_EQ(cloud->RainTime(), 0);
    EXPECT_NEAR(Rate("Rain"), 0.125f, 1e-4f);
    EXPECT_LT(cloud->CloudTime(), 4) << "then the cloud thins";
    Frames(150);
    EXPECT_EQ(cloud->CloudTime(), 0);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_NEAR(Rate("Cloud"), 0.125f * 1, 1e-4f);

    cloud->Start();
    Frames(15);
    const float building = cloud->CloudTime();
    EXPECT_GT(building, 0.3f);
    Time::SetTimeScale(0);
    Frames(15);
    EXPECT_EQ(cloud->CloudTime(), building) << "paused";
    // The time scale is static state, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(RainCloudTest, ACloudWithoutItsEffectsOrShapeStillRampsToFullRain) {
    Begin();
    const RainCloud& bare = *Object("Bare").GetComponent<RainCloud>();
    // Two ramps of half a second take 30 frames; ten more leave a margin.
    Frames(40);
    EXPECT_FALSE(bare.Enabled());
    EXPECT_TRUE(FullShown("BareFull"));
}

}  // namespace
}  // namespace sl
