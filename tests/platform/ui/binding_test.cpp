/*
 * Loads scene text whose button, slider and toggle name operations on a test component, then works
 * the widgets and reads what reached that component. The fixture writes each text to a scratch
 * folder, loads it as a scene and runs a frame, while a log observer gathers the error lines. One
 * test follows working bindings through a press, a clone and a lost target; the other feeds in
 * bindings that must fail the load with one error each.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/scene_file.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "platform/storage/scratch_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "support/expect_errors.h"
#include "ui_fixture.h"

namespace sl {

/// What the widgets in the scene below drive.
class UiDoor final : public Component {
public:
    std::vector<int> opened;
    int closed = 0;
    // Starts at a value the slider is never set to here, so a call that did not happen cannot pass
    // for one.
    float level = -1;
    std::vector<bool> locks;

    // These strings are what "operation" in the scene text is matched against: "Open" resolves,
    // while "Explode" fails the load.
    static void Describe(TypeInfo<UiDoor>& type) {
        type.Operation("Open", &UiDoor::Open)
            .Operation("Close", &UiDoor::Close)
            .Operation("SetLevel", &UiDoor::SetLevel)
            .Operation("SetLocked", &UiDoor::SetLocked);
    }
    void Open(int times) { opened.push_back(times); }
    void Close() { ++closed; }
    void SetLevel(float value) { level = value; }
    void SetLocked(bool locked) { locks.push_back(locked); }
};

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The slider's "value" stands before its "maxValue", so 50 has to survive being read ahead of the
// range that holds it.
constexpr std::string_view kWidgets = R"({"version": 1, "objects": [
  {"name": "Door", "components": [{"type": "UiDoor"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Open", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "Door", "component": "UiDoor", "operation": "Open", "argument": 3},
        {"target": "Door", "component": "UiDoor", "operation": "Close"}]}]},
    {"name": "Level", "components": [{"type": "RectTransform"},
      {"type": "Slider", "value": 50, "maxValue": 100, "onValueChanged": [
        {"target": "Door", "component": "UiDoor", "operation": "SetLevel", "dynamic": true}]}]},
    {"name": "Lock", "components": [{"type": "RectTransform"},
      {"type": "Toggle", "isOn": true, "onValueChanged": [
        {"target": "Door", "component": "UiDoor", "operation": "SetLocked", "dynamic": true},
        {"target": "Door", "component": "UiDoor", "operation": "SetLocked", "argument": true}]}]}]}]})";

class BindingTest : public testing::Test {
protected:
    // Declared before files, which takes its path during construction, and therefore destroyed
    // after it.
    test::ScratchFolder folder;
    Engine engine;
    SceneFiles files{folder.Path()};
    std::vector<std::string> errors;

    BindingTest() {
        RegisterUiTypes(TypeRegistry::Get());
        TypeRegistry::Get().Add<UiDoor>("UiDoor");
        files.Install(engine);
        log::SetObserver([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error) errors.emplace_back(line);
        });
    }
    // The observer captures this, so it has to go before errors is destroyed; a destructor's body
    // runs ahead of the members' destructors.
    ~BindingTest() override { log::SetObserver(nullptr); }

    // A refused scene gives false because the active scene does not take the name Widgets. That
    // tells something only while no earlier Load on the same engine has succeeded.
    bool Load(std::string_view text) {
        EXPECT_TRUE(CreateFolders(folder.Path() / "Scenes"));
        EXPECT_TRUE(WriteFileAtomic(folder.Path() / "Scenes" / "Widgets.json", std::string(text)));
        engine.Scenes().LoadScene("Widgets");
        engine.RunFrame(0.02);
        return engine.Scenes().ActiveScene() && engine.Scenes().ActiveScene()->Name() == "Widgets";
    }
    template <class T>
    T& Get(std::string_view path) {
        // Neither lookup is checked for null, so the path must exist and its object must carry a
        // T.
        return *engine.Find(path)->GetComponent<T>();
    }
};

TEST_F(BindingTest, WidgetsCallTheOperationsTheirDataBindsWithAConstantOrTheirValue) {
    ASSERT_TRUE(Load(kWidgets));
    auto& door = Get<UiDoor>("Door");
    EXPECT_TRUE(door.locks.empty()) << "values in level data call nothing";
    EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Level").Value(), 50) << "the value is read whatever the key order";

    Get<Button>("Canvas/Open").Press();
    EXPECT_THAT(door.opened, ElementsAre(3));
    EXPECT_EQ(door.closed, 1);
    Get<Slider>("Canvas/Level").SetValue(25);
    EXPECT_FLOAT_EQ(door.level, 25);
    Get<Toggle>("Canvas/Lock").SetIsOn(false);
    // Turning the toggle off sends false through the dynamic binding and true through the constant
    // one, so neither can pass for the other, and the list shows their order too.
    EXPECT_THAT(door.locks, ElementsAre(false, true)) << "the widget's value, then the constant";

    // A clone keeps its bindings, pointing at the same target outside it.
    SceneObject& copy = engine.Instantiate(*engine.Find("Canvas/Open"), engine.Find("Canvas"));
    copy.GetComponent<Button>()->Press();
    EXPECT_THAT(door.opened, ElementsAre(3, 3));

    // A target destroyed later is reported when the binding runs, and the rest still run.
    engine.DestroyImmediate(*engine.Find("Door"));
    // Only the original button is pressed, and both its bindings aimed at Door, hence two errors.
    // The door reference dangles by now and must not be read.
    test::ExpectErrors expected(2);
    Get<Button>("Canvas/Open").Press();
    EXPECT_THAT(errors.back(), HasSubstr("lost its target"));
}

TEST_F(BindingTest, ABindingToAnythingUndeclaredStopsTheLoadNamingIt) {
    struct Case {
        std::string_view binding;
        std::string_view message;
    };
    const Case cases[] = {
        {R"({"target": "Door", "component": "UiDoor", "operation": "Explode"})",
         "has no operation \"Explode\""},
        {R"({"target": "Door", "component": "Nothing", "operation": "Open"})", "unknown component type"},
        {R"({"target": "Nowhere", "component": "UiDoor", "operation": "Open"})", "Nowhere"},
        {R"({"component": "UiDoor", "operation": "Open"})", "needs a target"},
        {R"({"target": "Door", "component": "UiDoor", "operation": "Open", "when": 1})",
         "unknown binding key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // Errors pile up over the fixture's life, so without this the count of one below would
        // fail from the second case on.
        errors.clear();
        std::string scene =
            R"({"version": 1, "objects": [{"name": "Door", "components": [{"type": "UiDoor"}]},
            {"name": "Open", "components": [{"type": "Button", "onClick": [)" +
            std::string(c.binding) + "]}]}]}";
        test::ExpectErrors expected(1);
        EXPECT_FALSE(Load(scene));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("Button.onClick"));
        EXPECT_THAT(errors[0], HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace sl
