/*
 * Writes small JSON projects into a scratch folder and checks what the scene loader makes of them.
 * Project settings come first, since they define the layers, tags and inputs that scene files
 * name; scenes and templates are then either loaded through the engine, which wakes them, or built
 * into a Scene object, which does not. Probe and Marker show what reached their fields, Wakes
 * records who woke and in what order, and LogLines collects the messages. Bad input must give an
 * error line that names the place, and leave the running scene and settings as they were.
 */
#include "platform/scene/scene_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

/// A picture named in level data; reading it asks whether the picture exists.
struct PictureName {
    std::string name;
};

// Level data uses the names in EnumNames, not these enumerators or their numbers: a Pace of 1 is
// an error.
enum class Speed { Slow, Fast };

}  // namespace

template <>
struct EnumNames<Speed> {
    static constexpr std::pair<std::string_view, Speed> kNames[] = {{"SPEED_SLOW", Speed::Slow},
                                                                    {"SPEED_FAST", Speed::Fast}};
};

template <>
struct FieldCodec<PictureName> {
    static bool Read(const Value& v, PictureName& out, FieldReader& r) {
        if (!v.IsString()) return r.Error("expected a picture name"), false;
        out.name = v.AsString();
        // A missing picture still gives a read field. CheckAll counts it as an error, while
        // loading in play only warns.
        r.CheckAsset("picture", out.name);
        return true;
    }
    static Value Write(const PictureName& p) { return p.name; }
    static void Remap(PictureName&, const RefRemap&) {}
};

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Shared by the whole process and filled by Probe and Manager; SetUp empties it, because an
// earlier test's wakes would otherwise still be in it.
std::vector<std::string>& Wakes() {
    static std::vector<std::string> wakes;
    return wakes;
}

// Has no OnWake, so it leaves nothing in Wakes; tests use it as the typed target of a reference
// and to see which template values survive.
class Marker final : public Component {
public:
    int Value = 0;
    std::string Label;
    // The quoted names are the keys that scene files use for these members.
    static void Describe(TypeInfo<Marker>& type) {
        type.Field("Value", &Marker::Value).Field("Label", &Marker::Label);
    }
};

/// Holds one reference of each kind and notes, when it wakes, what they point at.
class Probe final : public Component {
public:
    Ref<SceneObject> Target;
    Ref<Marker> Mark;
    Ref<SceneObject> Child;
    Ref<SceneObject> Spawn;
    std::vector<Ref<SceneObject>> List;
    float Delay = 0;
    PictureName Picture;
    Speed Pace = Speed::Slow;
    LayerMask Hits;
    // Not registered in Describe, so a scene file cannot set it; a key by that name is an unknown
    // field.
    std::vector<std::string> SeenAtWake;

    static void Describe(TypeInfo<Probe>& type) {
        type.Field("Target", &Probe::Target)
            .Field("Mark", &Probe::Mark)
            .Field("Child", &Probe::Child)
            .Field("Spawn", &Probe::Spawn)
            .Field("List", &Probe::List)
            .Field("Delay", &Probe::Delay)
            .Field("Picture", &Probe::Picture)
            .Field("Pace", &Probe::Pace)
            .Field("Hits", &Probe::Hits);
    }

    void OnWake() override {
        Wakes().push_back(Object().Path());
        auto path = [](const SceneObject* o) { return o ? o->Path() : std::string("none"); };
        // Fixed order: Target, Mark, Child, Spawn, then the entries of List. An unset reference
        // becomes "none", so the positions hold.
        SeenAtWake = {path(Target.Get()), Mark ? path(&Mark->Object()) : "none", path(Child.Get()),
                      path(Spawn.Get())};
        for (const auto& item : List) SeenAtWake.push_back(path(item.Get()));
    }
};

class Manager final : public Component {
public:
    // A negative priority puts Manager ahead of types that declare none, wherever it stands in the
    // file.
    static void Describe(TypeInfo<Manager>& type) { type.WakeFirst(-10); }
    void OnWake() override { Wakes().push_back("Manager " + Object().Path()); }
};

