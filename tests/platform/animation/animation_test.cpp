/*
 * Plays short clips through the Animation component and reads the result from the position of a
 * lid below a box. The fixture puts its clips into the library first, then Make wakes a box with
 * the chosen clip names, and the tests step time in fixed frames. Weights, speed and wrap modes
 * are thus checked by the pose they produce as well as by what IsPlaying reports.
 */
#include "platform/animation/animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "animation_fixture.h"

namespace sl::test {
namespace {

class LegacyAnimationTest : public AnimationTest {
protected:
    LegacyAnimationTest() {
        Ramp("Rise", "Lid", "position", "[0, 0, 0]", "[0, 1, 0]", 1);
        // Left and Right hold the lid still at x 0 and x 10, so during a fade LidX reads as ten
        // times the weight of Right.
        Ramp("Left", "Lid", "position", "[0, 0, 0]", "[0, 0, 0]", 1, true);
        Ramp("Right", "Lid", "position", "[10, 0, 0]", "[10, 0, 0]", 1, true);
    }
    /// An animation on a box with a lid, built inactive so its settings are in before it wakes.
    Animation& Make(std::vector<std::string> clips, bool playAutomatically = false) {
        box.SetActive(false);
        Animation& a = box.AddComponent<Animation>();
        a.Clips = std::move(clips);
        a.PlayAutomatically = playAutomatically;
        box.SetActive(true);
        return a;
    }
    float LidX() const { return lid.GetTransform().LocalPosition().x; }
    float LidY() const { return lid.GetTransform().LocalPosition().y; }

    SceneObject& box = Object("Box");
    SceneObject& lid = Object("Lid", &box);
};

TEST_F(LegacyAnimationTest, CrossFadeMovesWeightOverItsTimeThenStopsTheOthers) {
    Animation& a = Make({"Left", "Right"}, true);
    EXPECT_TRUE(a.IsPlaying("Left")) << "plays its first clip when enabled";
    Frames(1, 0.1);
    a.CrossFade("Right", 0.5f);
    std::vector<float> xs;
    // Each frame is 0.1 s of a 0.5 s fade and moves a fifth of the weight, which adds 2 to x.
    for (int i = 0; i < 5; ++i) {
        Frames(1, 0.1);
        xs.push_back(LidX());
    }
    EXPECT_THAT(xs, testing::Pointwise(testing::FloatNear(1e-4f), {2.0f, 4.0f, 6.0f, 8.0f, 10.0f}));
    EXPECT_FALSE(a.IsPlaying("Left"));
    EXPECT_TRUE(a.IsPlaying("Right"));
    EXPECT_FALSE(a.IsPlaying("Missing"));
    EXPECT_EQ(a.State("Missing"), nullptr);
}

TEST_F(LegacyAnimationTest, ANegativeSpeedPlaysBackFromTheEndAndStopsAtTheStart) {
    Animation& a = Make({"Rise"});
    AnimationState* rise = a.State("Rise");
    ASSERT_NE(rise, nullptr);
    EXPECT_FLOAT_EQ(rise->Length(), 1);
    rise->SetSpeed(-1);
    // Starting at 0 with a negative speed would leave nothing to play. CrossFade keeps this time,
    // so 0.5 s later the lid is half way down.
    rise->SetTime(rise->Length());
    a.CrossFade("Rise", 0.25f);
    Frames(5, 0.1);
    EXPECT_NEAR(LidY(), 0.5f, 1e-4f);
    EXPECT_TRUE(a.IsPlaying("Rise"));
    Frames(5, 0.1);
    EXPECT_NEAR(LidY(), 0, 1e-4f);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(rise->Time(), 0);
}

TEST_F(LegacyAnimationTest, WrapModesDecideWhatHappensPastTheEnd) {
    struct Case {
        WrapMode wrap;
        float y;
        bool playing;
    };
    const Case cases[] = {{WrapMode::Once, 1, false},
                          {WrapMode::Loop, 0.25f, true},
                          {WrapMode::PingPong, 0.75f, true},
                          {WrapMode::ClampForever, 1, true}};
    for (const Case& c : cases) {
        Animation& a = Make({"Rise"});
        a.State("Rise")->SetWrap(c.wrap);
        ASSERT_TRUE(a.Play("Rise"));
        // Loop wraps 1.25 to 0.25, and PingPong runs back from the end to 2 - 1.25 = 0.75.
        Frames(5, 0.25);  // 1.25 s of a 1 s clip
        EXPECT_NEAR(LidY(), c.y, 1e-4f) << int(c.wrap);
        EXPECT_EQ(a.IsPlaying(), c.playing) << int(c.wrap);
        // Make adds to the same box every round, so the old component has to go at once.
        engine.DestroyImmediate(a);
    }
}

}  // namespace
}  // namespace sl::test
