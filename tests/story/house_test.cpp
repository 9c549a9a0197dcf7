/*
 * Plays the house's videos on small timelines and checks where they start and stop, what they show
 * and whom they tell. SetUp enters a scene with the house alone; tests that need the hub call
 * Enter again with the other scene, which replaces the running game and the house pointer. Play
 * requests a forward video whose end raises the callbacks counter, and FramesUntil advances the
 * game until such a result appears or a frame limit is reached. The tests also cover refused
 * requests, still frames, backward runs, videos that cannot reach their stop, and the black bars
 * on wide screens.
 */
#include "story/house/house.h"

#include <gtest/gtest.h>

#include "platform/animation/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Video 1 has no timeline; video 5 has no times of its own.
constexpr std::string_view kHouse = R"(
  {"name": "House", "components": [{"type": "House", "VideoTimes": [[0, 1], [0, 1], [1, 2.5], [0, 1], [0, 4]],
                                      "Blacks": ["./UICanvas_House/Bar"]}],
   "children": [
    {"name": "Events", "children": [
      {"name": "Video0", "components": [{"type": "Timeline", "Duration": 3}]},
      {"name": "Video1"},
      {"name": "Video2", "components": [{"type": "Timeline", "Duration": 3}, {"type": "AudioSource"}],
       "children": [{"name": "Bird_House", "active": false}]},
      {"name": "Video3", "components": [{"type": "Timeline", "Duration": 3}, {"type": "AudioSource"}]},
      {"name": "Video4", "components": [{"type": "Timeline", "Duration": 20}]},
      {"name": "Video5", "components": [{"type": "Timeline", "Duration": 2}]}]},
    {"name": "UICanvas_House", "children": [{"name": "Bar"}]}]})";

// A hub beside the house: the groups its video ends fire, each child waiting inactive.
constexpr std::string_view kHub = R"(,
  {"name": "Hub", "components": [{"type": "Office", "debug": true, "StageId_DEBUG": -1, "LevelId_DEBUG": -1}],
   "children": [
    {"name": "LevelEndVideoEnds", "children": [{"name": "EE0", "active": false}, {"name": "EE1", "active": false},
      {"name": "EE2", "active": false}, {"name": "EE3", "active": false}]},
    {"name": "LevelInternalVideoEnds", "children": [{"name": "IE0", "active": false}, {"name": "IE1", "active": false},
      {"name": "IE2", "active": false}, {"name": "IE3", "active": false}]},
    {"name": "LevelInternalVideoBackToOffices", "children": [{"name": "B0", "active": false},
      {"name": "B1", "active": false}, {"name": "B2", "active": false},
      {"name": "B3", "active": false, "children": [{"name": "P0", "active": false}, {"name": "P1", "active": false}]}]}]})";

// The hub's text starts with a comma, so it can follow the house directly in the object list, and
// leaving it out still gives valid JSON.
std::string HouseScene(bool withHub) {
    return std::string(R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},)") +
           std::string(kHouse) + (withHub ? std::string(kHub) : "") + "]}";
}

// Both scenes are written up front, so a test can move between them with Enter at any point.
class HouseTest : public test::GameFixture {
protected:
    HouseTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("House", HouseScene(false));
        WriteScene("HouseAndHub", HouseScene(true));
    }
    // A fatal failure in Enter during SetUp makes the test framework skip the test body, so a test
    // does not begin with a null house.
    void SetUp() override { Enter("House"); }
    // Also serves as a restart within a test. The old game goes first, and the house must be
    // fetched again because the earlier pointer belonged to that game. The callbacks counter is
    // left as it is, so a test that loops has to clear it.
    void Enter(const std::string& scene) {
        game.reset();
        Start(scene);
        house = House::Instance();
        ASSERT_TRUE(house);
        house->Initialize();
    }

    /// Plays `videoId` forward and counts its callbacks.
    void Play(int videoId, int partId = 0, float startTime = 0, float stopTime = -1) {
        // The defaults of 0 and -1 ask for the video's own times, for instance 1 to 2.5 for video
        // 2. By its part, a video counts as level-end with -1 and as level-internal with 1, while
        // video 0 with part 0 is a stretch of level 0.
        house->PlayerVideoEvent(videoId, false, partId, startTime, stopTime, [this] { ++callbacks; });
    }
    // The condition is tested before each frame and once more after the last, so a condition that
    // already holds costs no frame and one met by the final frame still counts.
    template <class F>
    bool FramesUntil(int limit, F done) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool Shown(std::string_view path) {
        SceneObject* object = GetEngine().Find(path);
        return object && object->ActiveInHierarchy();
    }
    // Tells whether the sound component is switched on, not whether anything is audible. An object
    // without one counts as silent, as video 0 does.
    bool Sounding(std::string_view path) {
        SceneObject* object = GetEngine().Find(path);
        const AudioSource* sound = object ? object->GetComponent<AudioSource>() : nullptr;
        return sound && sound->Enabled();
    }

    // Not owned; valid until the next Enter.
    House* house = nullptr;
    int callbacks = 0;
};

