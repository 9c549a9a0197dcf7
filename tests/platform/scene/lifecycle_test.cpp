/*
 * Drives scene objects through activation, frames and destruction and compares the exact order of
 * the notifications their components receive. Recorder components write lines such as "A.wake"
 * into one log; a test changes state, runs whole frames with Frames, then calls Take, which hands
 * over the log and leaves it empty, so an expectation covers just what happened since the previous
 * Take. A recorder's hooks run inside the matching notification and serve to change or destroy the
 * scene from within. Where labels or hooks must be in place before the first wake, the object is
 * built inactive and activated afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "recorder.h"

namespace sl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, WakeOnceAtFirstActivationAndEnableOnlyForEnabledComponents) {
    SceneObject& root = Inactive("Root");
    auto& a = root.AddComponent<Recorder>();
    auto& b = root.AddComponent<Recorder>();
    a.label = "A";
    b.label = "B";
    // Waking depends on the object being active, enabling on the component being enabled as well.
    // B therefore wakes with its object but hears no enable.
    b.SetEnabled(false);
    EXPECT_THAT(Take(), IsEmpty()) << "nothing wakes on an inactive object";

    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("A.wake", "A.enable", "B.wake"));
    EXPECT_TRUE(a.IsActiveAndEnabled());
    EXPECT_FALSE(b.IsActiveAndEnabled());
    EXPECT_TRUE(b.HasWoken());

    // Each of these calls sets a state that already holds, so none of them may notify.
    root.SetActive(true);
    a.SetEnabled(true);
    b.SetEnabled(false);
    EXPECT_THAT(Take(), IsEmpty()) << "unchanged states notify nothing";

    // B was never enabled, so it has no disable to receive. The reactivation below brings A a
    // second enable but no second wake.
    root.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("A.disable")) << "disable only after an enable";
    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("A.enable"));
    b.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("B.enable"));
}

TEST_F(Lifecycle, AddingToAnActiveObjectWakesInsideTheCall) {
    SceneObject& o = engine.CreateObject("Live");
    // Wake and enable have already run when AddComponent returns. A label or hook set through the
    // returned reference would come too late for them, which is why the lines carry the object's
    // name.
    auto& r = o.AddComponent<Recorder>();
    EXPECT_THAT(Take(), ElementsAre("Live.wake", "Live.enable"));
    EXPECT_TRUE(r.IsActiveAndEnabled());

    SceneObject& parked = Inactive("Parked");
    parked.AddComponent<Recorder>();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Lifecycle, ChildrenWakeWithTheirParentUnlessInactiveThemselves) {
    SceneObject& root = Inactive("Root");
    SceneObject& kid = Child("Kid", root);
    SceneObject& off = Child("Off", root);
    // Clears only Off's own flag. Off needs both its own flag and active ancestors, so activating
    // the root leaves it unwoken until its own SetActive below.
    off.SetActive(false);
    root.AddComponent<Recorder>();
    kid.AddComponent<Recorder>();
    off.AddComponent<Recorder>();

    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Root.wake", "Root.enable", "Kid.wake", "Kid.enable"));
    off.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Off.wake", "Off.enable"));
    // One call on the root disables the whole subtree, the parent before its children and the
    // children in sibling order.
    root.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("Root.disable", "Kid.disable", "Off.disable"));
}

TEST_F(Lifecycle, NotificationsNestInsideTheCallThatCausesThem) {
    SceneObject& other = Inactive("Other");
    other.AddComponent<Recorder>();
    SceneObject& root = Inactive("Root");
    auto& r = root.AddComponent<Recorder>();
    // The activation of the other object completes inside this hook, so both of its lines come
    // before "woke other".
    r.onWake = [&](Recorder& self) {
        other.SetActive(true);
        self.Note("woke other");
    };
    // By now the other object is active, so the component added here wakes and is enabled before
    // Root's enable hook returns. That is the second Other pair in the log.
    r.onEnable = [&](Recorder&) { other.AddComponent<Recorder>(); };

    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Root.wake", "Other.wake", "Other.enable", "Root.woke other",
                                    "Root.enable", "Other.wake", "Other.enable"));
}

// A component that loses its active state during its own wake must finish that wake, then get no
// enable, and later no disable either, since a disable only ever answers an enable.
TEST_F(Lifecycle, TurningOffWhileWakingFinishesTheWakeWithNoEnableOrDisable) {
    struct Case {
        const char* name;
        Recorder::Hook onWake;
    };
    const Case cases[] = {
        {"disables itself", [](Recorder& r) { r.SetEnabled(false); }},
        {"deactivates its object", [](Recorder& r) { r.Object().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Inactive(c.name);
        auto& first = o.AddComponent<Recorder>();
        first.label = "First";
        // Wraps the hook of the case so that a line is written after the turning off. Its presence
        // shows that the rest of the wake still ran.
        first.onWake = [&c](Recorder& r) {
            c.onWake(r);
            r.Note("wake finished");
        };
        auto& second = o.AddComponent<Recorder>();
        second.label = "Second";
        // When First only disables itself, the object stays active and Second wakes normally. When
        // First deactivates the object, Second must not wake at all, and running this hook is then
        // the failure.
        second.onWake = [](Recorder& r) {
            if (r.Object().ActiveSelf()) return;
            ADD_FAILURE() << "a component of an object deactivated meanwhile woke";
        };

        o.SetActive(true);
        Lines heard = Take();
        // Only the first two lines are the same in both cases; what Second adds after them
        // differs. The rest is checked by counting.
        EXPECT_EQ(heard.front(), "First.wake");
        EXPECT_EQ(heard[1], "First.wake finished");
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "First.enable"), 0);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "First.disable"), 0);
        // In the first case the object is still active here, so this really deactivates it and
        // Second is disabled, but First must stay silent. In the second case it is already
        // inactive and nothing changes.
        o.SetActive(false);
        o.SetActive(false);
        EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "First.disable"), 0);
        // Empties the log so that the next case starts with its own First.wake at the front.
        Take();
    }
}

// A frame runs in passes: pending starts, then fixed steps, steps and late steps, each pass going
// through the components before the next begins.
TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstStepOfEachEnabledComponent) {
    SceneObject& root = Inactive("Root");
    auto& a = root.AddComponent<Recorder>();
    auto& late = root.AddComponent<Recorder>();
    a.label = "A";
    late.label = "Late";
    a.logSteps = late.logSteps = true;
    late.SetEnabled(false);
    // Runs in each of A's steps, but only the first call changes anything; later ones find Late
    // already enabled.
    a.onStep = [&](Recorder&) { late.SetEnabled(true); };
    root.SetActive(true);
    Take();

    // Late is enabled in the middle of the step pass. It gets neither a step nor a late step in
    // this frame, because its start has not run yet.
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("A.start", "A.fixed", "A.step", "Late.enable", "A.late"))
        << "a component enabled during the frame waits for the next frame's starts";
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Late.start", "A.fixed", "Late.fixed", "A.step", "Late.step", "A.late",
                                    "Late.late"));
    // Switching off and on between frames notifies both changes but does not make the start
    // pending again, so the next frame goes straight to the fixed steps.
    late.SetEnabled(false);
    late.SetEnabled(true);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Late.disable", "Late.enable", "A.fixed", "Late.fixed", "A.step",
                                    "Late.step", "A.late", "Late.late"))
        << "start only once";
}

TEST_F(Lifecycle, DisabledBeforeItsFirstFrameStartsOnlyOnceEnabled) {
    SceneObject& o = engine.CreateObject("O");
    auto& r = o.AddComponent<Recorder>();
    // Disabling comes before any frame, so the start is still owed. The two frames neither run it
    // nor drop it, and it follows in the first frame after the component is enabled again.
    r.SetEnabled(false);
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("O.wake", "O.enable", "O.disable"));
    r.SetEnabled(true);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("O.enable", "O.start"));
}

TEST_F(Lifecycle, DestructionTakesEffectAtTheEndOfTheFrame) {
    SceneObject& root = Inactive("Root");
    SceneObject& kid = Child("Kid", root);
    auto& r = root.AddComponent<Recorder>();
    auto& k = kid.AddComponent<Recorder>();
    root.SetActive(true);
    Frames(1);
    Take();
    // The plain references dangle once the frame has destroyed the objects. These Refs turn false
    // instead, so they can still be asked afterwards.
    Ref<SceneObject> rootRef(root);
    Ref<SceneObject> kidRef(kid);
    Ref<Recorder> recorderRef(k);

    r.logSteps = true;
    // Destroy only marks the object, so the hook goes on normally. The mark also covers the child,
    // and at the end of the frame the whole subtree is disabled before the first destroy is sent.
    r.onFixedStep = [&](Recorder& self) {
        engine.Destroy(self.Object());
        self.Note("marked");
        EXPECT_TRUE(rootRef) << "still there within the frame";
    };
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Root.fixed", "Root.marked", "Root.disable", "Kid.disable",
                                    "Root.destroy", "Kid.destroy"))
        << "no further steps once marked; disable, then destroy";
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(Lifecycle, AnObjectMarkedForDestructionGetsNoEnableOrStart) {
    SceneObject& o = Inactive("Doomed");
    auto& on = o.AddComponent<Recorder>();
    auto& off = o.AddComponent<Recorder>();
    off.label = "Off";
    off.SetEnabled(false);
    o.SetActive(true);
    // From here on the object is pending. Enabling Off or reactivating the object would normally
    // bring an enable, but neither may do so now.
    engine.Destroy(o);
    off.SetEnabled(true);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_TRUE(o.IsDestroyPending());
    EXPECT_TRUE(on.IsDestroyPending()) << "its components go with it";
    Frames(1);
    // Exactly one Doomed.disable is heard, although the object is both deactivated and destroyed.
    // Off has woken but was never enabled, so it gets a destroy without a disable.
    EXPECT_THAT(Take(), ElementsAre("Doomed.wake", "Doomed.enable", "Off.wake", "Doomed.disable",
                                    "Doomed.destroy", "Off.destroy"));
}

TEST_F(Lifecycle, ImmediateDestructionNotifiesInsideTheCall) {
    SceneObject& o = engine.CreateObject("Now");
    o.AddComponent<Recorder>();
    auto& c = o.AddComponent<Recorder>();
    c.label = "Part";
    Take();
    Ref<Recorder> part(c);

    // Removes one component and leaves the object and its other component alone, as the count of 1
    // below confirms.
    engine.DestroyImmediate(c);
    EXPECT_THAT(Take(), ElementsAre("Part.disable", "Part.destroy"));
    EXPECT_FALSE(part);
    EXPECT_EQ(o.ComponentCount(), 1u);

    Ref<SceneObject> ref(o);
    engine.DestroyImmediate(o);
    EXPECT_THAT(Take(), ElementsAre("Now.disable", "Now.destroy"));
    EXPECT_FALSE(ref);
    // A further frame shows that nothing was left queued to be notified a second time.
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Lifecycle, ComponentDestructionLeavesTheRestOfTheObject) {
    SceneObject& o = engine.CreateObject("O");
    auto& keep = o.AddComponent<Recorder>();
    auto& drop = o.AddComponent<Recorder>();
    keep.label = "Keep";
    drop.label = "Drop";
    SceneObject& parked = Inactive("Parked");
    auto& unwoken = parked.AddComponent<Recorder>();
    Take();

    // Marking the same component twice must not double its notifications: one disable and one
    // destroy follow at the end of the frame.
    engine.Destroy(drop);
    engine.Destroy(drop);
    // This component sits on an inactive object and never woke, so it disappears silently. Only
    // the component count below shows that it is gone.
    engine.Destroy(unwoken);
    EXPECT_THAT(Take(), IsEmpty());
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Keep.start", "Drop.disable", "Drop.destroy"))
        << "a pending component gets no start; one that never woke gets no destroy";
    EXPECT_EQ(o.GetComponents<Recorder>(), std::vector<Recorder*>{&keep});
    EXPECT_EQ(parked.ComponentCount(), 0u);
}

// In each case R destroys itself or its object from one of its own notifications while S, on the
// same object, shows what happens to a neighbour. The complete log is compared, so a repeated
// notification would fail the case.
TEST_F(Lifecycle, DestroyingItselfFromItsOwnNotificationsNotifiesEachOnceAndKeepsMemory) {
    enum class Target { Object, Component };
    enum class Trigger { None, Deactivate, Destroy };
    struct Case {
        const char* name;
        // A pointer to member picks which of R's hooks does the destroying, so one loop body can
        // serve every kind of notification.
        Recorder::Hook Recorder::*hook;
        Target target;
        Trigger trigger;  // what sets off the hook after the first frame
        Lines heard;
    };
    const Lines woke = {"R.wake", "R.enable", "S.wake", "S.enable"};
    // Only R logs its steps, so S appears in a frame with nothing but its start.
    const Lines firstFrame = {"R.start", "S.start", "R.fixed", "R.step", "R.late"};
    // Takes the first list by value and appends to that copy, which leaves the shared lists
    // unchanged.
    auto then = [](Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // What one immediate destruction of the object logs when both components are enabled. "R.back"
    // comes last, because the hook resumes after the whole destruction is done.
    const Lines gone = {"R.disable", "S.disable", "R.destroy", "S.destroy", "R.back"};
    // The lists follow from how far each component had come. Destroying the object in R's wake
    // gives R a destroy but no disable, and S, not yet woken, gets nothing. In R's start, S loses
    // its own start. In the deferred destroy, the nested call adds nothing, so "R.back" comes
    // before S.destroy.
    const Case cases[] = {
        {"object in wake",
         &Recorder::onWake,
         Target::Object,
         Trigger::None,
         {"R.wake", "R.destroy", "R.back"}},
        {"object in enable",
         &Recorder::onEnable,
         Target::Object,
         Trigger::None,
         {"R.wake", "R.enable", "R.disable", "R.destroy", "R.back"}},
        {"object in start", &Recorder::onStart, Target::Object, Trigger::None,
         then(woke, then({"R.start"}, gone))},
        {"object in fixed step", &Recorder::onFixedStep, Target::Object, Trigger::None,
         then(woke, then({"R.start", "S.start", "R.fixed"}, gone))},
        {"object in late step", &Recorder::onLateStep, Target::Object, Trigger::None,
         then(woke, then(firstFrame, gone))},
        {"object in a disable of its deactivation", &Recorder::onDisable, Target::Object, Trigger::Deactivate,
         then(woke, then(firstFrame, gone))},
        {"object in its deferred destroy", &Recorder::onDestroy, Target::Object, Trigger::Destroy,
         then(woke, then(firstFrame, {"R.disable", "S.disable", "R.destroy", "R.back", "S.destroy"}))},
        {"component in wake",
         &Recorder::onWake,
         Target::Component,
         Trigger::None,
         {"R.wake", "R.destroy", "R.back", "S.wake", "S.enable", "S.start"}},
        {"component in step", &Recorder::onStep, Target::Component, Trigger::None,
         then(woke, {"R.start", "S.start", "R.fixed", "R.step", "R.disable", "R.destroy", "R.back"})},
        {"component in its deferred destroy", &Recorder::onDestroy, Target::Component, Trigger::Destroy,
         then(woke, then(firstFrame, {"R.disable", "R.destroy", "R.back"}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Inactive("O");
        auto& r = o.AddComponent<Recorder>();
        auto& s = o.AddComponent<Recorder>();
        r.label = "R";
        s.label = "S";
        r.logSteps = true;
        Ref<SceneObject> object(o);
        Ref<Recorder> self(r);
        r.*c.hook = [&, target = c.target](Recorder& me) {
            if (target == Target::Object)
                engine.DestroyImmediate(me.Object());
            else
                engine.DestroyImmediate(me);
            me.Note("back");  // its memory outlives the call, whatever it destroyed
        };
        // In the wake and enable cases this call already destroys the object or R, so the code
        // below asks the Refs before it touches o or r again.
        o.SetActive(true);
        Frames(1);
        if (c.trigger == Trigger::Deactivate && object) o.SetActive(false);
        if (c.trigger == Trigger::Destroy && self) {
            if (c.target == Target::Object)
                engine.Destroy(o);
            else
                engine.Destroy(r);
        }
        // The first frame carries out a deferred destruction; the second would reveal
        // notifications that come late or twice.
        Frames(2);
        EXPECT_EQ(Take(), c.heard);
        EXPECT_FALSE(self);
        EXPECT_EQ(bool(object), c.target == Target::Component);
        // Where only R was destroyed, the object and S are still there. Removing them and emptying
        // the log keeps S out of the next case.
        if (object) engine.DestroyImmediate(*object);
        Frames(1);
        Take();
    }
}

// These run under the address sanitizer: memory must outlive every call that is running on it.
TEST_F(Lifecycle, DestroyingTheObjectWhoseNotificationRunsKeepsItsMemoryUntilTheCallReturns) {
    SceneObject& root = Inactive("Root");
    SceneObject& kid = Child("Kid", root);
    auto& k = kid.AddComponent<Recorder>();
    // The kid's disable runs while the root is already being destroyed. The nested call completes
    // that destruction, so both destroy lines appear before "after parent".
    k.onDisable = [&](Recorder& self) {
        engine.DestroyImmediate(root);  // the parent, again, from inside its own destruction
        self.Note("after parent");
    };
    auto& r = root.AddComponent<Recorder>();
    r.onStep = [&](Recorder& self) {
        engine.DestroyImmediate(self.Object());
        self.Note("after self");
        // Writes to the recorder after its destruction and reads the value back through the label,
        // so its memory must still be usable in both directions.
        self.label = "Still";
        self.Note("writable");
    };
    root.SetActive(true);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Root.wake", "Root.enable", "Kid.wake", "Kid.enable", "Root.start",
                                    "Kid.start", "Root.disable", "Kid.disable", "Root.destroy", "Kid.destroy",
                                    "Kid.after parent", "Root.after self", "Still.writable"));
    Frames(1);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(Lifecycle, DestroyingTheParentFromAChildsDestroyNotifiesTheChildOnce) {
    SceneObject& root = Inactive("Root");
    SceneObject& kid = Child("Kid", root);
    root.AddComponent<Recorder>();
    // The kid is already in its own destroy when it destroys the root above it. The root's two
    // notifications run inside this hook, and the kid must not be disabled or destroyed again as
    // part of the root's subtree.
    kid.AddComponent<Recorder>().onDestroy = [&](Recorder& self) {
        engine.DestroyImmediate(root);
        self.Note("after parent");
    };
    root.SetActive(true);
    Frames(1);
    Take();
    engine.Destroy(kid);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Kid.disable", "Kid.destroy", "Root.disable", "Root.destroy",
                                    "Kid.after parent"));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(Lifecycle, DestroyingSiblingsDuringAPassSkipsThemSafely) {
    SceneObject& root = Inactive("Root");
    std::vector<Recorder*> kids;
    for (const char* name : {"A", "B", "C", "D"}) {
        kids.push_back(&Child(name, root).AddComponent<Recorder>());
        kids.back()->logSteps = true;
    }
    root.SetActive(true);
    Frames(1);
    Take();
    // B acts in the middle of the step pass: A has already stepped, C and D have not. C is gone at
    // once and D is only marked, so neither steps, and D is disabled and destroyed at the end of
    // the frame. The hook must run only once, since afterwards the pointers to A, C and D dangle.
    kids[1]->onStep = [&](Recorder&) {
        engine.DestroyImmediate(kids[0]->Object());
        engine.DestroyImmediate(kids[2]->Object());
        engine.Destroy(kids[3]->Object());
    };
    Frames(1);
    EXPECT_THAT(Take(),
                ElementsAre("A.fixed", "B.fixed", "C.fixed", "D.fixed", "A.step", "B.step", "A.disable",
                            "A.destroy", "C.disable", "C.destroy", "B.late", "D.disable", "D.destroy"));
    EXPECT_EQ(root.ChildCount(), 1u);
}

TEST_F(Lifecycle, DestroyingDuringWakesSkipsTheObjectsNotYetWoken) {
    SceneObject& root = Inactive("Root");
    SceneObject& a = Child("A", root);
    SceneObject& b = Child("B", root);
    // B is switched on but has not woken when A destroys it, so it leaves no line at all, not even
    // a destroy. A's own activation continues with its enable.
    a.AddComponent<Recorder>().onWake = [&](Recorder&) { engine.DestroyImmediate(b); };
    b.AddComponent<Recorder>();
    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("A.wake", "A.enable"));
}

}  // namespace
}  // namespace sl::test