/// Every error and warning line written while it lives.
class LogLines {
public:
    LogLines() {
        // Captures this, so the destructor removes the observer before the vectors go. It clears
        // rather than restores, so one collector must end before the next begins.
        log::SetObserver([this](log::Level level, std::string_view text) {
            if (level == log::Level::Error) errors.emplace_back(text);
            if (level == log::Level::Warn) warnings.emplace_back(text);
        });
    }
    ~LogLines() { log::SetObserver({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

/// A fresh folder for one test, removed afterwards. Throws rather than fall back to the working folder.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the
        // real path afterwards.
        std::string pattern = testing::TempDir() + "sl-scenes-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ~TempFolder() {
        // Takes the report of a failed removal, which would otherwise be thrown out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Tests rely on these numbers: Platforms is 8, Player is 9, and the two do not collide. Fire has
// no inputs and Zoom only an analog one, to show that empty and absent lists are accepted.
constexpr const char* kSettings = R"({"version": 1, "tags": ["Player", "Door"],
    "layers": {"0": "Default", "8": "Platforms", "9": "Player"},
    "ignoreCollisions": [["Player", "Platforms"]],
    "input": {"buttons": {"Jump": ["Space", "Pad A"], "Fire": []},
              "axes": {"Horizontal": {"negative": ["Left"], "positive": ["Right", "D"], "analog": ["-Pad LeftX"]},
                       "Zoom": {"analog": ["Mouse Wheel"]}}}})";

/// A running engine over a content folder of its own, with the builders installed.
class SceneFileTest : public testing::Test {
protected:
    // Types are registered before any scene is read, since a component name that is not registered
    // is an error. The settings are loaded before Install, and if that fails the test body does
    // not run.
    void SetUp() override {
        TypeRegistry::Get().Add<Marker>();
        TypeRegistry::Get().Add<Probe>();
        TypeRegistry::Get().Add<Manager>();
        Wakes().clear();
        Write("Settings/project.json", kSettings);
        ASSERT_TRUE(files_.LoadProjectSettings(engine_));
        files_.Install(engine_);
    }
    // Creates the parent folders itself. A failed ASSERT leaves only this helper; the test is
    // marked failed but runs on.
    void Write(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(CreateFolders((content_ / relative).parent_path()));
        ASSERT_TRUE(WriteFileAtomic(content_ / relative, text));
    }
    // A frame follows the request, so tests look at the result only once the engine has run.
    void Load(const std::string& scene) {
        engine_.Scenes().LoadScene(scene);
        engine_.RunFrame(0.02);
    }
    // Takes objects separated by commas and puts them in the list; TemplateOf takes exactly one
    // object, under the key object.
    static std::string SceneOf(const std::string& objects) {
        return R"({"version": 1, "objects": [)" + objects + "]}";
    }
    static std::string TemplateOf(const std::string& object) {
        return R"({"version": 1, "object": )" + object + "}";
    }

    // Order matters: content_ is built from folder_ and files_ from content_. Destruction runs
    // backwards, so the folder is removed only after files_ and engine_ are gone.
    TempFolder folder_;
    fs::path content_ = folder_.Path() / "content";
    Engine engine_;
    SceneFiles files_{content_};
};

// Objects whose every problem must be found: each case makes exactly one error line that starts
// with where it is, and the scene that was running stays.
TEST_F(SceneFileTest, EachBadInputIsOneErrorNamingFileObjectAndFieldAndTheRunningSceneStays) {
    Write("Scenes/Good.json", SceneOf(R"({"name": "Level", "children": [{"name": "Floor"}]})"));
    // Loop includes itself, Ping and Pong include each other, and Broken has a bad field. They
    // matter only when a case uses them, so loading Good still works.
    Write("Templates/Loop.json", TemplateOf(R"({"name": "Loop", "template": "Loop"})"));
    Write("Templates/Ping.json", TemplateOf(R"({"name": "Ping", "template": "Pong"})"));
    Write("Templates/Pong.json", TemplateOf(R"({"name": "Pong", "template": "Ping"})"));
    Write("Templates/Broken.json",
          TemplateOf(R"({"name": "Broken", "components": [{"type": "Probe", "Delay": "soon"}]})"));
    Load("Good");
    ASSERT_EQ(engine_.Scenes().ActiveScene()->Name(), "Good");

    // 100001 zeros where scale takes three numbers: the whole list must still give just one error.
    std::string longList = "[0";
    for (int i = 0; i < 100000; ++i) longList += ", 0";
    longList += "]";
    // The brackets balance but go 10000 lists deep, so only a nesting limit can turn them down;
    // without one a recursive parser could exhaust the stack.
    std::string deep = std::string(10000, '[') + std::string(10000, ']');

    struct Case {
        std::string door;      // the object Level/Door, or the whole file when it starts with '!'
        std::string expected;  // how the error line starts
        std::string scene = "Bad";
    };
    const std::string at = "Scenes/Bad.json: Level/Door: ";
    // Paths without dots start at a root name, those with .. at the object itself, so
    // ../../Nothing from Level/Door looks among the roots. 1e300 fits a double and is still
    // refused, as is 1e999, which does not. For Ping the error sits in Pong.json: Door includes
    // Ping, Ping includes Pong, and Pong asks for Ping again. The last three cases have no door
    // and try scene names instead.
    const Case cases[] = {
        {R"({"name": "Door", "components": [{"type": "Nope"}]})",
         at + "components: unknown component type \"Nope\""},
        {R"({"name": "Door", "components": [{"type": "Probe", "Bogus": 1}]})",
         at + "Probe.Bogus: unknown field"},
        {R"({"name": "Door", "layer": "Nowhere"})", at + "layer: unknown layer \"Nowhere\""},
        {R"({"name": "Door", "tag": "Nobody"})", at + "tag: unknown tag \"Nobody\""},
        {R"({"name": "Door", "template": "Missing"})", at + "template: unknown template \"Missing\""},
        {R"({"name": "Door", "components": [{"type": "Probe", "Target": "Level/Nothing"}]})",
         at + "Probe.Target: no object at \"Level/Nothing\""},
        {R"({"name": "Door", "components": [{"type": "Probe", "Target": "../../Nothing"}]})",
         at + "Probe.Target: no object at \"../../Nothing\""},
        {R"({"name": "Door", "components": [{"type": "Probe", "Target": "template:Missing"}]})",
         at + "Probe.Target: unknown template \"Missing\""},
        {R"({"name": "Door", "components": [{"type": "Probe", "Mark": "Level"}]})",
         at + "Probe.Mark: \"Level\": the object has no fitting component"},
        {R"({"name": "Door", "position": [1e300, 0, 0]})", at + "position: expected finite numbers"},
        {R"({"name": "Door", "position": [1e999, 0, 0]})", at + "position: expected finite numbers"},
        {R"({"name": "Door", "components": [{"type": "Probe", "Delay": -2.5E+400}]})",
         at + "Probe.Delay: not a finite number"},
        {R"({"name": "Door", "components": [{"type": "Probe", "Pace": "SPEED_WARP"}]})",
         at + "Probe.Pace: unknown member \"SPEED_WARP\""},
        {R"({"name": "Door", "components": [{"type": "Probe", "Pace": 1}]})",
         at + "Probe.Pace: expected a member name"},
        {R"({"name": "Door", "components": [{"type": "Probe", "Hits": ["Platforms", "Lava"]}]})",
         at + "Probe.Hits: unknown layer \"Lava\""},
        {R"({"name": "Door", "components": [{"type": "Probe", "Hits": "Platforms"}]})",
         at + "Probe.Hits: expected a list of layer names"},
        {R"({"name": "Door", "components": [{"type": "Probe", "Picture": "../../secret.png"}]})",
         at + "Probe.Picture: picture name \"../../secret.png\" refused"},
        {R"({"name": "Door", "components": [{"type": "Probe", "Picture": "/etc/passwd"}]})",
         at + "Probe.Picture: picture name \"/etc/passwd\" refused"},
        {R"({"name": "Door", "components": [{"type": "Probe", "Picture": "a\\..\\b.png"}]})",
         at + "Probe.Picture: picture name \"a\\..\\b.png\" refused"},
        {R"({"name": "Door", "components": [{"type": "Probe", "Picture": "x\u0000.png"}]})",
         at + "Probe.Picture: picture name"},
        {R"({"name": "Door", "scale": )" + longList + "}", at + "scale: expected a list of 3 numbers"},
        {R"({"name": "Door", "components": [{"type": "Probe", "Delay": "slow"}]})",
         at + "Probe.Delay: expected a number"},
        {R"({"name": "Door", "components": [{"type": "Probe", "enabled": "yes"}]})",
         at + "Probe.enabled: expected true or false"},
        {R"({"name": "Door", "components": {"type": "Probe"}})", at + "components: expected a list"},
        {R"({"name": "Door", "colour": "red"})", at + "colour: unknown key"},
        {R"({"name": 5})", "Scenes/Bad.json: Level/#0: name: every object needs a name"},
        {R"({"name": "Door", "template": "../Scenes/Good"})",
         at + "template: template name \"../Scenes/Good\" refused"},
        {R"({"name": "Door", "template": "Loop"})",
         "Templates/Loop.json (used by Scenes/Bad.json): Level/Door: template: template \"Loop\" includes "
         "itself"},
        {R"({"name": "Door", "template": "Ping"})",
         "Templates/Pong.json (used by Scenes/Bad.json): Level/Door: template: template \"Ping\" includes "
         "itself"},
        {R"({"name": "Door", "template": "Broken"})",
         "Templates/Broken.json (used by Scenes/Bad.json): Level/Door: Probe.Delay: expected a number"},
        {R"({"name": "Door", "position": )" + deep + "}",
         "Scenes/Bad.json: malformed JSON: nesting deeper than"},
        {R"(!{"version": 1, "objects": [{"name": "Level", "children": [)",
         "Scenes/Bad.json: malformed JSON: "},
        {R"(!{"version": 2, "objects": []})", "Scenes/Bad.json: version: expected version 1"},
        {R"(!{"version": 1, "objects": {}})", "Scenes/Bad.json: objects: expected a list of objects"},
        {"", "scene name \"../Settings/project\" refused", "../Settings/project"},
        {"", "scene name \"/etc/passwd\" refused", "/etc/passwd"},
        {"", "Scenes/Absent.json: no such scene", "Absent"},
    };
    for (const Case& c : cases) {
        // Cut to 120 characters because some cases carry huge lists.
        SCOPED_TRACE(c.door.substr(0, 120) + " " + c.scene);
        if (!c.door.empty()) {
            // A leading ! means the text is the whole file; it is cut off before writing.
            // Otherwise the door becomes a child of Level, which gives the path Level/Door.
            Write("Scenes/Bad.json", c.door.front() == '!'
                                         ? c.door.substr(1)
                                         : SceneOf(R"({"name": "Level", "children": [)" + c.door + "]}"));
        }
        LogLines lines;
        {
            test::ExpectErrors expected(1);
            Load(c.scene);
        }
        ASSERT_EQ(lines.errors.size(), 1u);
        EXPECT_THAT(lines.errors[0], StartsWith(c.expected));
        EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Good");
        EXPECT_NE(engine_.Find("Level/Floor"), nullptr);
        EXPECT_EQ(engine_.Find("Level/Door"), nullptr);
    }
    EXPECT_TRUE(Wakes().empty()) << "nothing of a failed load wakes";
}

TEST_F(SceneFileTest, TemplatesAreOverriddenComponentsByTypeAndChildrenByName) {
    Write("Templates/Platform.json",
          TemplateOf(R"({"name": "Platform", "layer": "Platforms", "scale": [2, 1, 2],
        "components": [{"type": "Marker", "Value": 1, "Label": "base"}, {"type": "Probe", "Delay": 2}],
        "children": [{"name": "Top", "components": [{"type": "Marker", "Value": 5}]}, {"name": "Side"}]})"));
    // Rests on Platform and changes only the tag and the Probe delay.
    Write("Templates/Moving.json", TemplateOf(R"({"name": "Moving", "template": "Platform", "tag": "Door",
        "components": [{"type": "Probe", "Delay": 3}]})"));
    // Built straight from text, without a load or a frame, so nothing wakes, as the last check
    // confirms.
    Scene scene("Inline", 100);
    ASSERT_TRUE(files_.BuildFromText(SceneOf(R"(
        {"name": "Ledge", "template": "Platform", "position": [0, 1, 20],
         "components": [{"type": "Marker", "Value": 7}, {"type": "Marker", "Value": 8}],
         "children": [{"name": "Top", "position": [0, 2, 0]}, {"name": "Extra"}]},
        {"name": "Lift", "template": "Moving", "active": false})"),
                                     "inline.json", scene));
    ASSERT_EQ(scene.RootCount(), 2u);

    SceneObject& ledge = scene.Root(0);
    EXPECT_EQ(ledge.Name(), "Ledge");
    EXPECT_EQ(ledge.Layer(), 8);
    EXPECT_EQ(ledge.GetTransform().LocalPosition(), Vec3(0, 1, 20));
    EXPECT_EQ(ledge.GetTransform().LocalScale(), Vec3(2, 1, 2));
    // The first Marker lands on the template's, keeping what it does not set; the second is added.
    std::vector<Marker*> markers = ledge.GetComponents<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    // Ledge sets Value to 7 and the template's 1 gives way; Label is not set, so "base" stays.
    EXPECT_EQ(markers[0]->Value, 7);
    EXPECT_EQ(markers[0]->Label, "base");
    EXPECT_EQ(markers[1]->Value, 8);
    ASSERT_NE(ledge.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(ledge.GetComponent<Probe>()->Delay, 2);
    // Top matches the template's Top by name and is changed in place; Extra matches nothing and
    // goes after the template's two.
    ASSERT_EQ(ledge.ChildCount(), 3u);
    EXPECT_EQ(ledge.Child(0).Name(), "Top");
    EXPECT_EQ(ledge.Child(0).GetTransform().LocalPosition(), Vec3(0, 2, 0));
    ASSERT_NE(ledge.Child(0).GetComponent<Marker>(), nullptr);
    EXPECT_EQ(ledge.Child(0).GetComponent<Marker>()->Value, 5);
    EXPECT_EQ(ledge.Child(1).Name(), "Side");
    EXPECT_EQ(ledge.Child(2).Name(), "Extra");

    // A template made of a template: each layer overrides the one below.
    SceneObject& lift = scene.Root(1);
    EXPECT_EQ(lift.Name(), "Lift");
    EXPECT_EQ(lift.Tag(), "Door");
    EXPECT_EQ(lift.Layer(), 8);
    EXPECT_FALSE(lift.ActiveSelf());
    // Platform says 2 and Moving says 3: the nearer template wins.
    EXPECT_EQ(lift.GetComponent<Probe>()->Delay, 3);
    EXPECT_EQ(lift.GetComponent<Marker>()->Value, 1);
    EXPECT_EQ(lift.ChildCount(), 2u);
    EXPECT_TRUE(Wakes().empty());
}

TEST_F(SceneFileTest, EveryKindOfReferenceIsResolvedBeforeAnythingWakes) {
    // The coin template refers to itself: that is no inclusion, and points at the template object.
    Write("Templates/Coin.json", TemplateOf(R"({"name": "Coin", "components": [{"type": "Marker", "Value": 9},
        {"type": "Probe", "Spawn": "template:Coin", "Target": "Coin/Shine", "Child": "./Shine"}],
        "children": [{"name": "Shine"}]})"));
    // From Plate, ../Door is its sibling, ./Knob its child, .. is Level and ../../Other goes past
    // Level to the roots; Level/Door and Other start from a root name.
    Write("Scenes/Refs.json", SceneOf(R"(
        {"name": "Level", "children": [
            {"name": "Door", "components": [{"type": "Marker"}]},
            {"name": "Plate", "children": [{"name": "Knob"}],
             "components": [{"type": "Probe", "Target": "Level/Door", "Mark": "../Door", "Child": "./Knob",
                             "Spawn": "template:Coin", "List": ["Other", "../../Other", "..", null]}]}]},
        {"name": "Other"})"));
    Load("Refs");
    ASSERT_EQ(engine_.Scenes().ActiveScene()->Name(), "Refs");

    auto* probe = engine_.Find("Level/Plate")->GetComponent<Probe>();
    // Read inside OnWake, so these prove that all references were set by then, including Other,
    // which comes later in the file than Plate. A template's path is just its name, as it has no
    // parent.
    EXPECT_THAT(probe->SeenAtWake, ElementsAre("Level/Door", "Level/Door", "Level/Plate/Knob", "Coin",
                                               "Other", "Other", "Level", "none"));

    // The template lives outside every scene and never wakes; it is cloned as it is.
    SceneObject& coin = *probe->Spawn;
    EXPECT_EQ(coin.GetScene(), nullptr);
    EXPECT_FALSE(coin.GetComponent<Marker>()->HasWoken());
    auto* coinProbe = coin.GetComponent<Probe>();
    // Points at the template object itself, not at another copy; taken as inclusion it would have
    // no end.
    EXPECT_EQ(coinProbe->Spawn.Get(), &coin);
    EXPECT_EQ(coinProbe->Target.Get(), coin.FindChild("Shine"));
    EXPECT_EQ(coinProbe->Child.Get(), coin.FindChild("Shine"));
    SceneObject& clone = engine_.Instantiate(coin);
    EXPECT_TRUE(clone.GetComponent<Marker>()->HasWoken());
    EXPECT_EQ(clone.GetComponent<Marker>()->Value, 9);
}

TEST_F(SceneFileTest, ALoadedSceneWakesByTypePriorityThenParentsFirstInFileOrder) {
    Write("Scenes/Order.json", SceneOf(R"(
        {"name": "A", "components": [{"type": "Probe"}], "children": [
            {"name": "A1", "components": [{"type": "Probe"}], "children": [{"name": "A1a", "components": [{"type": "Probe"}]}]},
            {"name": "A2", "components": [{"type": "Probe"}]}]},
        {"name": "B", "components": [{"type": "Probe"}, {"type": "Manager"}]})"));
    Load("Order");
    // Manager goes first by priority, though it is the last component of the last object. The
    // Probes follow parent before child and finish A's whole subtree before B.
    EXPECT_THAT(Wakes(), ElementsAre("Manager B", "A", "A/A1", "A/A1/A1a", "A/A2", "B"));
}

TEST_F(SceneFileTest, CheckAllLoadsEveryFileWithoutWakingAndCountsItsErrors) {
    Write("Scenes/Fine.json",
          SceneOf(R"({"name": "Lamp", "components": [{"type": "Probe", "Picture": "lamp.png"}]})"));
    Write("Scenes/Typo.json", SceneOf(R"({"name": "Lamp", "components": [{"type": "Probe", "Dely": 1}]})"));
    Write("Scenes/Dark.json",
          SceneOf(R"({"name": "Lamp", "components": [{"type": "Probe", "Picture": "gone.png"}]})"));
    Write("Templates/Odd.json", TemplateOf(R"({"name": "Odd", "components": [{"type": "Unheard"}]})"));
    // Turns down the picture gone.png, so Dark fails while Fine, with lamp.png, passes.
    files_.SetAssetCheck(
        [](std::string_view kind, std::string_view name) { return kind == "picture" && name != "gone.png"; });
    EXPECT_THAT(files_.SceneNames(), ElementsAre("Dark", "Fine", "Typo"));
    {
        // The block ends this collector and the expected error count before the play part below,
        // which sets up a collector of its own.
        LogLines lines;
        test::ExpectErrors expected(3);
        // One each from Dark, Typo and Odd, scenes before templates; Fine adds none. Odd is found
        // although no scene uses it.
        EXPECT_EQ(files_.CheckAll(engine_), 3);
        EXPECT_THAT(
            lines.errors,
            ElementsAre(StartsWith("Scenes/Dark.json: Lamp: Probe.Picture: missing picture \"gone.png\""),
                        StartsWith("Scenes/Typo.json: Lamp: Probe.Dely: unknown field"),
                        StartsWith("Templates/Odd.json: Odd: components: unknown component type")));
    }
    EXPECT_TRUE(Wakes().empty());
    EXPECT_EQ(engine_.Scenes().ActiveScene(), nullptr);

    // In play a missing picture is only a warning: the scene still loads.
    LogLines lines;
    Load("Dark");
    ASSERT_NE(engine_.Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Dark");
    EXPECT_THAT(lines.warnings,
                ElementsAre(StartsWith("Scenes/Dark.json: Lamp: Probe.Picture: missing picture")));
}

TEST_F(SceneFileTest, EnumerationsAreMemberNamesAndMasksListsOfLayerNames) {
    Scene scene("Inline", 100);
    ASSERT_TRUE(files_.BuildFromText(SceneOf(R"(
        {"name": "A", "components": [{"type": "Probe", "Pace": "SPEED_FAST", "Hits": ["Player", "Platforms"]}]},
        {"name": "B", "components": [{"type": "Probe", "Hits": ["Platforms", "Everything"]}]},
        {"name": "C", "components": [{"type": "Probe", "Hits": []}]})"),
                                     "inline.json", scene));
    const Probe& a = *scene.Root(0).GetComponent<Probe>();
    EXPECT_EQ(a.Pace, Speed::Fast);
    // Player is layer 9 and Platforms 8, so the mask is 512 + 256 = 768, whatever order the names
    // come in.
    EXPECT_EQ(a.Hits, LayerMask{(1u << 8) | (1u << 9)});
    // Everything is no layer of the project but a reserved name that sets the whole mask, so
    // Platforms beside it makes no difference.
    EXPECT_EQ(scene.Root(1).GetComponent<Probe>()->Hits, LayerMask::Everything());
    EXPECT_EQ(scene.Root(2).GetComponent<Probe>()->Hits, LayerMask{});
    EXPECT_EQ(scene.Root(2).GetComponent<Probe>()->Pace, Speed::Slow);
}

TEST_F(SceneFileTest, AbsurdSizesAreRefusedWithoutBuildingThem) {
    Write("Scenes/Huge.json", SceneOf(R"({"name": "Level"})"));
    // 64 << 20 is 67108864 bytes, and the added one puts the file just over the limit.
    fs::resize_file(content_ / "Scenes/Huge.json", (std::uintmax_t(64) << 20) + 1);  // sparse: costs no disk
    // Ten copies of a template of ten copies, six deep: a million objects from a few lines.
    for (int level = 0; level < 6; ++level) {
        // T0 has ten plain children, and each child of T1 to T5 includes the template one level
        // down. T5 would come to 10 + 100 + ... + 1000000 = 1111110 objects below its root, well
        // past 250000.
        std::string children;
        for (int i = 0; i < 10; ++i) {
            if (i > 0) children += ", ";
            children +=
                R"({"name": "C)" + std::to_string(i) + "\"" +
                (level == 0 ? std::string() : R"(, "template": "T)" + std::to_string(level - 1) + "\"") + "}";
        }
        Write("Templates/T" + std::to_string(level) + ".json",
              TemplateOf(R"({"name": "T", "children": [)" + children + "]}"));
    }
    Write("Scenes/Swarm.json", SceneOf(R"({"name": "Level", "template": "T5"})"));

    const std::pair<const char*, const char*> cases[] = {
        {"Huge", "Scenes/Huge.json: larger than 64 MiB"},
        {"Swarm", "more than 250000 objects in one load"},
    };
    for (const auto& [scene, expected] : cases) {
        SCOPED_TRACE(scene);
        LogLines lines;
        {
            test::ExpectErrors errors(1);
            Load(scene);
        }
        ASSERT_EQ(lines.errors.size(), 1u);
        EXPECT_THAT(lines.errors[0], HasSubstr(expected));
        EXPECT_EQ(engine_.Scenes().ActiveScene(), nullptr);
    }
}

// Every cut of a valid scene, and every byte of it replaced by a few telling characters, either
// loads or fails with an error line; the sanitizers watch for anything worse.
TEST_F(SceneFileTest, CutAndMangledScenesFailCleanlyOrLoad) {
    Write("Templates/Lamp.json", TemplateOf(R"({"name": "Lamp", "children": [{"name": "Bulb"}],
        "components": [{"type": "Probe", "Child": "./Bulb", "Spawn": "template:Lamp"}]})"));
    const std::string valid = SceneOf(R"(
        {"name": "Level", "layer": "Platforms", "rotation": [0, 90, 0], "children": [
            {"name": "Lamp", "template": "Lamp", "children": [{"name": "Bulb", "scale": [1, -1, 1]}]},
            {"name": "Plate", "components": [{"type": "Probe", "Target": "../Lamp", "Delay": 0.5,
                "Pace": "SPEED_FAST", "Hits": ["Player"], "List": ["Level/Lamp/Bulb", null]},
                {"type": "Marker", "Value": 3, "Label": "x"}]}]})");
    {
        // The uncut text must build, or the failures below would prove nothing.
        Scene scene("Whole", 100);
        ASSERT_TRUE(files_.BuildFromText(valid, "cut.json", scene));
    }
    LogLines lines;
    auto loads = [&](const std::string& text) {
        const std::size_t before = lines.errors.size();
        Scene scene("Cut", 100);
        const bool built = files_.BuildFromText(text, "cut.json", scene);
        // Two rules for any input: it builds exactly when no error was logged, and the scene has
        // roots exactly when it builds, so a failure leaves no half-made objects.
        EXPECT_EQ(built, lines.errors.size() == before) << text;
        EXPECT_EQ(built, scene.RootCount() > 0) << text;
    };
    // Stops one short of the full text. The last character closes the outermost brace, so every
    // shorter cut is malformed and must log exactly one error.
    for (std::size_t length = 0; length < valid.size(); ++length) {
        const std::size_t before = lines.errors.size();
        loads(valid.substr(0, length));
        EXPECT_EQ(lines.errors.size(), before + 1) << "a cut scene loaded: " << valid.substr(0, length);
    }
    for (std::size_t at = 0; at < valid.size(); ++at) {
        // A string_view leaves out the literal's closing null character, which a loop over the
        // bare literal would also try.
        for (char c : std::string_view("\"[}0e")) {
            std::string mangled = valid;
            // May put back the character that was there, or give another valid scene, so loads
            // checks for consistency and not for failure.
            mangled[at] = c;
            loads(mangled);
        }
    }
    // How many mangled texts fail is not fixed, so ExpectErrors has no number to expect; the count
    // is cleared instead.
    log::ResetErrorCount();
}

TEST_F(SceneFileTest, ProjectSettingsNameLayersAndTheirContactsOrChangeNothing) {
    LayerTable& layers = engine_.Layers();
    EXPECT_EQ(layers.Index("Platforms"), 8);
    // The file names the pair once; both orders must give the same answer, and a layer's contact
    // with itself is left alone.
    EXPECT_FALSE(layers.Collide(9, 8));
    EXPECT_FALSE(layers.Collide(8, 9));
    EXPECT_TRUE(layers.Collide(8, 8));
    EXPECT_TRUE(files_.Settings().HasTag("Door"));
    EXPECT_TRUE(files_.Settings().HasTag("Untagged"));
    const auto& buttons = files_.Settings().Buttons();
    // Buttons and axes keep file order: Jump stays before Fire.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].name, "Jump");
    EXPECT_THAT(buttons[0].inputs, ElementsAre("Space", "Pad A"));
    EXPECT_TRUE(buttons[1].inputs.empty());
    const auto& axes = files_.Settings().Axes();
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].name, "Horizontal");
    EXPECT_THAT(axes[0].negative, ElementsAre("Left"));
    EXPECT_THAT(axes[0].positive, ElementsAre("Right", "D"));
    EXPECT_THAT(axes[0].analog, ElementsAre("-Pad LeftX"));
    EXPECT_THAT(axes[1].analog, ElementsAre("Mouse Wheel"));
    EXPECT_TRUE(axes[1].positive.empty());

    // A list names layers by position; loading again starts from a clean matrix.
    Write("Settings/project.json", R"({"version": 1, "tags": [], "layers": ["Default", "", "Water"]})");
    ASSERT_TRUE(files_.LoadProjectSettings(engine_));
    // Third in the list, so index 2; names from the earlier settings are gone and give -1.
    EXPECT_EQ(layers.Index("Water"), 2);
    EXPECT_EQ(layers.Index("Platforms"), -1);
    EXPECT_TRUE(layers.Collide(9, 8));
    EXPECT_FALSE(files_.Settings().HasTag("Door"));
    EXPECT_TRUE(files_.Settings().Buttons().empty());

    // Each text breaks a rule: a layer name used twice, an index past the last layer, the reserved
    // name Everything, a contact with an unknown layer, a repeated tag, a wrong type, an unknown
    // key or a file cut short.
    const std::string bad[] = {
        R"({"version": 1, "layers": {"3": "Water", "4": "Water"}})",
        R"({"version": 1, "layers": {"32": "Far"}})",
        R"({"version": 1, "layers": {"5": "Everything"}})",
        R"({"version": 1, "layers": {"3": "Water"}, "ignoreCollisions": [["Water", "Lava"]]})",
        R"({"version": 1, "tags": ["Player", "Player"]})",
        R"({"version": 1, "tags": "Player"})",
        R"({"version": 1, "colours": []})",
        R"({"version": 1, "layers": {"3": "Wat)",
        R"({"version": 1, "input": {"buttons": {"Jump": "Space"}}})",
        R"({"version": 1, "input": {"buttons": {"Jump": ["Space", 3]}}})",
        R"({"version": 1, "input": {"axes": {"Zoom": {"analogue": ["Mouse Wheel"]}}}})",
        R"({"version": 1, "input": {"axes": {"Zoom": ["Mouse Wheel"]}}})",
        R"({"version": 1, "input": {"keys": {}}})",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        Write("Settings/project.json", text);
        LogLines lines;
        {
            test::ExpectErrors expected(1);
            EXPECT_FALSE(files_.LoadProjectSettings(engine_));
        }
        ASSERT_EQ(lines.errors.size(), 1u);
        EXPECT_THAT(lines.errors[0], StartsWith("Settings/project.json: "));
        // Some of the bad texts put Water at 3 before they go wrong, so 2 shows that nothing of a
        // refused file is applied.
        EXPECT_EQ(layers.Index("Water"), 2);
    }
}