TEST_F(HouseTest, AForwardVideoPlaysFromItsStartToItsStopThenFreezesAndCallsBack) {
    Enter("HouseAndHub");
    EXPECT_FALSE(house->Object().ActiveSelf()) << "hidden until asked";
    Play(2, -1);
    // Nothing has advanced since Play, so the checks up to the wait see the state the request
    // itself set up.
    Timeline& director = *house->GetDirector(2);
    EXPECT_TRUE(house->IsVideoPlaying());
    EXPECT_DOUBLE_EQ(director.Time(), 1) << "a start of 0 takes the video's own";
    EXPECT_EQ(director.Speed(), 1);
    EXPECT_TRUE(Shown("House/UICanvas_House")) << "a level-end video shows the house UI";
    EXPECT_TRUE(Shown("House/Events/Video2/Bird_House"));
    EXPECT_FALSE(Shown("House/Events/Video0"));
    EXPECT_FALSE(Shown("Hub/LevelEndVideoEnds/EE2"));

    // From 1 to 2.5 at normal speed is 1.5 seconds, about 45 frames, well inside the limit.
    ASSERT_TRUE(FramesUntil(120, [&] { return callbacks > 0; }));
    EXPECT_GE(director.Time(), 2.5);
    // The stop is noticed on a frame, so the time may pass 2.5 slightly. A frame is a thirtieth of
    // a second, which leaves room for up to three.
    EXPECT_LT(director.Time(), 2.6);
    EXPECT_EQ(director.Speed(), 0) << "frozen on its stop frame";
    EXPECT_TRUE(Shown("House/Events/Video2"));
    EXPECT_FALSE(Shown("House/UICanvas_House"));
    EXPECT_FALSE(house->IsVideoPlaying());
    EXPECT_TRUE(Shown("Hub/LevelEndVideoEnds/EE2")) << "the hub heard of the end";
    // A frozen video still stands on its stop time, so these frames show that its end is not
    // reported a second time.
    Frames(10);
    EXPECT_EQ(callbacks, 1);
}

// Level-end and level-internal videos get the house UI only if a hub is there, and at their end
// the hub switches on the child numbered like the video: EE2 for video 2, IE3 for video 3.
TEST_F(HouseTest, WhoIsToldOfAVideoAndWhatShowsDependOnItsPartAndOnTheHub) {
    struct Case {
        const char* what;
        const char* scene;
        int videoId;
        int partId;
        bool ui;           // house UI shown while it plays
        bool bird;         // "Bird_House" shown
        bool sound;        // its sound on, though not asked for
        const char* told;  // what the hub fires at the end, or nothing
    };
    const Case cases[] = {
        {"level-internal", "HouseAndHub", 3, 1, true, false, true, "Hub/LevelInternalVideoEnds/IE3"},
        {"level-end", "HouseAndHub", 2, -1, true, true, false, "Hub/LevelEndVideoEnds/EE2"},
        {"a stretch of level 0", "HouseAndHub", 0, 0, false, false, false, nullptr},
        {"level-end without a hub", "House", 2, -1, false, false, false, nullptr},
        {"level-internal without a hub", "House", 3, 1, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.scene);
        const std::string video = "House/Events/Video" + std::to_string(c.videoId);
        // Each round waits for exactly one callback, so the count of the round before has to go.
        callbacks = 0;
        Play(c.videoId, c.partId);
        EXPECT_EQ(Shown("House/UICanvas_House"), c.ui);
        EXPECT_EQ(Shown("House/Events/Video2/Bird_House"), c.bird);
        EXPECT_EQ(Sounding(video), c.sound);
        ASSERT_TRUE(FramesUntil(120, [&] { return callbacks == 1; }));
        EXPECT_FALSE(Sounding(video)) << "silenced at its stop";
        if (c.told) EXPECT_TRUE(Shown(c.told));
        EXPECT_FALSE(Shown("Hub/LevelEndVideoEnds/EE0")) << "a stretch of level 0 tells the hub nothing";
    }
    EXPECT_FALSE(Shown("Hub/LevelInternalVideoBackToOffices/B3/P1")) << "the hub-less run told nothing";
    // The hub is needed again because the last case ran without one.
    Enter("HouseAndHub");
    callbacks = 0;
    Play(3, 1);
    ASSERT_TRUE(FramesUntil(120, [&] { return callbacks == 1; }));
    // Two numbers pick this object: the video id gives B3, and the part, 1, gives P1 below it.
    EXPECT_TRUE(Shown("Hub/LevelInternalVideoBackToOffices/B3/P1")) << "back to the office by its part";
    EXPECT_FALSE(Shown("Hub/LevelInternalVideoBackToOffices/B3/P0"));
}

