#include "level/loud_speaker.h"

#include <gtest/gtest.h>

#include <string>

#include "perspective/camera/touch_orbit.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// A camera at the origin looking along +z (near plane at 0.3) that can orbit the player ahead, a
// speaker 10 ahead of that plane with the bird standing in its volume, a speaker with a bare pivot,
// and two reactions.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Player", "tag": "Player", "position": [0, 0, 10.3]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
     {"type": "TouchOrbit", "RotationDamping": 90}]},
  {"name": "Speaker", "template": "LoudSpeaker", "position": [0, 0, 10.3],
   "components": [{"type": "LoudSpeaker", "enabled": false, "Bird": "Bird", "VolumeDefault": 1, "DistanceRange": [5, 15],
                   "VolumeRange": [0, 1], "InflunceVolumeScale": 1.5,
                   "triggersWhenInflunceTarget": ["Flee0", "Flee1"]}]},
  {"name": "Bird", "template": "Bird", "position": [0.5, 0, 10.3]},
  {"name": "Bare", "position": [3, 0, 8], "components": [{"type": "LoudSpeaker"}],
   "children": [{"name": "Pivot"}]},
  {"name": "Flee0", "active": false},
  {"name": "Flee1", "active": false}]})";

class LoudSpeakerTest : public test::GameFixture {
protected:
    static constexpr double kFrame = 0.125;  // exact in binary, so the clock meets the curve's keys

    LoudSpeakerTest() {
        for (const char* name : {"LoudSpeaker", "Bird"})
            UseShipped("Templates/" + std::string(name) + ".json");
        for (const char* file :
             {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
              "ChapterSelection.txt", "Data", "Audio/Sfx", "Materials", "Animators", "Animations"})
            UseShipped(file);
        WriteScene("Speakers", kScene);
    }
    void Begin() {
        Start("Speakers");
        speaker = Object("Speaker").GetComponent<LoudSpeaker>();
        ASSERT_TRUE(speaker);
    }
    float PivotScale() { return Object("Speaker/Pivot").GetTransform().LocalScale().x; }
    bool WaveShown() {
        SceneObject* wave = Object("Speaker/Pivot").FindChild("Horn/Wave");
        return wave && wave->ActiveSelf();
    }
    /// Which reactions fired since the last call; they are put back each time.
    std::string Fired() {
        std::string fired;
        for (const char* name : {"Flee0", "Flee1"}) {
            if (SceneObject* flee = GetEngine().Find(name)) {
                fired += name;
                flee->SetActive(false);
            }
        }
        return fired;
    }

    LoudSpeaker* speaker = nullptr;
};

TEST_F(LoudSpeakerTest, ItPulsesAndFlashesOncePerInterval) {
    Begin();
    speaker->SetEnabled(false);
    speaker->SetEnabled(true);
    struct Step {
        float scale;
        bool wave;
    };
    // Steps at times 0, 0.125 ... 1.0; the speak at 1.0 starts the pulse again.
    const Step steps[] = {{1, true},  {1.5f, true}, {2, true},  {1.5f, true}, {1, false},
                          {1, false}, {1, false},   {1, false}, {1, true}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        Frames(1, kFrame);
        EXPECT_NEAR(PivotScale(), steps[i].scale, 1e-4) << "step " << i;
        EXPECT_EQ(WaveShown(), steps[i].wave) << "step " << i;
        if (i == 2)
            EXPECT_GT(Object("Bare/Pivot").GetTransform().LocalScale().x, 1.5f) << "a bare pivot pulses too";
    }
}

TEST_F(LoudSpeakerTest, ItHoldsStillWhileTheCameraTurnsAndGoesOnWhereItStopped) {
    Begin();
    auto* orbit = Object("Main Camera").GetComponent<TouchOrbit>();
    ASSERT_TRUE(orbit);
    orbit->AutoRotation = true;
    Frames(1, kFrame);
    ASSERT_TRUE(orbit->InRotation());
    speaker->SetEnabled(true);
    for (int i = 0; i < 3; ++i) {
        Frames(1, kFrame);
        EXPECT_FALSE(WaveShown()) << "no speak while the camera turns, frame " << i;
    }
    for (int i = 0; i < 20 && orbit->InRotation(); ++i) Frames(1, kFrame);
    ASSERT_FALSE(orbit->InRotation());
    Frames(1, kFrame);
    EXPECT_TRUE(WaveShown()) << "the first speak comes once the turn is over";

    // A turn in the middle of a pulse holds it where it is.
    orbit->AutoRotation = true;
    Frames(1, kFrame);
    ASSERT_TRUE(orbit->InRotation());
    const float held = PivotScale();
    EXPECT_GT(held, 1.0f) << "the pulse is under way";
    Frames(3, kFrame);
    EXPECT_FLOAT_EQ(PivotScale(), held);
    EXPECT_TRUE(WaveShown());
}

TEST_F(LoudSpeakerTest, LoudnessFollowsTheDepthBeyondTheNearPlane) {
    Begin();
    struct Case {
        float depth;
        std::optional<float> loudness;
    };
    for (Case c : {Case{5, 2.0f}, Case{10, 1.5f}, Case{12, 1.3f}, Case{15, 1.0f}, Case{30, 1.0f},
                   Case{4, std::nullopt}}) {
        const std::optional<float> loudness = speaker->LoudnessAt(c.depth);
        ASSERT_EQ(loudness.has_value(), c.loudness.has_value()) << c.depth;
        if (loudness) EXPECT_NEAR(*loudness, *c.loudness, 1e-5) << c.depth;
    }
}

TEST_F(LoudSpeakerTest, ALoudEnoughSpeakInfluencesTheStandingBirdThroughTheArrayInTurn) {
    Begin();
    Frames(2);
    ASSERT_EQ(Fired(), "") << "switched off, it speaks only when asked";
    SceneObject& camera = Object("Main Camera");
    // The speaker sits 10 ahead of the near plane; moving the camera changes its depth. Depths
    // stay off the exact threshold, which float positions would put on either side.
    struct Case {
        float depth;
        bool influences;
    };
    for (Case c : {Case{9.5f, true}, Case{5.1f, true}, Case{12, false}, Case{4, false}}) {
        camera.GetTransform().SetPosition(Vec3(0, 0, 10.0f - c.depth));
        Frames(1);
        speaker->Speak();
        EXPECT_EQ(!Fired().empty(), c.influences) << "depth " << c.depth;
    }

    camera.GetTransform().SetPosition(Vec3(0, 0, 0));
    Frames(1);
    std::string order;
    for (int i = 0; i < 3; ++i) {
        speaker->Speak();
        order += Fired() + " ";
    }
    EXPECT_EQ(order, "Flee0 Flee1 Flee0 ") << "in turn, after the first two cases took 0 and 1";

    // A bird that has left the volume hears nothing.
    Object("Bird").GetTransform().SetPosition(Vec3(20, 0, 10.3f));
    Frames(2);
    speaker->Speak();
    EXPECT_EQ(Fired(), "");
}

}  // namespace
}  // namespace sl
