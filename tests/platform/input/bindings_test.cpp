/*
 * Checks how named buttons and axes from the project settings follow keys, pad controls and the
 * mouse. The fixture binds kSettings before each of its tests. Pushed events wait in the input
 * system until Frame runs the engine, and the static Input calls then read the state of that
 * frame. The last test brings its own engine and faulty settings, and compares the logged errors
 * word for word.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/storage/log.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

using Kind = InputEvent::Kind;
constexpr double kFrame = 1.0 / 30;

constexpr std::string_view kSettings = R"({ "version": 1, "input": {
  "buttons": { "Jump": ["Space", "Pad A", "Mouse 1"] },
  "axes": {
    "Horizontal": { "negative": ["Left"], "positive": ["Right"], "analog": ["Pad LeftX"] },
    "Vertical": { "analog": ["-Pad LeftY"] },
    "Mouse X": { "analog": ["Mouse X"] },
    "Mouse Y": { "analog": ["Mouse Y"] },
    "Zoom": { "analog": ["Mouse Wheel"] } } } })";

class BindingsTest : public testing::Test {
protected:
    Engine engine;
    InputSystem& input = engine.AddSystem<InputSystem>();

    void SetUp() override {
        auto settings = ProjectSettings::Parse(kSettings, "project.json");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on the bindings being in place.
        ASSERT_TRUE(settings);
        ASSERT_TRUE(input.SetBindings(*settings, "project.json"));
    }
    void Frame() { engine.RunFrame(kFrame); }
    // The looked-up code is dereferenced unchecked, so the name must be one KeyCodeOf knows.
    void Key(Kind kind, std::string_view name) { input.Push(InputEvent::Key(kind, *KeyCodeOf(name))); }
};

TEST_F(BindingsTest, ButtonIsHeldWhileAnyOfItsInputsIs) {
    Key(Kind::KeyDown, "Space");
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // The pad press and the Space release land in the same frame. Jump passes from one input to
    // the other without a gap, so it reports neither a new press nor a release.
    input.Push(InputEvent::Button(Kind::ButtonDown, "A"));
    Key(Kind::KeyUp, "Space");
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump")) << "the pad still holds it";
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    input.Push(InputEvent::Button(Kind::ButtonUp, "A"));
    // The mouse takes over in the frame in which the pad lets go. Its release waits for the next
    // frame, because the press came in the same batch, so Jump goes up one frame later.
    input.Push(InputEvent::Mouse(Kind::MouseDown, 1, {0, 0}));
    input.Push(InputEvent::Mouse(Kind::MouseUp, 1, {0, 0}));
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump")) << "the quick click holds it for a frame";
    EXPECT_TRUE(Input::GetButtonUp("A")) << "pad buttons stay readable by their own names";
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(BindingsTest, AxesTakeTheStrongestInput) {
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        const char* axis;
        float expected;
    };
    // The cases run in order on one input system and build on each other. Right stays down from
    // the first case, so Left brings the axis to 1 - 1 = 0, and the stick's -0.4 then outweighs
    // that 0. The pointer starts at (0, 50): 30 pixels to the right read as 3, and the next 20
    // pixels up as 2.
    const std::vector<Case> cases = {
        {"key pushes to the end", {InputEvent::Key(Kind::KeyDown, *KeyCodeOf("Right"))}, "Horizontal", 1},
        {"both keys cancel", {InputEvent::Key(Kind::KeyDown, *KeyCodeOf("Left"))}, "Horizontal", 0},
        {"a resting stick leaves the keys", {InputEvent::AxisValue("LeftX", 0.0f)}, "Horizontal", 0},
        {"stick beats cancelled keys", {InputEvent::AxisValue("LeftX", -0.4f)}, "Horizontal", -0.4f},
        {"'-' turns round", {InputEvent::AxisValue("LeftY", 0.5f)}, "Vertical", -0.5f},
        {"mouse right", {InputEvent::Mouse(Kind::MouseMove, 0, {30, 50})}, "Mouse X", 3},
        {"mouse up is positive", {InputEvent::Mouse(Kind::MouseMove, 0, {30, 30})}, "Mouse Y", 2},
        {"still mouse", {}, "Mouse X", 0},
        {"wheel notches add up", {InputEvent::Wheel(1), InputEvent::Wheel(0.5f)}, "Zoom", 1.5f},
        {"wheel lasts a frame", {}, "Zoom", 0},
    };
    input.Push(InputEvent::Mouse(Kind::MouseMove, 0, {0, 50}));  // where the pointer enters is no movement
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    for (const Case& c : cases) {
        for (const InputEvent& e : c.events) input.Push(e);
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.expected) << c.what;
    }
    // The stick was last pushed several cases ago and keeps its value, unlike the mouse and wheel.
    // Read by its own name it is not negated, while Vertical gives -0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("LeftY"), 0.5f) << "pad axes stay readable by their own names";
}

TEST(Bindings, UnknownInputsAreReportedByFileAndBinding) {
    // Six entries are wrong: three under Jump, one under positive and two under analog. "Space" is
    // the one good entry.
    auto settings = ProjectSettings::Parse(R"({ "version": 1, "input": {
      "buttons": { "Jump": ["Spcae", "Pad Z", "Pad LeftX", "Space"] },
      "axes": { "Turn": { "positive": ["-Q"], "analog": ["Mouse Q", "Right"] } } } })",
                                           "Settings/project.json");
    ASSERT_TRUE(settings);
    std::vector<std::string> lines;
    log::SetObserver([&](log::Level level, std::string_view text) {
        if (level == log::Level::Error) lines.emplace_back(text);
    });
    Engine engine;
    InputSystem& input = engine.AddSystem<InputSystem>();
    {
        // SetBindings goes on after a bad entry, so one call reports all six, and it returns false
        // even though the good entry is bound.
        test::ExpectErrors errors(6);
        EXPECT_FALSE(input.SetBindings(*settings, "Settings/project.json"));
    }
    // The observer holds a reference to the local lines, so it has to go before they do.
    log::SetObserver(nullptr);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Settings/project.json: input.buttons.Jump: unknown input \"Spcae\"",
                  "Settings/project.json: input.buttons.Jump: unknown input \"Pad Z\"",
                  "Settings/project.json: input.buttons.Jump: \"Pad LeftX\" is an analog input; list it "
                  "under analog",
                  "Settings/project.json: input.axes.Turn.positive: \"-Q\": only analog inputs turn round "
                  "with '-'",
                  "Settings/project.json: input.axes.Turn.analog: unknown input \"Mouse Q\"",
                  "Settings/project.json: input.axes.Turn.analog: \"Right\" is not an analog input",
              }));
    // The inputs that were fine still work.
    input.Push(InputEvent::Key(Kind::KeyDown, ' '));
    // The space character is also the key code of Space, so this press reaches Jump.
    engine.RunFrame(kFrame);
    EXPECT_TRUE(Input::GetButton("Jump"));
}

}  // namespace
}  // namespace sl
