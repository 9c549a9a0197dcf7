/*
 * Plays one video dialogue whose three points are switched on by the tracks of a timeline. The
 * first holds the video until Return, the second shows its line for a time while the video runs,
 * and the third holds it again until a skip is allowed. It is a single run, so each stage builds
 * on the state the one before it left.
 */
#include <gtest/gtest.h>

#include "platform/animation/timeline.h"
#include "story/dialogue/dialogue_point.h"
#include "story/dialogue_fixture.h"

namespace sl {
namespace {

// The activation windows lie end to end: P0 from 0.1 to 1, P1 from 1 to 2, P2 from 2 to 3. P1's
// duration of 0.5 is half its window, so its line is gone before P2 begins.
constexpr std::string_view kVideo = R"(
  {"name": "Video", "components": [
     {"type": "Timeline", "Duration": 4, "ActivationTracks": [
        {"Target": "Video/P0", "Start": 0.1, "End": 1}, {"Target": "Video/P1", "Start": 1, "End": 2},
        {"Target": "Video/P2", "Start": 2, "End": 3}]},
     {"type": "Dialogues_NoWindow"},
     {"type": "DialogueTrigger", "delay": 0, "dialoguePanel": "GUI/Panel"}],
   "children": [
     {"name": "P0", "active": false, "components": [{"type": "DialoguePoint", "duration": 0, "director": "Video"}]},
     {"name": "P1", "active": false, "components": [{"type": "DialoguePoint", "duration": 0.5, "director": "Video"}]},
     {"name": "P2", "active": false, "components": [{"type": "DialoguePoint", "duration": 0, "director": "Video"}]}]})";

class DialoguePointsTest : public test::DialogueLevel {
protected:
    DialoguePointsTest() {
        WriteLevel(kVideo);
        // Line n belongs to point n, so the order here must match the order of the tracks.
        WriteDialogue("Video", "Anna:zero\nBen:one\nAnna:two");
    }
};

TEST_F(DialoguePointsTest, PointsPauseTheTimelineOrShowTheirLineForATimeAndASkipSpeedsTheRestUp) {
    StartAndLand("Level_3");
    Timeline& timeline = *Object("Video").GetComponent<Timeline>();
    DialogueTrigger& driver = Dialogue("Video");
    EXPECT_TRUE(driver.VideoDialogue());
    EXPECT_FALSE(driver.Skipable()) << "a video dialogue starts unskippable";

    ASSERT_TRUE(FramesUntil(60, [&] { return PanelShown() && Shown("Word") == "zero"; }));
    Frames(1);
    EXPECT_EQ(timeline.Speed(), 0) << "a point without a duration holds the video";
    Tap("Return");
    EXPECT_EQ(timeline.Speed(), 1);

    ASSERT_TRUE(FramesUntil(40, [&] { return Shown("Word") == "one"; }));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(timeline.Speed(), 1) << "a timed point lets the video run";
    // Only the panel is watched here, so the time check after it proves that the line went away
    // inside P1's window and not at the start of P2.
    ASSERT_TRUE(FramesUntil(20, [&] { return !PanelShown(); })) << "and hides its line after its time";
    EXPECT_LT(timeline.Time(), 2);

    ASSERT_TRUE(FramesUntil(40, [&] { return PanelShown() && Shown("Word") == "two"; }));
    Frames(1);
    EXPECT_EQ(timeline.Speed(), 0);
    driver.SkipDialogue();
    EXPECT_EQ(timeline.Speed(), 0) << "unskippable";
    // The same call is now accepted: the timeline goes from 0 to videoSkipSpeed, and P2's duration
    // from 0 to 0.1, so it no longer holds the video.
    driver.SetSkipable(true);
    driver.SkipDialogue();
    EXPECT_EQ(timeline.Speed(), driver.videoSkipSpeed);
    EXPECT_FLOAT_EQ(Object("Video/P2").GetComponent<DialoguePoint>()->duration, 0.1f);
    EXPECT_FALSE(Object("Video/P2").GetComponent<DialoguePoint>()->Paused());
}

}  // namespace
}  // namespace sl
