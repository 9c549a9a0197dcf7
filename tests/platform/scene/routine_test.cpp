/*
 * Pins down when coroutines hosted by components start, resume and end. Start runs a body up to
 * its first wait; frames then resume it after the step, or after the late step for an end-of-frame
 * wait, and the shared log shows the order. Routines end by returning, by being stopped, by
 * throwing, or when their host, their owner or an object they take by reference dies. Bodies that
 * hold a Held count themselves in gHeld, which must be back at zero when a test finishes, so a
 * test has to end such routines itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/routine_scheduler.h"
#include "platform/storage/log.h"
#include "recorder.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Global state that a routine takes and must give back however it ends.
int gHeld = 0;
// Lives in the coroutine's frame, so the count drops when the body ends or when its suspended
// frame is destroyed; two at once, as in Outer awaiting Inner, count 2.
struct Held {
    Held() { ++gHeld; }
    ~Held() { --gHeld; }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

enum class WaitKind { NextFrame, EndOfFrame, ZeroSeconds, Until };

class Runner final : public Recorder {
public:
    static void Describe(TypeInfo<Runner>& type) { type.Base<Recorder>(); }

    /// Notes each frame under `name` until stopped.
    Routine Forever(std::string name) {
        Held held;
        for (;;) {
            co_await NextFrame();
            Note(name);
        }
    }
    Routine Once(WaitKind kind) {
        Note("before");
        switch (kind) {
            case WaitKind::NextFrame:
                co_await NextFrame();
                break;
            case WaitKind::EndOfFrame:
                co_await EndOfFrame();
                break;
            case WaitKind::ZeroSeconds:
                co_await Seconds(0);
                break;
            case WaitKind::Until:
                // Already true when asked, yet the routine still takes a frame to go on.
                co_await Until([] { return true; });
                break;
        }
        Note("after");
    }
    Routine Outer() {
        Held held;
        Note("outer begins");
        // Inner(2) suspends twice, so Outer is held up for two frames; Inner(0) further down has
        // no wait and ends inside the call.
        co_await Inner(2);
        Note("outer resumes");
        co_await Inner(0);
        Note("outer ends");
    }
    Routine Inner(int frames) {
        Held held;
        Note("inner begins");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        Note("inner ends");
    }
    Routine WaitFor(RoutineHandle other) {
        co_await other;
        Note("other ended");
    }
    /// Destroys `victim` at once from inside its body, then goes on to its next wait.
    Routine DestroyFromInside(bool wholeObject, Component& victim) {
        Held held;
        co_await NextFrame();
        if (wholeObject)
            Engine::Current().DestroyImmediate(victim.Object());
        else
            Engine::Current().DestroyImmediate(victim);
        Note("goes on to its wait");
        // The body cannot be torn down while it is running, so its end comes here; the line after
        // this wait must not be logged.
        co_await NextFrame();
        Note("resumed after its end");
    }
    Routine Throws() {
        Held held;
        co_await NextFrame();
        Ref<SceneObject> gone;
        Note(gone->Name());
    }
};

/// Work that must outlive the component that starts it.
Routine SwitchOffLater(Ref<SceneObject> door) {
    // Takes no component, only a handle by value that is kept in the frame, so its starter may
    // die; the door may too, hence the test before use.
    co_await NextFrame();
    if (door) door->SetActive(false);
}

/// Takes an object by reference: it ends when that object is destroyed, wherever it is hosted.
Routine Touch(SceneObject& target) {
    Held held;
    for (;;) {
        co_await NextFrame();
        target.SetName(target.Name() + "+");
    }
}

class Routines : public EngineTest {
protected:
    /// A started runner on an active object, with the log cleared.
    Runner& MakeRunner(const std::string& name) {
        // The frame gets OnStart over with, so that a test's log begins without start lines.
        auto& r = engine.CreateObject(name).AddComponent<Runner>();
        Frames(1);
        Take();
        return r;
    }
    // Runs before the fixture's engine is destroyed, so the engine's own teardown cannot hide a
    // leaked guard.
    void TearDown() override { EXPECT_EQ(gHeld, 0) << "a routine's scope guard did not run"; }
};

TEST_F(Routines, RunToTheFirstWaitInsideTheStartCallAndNeverEndInsideIt) {
    struct Case {
        WaitKind kind;
        Lines frame;
    };
    const Case cases[] = {
        {WaitKind::NextFrame, {"R.fixed", "R.step", "R.after", "R.late"}},
        {WaitKind::ZeroSeconds, {"R.fixed", "R.step", "R.after", "R.late"}},
        {WaitKind::Until, {"R.fixed", "R.step", "R.after", "R.late"}},
        {WaitKind::EndOfFrame, {"R.fixed", "R.step", "R.late", "R.after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Runner& r = MakeRunner("R");
        r.logSteps = true;
        RoutineHandle h = r.Start(r.Once(c.kind));
        EXPECT_THAT(Take(), ElementsAre("R.before"));
        EXPECT_TRUE(h.IsRunning());
        Frames(1);
        EXPECT_EQ(Take(), c.frame);
        EXPECT_FALSE(h.IsRunning());
        // The next case builds another R; without this the old one would keep logging its steps
        // under the same label.
        engine.DestroyImmediate(r.Object());
        Take();
    }
}

TEST_F(Routines, WaitsStartedDuringTheirOwnPassTakeAFullFrame) {
    Runner& r = MakeRunner("R");
    bool started = false;
    r.onLateStep = [&](Recorder&) {
        if (started) return;
        started = true;
        r.Start(r.Once(WaitKind::EndOfFrame));  // this frame's end is not inside the call
    };
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("R.before", "R.after"));

    // Started inside the end-of-frame pass: the next frame's end.
    auto& starter = engine.CreateObject("S").AddComponent<Runner>();
    RoutineHandle inner;
    // The lambda gets its state as parameters, which the coroutine frame keeps; captures would
    // live in the temporary lambda object, gone after this statement.
    starter.Start([](Runner& self, RoutineHandle& out) -> Routine {
        co_await EndOfFrame();
        out = self.Start(self.Once(WaitKind::EndOfFrame));
        self.Note("started");
    }(starter, inner));
    Take();
    Frames(1);
    // S was not built by MakeRunner, so its start line shows here. The inner routine waits through
    // the pass that started it and logs "S.after" one frame later.
    EXPECT_THAT(Take(), ElementsAre("S.start", "S.before", "S.started"));
    EXPECT_TRUE(inner.IsRunning());
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("S.after"));
}

TEST_F(Routines, SecondsCountScaledTimeAndStandStillAtScaleZero) {
    struct Case {
        float seconds;
        double delta;
        int frames;
    };
    // 0.1 s in steps of 0.02 takes 5 frames and 0.5 s at 1/30 takes 15. As a float 0.1 lies
    // slightly above 0.1, so rounding must not cost a sixth frame. A zero wait, and one shorter
    // than the step, take 1.
    const Case cases[] = {{0.1f, 0.02, 5}, {0.5f, 1.0 / 30, 15}, {0, 0.02, 1}, {0.05f, 0.1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Runner& r = MakeRunner("R");
        RoutineHandle h = r.Start([](float s) -> Routine { co_await Seconds(s); }(c.seconds));
        int frames = 0;
        while (h.IsRunning() && frames < 100) {
            Frames(1, c.delta);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        engine.DestroyImmediate(r.Object());
    }

    Runner& r = MakeRunner("R");
    RoutineHandle scaled = r.Start([]() -> Routine { co_await Seconds(0.04f); }());
    RoutineHandle real = r.Start([]() -> Routine { co_await RealSeconds(0.04f); }());
    RoutineHandle next = r.Start(r.Once(WaitKind::NextFrame));
    // Part of the scaled 0.04 s passes here; the five frames at scale 0 must add nothing to it,
    // and the single frame after the scale is back must complete it.
    Frames(1);
    Time::SetTimeScale(0);
    RoutineHandle until = r.Start(r.Once(WaitKind::Until));
    RoutineHandle endOfFrame = r.Start(r.Once(WaitKind::EndOfFrame));
    RoutineHandle zero = r.Start(r.Once(WaitKind::ZeroSeconds));
    Frames(5);
    EXPECT_TRUE(scaled.IsRunning());
    EXPECT_FALSE(real.IsRunning());
    EXPECT_FALSE(next.IsRunning());
    EXPECT_FALSE(until.IsRunning());
    EXPECT_FALSE(endOfFrame.IsRunning());
    EXPECT_FALSE(zero.IsRunning()) << "a zero wait takes a frame, not time";
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_FALSE(scaled.IsRunning());
    Take();
}

TEST_F(Routines, AwaitingARoutineRunsItInsideTheCallAndGoesOnWhenItEnds) {
    Runner& r = MakeRunner("R");
    RoutineHandle h = r.Start(r.Outer());
    EXPECT_THAT(Take(), ElementsAre("R.outer begins", "R.inner begins"));
    EXPECT_EQ(gHeld, 2);
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("R.inner ends", "R.outer resumes", "R.inner begins", "R.inner ends",
                                    "R.outer ends"))
        << "the awaiting routine goes on in the same pass, as if the call had returned";
    EXPECT_FALSE(h.IsRunning());

    RoutineHandle independent = r.Start(r.Inner(1));
    r.Start(r.WaitFor(independent));
    // Ends inside Start, so the routine that waits for it goes on at once, without a frame.
    RoutineHandle done = r.Start(r.Inner(0));
    r.Start(r.WaitFor(done));
    EXPECT_THAT(Take(), ElementsAre("R.inner begins", "R.inner begins", "R.inner ends", "R.other ended"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("R.inner ends", "R.other ended"));
}

TEST_F(Routines, StopByHandleOrNameEndsThemAtOnceWithTheirGuards) {
    Runner& r = MakeRunner("R");
    Runner& other = MakeRunner("Other");
    // a and b share a name: stopping a by handle must leave b, which the name then stops.
    RoutineHandle a = r.Start(r.Forever("a"), "loop");
    RoutineHandle b = r.Start(r.Forever("b"), "loop");
    RoutineHandle c = r.Start(r.Forever("c"), "keep");
    RoutineHandle nested = r.Start(r.Outer(), "nested");
    // Three loops, Outer and the Inner it awaits. Stopping a leaves 4, b 3, and nested takes two
    // more, so c is the 1 left.
    EXPECT_EQ(gHeld, 5);
    Take();

    other.StopRoutine("loop");
    EXPECT_TRUE(a.IsRunning()) << "a name is scoped to the component that started it";
    r.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(gHeld, 4);
    r.StopRoutine("loop");
    EXPECT_FALSE(b.IsRunning());
    r.StopRoutine("nested");
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_EQ(gHeld, 1) << "stopping a routine also stops the one it awaits";
    Frames(3);
    EXPECT_THAT(Take(), ElementsAre("R.c", "R.c", "R.c"));
    r.StopAllRoutines();
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, EndWithTheirHostButOutliveTheirComponentBeingDisabled) {
    Runner& r = MakeRunner("R");
    RoutineHandle h = r.Start(r.Forever("tick"));
    // The component's switch does not matter to its routines, the object's does: "R.tick" still
    // comes, then SetActive(false) ends the routine inside the call.
    r.SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(h.IsRunning());
    r.SetEnabled(true);
    r.Object().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(gHeld, 0);
    r.Object().SetActive(true);
    Frames(1);

    r.Object().SetActive(false);
    bool ran = false;
    RoutineHandle refused = r.Start([](bool& flag) -> Routine {
        flag = true;
        co_return;
    }(ran));
    EXPECT_FALSE(refused) << "an inactive host refuses";
    EXPECT_FALSE(ran);
    r.Object().SetActive(true);

    RoutineHandle onDestroyed = r.Start(r.Forever("gone"));
    // Takes effect at the end of the frame, so "R.gone" is still logged once before "R.disable"
    // and "R.destroy".
    engine.Destroy(r.Object());
    Frames(1);
    EXPECT_FALSE(onDestroyed.IsRunning());
    EXPECT_THAT(Take(), ElementsAre("R.disable", "R.tick", "R.enable", "R.disable", "R.enable", "R.disable",
                                    "R.enable", "R.gone", "R.disable", "R.destroy"));
}

TEST_F(Routines, AMemberRoutineEndsWithItsComponentWhereverItIsHosted) {
    Runner& host = MakeRunner("Host");
    Runner& owner = MakeRunner("Owner");
    // Host runs it, but the body uses Owner's members, so Owner's death must end it although Host
    // lives on.
    RoutineHandle member = host.Start(owner.Forever("member"));
    SceneObject& door = engine.CreateObject("Door");
    RoutineHandle detached = owner.Start(SwitchOffLater(Ref<SceneObject>(door)));
    RoutineHandle touching = host.Start(Touch(door));
    EXPECT_EQ(gHeld, 2);

    engine.DestroyImmediate(owner);
    EXPECT_FALSE(member.IsRunning());
    EXPECT_EQ(gHeld, 1) << "its scope guard ran";
    EXPECT_TRUE(detached.IsRunning()) << "a static routine taking refs outlives its component";
    Frames(1);
    EXPECT_FALSE(detached.IsRunning());
    EXPECT_FALSE(door.ActiveSelf());
    // Touch is hosted on Host, so the door being switched off does not end it; the door's
    // destruction does.
    EXPECT_EQ(door.Name(), "Door+");

    engine.Destroy(door);
    Frames(2);  // under the address sanitizer: the routine must not touch the freed object
    EXPECT_FALSE(touching.IsRunning());
    Take();
}

TEST_F(Routines, DestroyingItsHostOrOwnerFromInsideEndsItAtItsNextWait) {
    struct Case {
        const char* name;
        bool wholeObject;
        bool hostedElsewhere;
        Lines heard;
    };
    const Case cases[] = {
        {"its host object", true, false, {"R.disable", "R.destroy", "R.goes on to its wait"}},
        {"its own component", false, false, {"R.disable", "R.destroy", "R.goes on to its wait"}},
        {"its component, hosted elsewhere", false, true, {"R.disable", "R.destroy", "R.goes on to its wait"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner& r = MakeRunner("R");
        Runner& other = MakeRunner("Other");
        Runner& host = c.hostedElsewhere ? other : r;
        RoutineHandle h = host.Start(r.DestroyFromInside(c.wholeObject, r));
        // This frame destroys the victim and brings the routine to its next wait, where it ends;
        // the two later frames show that it does not resume.
        Frames(1);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(gHeld, 0) << "its scope guard ran";
        Frames(2);
        EXPECT_EQ(Take(), c.heard);
        // Find returns null when the whole object was destroyed; in the component cases the bare
        // object is left and could be found as R by the next case.
        if (SceneObject* left = engine.Find("R")) engine.DestroyImmediate(*left);
        engine.DestroyImmediate(other.Object());
        Take();
    }
}

TEST_F(Routines, AnExceptionIsLoggedAtTheHostAndEndsTheRoutine) {
    Runner& r = MakeRunner("Thrower");
    RoutineHandle h = r.Start(r.Throws(), "risky");
    std::vector<std::string> lines;
    log::SetObserver([&](log::Level level, std::string_view text) {
        if (level == log::Level::Error) lines.emplace_back(text);
    });
    {
        ExpectErrors expected(1);
        Frames(1);
    }
    // The observer refers to lines, a local, so it must go before the test returns.
    log::SetObserver({});
    EXPECT_FALSE(h.IsRunning());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::HasSubstr("Thrower"));
    EXPECT_THAT(lines[0], testing::HasSubstr("risky"));
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
}  // namespace sl::test
