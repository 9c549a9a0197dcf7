/*
 * Checks how a touched fragment gets into the pack and how its video plays. OnGet is called
 * directly in place of a touch, and frames are then stepped while the fragment waits for the
 * ground, the view or a busy house. Tests that need the videos start with BeginWithHub; with plain
 * Begin there is no hub and the fragments switch themselves off.
 */
#include <gtest/gtest.h>

#include "platform/animation/timeline.h"
#include "platform/scene/camera.h"
#include "platform/scene/transform.h"
#include "story/collect_fixture.h"
#include "story/house/house.h"

namespace sl {
namespace {

// A is part 0 of video 0, while D has part -1, which belongs to no part of its video. B asks for a
// view along +x. C has the same video and part as B but no view condition, which makes the two
// twins.
constexpr std::string_view kFragments = R"(
  {"name": "Fragments", "children": [
    {"name": "A", "position": [3, 1, 0], "components": [{"type": "Fragment", "VideoId": 0, "PartId": 0,
       "VideoStartTime": 3, "VideoDuration": 1,
       "VideoObject": "House/Events/V0", "VideoDirector": "House/Events/V0", "triggersWhenStart": ["Started"], "triggersWhenFinished": ["Done"],
       "VideoWall": "Walls/A"}]},
    {"name": "D", "position": [5, 1, 0], "components": [{"type": "Fragment", "VideoId": 1, "PartId": -1,
       "VideoStartTime": 3, "VideoDuration": 1,
       "VideoObject": "House/Events/V1", "VideoDirector": "House/Events/V1", "triggersWhenFinished": ["Done"]}]},
    {"name": "B", "position": [-3, 1, 0], "components": [{"type": "Fragment", "VideoId": 0, "PartId": 1,
       "camDirAllowPlay": [1, 0, 0]}]},
    {"name": "C", "position": [-5, 1, 0], "components": [{"type": "Fragment", "VideoId": 0, "PartId": 1}]}]},
  {"name": "Walls", "children": [{"name": "A", "active": false}]})";

class FragmentTest : public test::CollectLevel {
protected:
    FragmentTest() { WriteLevel(kFragments); }
};

TEST_F(FragmentTest, WithoutTheHubFragmentsSwitchThemselvesOff) {
    Begin();
    SceneObject& a = FragmentAt("Fragments/A").Object();
    EXPECT_FALSE(a.ActiveSelf());
    // Checked with no frame in between, so the switching off happens during the enable itself.
    a.SetActive(true);
    EXPECT_FALSE(a.ActiveSelf()) << "and again at every enable";
}

// Each case keeps the house busy with a stretch of video 0 and takes a fragment meanwhile. Case A
// needs that very same timeline, so starting early would cut the first stretch short; case D has a
// timeline of its own.
TEST_F(FragmentTest, AFragmentTakenDuringAnotherVideoWaitsForItThenPlaysAndFinishes) {
    BeginWithHub();
    House& house = *House::Instance();
    Camera& camera = *Camera::Main();
    const float fov = camera.FieldOfView();
    const struct {
        const char* path;
        int video;
        bool partOfAVideo;  // a level-end one (no part) keeps its time and the camera's view
    } cases[] = {{"Fragments/A", 0, true}, {"Fragments/D", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Both cases wait for the same Done, and case D leaves the view halved, so both are reset
        // here.
        Any("Done").SetActive(false);
        camera.SetFieldOfView(fov);
        int firstEnded = 0;
        house.PlayerVideoEvent(0, false, 0, 0, 2, [&] { ++firstEnded; });
        ASSERT_TRUE(house.IsVideoPlaying());

        Fragment& fragment = FragmentAt(c.path);
        fragment.OnGet();
        // Changed after the touch, so that a view put back to fov can be told from one left alone
        // at fov / 2.
        camera.SetFieldOfView(fov / 2);
        Frames(2);
        EXPECT_FALSE(fragment.Object().ActiveSelf()) << "taken at once";
        EXPECT_TRUE(fragment.InPack());
        EXPECT_TRUE(pack->HasVideoFragment(c.video, c.partOfAVideo ? 0 : -1));
        EXPECT_LT(house.GetDirector(0)->Time(), 1) << "the first stretch is not cut off";
        Timeline& own = *house.GetDirector(c.video);

        ASSERT_TRUE(FramesUntil(120, [&] { return firstEnded == 1; }));
        // Both fragments have a VideoStartTime of 3, so their timeline jumps there once the first
        // stretch has ended.
        ASSERT_TRUE(FramesUntil(10, [&] { return own.Time() >= 3; })) << "then the fragment's runs";
        EXPECT_NEAR(own.Time(), 3, 0.2);
        EXPECT_FALSE(Shown("Done"));
        ASSERT_TRUE(FramesUntil(90, [&] { return Shown("Done"); })) << "and its finish triggers fire";
        EXPECT_FALSE(house.IsVideoPlaying());
        // A part returns its timeline to 0 and the camera to the view it had at the touch; a
        // fragment with part -1 leaves both as they are.
        if (c.partOfAVideo) {
            EXPECT_EQ(own.Time(), 0) << "rewound for the next part";
            EXPECT_EQ(camera.FieldOfView(), fov) << "the view taken at the touch comes back";
        } else {
            EXPECT_GE(own.Time(), 3);
            EXPECT_EQ(camera.FieldOfView(), fov / 2);
        }
    }
}

// The video runs after frame 1. The wall is still off after frame 3 and on after frame 4, three
// frames behind the video.
TEST_F(FragmentTest, WithTheHouseIdleTheVideoStartsAfterTheDelayAndTheWallThreeFramesLater) {
    BeginWithHub();
    House& house = *House::Instance();
    FragmentAt("Fragments/A").OnGet();
    Frames(1);
    EXPECT_TRUE(house.IsVideoPlaying()) << "no extra frame waiting for an idle house";
    Frames(2);
    EXPECT_FALSE(Shown("Walls/A"));
    Frames(1);
    EXPECT_TRUE(Shown("Walls/A"));
}

// A touch with the wrong view is dropped, not kept waiting, so B needs a second OnGet once the
// camera has turned.
TEST_F(FragmentTest, AViewConditionTakesOnlyAlongItsDirectionAndTwinsAddOneItem) {
    BeginWithHub();
    Fragment& b = FragmentAt("Fragments/B");
    b.OnGet();
    Frames(2);
    EXPECT_TRUE(b.Object().ActiveSelf()) << "the camera looks along +z, not +x";
    EXPECT_FALSE(b.InPack());

    Camera::Main()->GetTransform().SetEulerAngles({0, 90, 0});
    b.OnGet();
    Frames(2);
    EXPECT_TRUE(b.InPack()) << "a later touch along the direction takes it";
    Fragment& c = FragmentAt("Fragments/C");
    c.OnGet();
    Frames(2);
    EXPECT_TRUE(c.InPack());
    // C is marked as taken under its own index even though the pack gains nothing new from it.
    EXPECT_TRUE(level->IsFragmentGot(c.Index()));
    ASSERT_EQ(pack->Count(), 1);
    EXPECT_EQ(pack->GetItem(0)->CurrentPartCount(), 1) << "the same part twice is one item";
}

// A touch in the air is remembered, unlike one with the wrong view, and takes effect on landing
// unless the character has died by then.
TEST_F(FragmentTest, AFragmentTakenInMidAirWaitsForTheGroundAndADeathCancelsIt) {
    BeginWithHub();
    Fragment& c = FragmentAt("Fragments/C");
    player->GetTransform().SetPosition({0, 4, 0});
    Frames(1);
    ASSERT_FALSE(controller->State().IsGrounded());
    c.OnGet();
    Frames(1);
    EXPECT_FALSE(c.InPack()) << "not in the air";
    ASSERT_TRUE(FramesUntil(60, [&] { return controller->State().IsGrounded(); }));
    Frames(2);
    EXPECT_TRUE(c.InPack()) << "on the first grounded frame";

    Fragment& b = FragmentAt("Fragments/B");
    // Meets B's view condition, so that only the death can be the reason why it is not taken.
    Camera::Main()->GetTransform().SetEulerAngles({0, 90, 0});
    player->GetTransform().SetPosition({0, 4, 0});
    Frames(1);
    b.OnGet();
    // Set after the touch and before a frame runs, so the character is already dead while the
    // fragment waits for the ground.
    player->BehaviorState().IsDead = true;
    Frames(30);
    EXPECT_FALSE(b.InPack()) << "a character dead before landing takes nothing";
}

}  // namespace
}  // namespace sl
