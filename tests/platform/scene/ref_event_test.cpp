/*
 * Exercises weak handles, events and run-wide values against a live engine. Tests destroy objects
 * at once or at the end of a frame, then use what still points at them: handles must turn false
 * and throw on access, events must pass over the dead subscriber. Order is read from the shared
 * log that Recorder components and handlers append to, so setup lines are taken out first. The
 * last test builds its engines by hand, because only one may exist at a time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

#include "platform/math/random.h"
#include "platform/scene/event.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"
#include "recorder.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Reads its target's name every frame.
class Reader final : public Component {
public:
    Ref<SceneObject> target;
    std::string lastRead;
    // Dereferences without testing first, so a dead target throws out of the notification; the
    // dead-use test depends on that.
    void OnStep() override { lastRead = target->Name(); }
};

/// Error lines written while it lives.
class ErrorLines {
public:
    ErrorLines() {
        // The observer holds this object's address, so the destructor must remove it before lines
        // goes away. A copy's destructor would do so too early, hence no copying.
        log::SetObserver([this](log::Level level, std::string_view text) {
            if (level == log::Level::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLines() { log::SetObserver({}); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    std::vector<std::string> lines;
};

class Refs : public EngineTest {};

TEST_F(Refs, TurnFalseOnceDestructionTakesEffectAndStayUsableAsKeys) {
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    Ref<SceneObject> refA(a);
    Ref<SceneObject> refB(&b);
    Ref<Recorder> part(a.AddComponent<Recorder>());
    // Filled while both targets live, then searched with the same keys after A has died: order,
    // equality and hash must not depend on a living target.
    std::map<Ref<SceneObject>, int> ordered{{refA, 1}, {refB, 2}};
    std::unordered_map<Ref<SceneObject>, int> hashed{{refA, 1}, {refB, 2}};

    engine.Destroy(a);
    EXPECT_TRUE(refA) << "until the end of the frame";
    EXPECT_TRUE(part);
    Frames(1);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(part);
    EXPECT_EQ(refA.Get(), nullptr);
    EXPECT_TRUE(refB);

    // A new object may take the old slot; the old handle still must not see it.
    SceneObject& c = engine.CreateObject("C");
    EXPECT_NE(Ref<SceneObject>(c), refA);
    EXPECT_FALSE(refA);
    EXPECT_EQ(ordered.at(refA), 1);
    EXPECT_EQ(hashed.at(refA), 1);
    EXPECT_EQ(ordered.at(refB), 2);
    EXPECT_EQ(hashed.count(Ref<SceneObject>(c)), 0u);
    EXPECT_EQ(Ref<SceneObject>(b), refB);
}

TEST_F(Refs, ThrowWhenUsedDeadOrEmpty) {
    Ref<SceneObject> empty;
    Ref<SceneObject> null = nullptr;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, null);
    EXPECT_THROW((void)empty->Name(), DeadRefError);
    EXPECT_THROW((void)*empty, DeadRefError);

    SceneObject& o = engine.CreateObject("Gone");
    Ref<SceneObject> ref(o);
    // As checks the component's real type on the way back down from the base, and gives an empty
    // handle for a wrong type or a dead target instead of throwing.
    Ref<Component> asBase = Ref<Recorder>(o.AddComponent<Recorder>());
    EXPECT_NE(asBase.As<Recorder>().Get(), nullptr);
    EXPECT_FALSE(asBase.As<Reader>());
    engine.DestroyImmediate(o);
    EXPECT_THROW((void)ref->Name(), DeadRefError);
    EXPECT_THROW((void)asBase->Enabled(), DeadRefError);
    EXPECT_FALSE(asBase.As<Recorder>());
}

TEST_F(Refs, TheEngineCatchesADeadUseAtTheNotificationLogsThePathAndGoesOn) {
    // Built inactive so that nothing under it wakes before the target and logSteps are set.
    SceneObject& holder = Inactive("Holder");
    SceneObject& user = Child("User", holder);
    SceneObject& target = engine.CreateObject("Target");
    auto& reader = user.AddComponent<Reader>();
    reader.target = Ref<SceneObject>(target);
    auto& after = Child("After", holder).AddComponent<Recorder>();
    after.logSteps = true;
    holder.SetActive(true);
    Frames(1);
    EXPECT_EQ(reader.lastRead, "Target");
    Take();

    engine.DestroyImmediate(target);
    ErrorLines errors;
    {
        // One frame makes one OnStep call on the dead handle, hence one error.
        ExpectErrors expected(1);
        Frames(1);
    }
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_THAT(errors.lines[0], HasSubstr("Holder/User [Reader]"));
    EXPECT_THAT(errors.lines[0], HasSubstr("OnStep"));
    EXPECT_THAT(Take(), ElementsAre("After.fixed", "After.step", "After.late")) << "the frame goes on";
}

class Events : public EngineTest {};

TEST_F(Events, CallInSubscriptionOrderAndMayChangeWhileRaised) {
    Event<int> event;
    Lines heard;
    Event<int>::Id second = 0;
    event.Add([&](int n) { heard.push_back("first " + std::to_string(n)); });
    second = event.Add([&](int n) { heard.push_back("second " + std::to_string(n)); });
    event.Add([&](int n) {
        heard.push_back("third " + std::to_string(n));
        // Added during a raise, so it is first heard in the next one: raise 1 adds it silently,
        // raise 2 logs "added 2" and adds another that stays unheard.
        event.Add([&](int m) { heard.push_back("added " + std::to_string(m)); });
    });
    event.Add([&](int n) { heard.push_back("fourth " + std::to_string(n)); });
    // The last handler removes the second, which has already run in this raise.
    Event<int>::Id remover = event.Add([&](int) { event.Remove(second); });

    event.Invoke(1);
    EXPECT_THAT(heard, ElementsAre("first 1", "second 1", "third 1", "fourth 1"));
    heard.clear();
    event.Remove(remover);
    event.Invoke(2);
    EXPECT_THAT(heard, ElementsAre("first 2", "third 2", "fourth 2", "added 2"));
}

TEST_F(Events, RemovingALaterHandlerDuringARaiseSkipsIt) {
    Event<> event;
    Lines heard;
    // Captured by reference, so the handler sees the id that Add stores before the first raise.
    // The second raise removes an id already gone, which must do no harm.
    Event<>::Id later = 0;
    event.Add([&] {
        heard.push_back("first");
        event.Remove(later);
    });
    later = event.Add([&] { heard.push_back("later"); });
    event.Invoke();
    event.Invoke();
    EXPECT_THAT(heard, ElementsAre("first", "first"));
    EXPECT_FALSE(event.Empty());
}

TEST_F(Events, DropHandlersOfDestroyedOwnersAndSkipThoseMarkedForDestruction) {
    Event<> event;
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    auto& ra = a.AddComponent<Recorder>();
    auto& rb = b.AddComponent<Recorder>();
    Take();
    event.Add(ra, [&] { ra.Note("heard"); });
    event.Add(&rb, &Recorder::Ping);
    event.Add([] { Heard().push_back("free"); });

    // Only marks B, yet its Ping is already passed over in the next raise.
    engine.Destroy(b);
    event.Invoke();
    EXPECT_THAT(Take(), ElementsAre("A.heard", "free"));
    // Only the component goes, object A stays. The frame then finishes off B.
    engine.DestroyImmediate(ra);
    Frames(1);
    Take();
    event.Invoke();
    EXPECT_THAT(Take(), ElementsAre("free"));
}

/// Owns an event that other components subscribe to.
class Bell final : public Component {
public:
    Event<> rung;
};

TEST_F(Events, SubscribersAndTheEventsOwnerMayBeDestroyedWhileItIsRaised) {
    auto& bell = engine.CreateObject("Bell").AddComponent<Bell>();
    std::vector<Recorder*> r;
    for (const char* name : {"A", "B", "C", "D", "E"})
        r.push_back(&engine.CreateObject(name).AddComponent<Recorder>());
    Take();
    Ref<Bell> bellRef(bell);
    bell.rung.Add(*r[0], [&] {
        engine.DestroyImmediate(*r[1]);  // a later subscriber, now
        engine.Destroy(r[2]->Object());  // a later subscriber, at the end of the frame
        engine.DestroyImmediate(*r[0]);  // itself
        // The handler's own component must stay usable after its destruction, until the handler
        // returns: "A.heard" comes after "A.destroy".
        r[0]->Note("heard");
    });
    bell.rung.Add(r[1], &Recorder::Ping);
    bell.rung.Add(r[2], &Recorder::Ping);
    bell.rung.Add(*r[3], [&] {
        engine.DestroyImmediate(bell.Object());  // the event's own memory must outlive this raise
        r[3]->Note("heard");
    });
    bell.rung.Add(r[4], &Recorder::Ping);

    bell.rung.Invoke();
    // B.Ping is missing because B died before its turn, C.Ping because C is marked. D logs after
    // the bell's object is gone, and E is still reached.
    EXPECT_THAT(Take(), ElementsAre("B.disable", "B.destroy", "A.disable", "A.destroy", "A.heard", "D.heard",
                                    "E.Ping"));
    EXPECT_FALSE(bellRef);
    Frames(1);
    // D and E woke when added but start in their first frame; C was marked before that, so it dies
    // without a start line.
    EXPECT_THAT(Take(), ElementsAre("D.start", "E.start", "C.disable", "C.destroy"));
}

TEST_F(Events, AThrowingHandlerIsLoggedAtItsOwnerAndTheRestStillRun) {
    Event<> event;
    SceneObject& o = engine.CreateObject("Thrower");
    Ref<SceneObject> dead;
    // The empty handle makes this throw DeadRefError. The owner is an object here, not a
    // component.
    event.Add(o, [&] { (void)dead->Name(); });
    event.Add([] { Heard().push_back("after"); });
    ErrorLines errors;
    {
        ExpectErrors expected(1);
        event.Invoke();
    }
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_THAT(errors.lines[0], HasSubstr("Thrower"));
    EXPECT_THAT(Take(), ElementsAre("after"));
}

/// Run-wide state of the kind game code keeps in statics.
RunWide<int> gCounter{5};
RunWide<std::vector<std::string>> gNames;

// A plain TEST, since EngineTest would already hold the one engine that may exist.
TEST(EngineReset, RunWideValuesAndHandlesResetBetweenEnginesInOneProcess) {
    Ref<SceneObject> fromFirst;
    {
        Engine first;
        EXPECT_THROW(Engine second, std::logic_error) << "one engine at a time";
        EXPECT_EQ(*gCounter, 5);
        *gCounter = 9;
        gNames->push_back("x");
        fromFirst = Ref<SceneObject>(first.CreateObject("Old"));
        first.CreateObject("Runner").AddComponent<Recorder>();
        first.RunFrame(0.02);
        Random::Default().Reseed(99);
        Random::Default().NextBits();
        // Counter, names, random generator and time scale have now all left their starting values,
        // so the checks after the scope pass only through a reset.
        Time::SetTimeScale(0);
    }
    EXPECT_FALSE(Engine::Exists());
    EXPECT_EQ(*gCounter, 5);
    EXPECT_TRUE(gNames->empty());
    EXPECT_FALSE(fromFirst);

    Engine second;
    EXPECT_EQ(second.AllObjects(true).size(), 0u);
    SceneObject& fresh = second.CreateObject("New");
    EXPECT_FALSE(fromFirst) << "a new object in a reused slot is not the old one";
    EXPECT_EQ(second.Find("Old"), nullptr);
    EXPECT_EQ(second.Find("New"), &fresh);
    EXPECT_EQ(second.GetClock().frame, 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // A fresh generator gives the default seed's first value; equality shows that the reseed to 99
    // and the value drawn after it are undone.
    Random defaultSeeded;
    EXPECT_EQ(Random::Default().NextBits(), defaultSeeded.NextBits())
        << "the game's random numbers start over";
    Heard().clear();
}

}  // namespace
}  // namespace sl::test
