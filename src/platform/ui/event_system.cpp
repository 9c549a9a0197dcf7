/*
 * Once a frame the current system handles pointers first and navigation second. The mouse and the
 * touches pass through `Track`, which updates the hover and then hands on the press, move or
 * release; a `Pointer` record per id carries the state between frames. Handlers may move the
 * focus, destroy objects or switch the system off, so objects are kept as `Ref` and looked up
 * again after calls. Focus changes go through `SetSelected`, which also holds back a direction
 * that is already down.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/scene/clock.h"
#include "platform/scene/errors.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_walk.h"

namespace sl {
namespace {

// In the order they were switched on; `Current` searches from the back.
RunWide<std::vector<Ref<EventSystem>>> enabledSystems;

constexpr float kAxisPressed = 0.5f;
constexpr int kNoDirection = -1;
constexpr std::string_view kSubmitKeys[] = {"Return", "Keypad Enter"};
constexpr std::string_view kSubmitButtons[] = {"Submit", "A"};
constexpr std::string_view kCancelKeys[] = {"Escape"};
constexpr std::string_view kCancelButtons[] = {"Cancel", "B"};

bool AnyKeyDown(std::span<const std::string_view> keys, std::span<const std::string_view> buttons) {
    for (std::string_view key : keys) {
        if (Input::GetKeyDown(key)) return true;
    }
    for (std::string_view button : buttons) {
        if (Input::GetButtonDown(button)) return true;
    }
    return false;
}

/// The direction held this frame by keys, d-pad or stick, or kNoDirection.
int HeldDirection() {
    struct Source {
        std::string_view key;
        std::string_view padButton;
        MoveDirection direction;
    };
    constexpr Source kSources[] = {{"Left", "DPadLeft", MoveDirection::Left},
                                   {"Up", "DPadUp", MoveDirection::Up},
                                   {"Right", "DPadRight", MoveDirection::Right},
                                   {"Down", "DPadDown", MoveDirection::Down}};
    for (const Source& s : kSources) {
        if (Input::GetKey(s.key) || Input::GetButton(s.padButton)) return int(s.direction);
    }
    float x = Input::GetAxis("LeftX") + Input::GetAxis("Horizontal");
    // The pad's stick reports down as positive; the named axis reports up as positive.
    float y = Input::GetAxis("Vertical") - Input::GetAxis("LeftY");
    // The larger axis decides and a tie goes to the horizontal one: x 0.6 with y -0.8 gives Down.
    // A value of exactly 0.5 does not count as held.
    if (std::abs(x) >= std::abs(y) && std::abs(x) > kAxisPressed)
        return int(x > 0 ? MoveDirection::Right : MoveDirection::Left);
    if (std::abs(y) > kAxisPressed) return int(y > 0 ? MoveDirection::Up : MoveDirection::Down);
    return kNoDirection;
}

std::vector<SceneObject*> Chain(SceneObject* object) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = object; o; o = o->Parent()) chain.push_back(o);
    return chain;
}

/// Calls `call` on every enabled component implementing `H` on `object` itself.
template <class H, class F>
void SendToObject(SceneObject& object, std::string_view what, F&& call) {
    // The count is read again on each pass, since a handler may change the object's components.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsAlive() || !c.IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(&c)) Guarded(&c, what, [&] { call(*h); });
    }
}

/// Calls `call` on the nearest handler `H` from `object` up.
template <class H, class F>
void SendUp(SceneObject* object, std::string_view what, F&& call) {
    if (H* h = FindHandler<H>(object)) Guarded(dynamic_cast<Component*>(h), what, [&] { call(*h); });
}

}  // namespace

EventSystem* EventSystem::Current() {
    for (auto it = enabledSystems->rbegin(); it != enabledSystems->rend(); ++it) {
        if (EventSystem* system = it->Get(); system && system->IsActiveAndEnabled()) return system;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    enabledSystems->push_back(Ref<EventSystem>(this));
    // A key held while the menus were away was not pressed at them.
    staleDirection_ = HeldDirection();
    // A focus that is still alive from before is kept.
    if (!Selected() && FirstSelected) SetSelected(FirstSelected.Get());
}

void EventSystem::OnDisable() {
    std::erase(*enabledSystems, Ref<EventSystem>(this));
    // A click that hides this system's own canvas lands here while its pointer is still handled.
    if (processingPointers_) {
        clearPointers_ = true;
    } else {
        pointers_.clear();
    }
    heldDirection_ = kNoDirection;
}

void EventSystem::OnDestroy() {
    std::erase(*enabledSystems, Ref<EventSystem>(this));
}

void EventSystem::SetSelected(SceneObject* object) {
    // Comes before the early return, so giving the focus to the object that already has it still
    // holds the direction back.
    if (!navigating_) staleDirection_ = HeldDirection();
    SceneObject* old = Selected();
    if (old == object) return;
    // Stored before anyone is told, so both handlers see the new focus.
    selected_ = Ref<SceneObject>(object);
    if (old) SendToObject<Selectable>(*old, "a deselect", [](Selectable& s) { s.OnDeselect(); });
    // The deselect handler may have moved the focus again or destroyed the object; the select is
    // then not sent.
    if (object && Selected() == object)
        SendToObject<Selectable>(*object, "a select", [](Selectable& s) {
            s.OnSelect();
            s.OnSelectEvent.Invoke();
        });
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.hovered;
}

void EventSystem::OnStep() {
    if (Current() != this) return;
    processingPointers_ = true;
    ProcessPointers();
    processingPointers_ = false;
    // The system was switched off by one of its own handlers, so the pointer states go now and
    // navigation is skipped for this frame.
    if (clearPointers_) {
        clearPointers_ = false;
        pointers_.clear();
        return;
    }
    ProcessNavigation();
}

void EventSystem::ProcessPointers() {
    auto* input = Engine::Current().System<InputSystem>();
    if (!input) return;
    RefreshLayout();
    // Window y runs down and UI y runs up: on a screen 1080 high, a window y of 100 becomes 980.
    auto toUi = [](Vec2 window) { return Vec2(window.x, float(Screen::Height()) - window.y); };
    // `Track` sets the mark again for pointers reported this frame; a finger left unmarked has
    // vanished.
    for (auto& [id, p] : pointers_) p.seen = false;
    Track(PointerEvent::kMouse, toUi(input->MousePosition()), input->MouseButtonDown(0),
          input->MouseButtonUp(0), true);
    for (const Touch& t : input->Touches()) {
        Track(t.fingerId, toUi(t.position), t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended,
              false);
    }
    // A finger that ended (or vanished) is done with.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        bool finished = it->first != PointerEvent::kMouse && (!p.seen || !p.down);
        // A finger that vanished while down still gets its pointer up and end of drag, but with
        // nothing under it there is no click.
        if (finished && p.down) Release(p, nullptr);
        if (finished) UpdateHover(p, nullptr);
        it = finished ? pointers_.erase(it) : std::next(it);
    }
}

void EventSystem::Track(int id, Vec2 position, bool pressed, bool released, bool hovers) {
    auto [it, added] = pointers_.try_emplace(id);
    Pointer& p = it->second;
    p.seen = true;
    p.event.pointerId = id;
    // A pointer seen for the first time has no earlier position, so its delta is zero rather than
    // a jump from the origin.
    p.event.delta = added ? Vec2(0) : position - p.event.position;
    p.event.position = position;
    SceneObject* hit = HitObject(position);
    // The mouse hovers at all times, a finger only from its press on.
    if (hovers || p.down || pressed) UpdateHover(p, hit);
    if (pressed && !p.down) {
        Press(p, hit);
    } else if (p.down) {
        Move(p);
    }
    // Looked up afresh, because the press or move handlers may have changed what lies under the
    // pointer. A press and release reported in the same frame are both handled.
    if (released && p.down) Release(p, HitObject(position));
}

void EventSystem::Press(Pointer& p, SceneObject* hit) {
    p.down = true;
    p.event.pressPosition = p.event.position;
    p.event.delta = Vec2(0);
    p.event.dragging = false;
    // The focus moves first, so a press handler already sees its widget selected.
    SceneObject* selectable = nullptr;
    Selectable* s = FindHandler<Selectable>(hit, &selectable);
    // Pressing empty space or a widget that is not interactable clears the focus.
    SetSelected(s && s->IsInteractable() ? selectable : nullptr);

    SceneObject* press = nullptr;
    SceneObject* click = nullptr;
    SceneObject* drag = nullptr;
    PointerDownHandler* down = FindHandler<PointerDownHandler>(hit, &press);
    FindHandler<PointerClickHandler>(hit, &click);
    FindHandler<DragHandler>(hit, &drag);
    // Without a pointer down handler the click object stands in, so that a drag owned by another
    // object can still cancel the click.
    p.press = Ref<SceneObject>(press ? press : click);
    p.click = Ref<SceneObject>(click);
    p.drag = Ref<SceneObject>(drag);
    if (down)
        Guarded(dynamic_cast<Component*>(down), "a pointer down", [&] { down->OnPointerDown(p.event); });
}

void EventSystem::Move(Pointer& p) {
    SceneObject* drag = p.drag.Get();
    if (!drag) return;
    // Measured from where the press began, not from the last frame, so slow movement adds up. With
    // a threshold of 10, going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!p.event.dragging && glm::distance(p.event.position, p.event.pressPosition) >= DragThreshold) {
        p.event.dragging = true;
        // A drag that belongs to something else (a scroll view under a button) ends the press.
        if (SceneObject* press = p.press.Get(); press && press != drag) {
            SendUp<PointerUpHandler>(press, "a pointer up",
                                     [&](PointerUpHandler& h) { h.OnPointerUp(p.event); });
            // With both cleared, the later release sends neither a second pointer up nor a click.
            p.press = {};
            p.click = {};
        }
        SendUp<DragHandler>(drag, "a drag", [&](DragHandler& h) { h.OnBeginDrag(p.event); });
    }
    // Checked again because the handlers above may have destroyed the dragged object. The frame
    // that begins a drag also sends its first `OnDrag`.
    if (p.event.dragging && p.drag)
        SendUp<DragHandler>(p.drag.Get(), "a drag", [&](DragHandler& h) { h.OnDrag(p.event); });
}

void EventSystem::Release(Pointer& p, SceneObject* hit) {
    if (SceneObject* press = p.press.Get())
        SendUp<PointerUpHandler>(press, "a pointer up", [&](PointerUpHandler& h) { h.OnPointerUp(p.event); });
    SceneObject* clickHere = nullptr;
    FindHandler<PointerClickHandler>(hit, &clickHere);
    // Compares the objects that handle the click, not the graphics hit: pressing a button's label
    // and releasing on its icon still clicks the button.
    if (SceneObject* click = p.click.Get(); click && click == clickHere)
        SendUp<PointerClickHandler>(click, "a click",
                                    [&](PointerClickHandler& h) { h.OnPointerClick(p.event); });
    if (p.event.dragging && p.drag)
        SendUp<DragHandler>(p.drag.Get(), "a drag", [&](DragHandler& h) { h.OnEndDrag(p.event); });
    p.down = false;
    p.event.dragging = false;
    p.press = p.click = p.drag = {};
}

void EventSystem::UpdateHover(Pointer& p, SceneObject* hit) {
    SceneObject* old = p.hovered.Get();
    if (old == hit) return;
    // Only the parts of the two chains that differ hear anything. Going from A/B/C to A/D sends
    // exits to C and B, then an enter to D, while A stays hovered.
    std::vector<SceneObject*> oldChain = Chain(old), newChain = Chain(hit);
    p.hovered = Ref<SceneObject>(hit);
    for (SceneObject* o : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) break;
        SendToObject<PointerExitHandler>(*o, "a pointer exit",
                                         [&](PointerExitHandler& h) { h.OnPointerExit(p.event); });
    }
    for (SceneObject* o : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) break;
        SendToObject<PointerEnterHandler>(*o, "a pointer enter",
                                          [&](PointerEnterHandler& h) { h.OnPointerEnter(p.event); });
    }
}

void EventSystem::ProcessNavigation() {
    SceneObject* selected = Selected();
    Selectable* widget = selected ? selected->GetComponent<Selectable>() : nullptr;
    if (widget && widget->IsActiveAndEnabled() && widget->CapturesKeys()) {
        // Taken out before the call, so the same text is not delivered twice.
        std::string typed = std::move(typed_);
        typed_.clear();
        Guarded(widget, "text editing", [&] { widget->OnEditing(typed, composition_); });
        return;
    }
    // Text typed while no widget captures keys is dropped, or it would turn up in the next field
    // edited.
    typed_.clear();
    if (!SendNavigationEvents) return;
    if (selected && selected->ActiveInHierarchy()) {
        if (AnyKeyDown(kSubmitKeys, kSubmitButtons))
            SendUp<SubmitHandler>(selected, "a submit", [](SubmitHandler& h) { h.OnSubmit(); });
        // If the submit moved the focus, a cancel pressed in the same frame is not sent to the old
        // object.
        if (Selected() == selected && AnyKeyDown(kCancelKeys, kCancelButtons))
            SendUp<CancelHandler>(selected, "a cancel", [](CancelHandler& h) { h.OnCancel(); });
    }
    MoveDirection direction{};
    if (!DirectionRepeats(direction)) return;
    // Without this, `SetSelected` would mark the held direction as stale and it would stop
    // repeating after one step.
    navigating_ = true;
    Navigate(direction);
    navigating_ = false;
}

void EventSystem::Navigate(MoveDirection direction) {
    SceneObject* selected = Selected();
    Selectable* widget = selected ? selected->GetComponent<Selectable>() : nullptr;
    if (!widget || !widget->IsActiveAndEnabled()) {
        // With no usable widget focused, the direction only places the focus and does not also
        // move on from there.
        if (SceneObject* first = FirstSelected.Get(); first && first->ActiveInHierarchy()) SetSelected(first);
        return;
    }
    bool used = false;
    Guarded(widget, "a move", [&] { used = widget->OnMove(direction); });
    // The widget used the direction itself, so the focus stays.
    if (used) return;
    if (Selectable* next = widget->FindSelectable(direction)) SetSelected(&next->Object());
}

bool EventSystem::DirectionRepeats(MoveDirection& direction) {
    int held = HeldDirection();
    double now = Time::UnscaledSeconds();
    // Letting go or changing to another direction ends the hold, and the new direction counts at
    // once.
    if (held != staleDirection_) staleDirection_ = kNoDirection;
    if (held == kNoDirection || held == staleDirection_) {
        heldDirection_ = kNoDirection;
        return false;
    }
    direction = MoveDirection(held);
    if (held != heldDirection_) {
        heldDirection_ = held;
        nextRepeat_ = now + RepeatDelay;
        return true;
    }
    // The small margin keeps rounding in the summed times from delaying a repeat by a frame.
    if (now + 1e-9 < nextRepeat_) return false;
    // Counted from the planned time rather than from now, so frame length does not make the rate
    // drift. With a delay of 0.5 and an interval of 0.1, a press at 2.0 is due again at 2.5, 2.6
    // and 2.7.
    nextRepeat_ += RepeatInterval;
    return true;
}

// Divides by the canvas scale: at 2 pixels per unit, (300, 200) becomes (150, 100). Off any canvas
// the pixels are returned as they are.
Vec2 PointerEvent::CanvasPosition(const SceneObject& object) const {
    const Canvas* canvas = CanvasOf(object);
    return canvas ? canvas->FromScreen(position) : position;
}

Vec2 PointerEvent::CanvasDelta(const SceneObject& object) const {
    const Canvas* canvas = CanvasOf(object);
    return canvas ? canvas->FromScreen(delta) : delta;
}

}  // namespace sl
