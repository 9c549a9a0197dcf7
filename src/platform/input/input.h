#pragma once
/// The frame's input: keys, mouse, touches and pad, as game code polls them. Devices (the window
/// layer) and scripted runs report what happened as events; the events queued before a frame
/// take effect at the start of that frame, so "went down this frame" holds for exactly one frame.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/finger_gestures.h"
#include "platform/input/input_bindings.h"
#include "platform/math/types.h"
#include "platform/scene/engine.h"

namespace sl {

/// One thing a device reported.
struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        TouchDown,
        TouchMove,
        TouchUp,
        ButtonDown,
        ButtonUp,
        Axis,
        /// Wheel notches, positive away from the player.
        MouseWheel,
        PadConnected,
        PadDisconnected
    };
    Kind kind = Kind::KeyDown;
    /// Key number, mouse button, finger id or the pad's device id.
    int code = 0;
    /// Pad button or axis name, or the connected pad's name.
    std::string name;
    Vec2 position{0};
    /// Axis value or wheel notches.
    float value = 0;

    static InputEvent Key(Kind kind, int code) { return {kind, code, {}, {}, 0}; }
    static InputEvent Mouse(Kind kind, int button, Vec2 position) { return {kind, button, {}, position, 0}; }
    static InputEvent Finger(Kind kind, int fingerId, Vec2 position) {
        return {kind, fingerId, {}, position, 0};
    }
    static InputEvent Button(Kind kind, std::string name) { return {kind, 0, std::move(name), {}, 0}; }
    static InputEvent AxisValue(std::string name, float value) {
        return {Kind::Axis, 0, std::move(name), {}, value};
    }
    static InputEvent Wheel(float notches) { return {Kind::MouseWheel, 0, {}, {}, notches}; }
    static InputEvent Pad(Kind kind, int deviceId, std::string name = {}) {
        return {kind, deviceId, std::move(name), {}, 0};
    }
};

/// What game code asks of the devices themselves. The window layer provides it; without one
/// vibration does nothing and the clipboard lives in memory, so scripted runs and tests behave
/// the same everywhere.
class InputDevices {
public:
    virtual ~InputDevices() = default;
    /// One short rumble of every connected pad.
    virtual void Vibrate() = 0;
    virtual std::string Clipboard() = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    /// Opens a web address in the system's browser; without a window layer nothing opens.
    virtual void OpenUrl(const std::string& url) {}
};

/// Holds the input state of the current frame and the events waiting for the next one. Named
/// buttons and axes come from the project's bindings and are worked out once a frame, after the
/// events; a name without a binding reads the pad button or axis of that name.
class InputSystem final : public EngineSystem {
public:
    static constexpr int kMouseButtons = 5;
    /// "Mouse X" and "Mouse Y" per pixel the mouse moved in the frame.
    static constexpr float kMouseAxisPerPixel = 0.1f;

    /// Takes the project's bindings; false when any input in them names nothing (each is logged,
    /// naming `fileLabel` and the binding, and the rest still apply).
    bool SetBindings(const ProjectSettings& settings, const std::string& fileLabel);

    /// Queues an event for the next frame's start (or this one's, when pushed before input runs).
    void Push(InputEvent event);
    /// Applies the queued events. A release of something pressed in the same frame waits, with
    /// everything queued after it, for the next frame: a quick tap is seen held for one frame.
    void PreFrame() override;

    bool Key(int code) const { return KeyState(code).held; }
    bool KeyDown(int code) const { return KeyState(code).down; }
    bool KeyUp(int code) const { return KeyState(code).up; }

    bool MouseButton(int button) const { return MouseState(button).held; }
    bool MouseButtonDown(int button) const { return MouseState(button).down; }
    bool MouseButtonUp(int button) const { return MouseState(button).up; }
    Vec2 MousePosition() const { return mousePosition_; }
    /// Window pixels the mouse moved this frame, y down.
    Vec2 MouseDelta() const { return mousePosition_ - mouseFramePosition_; }
    /// Wheel notches this frame.
    float MouseWheel() const { return wheel_; }

    /// Fingers in the order they touched; an ended one is listed for the frame it ended in.
    const std::vector<Touch>& Touches() const { return touches_; }

    /// Pad buttons and named buttons, by name.
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    /// Pad axes and named axes, by name; 0 when never reported.
    float Axis(std::string_view name) const;

    /// The connected pads' names by slot. A pad that leaves empties its slot and the next to
    /// connect takes the first empty one, so the others keep their places.
    const std::vector<std::string>& ControllerNames() const { return controllerNames_; }

    /// `devices` serves vibration and the clipboard until it is replaced or cleared; it must
    /// outlive its use here.
    void SetDevices(InputDevices* devices) { devices_ = devices; }
    void Vibrate();
    std::string Clipboard() const;
    void SetClipboard(const std::string& text);
    /// The address is also kept, so runs without a browser can tell what was asked.
    void OpenUrl(const std::string& url);
    const std::string& LastOpenedUrl() const { return lastOpenedUrl_; }

    /// Swipes of this frame's fingers, and finger rays.
    FingerGestures& Gestures() { return gestures_; }

private:
    struct State {
        bool held = false;
        bool down = false;  // this frame
        bool up = false;    // this frame
    };

    void BeginFrame();
    /// False when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    static bool Press(State& state);
    static bool Release(State& state);
    State KeyState(int code) const;
    State MouseState(int button) const;
    State ButtonState(std::string_view name) const;
    Touch* FindTouch(int fingerId);
    void MoveMouse(Vec2 position);
    void ConnectPad(int deviceId, const std::string& name);
    void DisconnectPad(int deviceId);
    /// Works out the named buttons and axes from this frame's device state.
    void ApplyBindings();
    bool Held(const BoundInput& input) const;
    float Value(const BoundInput& input) const;

    /// A vector, not a deque: its capacity stays, so a steady frame allocates nothing.
    std::vector<InputEvent> queue_;
    std::unordered_map<int, State> keys_;
    std::array<State, kMouseButtons> mouse_{};
    Vec2 mousePosition_{0};
    Vec2 mouseFramePosition_{0};
    bool mouseSeen_ = false;
    float wheel_ = 0;
    std::vector<Touch> touches_;
    /// Pad buttons and axes (and buttons pushed by name), as the devices report them.
    std::map<std::string, State, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    /// Named buttons and axes of the bindings, this frame.
    std::map<std::string, State, std::less<>> namedButtons_;
    std::map<std::string, float, std::less<>> namedAxes_;
    InputBindings bindings_;
    std::vector<std::string> controllerNames_;
    std::map<int, std::size_t> padSlots_;  // device id to slot
    InputDevices* devices_ = nullptr;
    std::string clipboard_;
    std::string lastOpenedUrl_;
    FingerGestures gestures_;
};

/// Game code's view of the current engine's input; all nothing while no input system runs.
class Input {
public:
    /// Keys by name ("Right", "Space", "A") or by key number.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool GetKey(int code);
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);

    /// Mouse buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();

    static int TouchCount();
    /// The i-th touch of this frame; i must be below TouchCount().
    static Touch GetTouch(int index);

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);

    /// Connected game controllers by slot; a slot whose pad left holds "".
    static std::vector<std::string> GetJoystickNames();
    /// The device vibrates once (the pads rumble).
    static void Vibrate();
    /// The system clipboard's text.
    static std::string Clipboard();
    static void SetClipboard(const std::string& text);
    static void OpenURL(const std::string& url);
};

}  // namespace sl
