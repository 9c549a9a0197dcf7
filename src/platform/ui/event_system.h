#pragma once
/// Turns the frame's input into UI events: the focus and its keyboard and pad navigation (arrows or
/// d-pad, submit, cancel), and pointer enter, exit, down, up, click and drag for every finger at
/// once, the mouse counting as one more finger while its button is held. A press gives the focus
/// to the widget under it before any press handler runs. The last enabled event system is the
/// current one.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"

namespace sl {

class Selectable;

class EventSystem final : public Component {
public:
    /// Takes the focus when the system is enabled, and when a direction is pressed with none.
    Ref<SceneObject> FirstSelected;
    /// Pixels a pointer moves before a drag begins.
    float DragThreshold = 10;
    /// A held direction repeats after this many seconds, then every `RepeatInterval` (unscaled).
    float RepeatDelay = 0.5f;
    float RepeatInterval = 0.1f;
    bool SendNavigationEvents = true;

    static void Describe(TypeInfo<EventSystem>& type) {
        type.SingleOnObject()
            .Field("firstSelected", &EventSystem::FirstSelected)
            .Field("dragThreshold", &EventSystem::DragThreshold)
            .Field("repeatDelay", &EventSystem::RepeatDelay)
            .Field("repeatInterval", &EventSystem::RepeatInterval)
            .Field("sendNavigationEvents", &EventSystem::SendNavigationEvents);
    }

    /// The event system in charge, or nullptr.
    static EventSystem* Current();

    SceneObject* Selected() const { return selected_.Get(); }
    /// Moves the focus (nullptr clears it); the widgets hear deselect, then select. A direction
    /// held as code moves the focus (a panel opening under a held walk key) navigates only once
    /// it is let go and pressed again.
    void SetSelected(SceneObject* object);

    /// Text typed or committed by an input method, for the widget being edited; the window layer
    /// and scripted runs feed it.
    void PushText(std::string_view utf8) { typed_ += utf8; }
    /// The input method's text still being composed (shown, not yet typed).
    void SetComposition(std::string composition) { composition_ = std::move(composition); }

    /// Whether the pointer is over a UI graphic that takes hits (a finger id, or the mouse).
    bool IsPointerOverUi(int pointerId = PointerEvent::kMouse) const;

private:
    struct Pointer {
        PointerEvent event;
        Ref<SceneObject> hovered;
        Ref<SceneObject> press;  // the object that took the press
        Ref<SceneObject> click;  // the object a release over it would click
        Ref<SceneObject> drag;
        bool down = false;
        bool seen = false;  // reported this frame
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnStep() override;

    void ProcessPointers();
    void Track(int id, Vec2 position, bool pressed, bool released, bool hovers);
    void Press(Pointer& p, SceneObject* hit);
    void Move(Pointer& p);
    void Release(Pointer& p, SceneObject* hit);
    void UpdateHover(Pointer& p, SceneObject* hit);
    void ProcessNavigation();
    bool DirectionRepeats(MoveDirection& direction);
    /// The focus moved one step `direction` from the focused widget (or onto the first one).
    void Navigate(MoveDirection direction);

    Ref<SceneObject> selected_;
    std::map<int, Pointer> pointers_;
    std::string typed_;
    std::string composition_;
    int heldDirection_ = -1;
    /// A direction held since before the focus was given by code; it waits for its release.
    int staleDirection_ = -1;
    /// Set while a direction moves the focus, whose own focus changes hold nothing back.
    bool navigating_ = false;
    bool processingPointers_ = false;
    /// Switched off while handling pointers: their states go once that is done.
    bool clearPointers_ = false;
    double nextRepeat_ = 0;
};

/// The nearest enabled component implementing `H` on `object` or above it, and its object.
template <class H>
H* FindHandler(SceneObject* object, SceneObject** owner = nullptr);

template <class H>
H* FindHandler(SceneObject* object, SceneObject** owner) {
    for (SceneObject* o = object; o; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (!c.IsAlive() || !c.IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(&c)) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    return nullptr;
}

}  // namespace sl
