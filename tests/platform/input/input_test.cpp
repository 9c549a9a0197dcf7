/*
 * Checks the frame-by-frame state that the input system offers through the static Input calls:
 * keys, mouse, touches, pads, clipboard and vibration. Events are pushed into a queue, and running
 * a frame applies them. A press and its release never share a frame, so game code polling once a
 * frame sees both. The key code tests need no engine, and the last test covers the calls when no
 * input system is there to answer.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/input/key_codes.h"

namespace sl {
namespace {

using Kind = InputEvent::Kind;
constexpr double kFrame = 1.0 / 30;

class InputTest : public testing::Test {
protected:
    Engine engine;
    InputSystem& input = engine.AddSystem<InputSystem>();

    void Frame() { engine.RunFrame(kFrame); }
    void Key(Kind kind, std::string_view name) { input.Push(InputEvent::Key(kind, *KeyCodeOf(name))); }
};

TEST(KeyCodes, NamesAndNumbersMatch) {
    struct Case {
        std::string_view name;
        std::string_view canonical;
    };
    // Lookup ignores case, but the way back gives one fixed spelling: "a" and "A" share a code
    // whose name is "A".
    for (Case c : {Case{"Right", "Right"},
                   {"a", "A"},
                   {"A", "A"},
                   {"space", "Space"},
                   {"Left Ctrl", "Left Ctrl"},
                   {"F12", "F12"},
                   {"/", "/"},
                   {"Return", "Return"},
                   {"7", "7"}}) {
        auto code = KeyCodeOf(c.name);
        ASSERT_TRUE(code) << c.name;
        EXPECT_EQ(KeyNameOf(*code), c.canonical);
    }
    // The numbers dialogue files store.
    for (auto [name, code] : {std::pair{"Return", 13},
                              {"Space", 32},
                              {"Keypad Enter", 271},
                              {"Up", 273},
                              {"Down", 274},
                              {"Right", 275},
                              {"Left", 276},
                              {"Right Ctrl", 305}}) {
        // Saved files hold these numbers, so changing one would make old data mean another key.
        // Both directions are checked.
        EXPECT_EQ(KeyCodeOf(name), code) << name;
        EXPECT_EQ(KeyNameOf(code), name);
    }
    // Letter keys use the lower-case character as their code, although their name is upper case.
    EXPECT_EQ(KeyCodeOf("A"), 'a');
    // Code 0 belongs to no key and has an empty name. A misspelt or empty name gives no code at
    // all, so callers must check before using the result.
    EXPECT_EQ(KeyNameOf(0), "");
    EXPECT_FALSE(KeyCodeOf("Rigth"));
    EXPECT_FALSE(KeyCodeOf(""));
    EXPECT_EQ(PadButtonName("dpadup"), "DPadUp");
    EXPECT_FALSE(PadButtonName("Jump"));
}

TEST_F(InputTest, KeyDownAndUpLastOneFrameEach) {
    Key(Kind::KeyDown, "Right");
    EXPECT_FALSE(Input::GetKey("Right")) << "queued events wait for the frame";
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("Right"));
    EXPECT_TRUE(Input::GetKey("right"));
    EXPECT_TRUE(Input::GetKey(*KeyCodeOf("Right")));
    // A second press without a release between leaves the key held but does not count as newly
    // pressed.
    Key(Kind::KeyDown, "Right");  // a repeat
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("Right"));
    EXPECT_TRUE(Input::GetKey("Right"));
    Key(Kind::KeyUp, "Right");
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("Right"));
    EXPECT_FALSE(Input::GetKey("Right"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("Right"));
    EXPECT_FALSE(Input::GetKey("Left"));
}

TEST_F(InputTest, QuickTapIsHeldForOneFrame) {
    Key(Kind::KeyDown, "Space");
    Key(Kind::KeyUp, "Space");
    // Letting A overtake the waiting release would change the order in which the events happened.
    Key(Kind::KeyDown, "A");  // queued after the release, so it waits with it
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::GetKey("Space"));
    EXPECT_FALSE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetKey("A"));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_FALSE(Input::GetKey("Space"));
    EXPECT_TRUE(Input::GetKeyDown("A"));

    // The queue holds back across devices too: the mouse release stops the pad's Start behind it
    // until the next frame.
    input.Push(InputEvent::Mouse(Kind::MouseDown, 0, {10, 20}));
    input.Push(InputEvent::Mouse(Kind::MouseUp, 0, {30, 40}));
    input.Push(InputEvent::Button(Kind::ButtonDown, "Start"));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The release carries its own position, which waits along with it, so the press is still read
    // where it happened.
    EXPECT_EQ(Input::MousePosition(), Vec2(10, 20));
    EXPECT_FALSE(Input::GetButton("Start"));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(30, 40));
    EXPECT_TRUE(Input::GetButtonDown("Start"));
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
    input.Push(InputEvent::Finger(Kind::TouchDown, 3, {100, 200}));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    // With no new event a finger that is down turns from Began to Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input.Push(InputEvent::Finger(Kind::TouchMove, 3, {110, 200}));
    input.Push(InputEvent::Finger(Kind::TouchMove, 3, {120, 190}));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Moves within a frame add up: from (100, 200) by way of (110, 200) to (120, 190) is (20,
    // -10), with the last position kept.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, -10));
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(120, 190));
    input.Push(InputEvent::Finger(Kind::TouchUp, 3, {120, 190}));
    Frame();
    // A lifted finger stays in the list for one frame as Ended, so game code can react to it, and
    // is gone in the next.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // An index past the count throws instead of giving an empty touch, so TouchCount has to be
    // asked first.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    // A touch that begins and ends between two frames still begins first.
    input.Push(InputEvent::Finger(Kind::TouchDown, 0, {1, 1}));
    input.Push(InputEvent::Finger(Kind::TouchUp, 0, {1, 1}));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// A pad's place in the name list is its slot. When device 7 leaves, its slot stays as an empty
// name, so "Pad Two" does not move up. The newcomer, device 11, then takes the first free slot.
TEST_F(InputTest, PadsKeepTheirSlotsAcrossHotPlug) {
    input.Push(InputEvent::Pad(Kind::PadConnected, 7, "Pad One"));
    input.Push(InputEvent::Pad(Kind::PadConnected, 9, "Pad Two"));
    Frame();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad One", "Pad Two"}));
    input.Push(InputEvent::Pad(Kind::PadDisconnected, 7));
    Frame();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"", "Pad Two"}));
    input.Push(InputEvent::Pad(Kind::PadConnected, 11, "Pad Three"));
    Frame();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad Three", "Pad Two"}));
}

TEST_F(InputTest, ClipboardAndVibrationGoToTheDevices) {
    // Without devices the text is still kept, so copy and paste work inside the game.
    Input::SetClipboard("kept here");
    EXPECT_EQ(Input::Clipboard(), "kept here");
    Input::Vibrate();  // no devices: nothing happens

    struct Devices final : InputDevices {
        int rumbles = 0;
        std::string text = "from the desktop";
        void Vibrate() override { ++rumbles; }
        std::string Clipboard() override { return text; }
        void SetClipboard(const std::string& t) override { text = t; }
    } devices;
    input.SetDevices(&devices);
    // Once devices are set, their text is read and the text kept earlier no longer shows.
    EXPECT_EQ(Input::Clipboard(), "from the desktop");
    Input::SetClipboard("copied");
    EXPECT_EQ(devices.text, "copied");
    Input::Vibrate();
    EXPECT_EQ(devices.rumbles, 1);
    // The devices object is a local and ends before the fixture's input system, so the pointer is
    // taken back first.
    input.SetDevices(nullptr);
}

TEST(InputFacade, NothingWithoutAnInputSystem) {
    // No engine exists yet at this point. The second half has an engine but no InputSystem in it,
    // and the calls answer false or zero in both cases.
    EXPECT_FALSE(Input::GetKey("Right"));
    EXPECT_EQ(Input::TouchCount(), 0);
    Engine engine;
    EXPECT_FALSE(Input::GetButton("A"));
    EXPECT_EQ(Input::GetAxis("LeftX"), 0.0f);
}

}  // namespace
}  // namespace sl
