#include "platform/input/input.h"

#include <algorithm>
#include <stdexcept>

#include "platform/input/key_codes.h"

namespace sl {

void InputSystem::Push(InputEvent event) {
    queue_.push_back(std::move(event));
}

void InputSystem::PreFrame() {
    BeginFrame();
    while (!queue_.empty()) {
        if (!Apply(queue_.front())) break;
        queue_.pop_front();
    }
}

void InputSystem::BeginFrame() {
    auto settle = [](State& s) { s.down = s.up = false; };
    for (auto& [code, state] : keys_) settle(state);
    for (State& state : mouse_) settle(state);
    for (auto& [name, state] : buttons_) settle(state);
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
}

bool InputSystem::Press(State& state) {
    if (state.held) return true;  // repeats say nothing new
    if (state.up) return false;
    state.held = state.down = true;
    return true;
}

bool InputSystem::Release(State& state) {
    if (!state.held) return true;
    if (state.down) return false;
    state.held = false;
    state.up = true;
    return true;
}

Touch* InputSystem::FindTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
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
            mousePosition_ = e.position;
            return true;
        case Kind::MouseDown:
        case Kind::MouseUp: {
            bool applied = true;
            if (inMouseRange(e.code)) {
                State& state = mouse_[std::size_t(e.code)];
                applied = e.kind == Kind::MouseDown ? Press(state) : Release(state);
            }
            if (applied) mousePosition_ = e.position;
            return applied;
        }
        case Kind::TouchDown: {
            Touch* t = FindTouch(e.code);
            if (t) return t->phase != TouchPhase::Ended;
            touches_.push_back({e.code, e.position, Vec2(0), TouchPhase::Began});
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended) return true;
            if (t->phase != TouchPhase::Began) {
                t->deltaPosition += e.position - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = e.position;
            return true;
        }
        case Kind::TouchUp: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended) return true;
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
            axes_[e.name] = e.value;
            return true;
    }
    return true;
}

InputSystem::State InputSystem::KeyState(int code) const {
    auto it = keys_.find(code);
    return it == keys_.end() ? State{} : it->second;
}

InputSystem::State InputSystem::MouseState(int button) const {
    return button >= 0 && button < kMouseButtons ? mouse_[std::size_t(button)] : State{};
}

InputSystem::State InputSystem::ButtonState(std::string_view name) const {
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
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

// The facade

namespace {

const InputSystem* Current() {
    return Engine::Exists() ? Engine::Current().System<InputSystem>() : nullptr;
}

template <class F>
bool ByName(std::string_view name, F&& test) {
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

}  // namespace sl
