/*
 * Checks how the window library's events become the game's own input. Most tests fill in SDL_Event
 * values by hand and give them to SdlInput, which passes them on to the input system, where they
 * show after the next frame. The pad test instead attaches a virtual joystick and lets the library
 * produce the events, which Pump takes from its queue. Text goes another way, straight to a
 * listener.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/input/key_codes.h"
#include "platform/scene/screen.h"

namespace sl {
namespace {

constexpr double kFrame = 1.0 / 30;

TEST(SdlKeys, WindowKeysBecomeTheGamesNumbers) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        std::string_view name;
    };
    for (Case c : {Case{SDLK_RIGHT, SDL_SCANCODE_RIGHT, "Right"},
                   {SDLK_LEFT, SDL_SCANCODE_LEFT, "Left"},
                   {SDLK_RETURN, SDL_SCANCODE_RETURN, "Return"},
                   {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "Keypad Enter"},
                   {SDLK_SPACE, SDL_SCANCODE_SPACE, "Space"},
                   {SDLK_a, SDL_SCANCODE_A, "A"},
                   {SDLK_SLASH, SDL_SCANCODE_SLASH, "/"},
                   {SDLK_RCTRL, SDL_SCANCODE_RCTRL, "Right Ctrl"},
                   {SDLK_KP_7, SDL_SCANCODE_KP_7, "Keypad 7"},
                   {SDLK_F12, SDL_SCANCODE_F12, "F12"}}) {
        EXPECT_EQ(SdlInput::KeyCodeOf(c.sym, c.scancode), KeyCodeOf(c.name)) << c.name;
    }
    // A key the game has no number for gives 0, which is no key's code.
    EXPECT_EQ(SdlInput::KeyCodeOf(SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP), 0);
}

class SdlInputTest : public testing::Test {
protected:
    Engine engine;
    InputSystem& input = engine.AddSystem<InputSystem>();
    // Holds on to the input system inside the engine, so it is declared after both and destroyed
    // before them.
    SdlInput sdl{input};

    void Frame() { engine.RunFrame(kFrame); }
    // Handle returns true for an event it takes as input. The window event further down is not
    // input and returns false.
    void Send(SDL_Event e) { EXPECT_TRUE(sdl.Handle(&e)); }
};

TEST_F(SdlInputTest, KeysMouseAndFingersReachTheFrame) {
    // Fingers arrive as fractions of the window, so the size decides the result: 0.5 of 1000 and
    // 0.25 of 500 give (500, 125).
    Screen::SetSize(1000, 500);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RIGHT;
    key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    Send(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 40;
    click.button.y = 60;
    Send(click);
    SDL_Event fromFinger = click;  // the library's mouse copy of a finger
    fromFinger.button.which = SDL_TOUCH_MOUSEID;
    fromFinger.button.button = SDL_BUTTON_LEFT;
    // The copy is accepted but must not press button 0, or one finger would count as both a touch
    // and a click.
    Send(fromFinger);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 123456789;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Send(finger);
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(sdl.Handle(&other));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(275));
    // The library numbers the right button 3, while the game calls it 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(40, 60));
    ASSERT_EQ(Input::TouchCount(), 1);
    // The library's finger ids can be large numbers, such as 123456789 here. The game gets small
    // ones instead.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "fingers are numbered from 0";
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(500, 125));
}

TEST_F(SdlInputTest, TextGoesToItsListener) {
    std::string typed;
    std::string composing;
    sdl.SetTextListener(
        [&](std::string_view text, bool isComposition) { (isComposition ? composing : typed) += text; });
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event's text is a fixed array of 32 bytes. These two characters take six bytes in UTF-8
    // and one for the end, so they fit.
    std::strcpy(text.text.text, "你好");
    Send(text);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "ni");
    Send(edit);
    // No frame has run: the listener was called from within Handle. Finished text and text still
    // being composed are told apart by the flag.
    EXPECT_EQ(typed, "你好");
    EXPECT_EQ(composing, "ni");
}

/// Feeds every pending window-library event to the backend.
void Pump(SdlInput& sdl) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.Handle(&e);
}

TEST_F(SdlInputTest, VirtualPadPlugsInPressesAndLeaves) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    // Attaching only queues an event. The backend learns of the pad when Pump hands that event
    // over.
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump(sdl);
    Frame();
    ASSERT_EQ(Input::GetJoystickNames().size(), 1u);
    EXPECT_NE(Input::GetJoystickNames()[0], "");

    // The library finds a joystick by instance id only while it is open. Nothing in this test
    // opens it, so a result here means the backend did.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // 3276 of 32767 is about 0.1, which must read as exactly 0.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767 / 10);  // inside the dead zone
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, -32767);
    // The values set above become events only when the joysticks are updated, so this comes before
    // pumping.
    SDL_JoystickUpdate();
    Pump(sdl);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("A"));
    EXPECT_EQ(Input::GetAxis("LeftX"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("RightX"), -1.0f);

    // The pad leaves with A down and the right stick pushed over, and the test sends no release
    // for either. The backend has to clear both, or they would stay held for good.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Pump(sdl);
    Frame();
    EXPECT_FALSE(Input::GetButton("A")) << "what a leaving pad held lets go";
    EXPECT_EQ(Input::GetAxis("RightX"), 0.0f);
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace sl
