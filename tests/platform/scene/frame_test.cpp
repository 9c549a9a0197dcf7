/*
 * Pins down the order of work within a frame and how frame time turns into fixed steps. Systems,
 * components and routines write to one shared log, Heard(), which Take() hands over and empties,
 * so the order of entries is the order of calls. The tests drive the engine by hand with chosen
 * frame lengths, which makes the number of fixed steps predictable. Requests such as loading a
 * scene, quitting or destroying an object are made first and observed in the frames that follow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "recorder.h"

namespace sl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Logs where the engine calls its systems.
class PhaseLog final : public EngineSystem {
public:
    void PreFrame() override { Heard().emplace_back("input"); }
    void FixedSimulate() override { Heard().emplace_back("simulate"); }
    void Animate() override { Heard().emplace_back("animate"); }
    void Visibility() override { Heard().emplace_back("visibility"); }
    void Draw() override { Heard().emplace_back("draw"); }
};

/// Notes the clock as a fixed step sees it.
class FixedProbe final : public Component {
public:
    // One entry per fixed step in both vectors, so an index is the step's number.
    std::vector<float> deltas;
    std::vector<double> times;
    void OnFixedStep() override {
        deltas.push_back(Time::DeltaTime());
        times.push_back(Time::Seconds());
    }
};

/// Logs the application's quit and pause notices.
class Leaver final : public Component {
public:
    void OnApplicationQuit() override { Heard().push_back(Name() + ".quit"); }
    void OnApplicationPause(bool paused) override {
        Heard().push_back(Name() + (paused ? ".paused" : ".resumed"));
    }
};

class Frame : public EngineTest {};

TEST_F(Frame, RunsItsPhasesInOrder) {
    engine.AddSystem<PhaseLog>();
    auto& r = engine.CreateObject("R").AddComponent<Recorder>();
    r.logSteps = true;
    r.onStep = [](Recorder& self) {
        // The host is passed as a parameter, which the coroutine keeps for itself; a capture would
        // belong to the temporary lambda, gone by the time the routine resumes.
        self.Start([](Recorder& host) -> Routine {
            co_await NextFrame();
            host.Note("routine");
            co_await EndOfFrame();
            host.Note("end of frame");
            Engine::Current().Destroy(host.Object());
        }(self));
        // Clears itself, so only the first step starts a routine.
        self.onStep = nullptr;
    };
    engine.Scenes().SetBuilder([](const std::string&, Scene& s) {
        s.AddRoot(std::make_unique<SceneObject>("New")).AddComponent<Recorder>();
        return true;
    });
    engine.Scenes().sceneLoaded.Add([](Scene&, LoadMode) { Heard().emplace_back("loaded"); });
    engine.Scenes().LoadScene("Extra", LoadMode::Additive);
    // Discards what the setup logged. The load is still pending and shows up in the first frame,
    // after input.
    Take();

    // 0.04 s makes two fixed steps of 0.02 s, each followed by its own simulation. The routine
    // starts in this frame's step but waits for the next, so it logs nothing yet.
    Frames(1, 0.04);
    EXPECT_THAT(Take(), ElementsAre("input", "New.wake", "New.enable", "loaded", "R.start", "New.start",
                                    "R.fixed", "simulate", "R.fixed", "simulate", "R.step", "animate",
                                    "R.late", "visibility", "draw"));
    // The routine resumes between the step and the animation. Its last part runs after drawing,
    // and the destruction it asks for is carried out in the same frame.
    Frames(1, 0.02);
    EXPECT_THAT(Take(),
                ElementsAre("input", "R.fixed", "simulate", "R.step", "R.routine", "animate", "R.late",
                            "visibility", "draw", "R.end of frame", "R.disable", "R.destroy"));
}

TEST_F(Frame, QuitAndPauseReachDisabledComponentsButNoInactiveObject) {
    engine.CreateObject("On").AddComponent<Leaver>();
    engine.CreateObject("Off").AddComponent<Leaver>().SetEnabled(false);
    Inactive("Hidden").AddComponent<Leaver>();

    engine.SetApplicationPaused(true);
    // Repeating the current state is silent: only changes are announced.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_THAT(Take(), ElementsAre("On.paused", "Off.paused", "On.resumed", "Off.resumed"));

    engine.Quit();
    EXPECT_THAT(Take(), IsEmpty()) << "quit notices go out at the end of the frame";
    EXPECT_FALSE(engine.HasQuit());
    // Two frames, to show that the notices go out once and not again in the second.
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("On.quit", "Off.quit"));
    EXPECT_TRUE(engine.HasQuit());
}

TEST(FrameClock, FixedStepsOfTwoHundredthsFollowScaledTime) {
    struct Case {
        double delta;
        float scale;
        std::vector<int> perFrame;
    };
    // Time left over carries into the next frame: at 0.01 s a step falls due only every second
    // frame. A stall of 1 s counts as a third, or 16.67 steps, so the running totals of 16, 33 and
    // 50 give 16, 17 and 17.
    const Case cases[] = {
        {0.02, 1, {1, 1, 1}},    {0.04, 1, {2, 2}},   {1.0 / 30, 1, {1, 2, 2, 1, 2, 2}},
        {0.01, 1, {0, 1, 0, 1}}, {0.1, 1, {5, 5}},    {1.0, 1, {16, 17, 17}},  // a stall counts as a third
        {0.04, 0.5f, {1, 1}},    {0.1, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << " s at scale " << c.scale);
        // A fresh engine per row, so no leftover time reaches the next one.
        Engine engine;
        auto& probe = engine.CreateObject("Probe").AddComponent<FixedProbe>();
        auto& steps = engine.CreateObject("Steps").AddComponent<Recorder>();
        steps.logSteps = true;
        Time::SetTimeScale(c.scale);
        std::vector<int> perFrame;
        for (std::size_t i = 0; i < c.perFrame.size(); ++i) {
            std::size_t before = probe.deltas.size();
            Heard().clear();
            engine.RunFrame(c.delta);
            perFrame.push_back(int(probe.deltas.size() - before));
            // Holds at scale 0 as well: stopped time halts the fixed steps but not the frame's own
            // step.
            EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "Steps.step"), 1) << "frame steps go on";
        }
        EXPECT_EQ(perFrame, c.perFrame);
        for (std::size_t i = 0; i < probe.deltas.size(); ++i) {
            EXPECT_EQ(probe.deltas[i], Clock::kFixedDeltaTime);
            // During a fixed step the clock shows that step's time, not the frame's: the first
            // reads 0.02, the second 0.04, even within one frame.
            EXPECT_NEAR(probe.times[i], double(i + 1) * Clock::kFixedDeltaTime, 1e-5);
        }
    }
    Heard().clear();
}

}  // namespace
}  // namespace sl::test
