/*
 * Turns queued events into input state that holds still for a frame, and answers the game's polls
 * from it. PreFrame clears the last frame's edges, applies events in order until one is refused,
 * then works out the bound buttons and axes and passes the touches to the gestures. An event is
 * refused when applying it would hide an edge of the same frame; it then waits, with all events
 * behind it, for the next one. The static Input functions forward to the running engine's
 * InputSystem, and without one keys and axes read as idle.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/input/key_codes.h"
#include "platform/scene/clock.h"
#include "platform/scene/screen.h"

namespace sl {

void InputSystem::Push(InputEvent event) {
    queue_.push_back(std::move(event));
}

bool InputSystem::SetBindings(const ProjectSettings& settings, const std::string& fileLabel) {
    int errors = 0;
    // The new bindings are stored even when errors were counted; the result only reports them.
    bindings_ = InputBindings::Resolve(settings, fileLabel, errors);
    return errors == 0;
}

void InputSystem::PreFrame() {
    BeginFrame();
    std::size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    // The refused event and those behind it stay queued in their order, so a later event never
    // overtakes an earlier one.
    queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(applied));
    // Has to follow the events, since bindings read the keys, wheel and pointer they have just
    // changed.
    ApplyBindings();
    gestures_.Update(touches_, Time::UnscaledSeconds(), Screen::Height());
}

void InputSystem::BeginFrame() {
    // Only the edges last one frame; `held` stays until a release.
    auto settle = [](State& s) { s.down = s.up = false; };
    for (auto& [code, state] : keys_) settle(state);
    for (State& state : mouse_) settle(state);
    for (auto& [name, state] : buttons_) settle(state);
    mouseFramePosition_ = mousePosition_;
    wheel_ = 0;
    // A lifted finger is listed for one frame as Ended. It has to go before the loop below, which
    // would otherwise turn it back into a resting finger.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
}

// Returns whether the event is used up; false leaves it queued for the next frame.
bool InputSystem::Press(State& state) {
    if (state.held) return true;  // repeats say nothing new
    // The release seen in this frame would be lost under a new press, so the press waits.
    if (state.up) return false;
    state.held = state.down = true;
    return true;
}

bool InputSystem::Release(State& state) {
    if (!state.held) return true;
    // A key pressed and released between two frames reads as down in the first frame and up in the
    // second, so a quick tap is not missed.
    if (state.down) return false;
    state.held = false;
    state.up = true;
    return true;
}

Touch* InputSystem::FindTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    // The pointer holds only until touches_ next grows or shrinks.
    return it == touches_.end() ? nullptr : &*it;
}

bool InputSystem::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    auto inMouseRange = [](int button) { return button >= 0 && button < kMouseButtons; };
    switch (e.kind) {
        case Kind::KeyDown:
            return Press(keys_[e.code]);
        case Kind::KeyUp:
            return Release(keys_[e.code]);
        case Kind::MouseMove:
            MoveMouse(e.position);
            return true;
        case Kind::MouseDown:
        case Kind::MouseUp: {
            // Stays true for a button out of range, so such an event is used up and still moves
            // the pointer, not blocking the queue.
            bool applied = true;
            if (inMouseRange(e.code)) {
                State& state = mouse_[std::size_t(e.code)];
                applied = e.kind == Kind::MouseDown ? Press(state) : Release(state);
            }
            // A click that has to wait leaves the pointer alone as well, so position and button
            // change in the same frame.
            if (applied) MoveMouse(e.position);
            return applied;
        }
        case Kind::TouchDown: {
            Touch* t = FindTouch(e.code);
            // A second down for a finger already on the screen is ignored. If that finger lifted
            // in this frame, the new touch waits until the ended one is gone.
            if (t) return t->phase != TouchPhase::Ended;
            touches_.push_back({e.code, e.position, Vec2(0), TouchPhase::Began});
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended) return true;
            // A finger that moves in its first frame keeps Began, so the start is not missed; only
            // its position changes.
            if (t->phase != TouchPhase::Began) {
                // Several moves in one frame add up: from x 10 to 14 to 20 gives 4 + 6 = 10.
                t->deltaPosition += e.position - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = e.position;
            return true;
        }
        case Kind::TouchUp: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended) return true;
            // A touch is shown as Began for a whole frame before it can end.
            if (t->phase == TouchPhase::Began) return false;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            return true;
        }
        case Kind::ButtonDown:
            return Press(buttons_[e.name]);
        case Kind::ButtonUp:
            return Release(buttons_[e.name]);
        case Kind::Axis:
            // An axis is a level, so the last value in a frame stands and lasts into later frames;
            // wheel movement is summed and starts from 0 in each frame.
            axes_[e.name] = e.value;
            return true;
        case Kind::MouseWheel:
            wheel_ += e.value;
            return true;
        case Kind::PadConnected:
            ConnectPad(e.code, e.name);
            return true;
        case Kind::PadDisconnected:
            DisconnectPad(e.code);
            return true;
    }
    return true;
}

void InputSystem::MoveMouse(Vec2 position) {
    // Where the pointer entered is no movement.
    if (!mouseSeen_) mouseFramePosition_ = position;
    mouseSeen_ = true;
    mousePosition_ = position;
}

void InputSystem::ConnectPad(int deviceId, const std::string& name) {
    // A repeated connect of the same device would otherwise take a second slot.
    if (padSlots_.contains(deviceId)) return;
    // The first emptied slot is reused: with names "A", "", "C" a new pad takes index 1.
    auto free = std::find(controllerNames_.begin(), controllerNames_.end(), std::string());
    // Taken before the list grows, because growing it makes `free` unusable. At the end of the
    // list this is already the index of the entry about to be added.
    std::size_t slot = std::size_t(free - controllerNames_.begin());
    if (free == controllerNames_.end()) controllerNames_.emplace_back();
    // A pad without a name still counts as connected.
    controllerNames_[slot] = name.empty() ? "Controller" : name;
    padSlots_[deviceId] = slot;
}

void InputSystem::DisconnectPad(int deviceId) {
    auto it = padSlots_.find(deviceId);
    if (it == padSlots_.end()) return;
    // Emptied, not removed, so the slot numbers held for the other pads stay right.
    controllerNames_[it->second].clear();
    padSlots_.erase(it);
}

bool InputSystem::Held(const BoundInput& input) const {
    using Source = BoundInput::Source;
    switch (input.source) {
        case Source::Key:
            return Key(input.code);
        case Source::MouseButton:
            return MouseButton(input.code);
        case Source::PadButton: {
            // A lookup that adds nothing: a pad button not heard from yet counts as released.
            auto it = buttons_.find(input.pad);
            return it != buttons_.end() && it->second.held;
        }
        // Analog sources are never held; they reach an axis through Value.
        default:
            return false;
    }
}

float InputSystem::Value(const BoundInput& input) const {
    using Source = BoundInput::Source;
    float value = 0;
    switch (input.source) {
        case Source::PadAxis: {
            auto it = axes_.find(input.pad);
            value = it == axes_.end() ? 0.0f : it->second;
            break;
        }
        case Source::MouseX:
            value = MouseDelta().x * kMouseAxisPerPixel;
            break;
        case Source::MouseY:
            // Up is positive, as for every other axis; the window counts down.
            value = -MouseDelta().y * kMouseAxisPerPixel;
            break;
        case Source::MouseWheel:
            value = wheel_;
            break;
        default:
            break;
    }
    // The sign lets a binding turn its source round.
    return value * input.sign;
}

void InputSystem::ApplyBindings() {
    auto anyHeld = [&](const std::vector<BoundInput>& inputs) {
        return std::any_of(inputs.begin(), inputs.end(), [&](const BoundInput& i) { return Held(i); });
    };
    for (const BoundButton& b : bindings_.buttons) {
        State& state = namedButtons_[b.name];
        // Inputs of one button act as one: letting go of one key while another bound to it is held
        // gives no release, and pressing the second gives no new press.
        bool held = anyHeld(b.inputs);
        // Edges come from comparing with the state kept since the last pass, so `held` must be
        // overwritten last.
        state.down = held && !state.held;
        state.up = !held && state.held;
        state.held = held;
    }
    // The strongest input wins, so a resting stick does not mute the keys.
    for (const BoundAxis& a : bindings_.axes) {
        // Opposite keys held together cancel out: 1 - 1 = 0.
        float value = float(anyHeld(a.positive)) - float(anyHeld(a.negative));
        for (const BoundInput& input : a.analog) {
            float v = Value(input);
            // Compared by size, keeping the sign: a held key at 1 beats a stick at 0.05, and with
            // no key held a stick at -0.6 gives -0.6. On a tie the earlier value stays.
            if (std::abs(v) > std::abs(value)) value = v;
        }
        namedAxes_[a.name] = value;
    }
}

InputSystem::State InputSystem::KeyState(int code) const {
    auto it = keys_.find(code);
    // Polling an unknown key gives an idle state and adds no entry to the map.
    return it == keys_.end() ? State{} : it->second;
}

InputSystem::State InputSystem::MouseState(int button) const {
    return button >= 0 && button < kMouseButtons ? mouse_[std::size_t(button)] : State{};
}

InputSystem::State InputSystem::ButtonState(std::string_view name) const {
    // A bound name hides a raw pad button of the same name, even while the bound one is idle.
    if (auto named = namedButtons_.find(name); named != namedButtons_.end()) return named->second;
    auto it = buttons_.find(name);
    return it == buttons_.end() ? State{} : it->second;
}

bool InputSystem::Button(std::string_view name) const {
    return ButtonState(name).held;
}
bool InputSystem::ButtonDown(std::string_view name) const {
    return ButtonState(name).down;
}
bool InputSystem::ButtonUp(std::string_view name) const {
    return ButtonState(name).up;
}

float InputSystem::Axis(std::string_view name) const {
    // Bound axes come before raw ones here too, and an unknown name reads 0.
    if (auto named = namedAxes_.find(name); named != namedAxes_.end()) return named->second;
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputSystem::Vibrate() {
    if (devices_) devices_->Vibrate();
}

std::string InputSystem::Clipboard() const {
    // Without devices the text lives in this object, so what SetClipboard stored can still be read
    // back.
    return devices_ ? devices_->Clipboard() : clipboard_;
}

void InputSystem::OpenUrl(const std::string& url) {
    // Remembered whether or not there are devices to open it.
    lastOpenedUrl_ = url;
    if (devices_) devices_->OpenUrl(url);
}

void InputSystem::SetClipboard(const std::string& text) {
    if (devices_)
        devices_->SetClipboard(text);
    else
        clipboard_ = text;
}

// The facade

namespace {

InputSystem* Current() {
    return Engine::Exists() ? Engine::Current().System<InputSystem>() : nullptr;
}

template <class F>
bool ByName(std::string_view name, F&& test) {
    // A name with no key code reads as not pressed and raises no error.
    auto code = KeyCodeOf(name);
    return code && test(*code);
}

}  // namespace

bool Input::GetKey(int code) {
    return Current() && Current()->Key(code);
}
bool Input::GetKeyDown(int code) {
    return Current() && Current()->KeyDown(code);
}
bool Input::GetKeyUp(int code) {
    return Current() && Current()->KeyUp(code);
}
bool Input::GetKey(std::string_view name) {
    return ByName(name, [](int code) { return GetKey(code); });
}
bool Input::GetKeyDown(std::string_view name) {
    return ByName(name, [](int code) { return GetKeyDown(code); });
}
bool Input::GetKeyUp(std::string_view name) {
    return ByName(name, [](int code) { return GetKeyUp(code); });
}

bool Input::GetMouseButton(int button) {
    return Current() && Current()->MouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Current() && Current()->MouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Current() && Current()->MouseButtonUp(button);
}
Vec2 Input::MousePosition() {
    return Current() ? Current()->MousePosition() : Vec2(0);
}

int Input::TouchCount() {
    return Current() ? int(Current()->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    // Without a running engine the count is 0, so any index throws here and the line below is
    // reached only with a system in place.
    if (index < 0 || index >= TouchCount()) throw std::out_of_range("no touch " + std::to_string(index));
    return Current()->Touches()[std::size_t(index)];
}

bool Input::GetButton(std::string_view name) {
    return Current() && Current()->Button(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return Current() && Current()->ButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return Current() && Current()->ButtonUp(name);
}
float Input::GetAxis(std::string_view name) {
    return Current() ? Current()->Axis(name) : 0.0f;
}

std::vector<std::string> Input::GetJoystickNames() {
    // Slots of disconnected pads remain in the list as empty names, so its length is not the
    // number of pads connected.
    return Current() ? Current()->ControllerNames() : std::vector<std::string>{};
}

void Input::Vibrate() {
    if (Current()) Current()->Vibrate();
}

std::string Input::Clipboard() {
    return Current() ? Current()->Clipboard() : std::string();
}

void Input::SetClipboard(const std::string& text) {
    if (Current()) Current()->SetClipboard(text);
}

void Input::OpenURL(const std::string& url) {
    if (Current()) Current()->OpenUrl(url);
}

}  // namespace sl
