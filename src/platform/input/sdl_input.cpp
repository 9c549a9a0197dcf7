/*
 * Feeds SDL's events into the input system and serves its requests for rumble, clipboard and
 * browser. An event handed to Handle is translated into the game's numbering and pushed onto the
 * input system's queue, where it waits for the next frame. Pads take a longer path: each pad's
 * state is kept separately, then merged, and an event is pushed just when the merged state
 * changes, so several pads act as one. The object registers itself as the input system's device
 * provider on construction and withdraws on destruction, so the input system must outlive it.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/key_codes.h"
#include "platform/scene/screen.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

using Kind = InputEvent::Kind;

// SDL takes motor strength from 0 to 0xFFFF, so this is about three quarters of full.
constexpr Uint16 kRumbleStrength = 0xC000;
constexpr Uint32 kRumbleMilliseconds = 250;
constexpr float kStickRange = 32767.0f;

// Pairs a key position with a name from key_codes. The name must be spelled as it is there, since
// a name that isn't found yields code 0 and the key is dropped without a message.
struct ScancodeName {
    SDL_Scancode scancode;
    std::string_view name;
};

/// Keys without a character of their own, by where they sit on the keyboard.
constexpr ScancodeName kScancodeKeys[] = {
    {SDL_SCANCODE_KP_0, "Keypad 0"},
    {SDL_SCANCODE_KP_1, "Keypad 1"},
    {SDL_SCANCODE_KP_2, "Keypad 2"},
    {SDL_SCANCODE_KP_3, "Keypad 3"},
    {SDL_SCANCODE_KP_4, "Keypad 4"},
    {SDL_SCANCODE_KP_5, "Keypad 5"},
    {SDL_SCANCODE_KP_6, "Keypad 6"},
    {SDL_SCANCODE_KP_7, "Keypad 7"},
    {SDL_SCANCODE_KP_8, "Keypad 8"},
    {SDL_SCANCODE_KP_9, "Keypad 9"},
    {SDL_SCANCODE_KP_PERIOD, "Keypad ."},
    {SDL_SCANCODE_KP_DIVIDE, "Keypad /"},
    {SDL_SCANCODE_KP_MULTIPLY, "Keypad *"},
    {SDL_SCANCODE_KP_MINUS, "Keypad -"},
    {SDL_SCANCODE_KP_PLUS, "Keypad +"},
    {SDL_SCANCODE_KP_ENTER, "Keypad Enter"},
    {SDL_SCANCODE_KP_EQUALS, "Keypad ="},
    {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_F13, "F13"},
    {SDL_SCANCODE_F14, "F14"},
    {SDL_SCANCODE_F15, "F15"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_RSHIFT, "Right Shift"},
    {SDL_SCANCODE_LSHIFT, "Left Shift"},
    {SDL_SCANCODE_RCTRL, "Right Ctrl"},
    {SDL_SCANCODE_LCTRL, "Left Ctrl"},
    {SDL_SCANCODE_RALT, "Right Alt"},
    {SDL_SCANCODE_LALT, "Left Alt"},
    {SDL_SCANCODE_LGUI, "Left GUI"},
    {SDL_SCANCODE_RGUI, "Right GUI"},
    {SDL_SCANCODE_MODE, "AltGr"},
    {SDL_SCANCODE_HELP, "Help"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"},
    {SDL_SCANCODE_SYSREQ, "SysReq"},
    {SDL_SCANCODE_MENU, "Menu"},
    {SDL_SCANCODE_APPLICATION, "Menu"},
    {SDL_SCANCODE_PAUSE, "Pause"},
    {SDL_SCANCODE_CLEAR, "Clear"},
};

/// The window library numbers mouse buttons from 1, left, middle, right, then the side buttons.
int MouseButtonOf(Uint8 sdlButton) {
    // SDL's order is left, middle, right, but the game counts right as 1 and middle as 2, so those
    // two swap.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Side buttons 4 and 5 become 3 and 4, the last ones InputSystem::kMouseButtons has
            // room for.
            return sdlButton - 1;
    }
}

// Rescales what lies beyond the dead zone so the value grows from 0 at its edge and still reaches
// 1 at full tilt. With a dead zone of 0.2, a tilt of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The clamp
// is for -32768, which divides to slightly below -1.
float WithDeadZone(Sint16 raw) {
    float v = std::clamp(float(raw) / kStickRange, -1.0f, 1.0f);
    float magnitude = std::abs(v);
    if (magnitude < SdlInput::kPadDeadZone) return 0;
    return std::copysign((magnitude - SdlInput::kPadDeadZone) / (1 - SdlInput::kPadDeadZone), v);
}

// SDL gives finger positions as fractions of the window: x 0.5 with a width of 800 gives 400.
Vec2 FingerPosition(const SDL_TouchFingerEvent& e) {
    return {e.x * float(Screen::Width()), e.y * float(Screen::Height())};
}

}  // namespace

SdlInput::SdlInput(InputSystem& input) : input_(input) {
    // With no display the game runs unfocused, and pads would otherwise go unheard.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && std::string_view(driver) == "offscreen")
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failure is just a warning, as keyboard, mouse and touch work without the controller
    // subsystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::Warn("game controllers unavailable: {}", SDL_GetError());
    input_.SetDevices(this);
}

SdlInput::~SdlInput() {
    // Withdrawn first, so the input system no longer points at an object being destroyed. The
    // controllers are then closed while their subsystem is still running.
    input_.SetDevices(nullptr);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns the game's key number, or 0 for a key the game has no name for. The character the layout
// produces is tried first, and the physical position serves keys without one.
int SdlInput::KeyCodeOf(int sdlKeycode, int sdlScancode) {
    // Printable keys and the few control characters share their numbers with the game's.
    bool character = (sdlKeycode >= ' ' && sdlKeycode < 127) || sdlKeycode == SDLK_BACKSPACE ||
                     sdlKeycode == SDLK_TAB || sdlKeycode == SDLK_RETURN || sdlKeycode == SDLK_ESCAPE ||
                     sdlKeycode == SDLK_DELETE;
    // The name check turns away characters that are no key of the game: '!' is in the printable
    // range but has no name, so it goes on to the position table.
    if (character && !KeyNameOf(sdlKeycode).empty()) return sdlKeycode;
    for (const ScancodeName& key : kScancodeKeys) {
        if (key.scancode == sdlScancode) return sl::KeyCodeOf(key.name).value_or(0);
    }
    return 0;
}

// `nativeEvent` must point to an SDL_Event. True means the event's type belongs to input, even
// when the event itself was dropped; false leaves it to the caller.
bool SdlInput::Handle(const void* nativeEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(nativeEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int code = KeyCodeOf(e.key.keysym.sym, e.key.keysym.scancode);
            if (code != 0)
                input_.Push(InputEvent::Key(e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, code));
            return true;
        }
        case SDL_MOUSEMOTION:
            // Fingers are reported as themselves; the library's mouse copy of them is dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input_.Push(InputEvent::Mouse(Kind::MouseMove, 0, {float(e.motion.x), float(e.motion.y)}));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            input_.Push(InputEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                                          MouseButtonOf(e.button.button),
                                          {float(e.button.x), float(e.button.y)}));
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // The precise value keeps fractions of a notch, which smooth wheels and touchpads
            // report.
            float notches = e.wheel.preciseY;
            // With flipped ("natural") scrolling SDL reports the opposite sign, so it is turned
            // back to keep positive as away from the player.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            input_.Push(InputEvent::Wheel(notches));
            return true;
        }
        case SDL_FINGERDOWN:
            input_.Push(InputEvent::Finger(Kind::TouchDown, FingerId(e.tfinger.fingerId, true),
                                           FingerPosition(e.tfinger)));
            return true;
        case SDL_FINGERMOTION:
            input_.Push(InputEvent::Finger(Kind::TouchMove, FingerId(e.tfinger.fingerId, false),
                                           FingerPosition(e.tfinger)));
            return true;
        case SDL_FINGERUP: {
            // The number is read before the entry is erased. If fingers 0 and 1 were down and 0
            // has already lifted, erasing 1 first would make the lookup answer 0, the smallest
            // free number, and the wrong touch would end.
            int id = FingerId(e.tfinger.fingerId, false);
            fingers_.erase(e.tfinger.fingerId);
            input_.Push(InputEvent::Finger(Kind::TouchUp, id, FingerPosition(e.tfinger)));
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad `which` is a device index, good just for opening it; in the other
            // controller events it is the instance id that keys `pads_`.
            AddPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemovePad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            PadAxis(e.caxis.which, e.caxis.axis, WithDeadZone(e.caxis.value));
            return true;
        case SDL_TEXTINPUT:
            // The flag tells text still being composed (true) from finished text (false). The
            // pointer leads into the event, so a listener that keeps the text must copy it.
            if (textListener_) textListener_(e.text.text, false);
            return true;
        case SDL_TEXTEDITING:
            if (textListener_) textListener_(e.edit.text, true);
            return true;
        default:
            return false;
    }
}

// Maps SDL's finger id to a small number that stays fixed while the finger is down. With 0 and 1
// down, lifting 0 leaves the other as 1, and the next touch takes 0.
int SdlInput::FingerId(long long sdlFinger, bool begins) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    // Fingers get the smallest free number, as players' first finger is 0.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    // A move or release of an unknown finger gets a number but isn't remembered, so it can't
    // occupy one with no later release to free it.
    if (begins) fingers_[sdlFinger] = id;
    return id;
}

void SdlInput::AddPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log::Warn("cannot open game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    // The instance id stays the same while the pad is connected, unlike the device index, and
    // later events carry it.
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.contains(id)) {
        SDL_GameControllerClose(controller);  // opening again only added a reference
        return;
    }
    pads_[id].controller = controller;
    const char* name = SDL_GameControllerName(controller);
    log::Info("game controller connected: {}", name ? name : "(unnamed)");
    // SDL may have no name for a controller; the null is replaced before it reaches a std::string.
    input_.Push(InputEvent::Pad(Kind::PadConnected, id, name ? name : ""));
}

// The pad is erased before the reports below, so the merge no longer counts it: its buttons are
// released and its axes return to 0 unless another pad still holds them. The disconnect is queued
// after those changes.
void SdlInput::RemovePad(int instanceId) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    pads_.erase(it);
    // What the pad held lets go with it.
    for (int b = 0; b < kPadButtons; ++b) ReportButton(b);
    for (int a = 0; a < kPadAxes; ++a) ReportAxis(a);
    input_.Push(InputEvent::Pad(Kind::PadDisconnected, instanceId));
    log::Info("game controller disconnected");
}

void SdlInput::PadButton(int instanceId, int button, bool down) {
    auto it = pads_.find(instanceId);
    // Events from a pad that isn't open, and buttons numbered beyond the array, are ignored.
    if (it == pads_.end() || button < 0 || button >= kPadButtons) return;
    it->second.buttons[std::size_t(button)] = down;
    ReportButton(button);
}

void SdlInput::PadAxis(int instanceId, int axis, float value) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end() || axis < 0 || axis >= kPadAxes) return;
    it->second.axes[std::size_t(axis)] = value;
    ReportAxis(axis);
}

// Merges one button over all pads. If two pads hold A and one lets go, nothing is pushed; the
// release goes out when the second lets go too.
void SdlInput::ReportButton(int button) {
    auto b = std::size_t(button);
    bool held = std::any_of(pads_.begin(), pads_.end(), [&](const auto& p) { return p.second.buttons[b]; });
    if (held == reportedButtons_[b]) return;
    reportedButtons_[b] = held;
    // The qualified `sl::kPadButtons` is the table of names; the plain name inside this class is
    // the button count.
    input_.Push(InputEvent::Button(held ? Kind::ButtonDown : Kind::ButtonUp,
                                   std::string(sl::kPadButtons[std::size_t(b)])));
}

// The pad pushed furthest wins, with its sign: -0.8 on one and 0.5 on another give -0.8. With no
// pads left the value is 0, which centres the axis after a disconnect.
void SdlInput::ReportAxis(int axis) {
    auto a = std::size_t(axis);
    float value = 0;
    for (const auto& [id, pad] : pads_) {
        if (std::abs(pad.axes[a]) > std::abs(value)) value = pad.axes[a];
    }
    // Exact comparison is enough, because the stored value is a copy of the one last pushed.
    if (value == reportedAxes_[a]) return;
    reportedAxes_[a] = value;
    input_.Push(InputEvent::AxisValue(std::string(sl::kPadAxes[std::size_t(a)]), value));
}

void SdlInput::Vibrate() {
    for (auto& [id, pad] : pads_) {
        // Drives both motors. The result is ignored, so a pad that can't rumble doesn't stop the
        // others.
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad.controller), kRumbleStrength,
                                 kRumbleStrength, kRumbleMilliseconds);
    }
}

std::string SdlInput::Clipboard() {
    char* text = SDL_GetClipboardText();
    // Copied before the release below, as SDL allocates this buffer and leaves the caller to free
    // it with SDL_free.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void SdlInput::SetClipboard(const std::string& text) {
    // The text is passed as a C string, so it ends at the first zero byte. A failure is logged and
    // the caller isn't told.
    if (SDL_SetClipboardText(text.c_str()) != 0) log::Warn("cannot set the clipboard: {}", SDL_GetError());
}

void SdlInput::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) log::Warn("cannot open {}: {}", url, SDL_GetError());
}

}  // namespace sl