// A video that never reported its end would leave the house busy and have later requests refused,
// so every case is followed by a second video.
TEST_F(HouseTest, AVideoThatCanNoLongerReachItsStopStillStopsAndTheNextOnePlays) {
    struct Case {
        const char* what;
        int videoId;
        float stopTime;
        bool hideHouse;
        int maxFrames;
    };
    // The frame limits follow from the timelines. Video 3 is 3 seconds long, 90 frames, so it has
    // to end there though its stop is 10; video 5 lasts 2 seconds, 60 frames. Without a timeline,
    // or with the house hidden, no time passes, and the end has to come almost at once.
    const Case cases[] = {
        {"no timeline", 1, -1, false, 3},
        {"the house hidden", 0, 5, true, 3},
        {"a stop past its end", 3, 10, false, 100},
        {"no times of its own", 5, -1, false, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        callbacks = 0;
        Play(c.videoId, 0, 0, c.stopTime);
        ASSERT_TRUE(house->IsVideoPlaying());
        Frames(2);
        // Hidden only after two frames of playing, so the video is cut off under way. The
        // following Play(2) has to work from this hidden state.
        if (c.hideHouse) house->Object().SetActive(false);
        EXPECT_TRUE(FramesUntil(c.maxFrames, [&] { return callbacks == 1; }));
        EXPECT_FALSE(house->IsVideoPlaying());
        Play(2);
        EXPECT_TRUE(house->IsVideoPlaying()) << "the next video is not dropped";
        // Waits for the second video to finish, since the next case's request would be refused
        // while it plays.
        ASSERT_TRUE(FramesUntil(120, [&] { return !house->IsVideoPlaying(); }));
    }
}

TEST_F(HouseTest, WhileAVideoPlaysForwardOtherRequestsAndStillFramesAreRefused) {
    int dropped = 0;
    int fromCallback = 0;
    house->PlayerVideoEvent(0, false, 0, 0, 1, [&] {
        // Counted before the nested request, so the wait below ends on the first video's end
        // whatever becomes of the second.
        ++callbacks;
        house->PlayerVideoEvent(3, false, 0, 0, -1, [&] { ++fromCallback; });
    });
    house->PlayerVideoEvent(3, false, 0, 0, -1, [&] { ++dropped; });
    house->ShowVideoEventSnapshot(3, 1);
    EXPECT_FALSE(Shown("House/Events/Video3"));
    EXPECT_EQ(house->GetDirector(0)->Speed(), 1) << "the playing video is not frozen";

    ASSERT_TRUE(FramesUntil(60, [&] { return callbacks == 1; }));
    // Video 3 runs for one second by its own times, 30 frames, so 60 are enough for either request
    // to have called back had it been accepted.
    Frames(60);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(fromCallback, 0) << "a video asked for from the end callback is dropped";
    EXPECT_FALSE(house->IsVideoPlaying());

    // The same call that was refused during playback now works, and showing a still frame does not
    // make the house busy.
    house->ShowVideoEventSnapshot(3, 1);
    EXPECT_TRUE(Shown("House/Events/Video3"));
    EXPECT_FALSE(Shown("House/Events/Video0"));
    EXPECT_DOUBLE_EQ(house->GetDirector(3)->Time(), 1);
    EXPECT_EQ(house->GetDirector(3)->Speed(), 0);
    EXPECT_FALSE(house->IsVideoPlaying());
}

TEST_F(HouseTest, TheLastVideoStartsSlowAndABackwardRunHoldsAtItsTime) {
    Play(4);
    Timeline& last = *house->GetDirector(4);
    EXPECT_EQ(last.Speed(), House::kSlowStartSpeed);
    // 290 and 305 frames enclose the change of speed, at 30 frames per second between about 9.7
    // and 10.2 seconds after the start.
    Frames(290);
    EXPECT_EQ(last.Speed(), House::kSlowStartSpeed);
    // Each frame moves the timeline by the slow speed times a thirtieth of a second.
    EXPECT_NEAR(last.Time(), 290 * House::kSlowStartSpeed / 30, 0.05);
    Frames(15);
    EXPECT_EQ(last.Speed(), 1);
    ASSERT_TRUE(FramesUntil(120, [&] { return callbacks == 1; }));

    house->ShowVideoEventSnapshot(0, 2.5f);
    // At speed -10 a frame goes back a third of a second, so from 2.5 the stop at 0.5 is reached
    // after about six frames. It can be overshot by less than one such step, to no lower than
    // about 0.17, which is why 0.1 is the lower bound below.
    house->PlayBackwardVideoEvent(0, -10, 0.5f);
    Timeline& first = *house->GetDirector(0);
    EXPECT_DOUBLE_EQ(first.Time(), 2.5) << "a backward run starts where the video stands";
    EXPECT_FALSE(house->IsVideoPlaying());
    ASSERT_TRUE(FramesUntil(30, [&] { return first.Speed() == 0; }));
    EXPECT_LE(first.Time(), 0.5);
    EXPECT_GT(first.Time(), 0.1);
}

TEST_F(HouseTest, ABackwardRunTakenOverByALaterRequestNeverFreezesIt) {
    // The forward play starts below the backward run's stop, which a run left pending would take
    // for its own and freeze the video short of its stop.
    Timeline& first = *house->GetDirector(0);
    house->ShowVideoEventSnapshot(0, 2.5f);
    house->PlayBackwardVideoEvent(0, -0.5f, 2);
    // At speed -0.5 the way from 2.5 back to 2 takes 30 frames, so after two the backward run is
    // still under way when Play takes over.
    Frames(2);
    Play(0, 0, 0, 1);
    EXPECT_TRUE(house->IsVideoPlaying());
    // The forward run stands at about 0.17 here, far below the old stop of 2, where a leftover
    // check for that stop would already have frozen it.
    Frames(5);
    EXPECT_EQ(first.Speed(), 1) << "the forward run keeps its speed";
    ASSERT_TRUE(FramesUntil(60, [&] { return callbacks == 1; }));
    EXPECT_GE(first.Time(), 1) << "stopped at its own stop";
    Play(2);
    EXPECT_TRUE(house->IsVideoPlaying()) << "the next video is not dropped";
    ASSERT_TRUE(FramesUntil(120, [&] { return !house->IsVideoPlaying(); }));
}

TEST_F(HouseTest, TheBlackBarsShowOnScreensAtLeastTwoPointOneWide) {
    struct Case {
        int width;
        int height;
        bool bars;
    };
    // The house starts hidden, and Shown asks for the parents too, so without this the bar would
    // count as hidden at every size.
    house->Object().SetActive(true);
    // The ratios are about 2.22, 1.78 and exactly 2.1; the last one checks that the limit itself
    // is included.
    for (const Case c : {Case{2400, 1080, true}, Case{1920, 1080, false}, Case{2268, 1080, true}}) {
        Screen::SetSize(c.width, c.height);
        house->ShowUI(true);
        EXPECT_EQ(Shown("House/UICanvas_House/Bar"), c.bars) << c.width << " x " << c.height;
    }
    // The size is set through a static call and not through the fixture, so it is put back for
    // whatever runs next.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace sl