TEST_F(SceneFileTest, TheShippedSettingsHoldTheGamesVocabulary) {
    // Reads the game's real content folder, a path set by the build, into the fixture's engine in
    // place of the test settings.
    SceneFiles shipped(SL_CONTENT_DIR);
    ASSERT_TRUE(shipped.LoadProjectSettings(engine_));
    for (const char* layer :
         {"Default", "ChrProxy", "Platforms", "PlatformsProxy", "PlatformsMirror", "PlatformsProxyMirror",
          "MovingPlatforms", "MovingPlatformsProxy", "OneWayPlatforms", "Ch4Platforms",
          "Ch4PlatformsProxyMirror", "PlatformsProjectileProxy", "Volumes", "Item", "Water", "LinkPort",
          "Handle", "MirroredCollider", "MirrorPlacer"})
        EXPECT_GE(engine_.Layers().Index(layer), 0) << layer;
    for (const char* tag :
         {"Player", "MainCamera", "KillOnTouch", "PlayerColliderProxy", "CollidersMirrored", "av_bird"})
        EXPECT_TRUE(shipped.Settings().HasTag(tag)) << tag;
    // Buttons and axes go into one list, because the check is only that a name is bound, not as
    // which kind.
    std::vector<std::string> inputs;
    for (const ButtonBinding& button : shipped.Settings().Buttons()) inputs.push_back(button.name);
    for (const AxisBinding& axis : shipped.Settings().Axes()) inputs.push_back(axis.name);
    EXPECT_THAT(inputs, testing::IsSupersetOf({"Jump", "RotateLeft", "RotateRight", "Horizontal", "Vertical",
                                               "Horizontal_1", "Vertical_1", "Mouse X", "Mouse Y", "Zoom"}));
}

}  // namespace
}  // namespace sl
