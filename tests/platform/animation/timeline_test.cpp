/*
 * Steps a small timeline frame by frame and checks what it does to the scene: whether an object is
 * shown, how far a cart has slid, and which of the played, paused and stopped events were raised.
 * Most tests build the same timeline through Make, move time on with Frames, then read the point,
 * the cart and the timeline's clock. The last one builds its timeline from scene JSON.
 */
#include "platform/animation/timeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_fixture.h"
#include "platform/scene/scene_file.h"

namespace sl::test {
namespace {

using testing::ElementsAre;

class TimelineTest : public AnimationTest {
protected:
    TimelineTest() { Ramp("Slide", "", "position", "[0, 0, 0]", "[5, 0, 0]", 1); }
    /// A stopped timeline over a point shown from 1 s to 2 s and a cart sliding from 0 s for 1 s.
    Timeline& Make(float duration = 3) {
        // The tracks and handlers go in while the director is inactive. Switching it on at the end
        // starts play, so a handler added after that would miss the first "played".
        director.SetActive(false);
        Timeline& t = director.AddComponent<Timeline>();
        t.Duration = duration;
        t.ActivationTracks = {{Ref<SceneObject>(point), 1, 2}};
        t.AnimationTracks = {{Ref<SceneObject>(cart), "Slide"}};
        t.played.Add([this](Timeline&) { heard.push_back("played"); });
        t.paused.Add([this](Timeline&) { heard.push_back("paused"); });
        t.stopped.Add([this](Timeline&) { heard.push_back("stopped"); });
        director.SetActive(true);
        return t;
    }
    float CartX() const { return cart.GetTransform().Position().x; }

    SceneObject& director = Object("Director");
    SceneObject& point = Object("Point");
    SceneObject& cart = Object("Cart");
    std::vector<std::string> heard;
};

TEST_F(TimelineTest, ActivationTracksShowTheirObjectWithinTheirStretchAndTheLastFrameHolds) {
    Timeline& t = Make();
    EXPECT_THAT(heard, ElementsAre("played")) << "plays when enabled";
    std::vector<bool> shown;
    // Each pass moves 0.5 s, so eight passes reach 4 s, beyond the 3 s duration. Steps of 0.25 are
    // exact in binary, so 1 s and 2 s are hit exactly: the point is shown at 1 and already hidden
    // at 2.
    for (int i = 0; i < 8; ++i) {
        Frames(2, 0.25);
        shown.push_back(point.ActiveSelf());
    }
    // 0.5, 1, 1.5, 2, 2.5, then held at 3.
    EXPECT_THAT(shown, ElementsAre(false, true, true, false, false, false, false, false));
    EXPECT_DOUBLE_EQ(t.Time(), 3);
    EXPECT_TRUE(t.IsPlaying()) << "holding is still playing";
    // The slide ended at 1 s, yet the cart keeps the clip's last value.
    EXPECT_FLOAT_EQ(CartX(), 5);
}

TEST_F(TimelineTest, SpeedZeroFreezesButStillAppliesTheTimeItIsSetTo) {
    Timeline& t = Make();
    t.SetSpeed(0);
    Frames(3, 0.1);
    EXPECT_DOUBLE_EQ(t.Time(), 0);
    // With speed 0 the next frame adds nothing to the time but still poses the scene for it: half
    // of the 1 s slide to 5 gives 2.5.
    t.SetTime(0.5);
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(CartX(), 2.5f);
    t.SetTime(1.5);
    Frames(1, 0.1);
    EXPECT_TRUE(point.ActiveSelf());
    t.SetSpeed(1);
    // 1.5 + 6 * 0.1 = 2.1, just past the point's end at 2. Since 0.1 is not exact in binary, the
    // time is compared with a tolerance.
    Frames(6, 0.1);
    EXPECT_NEAR(t.Time(), 2.1, 1e-5);
    EXPECT_FALSE(point.ActiveSelf());
    // Speeds are limited to the range -10 to 10.
    t.SetSpeed(25);
    EXPECT_EQ(t.Speed(), 10);
    t.SetSpeed(-25);
    EXPECT_EQ(t.Speed(), -10);
}

TEST_F(TimelineTest, BackwardPlayRunsToTheStartAndHoldsThere) {
    Timeline& t = Make();
    t.SetTime(1);
    t.SetSpeed(-1);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(CartX(), 2.5f);
    // From 0.5 s these frames would reach -1 s; the time stops at 0 instead.
    Frames(6, 0.25);
    EXPECT_DOUBLE_EQ(t.Time(), 0);
    EXPECT_FLOAT_EQ(CartX(), 0);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TimelineTest, WithoutHoldItStopsAtTheEndAndLeavesTracksAsTheySay) {
    // Hidden before play starts, so Revert has a state to return to that differs from the shown
    // one.
    point.SetActive(false);
    Timeline& t = Make(1.5f);
    t.Wrap = TimelineWrap::None;
    t.ActivationTracks[0].AfterStop = AfterStopMode::Revert;
    // 4 * 0.3 = 1.2 s lies inside the point's stretch. Two more frames pass the 1.5 s duration,
    // which comes before that stretch would end at 2 s.
    Frames(4, 0.3);
    EXPECT_TRUE(point.ActiveSelf());
    EXPECT_THAT(heard, ElementsAre("played"));
    Frames(2, 0.3);
    EXPECT_THAT(heard, ElementsAre("played", "stopped"));
    EXPECT_EQ(t.State(), Timeline::PlayState::Stopped);
    EXPECT_DOUBLE_EQ(t.Time(), 0);
    EXPECT_FALSE(point.ActiveSelf()) << "reverted to how it was before play";
    // Pausing a stopped timeline raises nothing, so the list below gains just the later "played"
    // and "paused".
    t.Pause();
    t.Play();
    t.Pause();
    EXPECT_THAT(heard, ElementsAre("played", "stopped", "played", "paused"));
}

TEST_F(TimelineTest, TracksComeFromSceneData) {
    SceneFiles files{""};
    // The two targets show both path forms: "./Line" starts at the timeline's own object,
    // "Intro/Crate" at the root. Line begins inactive, so seeing it active at 0.75 s proves the
    // track acted.
    ASSERT_TRUE(files.BuildFromText(R"({"version": 1, "objects": [
        {"name": "Intro", "components": [{"type": "Timeline", "Duration": 2,
            "ActivationTracks": [{"Target": "./Line", "Start": 0.5, "End": 1, "AfterStop": "Inactive"}],
            "AnimationTracks": [{"Target": "Intro/Crate", "Clip": "Slide", "Start": 1, "Speed": 2}]}],
         "children": [{"name": "Line", "active": false}, {"name": "Crate"}]}]})",
                                    "intro.json", scene));
    SceneObject* intro = engine.Find("Intro");
    ASSERT_NE(intro, nullptr);
    Timeline* t = intro->GetComponent<Timeline>();
    ASSERT_NE(t, nullptr);
    Frames(3, 0.25);
    EXPECT_TRUE(intro->FindChild("Line")->ActiveSelf());
    Frames(2, 0.25);
    EXPECT_FALSE(intro->FindChild("Line")->ActiveSelf());
    // The crate's clip started at 1 s at double speed: half way through after 0.25 s.
    EXPECT_FLOAT_EQ(intro->FindChild("Crate")->GetTransform().LocalPosition().x, 2.5f);
}

}  // namespace
}  // namespace sl::test
