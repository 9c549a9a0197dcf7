/*
 * Checks how the engine loads, unloads and keeps scenes, and in what order components wake,
 * enable, start and are torn down around those events. A test stores recipes by name, asks for a
 * load and then runs frames, because the request itself changes nothing. The fixture's builder
 * looks up the recipe and fills the new scene, while recorders and the scene handlers write to one
 * shared log. Take hands over that log, so a test calls it after its setup to drop lines it does
 * not want to compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/scene/run_wide.h"
#include "recorder.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Wakes ahead of LevelBoss and of plain recorders: the lower WakeFirst value goes first, so -2
// precedes -1, and both precede a type that sets none.
class GameBoss final : public Recorder {
public:
    static void Describe(TypeInfo<GameBoss>& type) { type.Base<Recorder>().WakeFirst(-2); }
};

class LevelBoss final : public Recorder {
public:
    static void Describe(TypeInfo<LevelBoss>& type) { type.Base<Recorder>().WakeFirst(-1); }
};

/// One instance for the whole run, in the manner of the game's managers: the first to wake keeps
/// its object across loads, later copies remove theirs, and a lookup registers an unwoken one.
class Keeper final : public Component {
public:
    int state = 0;
    // Rises only on the registered instance, since a later copy leaves OnWake before it
    // subscribes.
    int loadsHeard = 0;

    static Keeper* Instance() {
        // While no Keeper exists this stores an empty reference, so the next call searches again
        // instead of remembering the miss.
        if (!*registered) *registered = Ref<Keeper>(Engine::Current().FindObjectOfType<Keeper>());
        return registered->Get();
    }
    void OnWake() override {
        Engine& engine = Engine::Current();
        // The comparison with this matters when a lookup registered the object before it woke.
        // Such an instance is already in the slot but must still go on to the setup below; only a
        // different object is a surplus copy.
        if (*registered && registered->Get() != this) {
            engine.Destroy(Object());
            return;
        }
        *registered = Ref<Keeper>(this);
        engine.DontDestroyOnLoad(Object());
        // Subscribing during the wake is early enough to hear the load that brought this object
        // in, because sceneLoaded is raised after the wakes.
        engine.Scenes().sceneLoaded.Add(*this, [this](Scene&, LoadMode) { ++loadsHeard; });
    }

    inline static RunWide<Ref<Keeper>> registered;
};

/// Reads the single instance while waking, before the instance itself has woken.
class EarlyReader final : public Component {
public:
    inline static Keeper* seen = nullptr;
    static void Describe(TypeInfo<EarlyReader>& type) { type.WakeFirst(-5); }
    void OnWake() override { seen = Keeper::Instance(); }
};

/// Scenes are built from recipes kept by name.
class SceneLoading : public EngineTest {
protected:
    using Recipe = std::function<void(Scene&)>;

    SceneLoading() {
        // Returning false is what makes a load fail. The name is looked up when the scene is
        // built, so a recipe has to be stored before the frame that carries out the load.
        engine.Scenes().SetBuilder([this](const std::string& name, Scene& s) {
            auto it = recipes.find(name);
            if (it == recipes.end()) {
                log::Error("no scene \"{}\"", name);
                return false;
            }
            it->second(s);
            return true;
        });
        // Logging scene events beside the recorders' own lines lets one list prove the order
        // between the two.
        engine.Scenes().sceneLoaded.Add([](Scene& s, LoadMode) { Heard().push_back("loaded " + s.Name()); });
        engine.Scenes().sceneUnloaded.Add(
            [](const std::string& name) { Heard().push_back("unloaded " + name); });
    }

    /// A root with a recorder, or a child of `parent` when given.
    static SceneObject& Add(Scene& s, const std::string& name, SceneObject* parent = nullptr) {
        // The object always enters the scene as a root and is moved under its parent afterwards.
        SceneObject& o = s.AddRoot(std::make_unique<SceneObject>(name));
        if (parent) o.SetParent(parent);
        return o;
    }
    static Recorder& Rec(Scene& s, const std::string& name, SceneObject* parent = nullptr) {
        return Add(s, name, parent).AddComponent<Recorder>();
    }

    std::map<std::string, Recipe> recipes;
};

TEST_F(SceneLoading, ALoadTakesEffectNextFrameWithSceneLoadedBetweenWakesAndStarts) {
    recipes["Level"] = [](Scene& s) {
        Recorder& root = Rec(s, "Root");
        Rec(s, "Kid", &root.Object());
    };
    // Old has woken and enabled but not started when the load is requested. The swap comes before
    // the starts of the next frame, so no Old.start appears among the expected lines.
    engine.CreateObject("Old").AddComponent<Recorder>();
    Take();

    engine.Scenes().LoadScene("Level");
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(engine.Find("Root"), nullptr);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Old.disable", "Old.destroy", "unloaded Test", "Root.wake", "Root.enable",
                                    "Kid.wake", "Kid.enable", "loaded Level", "Root.start", "Kid.start"));
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Level");
    EXPECT_NE(engine.Find("Root/Kid"), nullptr);
}

// Priority sorts components, not whole objects. C's GameBoss (-2) wakes first, then B's LevelBoss
// (-1), then the plain recorders in hierarchy order: A, C. D would be last, but G's wake has
// deactivated it, so it logs nothing.
TEST_F(SceneLoading, WakeOrderIsTypePriorityThenHierarchySkippingObjectsDeactivatedMeanwhile) {
    recipes["Level"] = [](Scene& s) {
        SceneObject& a = Rec(s, "A").Object();
        Add(s, "B", &a).AddComponent<LevelBoss>().label = "L";
        SceneObject& c = Rec(s, "C").Object();
        auto& boss = c.AddComponent<GameBoss>();
        boss.label = "G";
        boss.onWake = [](Recorder&) { Engine::Current().Find("D")->SetActive(false); };
        Rec(s, "D");
    };
    engine.Scenes().LoadScene("Level");
    Frames(1);
    Lines heard = Take();
    // Cuts the log just before the load event, leaving the starts out of the comparison.
    heard.resize(std::find(heard.begin(), heard.end(), "loaded Level") - heard.begin());
    EXPECT_THAT(heard, ElementsAre("unloaded Test", "G.wake", "G.enable", "L.wake", "L.enable", "A.wake",
                                   "A.enable", "C.wake", "C.enable"));
}

TEST_F(SceneLoading, AHeldLoadReportsExactlyNineTenthsUntilAllowed) {
    recipes["Next"] = [](Scene& s) { Rec(s, "Thing"); };
    auto load = engine.Scenes().LoadSceneAsync("Next");
    load->SetAllowActivation(false);
    EXPECT_EQ(load->Progress(), 0.0f) << "nothing happens inside the call";
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_EQ(load->Progress(), 0.9f);
        EXPECT_FALSE(load->IsDone());
        EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr) << "a held scene is not live";
    }
    EXPECT_THAT(Take(), IsEmpty());
    // Permission alone moves nothing: progress stays at 0.9 until the next frame activates the
    // scene.
    load->SetAllowActivation(true);
    EXPECT_EQ(load->Progress(), 0.9f);
    Frames(1);
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_THAT(Take(),
                ElementsAre("unloaded Test", "Thing.wake", "Thing.enable", "loaded Next", "Thing.start"));
}

TEST_F(SceneLoading, AdditiveLoadsKeepTheOthersAndUnloadRemovesOne) {
    recipes["Base"] = [](Scene& s) { Rec(s, "Floor"); };
    recipes["Extra"] = [](Scene& s) { Rec(s, "Lamp"); };
    engine.Scenes().LoadScene("Base");
    Frames(1);
    engine.Scenes().LoadScene("Extra", LoadMode::Additive);
    Frames(1);
    // An additive load does not change which scene is active.
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Base");
    EXPECT_NE(engine.Find("Floor"), nullptr);
    EXPECT_NE(engine.Find("Lamp"), nullptr);
    Take();

    engine.Scenes().UnloadScene("Extra");
    EXPECT_NE(engine.Find("Lamp"), nullptr) << "not inside the call";
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("Lamp.disable", "Lamp.destroy", "unloaded Extra"));
    EXPECT_EQ(engine.Find("Lamp"), nullptr);
    EXPECT_EQ(engine.Scenes().Find("Extra"), nullptr);
    EXPECT_NE(engine.Find("Floor"), nullptr);
}

TEST_F(SceneLoading, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    recipes["Base"] = [](Scene& s) { Rec(s, "Floor"); };
    recipes["Extra"] = [](Scene& s) {
        Rec(s, "Spawner").onDestroy = [](Recorder&) {
            Engine::Current().CreateObject("Debris").AddComponent<Recorder>();
        };
    };
    engine.Scenes().LoadScene("Base");
    Frames(1);
    engine.Scenes().LoadScene("Extra", LoadMode::Additive);
    Frames(1);
    // CreateObject puts new objects in the active scene, so Extra must be active for Debris to
    // land in the scene being unloaded.
    engine.Scenes().SetActiveScene(*engine.Scenes().Find("Extra"));
    Take();

    engine.Scenes().UnloadScene("Extra");
    Frames(1);
    // Debris gets its full wake and enable, then is torn down before the unload is reported. It
    // never reaches a start.
    EXPECT_THAT(Take(), ElementsAre("Spawner.disable", "Spawner.destroy", "Debris.wake", "Debris.enable",
                                    "Debris.disable", "Debris.destroy", "unloaded Extra"));
    EXPECT_EQ(engine.Find("Debris"), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Base");
}

TEST_F(SceneLoading, KeptObjectsSurviveASingleLoadWithTheirState) {
    recipes["One"] = [](Scene& s) {
        Rec(s, "Kept");
        Rec(s, "Left");
    };
    recipes["Two"] = [](Scene& s) { Rec(s, "New"); };
    engine.Scenes().LoadScene("One");
    Frames(1);
    SceneObject* kept = engine.Find("Kept");
    ASSERT_NE(kept, nullptr);
    engine.DontDestroyOnLoad(*kept);
    // The label is changed after the build, so finding "Mine" later shows the same component lived
    // on rather than being rebuilt.
    kept->GetComponent<Recorder>()->label = "Mine";
    Take();

    engine.Scenes().LoadScene("Two");
    Frames(1);
    // The kept recorder adds no line at all: it is neither disabled nor woken or started a second
    // time.
    EXPECT_THAT(Take(), ElementsAre("Left.disable", "Left.destroy", "unloaded One", "New.wake", "New.enable",
                                    "loaded Two", "New.start"));
    EXPECT_EQ(engine.Find("Kept"), kept);
    EXPECT_EQ(kept->GetComponent<Recorder>()->label, "Mine");
    EXPECT_TRUE(kept->GetScene()->IsPersistent());
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Two");
}

TEST_F(SceneLoading, AFailedLoadLeavesTheRunningSceneInPlace) {
    engine.CreateObject("Here").AddComponent<Recorder>();
    Take();
    std::shared_ptr<SceneLoad> load;
    {
        // The frame has to run inside this scope, since the builder logs its one error when the
        // load is carried out, not when it is requested.
        ExpectErrors errors(1);
        load = engine.Scenes().LoadSceneAsync("Missing");
        Frames(1);
    }
    EXPECT_TRUE(load->Failed());
    // A failed load also counts as done, so IsDone alone does not tell success from failure.
    EXPECT_TRUE(load->IsDone());
    // The frame otherwise runs as usual, and the object made beforehand gets its start.
    EXPECT_THAT(Take(), ElementsAre("Here.start"));
    EXPECT_EQ(engine.Scenes().ActiveScene(), &scene);
}

// Doomed subscribes on enable and is then marked by Judge's wake. Its teardown waits until after
// the starts, yet from the mark onward it gets neither the event nor a start. Fine, subscribed in
// the same way, gets both.
TEST_F(SceneLoading, AnObjectMarkedWhileTheSceneWakesHearsNoSceneLoaded) {
    recipes["Level"] = [](Scene& s) {
        Rec(s, "Doomed").onEnable = [](Recorder& r) {
            // The recorder is passed as the owner of the subscription, which lets the engine skip
            // the handler once that recorder is marked.
            Engine::Current().Scenes().sceneLoaded.Add(r, [&r](Scene&, LoadMode) { r.Note("heard load"); });
        };
        Rec(s, "Judge").onWake = [](Recorder&) {
            Engine::Current().Destroy(*Engine::Current().Find("Doomed"));
        };
        Rec(s, "Fine").onEnable = [](Recorder& r) {
            Engine::Current().Scenes().sceneLoaded.Add(r, [&r](Scene&, LoadMode) { r.Note("heard load"); });
        };
    };
    engine.Scenes().LoadScene("Level");
    Frames(1);
    EXPECT_THAT(Take(),
                ElementsAre("unloaded Test", "Doomed.wake", "Doomed.enable", "Judge.wake", "Judge.enable",
                            "Fine.wake", "Fine.enable", "loaded Level", "Fine.heard load", "Judge.start",
                            "Fine.start", "Doomed.disable", "Doomed.destroy"));
}

TEST_F(SceneLoading, OneRunWideInstanceSurvivesLoadsAndLaterCopiesRemoveThemselves) {
    auto manager = [](Scene& s, const std::string& sound) {
        SceneObject& m = Add(s, "Manager");
        m.AddComponent<Keeper>();
        // Sound is a child of the manager, so it shares its fate: kept with the first one, removed
        // with a later copy. Stuff is a separate root and goes with its scene.
        Rec(s, "Sound", &m).label = sound;
        Rec(s, "Stuff");
    };
    recipes["One"] = [&](Scene& s) {
        manager(s, "Sound1");
        // EarlyReader has priority -5 and so wakes before the Keeper, which makes its lookup the
        // one that fills the slot.
        Add(s, "Early").AddComponent<EarlyReader>();
    };
    recipes["Two"] = [&](Scene& s) { manager(s, "Sound2"); };

    std::size_t objects = engine.AllObjects(true).size();
    // The second call covers the state the first one leaves behind, an empty reference already
    // stored.
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_EQ(engine.AllObjects(true).size(), objects) << "a lookup never creates";

    engine.Scenes().LoadScene("One");
    Frames(1);
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(EarlyReader::seen, first) << "found and registered before it woke";
    EXPECT_TRUE(first->Object().GetScene()->IsPersistent());
    EXPECT_EQ(first->loadsHeard, 1);
    first->state = 42;
    Take();

    engine.Scenes().LoadScene("Two");
    Frames(1);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>(true), std::vector<Keeper*>{first});
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->state, 42);
    // One for each scene loaded: the subscription made in the first wake is still in force, and
    // the second scene's copy added none.
    EXPECT_EQ(first->loadsHeard, 2);
    Lines heard = Take();
    // The copy removes its manager while waking, which keeps the child from being enabled or
    // started. Whether the child woke is left open here.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Sound2.enable"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Sound2.start"), 0);
    std::vector<std::string> sounds;
    // The name filter leaves out the Stuff recorder that scene Two brought in.
    for (Recorder* r : engine.FindObjectsOfType<Recorder>(true)) {
        if (r->Object().Name() == "Sound") sounds.push_back(r->Label());
    }
    EXPECT_THAT(sounds, ElementsAre("Sound1"));
}

}  // namespace
}  // namespace sl::test
