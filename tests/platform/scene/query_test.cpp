/*
 * Checks how objects are looked up, how messages reach component operations by name, and how
 * Instantiate copies a subtree. The small components here register fields or operations in a
 * static Describe, and the tests then use them through the engine: a message names an operation,
 * and a clone must carry over the field values. Recorders on the same objects log wakes and
 * messages, and Take returns that log, so order and silence can both be checked. Finding and
 * messaging depend on whether an object is active with all its ancestors, not on whether its
 * components are enabled or have woken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// Settings that point inside and outside its own subtree, for clone remapping.
class Linker final : public Component {
public:
    Ref<SceneObject> inner;
    Ref<SceneObject> outer;
    Ref<Recorder> part;
    std::vector<Ref<SceneObject>> list;
    float speed = 1;

    static void Describe(TypeInfo<Linker>& type) {
        type.Field("Inner", &Linker::inner)
            .Field("Outer", &Linker::outer)
            .Field("Part", &Linker::part)
            .Field("List", &Linker::list)
            .Field("Speed", &Linker::speed);
    }
};

/// A component whose engine base is not its first base.
class Watching final : public TransformWatcher, public Component {
public:
    int moves = 0;
    std::string said;

    static void Describe(TypeInfo<Watching>& type) {
        type.Field("Said", &Watching::said).Operation("Say", &Watching::Say);
    }
    void Say(std::string text) { said = std::move(text); }
    void OnTransformChanged() override { ++moves; }
};

/// Keeps what a message hands it.
class Holder final : public Component {
public:
    Ref<SceneObject> object;
    Ref<Recorder> recorder;
    static void Describe(TypeInfo<Holder>& type) {
        // The two operations differ in the reference type they accept, so the same argument has to
        // be converted differently for each.
        type.Operation("HoldObject", &Holder::HoldObject).Operation("HoldRecorder", &Holder::HoldRecorder);
    }
    void HoldObject(Ref<SceneObject> o) { object = o; }
    void HoldRecorder(Ref<Recorder> r) { recorder = r; }
};

/// Destroys its victim when pinged.
class Remover final : public Component {
public:
    // Must be set before the first Ping, which dereferences it without a check.
    SceneObject* victim = nullptr;
    static void Describe(TypeInfo<Remover>& type) { type.Operation("Ping", &Remover::Ping); }
    void Ping() { Engine::Current().DestroyImmediate(*victim); }
};

// Keeps the order of the input, so callers can check the order of a result as well as its content.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects) out.push_back(o->Name());
    return out;
}

class Finding : public EngineTest {};

TEST_F(Finding, ByTagSeesActiveObjectsOnly) {
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& hidden = Inactive("Hidden");
    SceneObject& inner = Child("Inner", hidden);
    SceneObject& player = engine.CreateObject("Player");
    // Inner is active itself but sits under an inactive parent, so it is tagged and still not
    // found until the parent is activated.
    for (SceneObject* o : {&a, &b, &inner}) o->SetTag("Enemy");
    b.SetActive(false);
    player.SetTag("Player");
    EXPECT_THAT(Names(engine.FindAllWithTag("Enemy")), ElementsAre("A"));

    b.SetActive(true);
    hidden.SetActive(true);
    // Changing the tag must move the object from one result to the other: it now counts as an
    // enemy, and the search for "Player" comes back empty.
    player.SetTag("Enemy");
    EXPECT_THAT(Names(engine.FindAllWithTag("Enemy")), UnorderedElementsAre("A", "B", "Inner", "Player"));
    EXPECT_THAT(engine.FindAllWithTag("Player"), IsEmpty());

    // An immediate destruction shows in the very next search, without waiting for a frame.
    // Deactivating the parent likewise takes Inner out again.
    engine.DestroyImmediate(a);
    hidden.SetActive(false);
    EXPECT_THAT(Names(engine.FindAllWithTag("Enemy")), UnorderedElementsAre("B", "Player"));
    EXPECT_EQ(engine.FindWithTag("Nobody"), nullptr);
}

TEST_F(Finding, TheTagListCanBeChangedWhileWalkingIt) {
    for (const char* name : {"A", "B", "C", "D"}) engine.CreateObject(name).SetTag("Crate");
    // Each deactivation removes an object from what this search would return. The loop must
    // therefore walk a list that these changes do not disturb, or some crates would be skipped and
    // stay active.
    for (SceneObject* o : engine.FindAllWithTag("Crate")) o->SetActive(false);
    EXPECT_THAT(engine.FindAllWithTag("Crate"), IsEmpty());
    EXPECT_THAT(Names(engine.AllObjects(false)), IsEmpty());
}

TEST_F(Finding, ActiveObjectsAreFoundBeforeTheyWake) {
    SceneObject& root = Inactive("Root");
    SceneObject& late = Child("Late", root);
    late.SetTag("Goal");
    late.AddComponent<Linker>();
    auto& first = Child("First", root).AddComponent<Recorder>();
    // First was created after Late, so it is moved to the front to wake before it.
    first.Object().SetSiblingIndex(0);
    // Runs while Late is already active but has not woken yet. Searches by tag, name and type must
    // find it at this moment, so that a wake can look up its siblings.
    first.onWake = [&](Recorder& r) {
        EXPECT_EQ(engine.FindWithTag("Goal"), &late);
        EXPECT_EQ(engine.Find("Late"), &late);
        EXPECT_EQ(engine.FindObjectOfType<Linker>(), late.GetComponent<Linker>());
        // The line in the log proves that the hook ran; without it the checks above could be
        // skipped unnoticed.
        r.Note("looked");
    };
    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("First.wake", "First.looked", "First.enable"));
}

TEST_F(Finding, ByTypeAndNameSeeActiveObjectsUnlessAskedForInactiveOnes) {
    SceneObject& on = engine.CreateObject("On");
    on.AddComponent<Linker>();
    SceneObject& off = Inactive("Off");
    SceneObject& deep = Child("Deep", off);
    deep.AddComponent<Linker>();
    auto& disabled = engine.CreateObject("Disabled").AddComponent<Linker>();
    disabled.SetEnabled(false);

    // The two are the ones on On and Disabled. The one on Deep is added only when inactive objects
    // are asked for, which makes three.
    EXPECT_EQ(engine.FindObjectsOfType<Linker>().size(), 2u) << "disabled components on active objects count";
    EXPECT_EQ(engine.FindObjectsOfType<Linker>(true).size(), 3u);
    EXPECT_EQ(engine.Find("Deep"), nullptr);
    EXPECT_EQ(engine.Find("Off/Deep"), nullptr);
    EXPECT_EQ(engine.Find("On"), &on);
    EXPECT_EQ(off.FindChild("Deep"), &deep) << "child and path look-ups include inactive objects";
    EXPECT_EQ(scene.FindPath("Off/Deep"), &deep);
    // The path goes up to Off and down again, so it ends at the object it started from.
    EXPECT_EQ(deep.FindChild("../Deep"), &deep);
    EXPECT_EQ(off.GetComponentInChildren<Linker>(), nullptr);
    EXPECT_EQ(off.GetComponentInChildren<Linker>(true), deep.GetComponent<Linker>());
}

TEST_F(Finding, TemplatesAreNeverFound) {
    auto crate = std::make_unique<SceneObject>("Crate");
    crate->SetTag("Loot");
    crate->AddComponent<Recorder>();
    // Add takes over ownership by move, so the plain pointer is noted first. It stays valid
    // because the library keeps this very object, not a copy.
    SceneObject* raw = crate.get();
    Ref<SceneObject> ref = engine.Templates().Add("Crate", std::move(crate));
    EXPECT_EQ(ref.Get(), raw);
    EXPECT_EQ(engine.Templates().Get("Crate"), ref);

    EXPECT_EQ(engine.Find("Crate"), nullptr);
    EXPECT_EQ(engine.FindWithTag("Loot"), nullptr);
    // Even a search that includes inactive objects must pass over templates.
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_THAT(engine.AllObjects(true), IsEmpty());
    // For an object in the scene, switching off and on would wake its recorder. A template keeps
    // the flag but notifies nothing.
    raw->SetActive(false);
    raw->SetActive(true);
    EXPECT_THAT(Take(), IsEmpty()) << "a template never wakes";
}

class Messages : public EngineTest {};

TEST_F(Messages, ReachEveryDeclaringComponentOfAnActiveObject) {
    SceneObject& root = Inactive("Root");
    SceneObject& target = Child("Target", root);
    SceneObject& sender = Child("Sender", root);
    sender.SetSiblingIndex(0);
    auto& on = target.AddComponent<Recorder>();
    auto& off = target.AddComponent<Recorder>();
    target.AddComponent<Linker>();
    on.label = "On";
    off.label = "Off";
    off.SetEnabled(false);
    // Sender is first among its siblings, so its message goes out when Target is active but not
    // yet woken. Both recorders log the Ping before On.wake, and Off receives it although it is
    // disabled. Linker declares no such operation and is passed over.
    sender.AddComponent<Recorder>().onWake = [&](Recorder&) { target.SendMessage("Ping"); };

    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Sender.wake", "On.Ping", "Off.Ping", "Sender.enable", "On.wake",
                                    "On.enable", "Off.wake"))
        << "an unwoken component gets the message";

    target.SendMessage("Say", Value("hi"));
    // An argument that the operation does not take is ignored. In the next line an unknown
    // operation name is simply without effect.
    target.SendMessage("Ping", Value(3));
    target.SendMessage("NoSuchOperation", Value("ignored"));
    EXPECT_THAT(Take(), ElementsAre("On.Say hi", "Off.Say hi", "On.Ping", "Off.Ping"));

    target.SetActive(false);
    target.SendMessage("Ping");
    EXPECT_THAT(Take(), ElementsAre("On.disable")) << "an inactive object gets nothing";
}

TEST_F(Messages, GoUpToAncestorsOrDownToActiveDescendants) {
    SceneObject& top = Inactive("Top");
    SceneObject& mid = Child("Mid", top);
    SceneObject& low = Child("Low", mid);
    SceneObject& off = Child("Off", mid);
    SceneObject& last = Child("Last", top);
    for (SceneObject* o : {&top, &mid, &low, &off, &last}) o->AddComponent<Recorder>();
    off.SetActive(false);
    top.SetActive(true);
    Take();

    // The message starts with the object itself and then climbs to the root.
    low.SendMessageUpwards("Ping");
    EXPECT_THAT(Take(), ElementsAre("Low.Ping", "Mid.Ping", "Top.Ping"));
    // Going down, a parent comes before its children and a branch is finished before the next
    // sibling. Off is inactive and is left out.
    top.BroadcastMessage("Ping");
    EXPECT_THAT(Take(), ElementsAre("Top.Ping", "Mid.Ping", "Low.Ping", "Last.Ping"));

    // A receiver that removes a later receiver: it is skipped, and nothing runs on freed memory.
    SceneObject& killer = Child("Killer", mid);
    // In front of Low, so that Low is destroyed after the broadcast began but before its own turn.
    killer.SetSiblingIndex(0);
    killer.AddComponent<Remover>().victim = &low;
    top.BroadcastMessage("Ping");
    // Low hears its disable and destroy in place of the Ping, and the broadcast still goes on to
    // Last. Killer has no recorder and so leaves no line.
    EXPECT_THAT(Take(), ElementsAre("Top.Ping", "Mid.Ping", "Low.disable", "Low.destroy", "Last.Ping"));
}

TEST_F(Messages, AnObjectArgumentIsPassedAsItselfNotByItsName) {
    SceneObject& parent = engine.CreateObject("Platform");
    Child("Player", parent);
    // Shares its name and parent with the child before it, so a path would lead to the other one.
    // Only a reference to the object itself can deliver this one.
    SceneObject& second = Child("Player", parent);
    auto& first = second.AddComponent<Recorder>();
    auto& other = second.AddComponent<Recorder>();
    auto& holder = engine.CreateObject("Holder").AddComponent<Holder>();
    Take();

    holder.Object().SendMessage("HoldObject", &second);
    EXPECT_EQ(holder.object.Get(), &second) << "not its namesake, found first by path";
    holder.Object().SendMessage("HoldRecorder", &other);
    EXPECT_EQ(holder.recorder.Get(), &other);
    // The operation wants a Recorder but gets an object that has two; the first is chosen, which
    // also replaces the other one held until now.
    holder.Object().SendMessage("HoldRecorder", &second);
    EXPECT_EQ(holder.recorder.Get(), &first) << "an object stands for its first fitting component";
    holder.Object().SendMessageUpwards("HoldObject", &other);
    EXPECT_EQ(holder.object.Get(), &second) << "a component stands for its object";
    {
        // The parent has no Recorder of its own, and those on its child do not count. The send
        // must report one error and leave the held reference as it was.
        ExpectErrors errors(1);
        holder.Object().SendMessage("HoldRecorder", &parent);
    }
    EXPECT_EQ(holder.recorder.Get(), &first) << "a misfit leaves the receiver alone";
}

// With another base in front, the Component part need not begin where the object begins. Calls and
// field access must convert between the two types rather than reinterpret an address.
TEST_F(Messages, ReachComponentsWhoseEngineBaseIsNotTheirFirstBase) {
    SceneObject& o = engine.CreateObject("Eye");
    auto& w = o.AddComponent<Watching>();
    o.SendMessage("Say", Value("seen"));
    EXPECT_EQ(w.said, "seen");
    EXPECT_EQ(w.Type().FindField("Said")->write(static_cast<const Component*>(&w)), Value("seen"));
}

class Cloning : public EngineTest {};

TEST_F(Cloning, IsDeepWithReferencesInsideTheCopyRemapped) {
    SceneObject& outside = engine.CreateObject("Outside");
    SceneObject& root = Inactive("Root");
    SceneObject& kid = Child("Kid", root);
    kid.GetTransform().SetLocalPosition({1, 2, 3});
    kid.SetTag("Part");
    auto& part = kid.AddComponent<Recorder>();
    part.SetEnabled(false);
    auto& link = root.AddComponent<Linker>();
    // The references cover both kinds: kid, part and the root lie inside the subtree to be copied,
    // while the outside object does not.
    link.inner = Ref<SceneObject>(kid);
    link.outer = Ref<SceneObject>(outside);
    link.part = Ref<Recorder>(part);
    link.list = {Ref<SceneObject>(kid), Ref<SceneObject>(outside), Ref<SceneObject>(root)};
    link.speed = 7;
    root.SetActive(true);
    Take();

    // The root is active, so its copy is too and wakes inside the call. Only the kid carries a
    // recorder, so its wake is the only line.
    SceneObject& copy = engine.Instantiate(root);
    EXPECT_THAT(Take(), ElementsAre("Kid.wake")) << "wakes at once; the disabled part gets no enable";
    ASSERT_NE(&copy, &root);
    SceneObject* copyKid = copy.FindChild("Kid");
    ASSERT_NE(copyKid, nullptr);
    EXPECT_NE(copyKid, &kid);
    EXPECT_EQ(copyKid->Tag(), "Part");
    EXPECT_EQ(copyKid->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    auto* copyLink = copy.GetComponent<Linker>();
    ASSERT_NE(copyLink, nullptr);
    // A reference into the original subtree must lead to the counterpart in the copy, and one to
    // the outside keeps its target. This holds for single fields and list entries alike, and for
    // the root itself, which becomes the copy.
    EXPECT_EQ(copyLink->inner.Get(), copyKid);
    EXPECT_EQ(copyLink->outer.Get(), &outside);
    EXPECT_EQ(copyLink->part.Get(), copyKid->GetComponent<Recorder>());
    ASSERT_EQ(copyLink->list.size(), 3u);
    EXPECT_EQ(copyLink->list[0].Get(), copyKid);
    EXPECT_EQ(copyLink->list[1].Get(), &outside);
    EXPECT_EQ(copyLink->list[2].Get(), &copy);
    EXPECT_EQ(copyLink->speed, 7);
    EXPECT_FALSE(copyKid->GetComponent<Recorder>()->Enabled());
    EXPECT_EQ(link.inner.Get(), &kid) << "the original is untouched";
}

TEST_F(Cloning, AtTheRootTheCopyStandsWhereTheOriginalStands) {
    SceneObject& holder = engine.CreateObject("Holder");
    // The holder moves, turns and doubles everything below it. The part's world scale is 2 * 1.5 =
    // 3 and it sits 2 units from the holder, so a copy at the root that merely kept the local
    // values would be visibly off.
    holder.GetTransform().SetPosition({10, 0, 0});
    holder.GetTransform().SetEulerAngles({0, 90, 0});
    holder.GetTransform().SetLocalScale(Vec3(2));
    SceneObject& part = Child("Part", holder);
    part.GetTransform().SetLocalPosition({0, 0, 1});
    part.GetTransform().SetLocalScale(Vec3(1.5f));

    SceneObject& loose = engine.Instantiate(part);
    EXPECT_EQ(loose.Parent(), nullptr);
    EXPECT_TRUE(ApproxEqual(loose.GetTransform().Position(), part.GetTransform().Position()));
    EXPECT_TRUE(ApproxEqual(loose.GetTransform().Rotation(), part.GetTransform().Rotation()));
    EXPECT_TRUE(ApproxEqual(loose.GetTransform().LossyScale(), part.GetTransform().LossyScale()));

    // The holder's transform applies to this copy as well, so the unchanged local values already
    // put it where the original is.
    SceneObject& placed = engine.Instantiate(part, &holder);
    EXPECT_EQ(placed.GetTransform().LocalPosition(), Vec3(0, 0, 1)) << "under a parent it keeps local values";
}

TEST_F(Cloning, ACloneOfAnInactiveObjectOrUnderAnInactiveParentIsUnwoken) {
    SceneObject& off = Inactive("Off");
    off.AddComponent<Recorder>();
    SceneObject& copy = engine.Instantiate(off);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_FALSE(copy.GetComponent<Recorder>()->HasWoken());

    SceneObject& live = engine.CreateObject("Live");
    live.AddComponent<Recorder>();
    Take();
    // The copy is active itself, as its original is, but its new parent is not. It stays silent
    // until the parent is activated and then wakes after it.
    SceneObject& under = engine.Instantiate(live, &off);
    EXPECT_EQ(under.Parent(), &off);
    EXPECT_THAT(Take(), IsEmpty());
    off.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Off.wake", "Off.enable", "Live.wake", "Live.enable"));
    // This copy was made before Live was placed under Off, so it has no child and only its own two
    // lines appear.
    copy.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Off.wake", "Off.enable"));
}

TEST_F(Cloning, ATemplateCloneWakesAtOnceAndTheTemplateNever) {
    auto crate = std::make_unique<SceneObject>("Crate");
    crate->AddComponent<Recorder>();
    Ref<SceneObject> tmpl = engine.Templates().Add("Crate", std::move(crate));
    // The template itself never wakes, yet its copy belongs to the scene and wakes before
    // Instantiate returns. Both copies keep the template's name, hence the identical lines.
    SceneObject& a = engine.Instantiate(*tmpl);
    SceneObject& b = engine.Instantiate(*tmpl);
    EXPECT_THAT(Take(), ElementsAre("Crate.wake", "Crate.enable", "Crate.wake", "Crate.enable"));
    EXPECT_NE(&a, &b);
    EXPECT_FALSE(tmpl->GetComponent<Recorder>()->HasWoken());
    // Counts the two copies and not the template.
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 2u);
}

}  // namespace
}  // namespace sl::test
