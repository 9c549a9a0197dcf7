#pragma once
/// A root canvas whose units are the window's pixels, an event system, and the input that drives
/// them: widgets are placed and touched in canvas units (y up).

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/engine.h"
#include "platform/scene/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace sl::test {

class UiTest : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30;
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    Engine engine;
    InputSystem& input = engine.AddSystem<InputSystem>();
    UiSystem& ui = engine.AddSystem<UiSystem>();
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    UiTest() {
        RegisterUiTypes(TypeRegistry::Get());
        Screen::SetSize(kWidth, kHeight);
        root = &engine.CreateObject("Canvas");
        canvas = &root->AddComponent<Canvas>();
        canvas->ReferenceResolution = {kWidth, kHeight};
        events = &engine.CreateObject("EventSystem").AddComponent<EventSystem>();
    }

    /// An object with a rectangle at `rect` (canvas units from the bottom left) under `parent`.
    SceneObject& Place(std::string name, UiRect rect, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(std::move(name));
        o.SetParent(parent ? parent : root, false);
        auto& r = o.AddComponent<RectTransform>();
        r.AnchorMin = r.AnchorMax = {0, 0};
        r.Pivot = {0, 0};
        r.AnchoredPosition = rect.Min();
        r.SizeDelta = rect.Size();
        return o;
    }
    /// `Place` with an image to hit, and a widget of type T on it.
    template <class T>
    T& Widget(std::string name, UiRect rect, SceneObject* parent = nullptr) {
        SceneObject& o = Place(std::move(name), rect, parent);
        o.AddComponent<UiImage>();
        return o.AddComponent<T>();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
    }
    /// Window pixels (top left) of a canvas point.
    static Vec2 Window(Vec2 p) { return {p.x, float(kHeight) - p.y}; }
    void Finger(InputEvent::Kind kind, int id, Vec2 at) {
        input.Push(InputEvent::Finger(kind, id, Window(at)));
    }
    void Mouse(InputEvent::Kind kind, Vec2 at) { input.Push(InputEvent::Mouse(kind, 0, Window(at))); }
    /// A press and release of the left button at `at`, over two frames.
    void Click(Vec2 at) {
        Mouse(InputEvent::Kind::MouseMove, at);
        Mouse(InputEvent::Kind::MouseDown, at);
        Frame();
        Mouse(InputEvent::Kind::MouseUp, at);
        Frame();
    }
    void Key(InputEvent::Kind kind, std::string_view name) {
        input.Push(InputEvent::Key(kind, *KeyCodeOf(name)));
    }
    void Tap(std::string_view name) {
        Key(InputEvent::Kind::KeyDown, name);
        Frame();
        Key(InputEvent::Kind::KeyUp, name);
        Frame();
    }
};

}  // namespace sl::test
