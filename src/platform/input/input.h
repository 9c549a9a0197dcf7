#pragma once
/// The frame's input: keys, mouse, touches and pad, as game code polls them. Devices (the window
/// layer) and scripted runs report what happened as events; the events queued before a frame
/// take effect at the start of that frame, so "went down this frame" holds for exactly one frame.

#include <array>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/engine.h"

namespace sl {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen. Positions are window pixels from the top left.
struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    /// Movement since the previous frame.
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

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
        Axis
    };
    Kind kind = Kind::KeyDown;
    /// Key number, mouse button or finger id.
    int code = 0;
    /// Button or axis name.
    std::string name;
    Vec2 position{0};
    /// Axis value.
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
};

/// Holds the input state of the current frame and the events waiting for the next one.
class InputSystem final : public EngineSystem {
public:
    static constexpr int kMouseButtons = 5;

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

    /// Fingers in the order they touched; an ended one is listed for the frame it ended in.
    const std::vector<Touch>& Touches() const { return touches_; }

    /// Pad buttons and named buttons, by name.
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    /// Pad axes and named axes, by name; 0 when never reported.
    float Axis(std::string_view name) const;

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

    std::deque<InputEvent> queue_;
    std::unordered_map<int, State> keys_;
    std::array<State, kMouseButtons> mouse_{};
    Vec2 mousePosition_{0};
    std::vector<Touch> touches_;
    std::map<std::string, State, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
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
};

}  // namespace sl
