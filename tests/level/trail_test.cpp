/*
 * Runs a sprite trail through its full cycle in a small scene written from strings, then tests the
 * particle attractor by itself. Activating the trail object starts a spin under Hero; when the
 * spin is over the trail flies to the object tagged LandMark while the attractor on its effect
 * pulls particles the same way. Arrival switches the trail object off and puts it back under its
 * parent, ready for another round. The fixture holds pointers to the trail and its line, and the
 * tests step the engine with Frames between checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/particle_attractor.h"
#include "level/sprite_trail.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Hero stands at the origin and Mark at x = 10, a distance that the flight and the attractor test
// both count on. Both bodies are kinematic and free of gravity, so the distance holds.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Mark", "tag": "LandMark", "position": [10, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Hero", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
   "children": [{"name": "Trail_Sprite", "template": "TrailSprite", "scale": [0.5, 0.5, 0.5],
     "components": [{"type": "LineRenderer", "startWidth": 0.2, "endWidth": 0.2},
                    {"type": "SpriteTrail", "MoveSpeed": 20, "Effect": "template:Sparks"}]}]}]})";

constexpr std::string_view kSparks = R"({"version": 1, "object": {"name": "Sparks", "components": [
  {"type": "ParticleSystem", "playOnAwake": false, "simulationSpace": "World"},
  {"type": "ParticleAttractor"}]}})";

constexpr int kClipFrames = 40;  // the 1.2 s spin at 30 frames a second, and a little

class TrailTest : public test::GameFixture {
protected:
    // The files, the scene and the template must be in place before Start loads the scene, and the
    // pointers can be taken only after it.
    TrailTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Animations/Trail_Sprite.json", "Materials",
                                 "Templates/TrailSprite.json"})
            UseShipped(file);
        WriteScene("Trail", kScene);
        WriteTemplate("Sparks", kSparks);
        Start("Trail");
        trailObject = Object("Hero").FindChild("Trail_Sprite");
        trail = trailObject->GetComponent<SpriteTrail>();
        line = trailObject->GetComponent<LineRenderer>();
    }
    // Uses EXPECT because a fatal assertion needs a function that returns void. An empty list
    // gives null, which the caller's ASSERT_TRUE catches before the pointer is used.
    ParticleAttractor* Pull() {
        auto attractors = GetEngine().FindObjectsOfType<ParticleAttractor>(true);
        EXPECT_EQ(attractors.size(), 1u) << "one effect per trail, reused";
        return attractors.empty() ? nullptr : attractors.front();
    }

    SceneObject* trailObject = nullptr;
    SpriteTrail* trail = nullptr;
    LineRenderer* line = nullptr;
};

TEST_F(TrailTest, SpinsOnTheHeroThenFliesToTheLandmarkAndComesBack) {
    // The second round starts from what the first left behind, so it fails if the end of a flight
    // does not restore what a new spin needs.
    for (int round = 0; round < 2; ++round) {
        trailObject->SetActive(true);
        Frames(2);
        EXPECT_EQ(trailObject->Parent(), &Object("Hero")) << round;
        EXPECT_EQ(trail->Target(), &Object("Mark"));
        ParticleAttractor* pull = Pull();
        ASSERT_TRUE(pull);
        EXPECT_FALSE(pull->Enabled()) << "the effect follows the spin without pulling";
        EXPECT_TRUE(pull->Object().ActiveSelf());

        Frames(kClipFrames);
        ASSERT_TRUE(trail->Flying()) << "the spin is over";
        EXPECT_TRUE(pull->Enabled());
        EXPECT_EQ(pull->target.Get(), &Object("Mark"));
        const float width = line->startWidth;
        EXPECT_GT(width, 0.2f);
        EXPECT_LT(width, 0.4f);
        EXPECT_FLOAT_EQ(line->endWidth, width);

        // Thirty frames of 1/30 s are one second. Ten units at a MoveSpeed of 20 take about half
        // of that, some 15 frames, and the loop stops at the first frame that finds the trail off.
        for (int i = 0; i < 30 && trailObject->ActiveSelf(); ++i) Frames(1);
        ASSERT_FALSE(trailObject->ActiveSelf()) << "the landmark's volume ends the flight";
        EXPECT_EQ(trailObject->Parent(), &Object("Hero"));
        EXPECT_TRUE(ApproxEqual(trailObject->GetTransform().LocalPosition(), {0, 1, 0}));
        EXPECT_TRUE(ApproxEqual(trailObject->GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f}));
        EXPECT_FLOAT_EQ(line->startWidth, 0.2f);
        EXPECT_EQ(trail->Target(), nullptr);
        EXPECT_FALSE(pull->Enabled());
        EXPECT_FALSE(pull->Object().ActiveSelf());
    }
}

TEST_F(TrailTest, WithoutALandmarkTheTrailStaysOnTheHero) {
    // Mark has to be off before the trail starts, so that there is no landmark to pick. The 50
    // frames outlast the spin: with Mark active, the test above finds the trail flying after 42.
    Object("Mark").SetActive(false);
    trailObject->SetActive(true);
    Frames(kClipFrames + 10);
    EXPECT_TRUE(trailObject->ActiveSelf());
    EXPECT_EQ(trailObject->Parent(), &Object("Hero"));
    EXPECT_FALSE(trail->Flying());
}

TEST_F(TrailTest, TheAttractorDrawsLiveParticlesTowardItsTargetOnlyWhileOn) {
    SceneObject& puff = GetEngine().CreateObject("Puff");
    auto& system = puff.AddComponent<ParticleSystem>();
    // With no start speed and no emission over time, the one emitted particle moves only if the
    // attractor moves it.
    system.startSpeed = 0;
    system.rateOverTime = 0;
    system.simulationSpace = ParticleSimulationSpace::World;
    auto& pull = puff.AddComponent<ParticleAttractor>();
    system.Emit(1);
    std::vector<Particle> particles(1);
    ASSERT_EQ(system.GetParticles(particles), 1);
    particles[0].position = Vec3(0);
    system.SetParticles(particles);

    pull.PullTo(nullptr);
    Frames(3);
    system.GetParticles(particles);
    EXPECT_TRUE(ApproxEqual(particles[0].position, Vec3(0))) << "off: left alone";

    pull.PullTo(&Object("Mark"));
    Frames(1);
    system.GetParticles(particles);
    // The particle starts at 0 and the target is at 10, so a speed of 3 and a frame of 1/30 s, for
    // example, would put it at 10 * 3 / 30 = 1.
    EXPECT_NEAR(particles[0].position.x, 10 * pull.speed * Time::DeltaTime(), 1e-3)
        << "the share speed x frame time of its way";
    // If a frame covers a share s of the remaining way, the gap after 61 frames is 10 * (1 -
    // s)^61, about 0.016 for s = 0.1. It shrinks without changing sign, hence a lower and an upper
    // bound.
    Frames(60);
    system.GetParticles(particles);
    EXPECT_GT(particles[0].position.x, 9.5f);
    EXPECT_LE(particles[0].position.x, 10.0f) << "never past the target";
}

}  // namespace
}  // namespace sl
