/*
 * Tracks which widgets are enabled, counts the pointers over and pressing each one, and fades a
 * graphic towards the colour of the resulting state on each step. Enabling adds a widget to a
 * shared list, and disabling or destruction takes it out; FindSelectable searches that list for
 * the next widget. The focus isn't stored here but asked of the current EventSystem.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/scene/clock.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace sl {
namespace {

// Holds plain pointers without owning them, so a widget must be erased before it dies.
RunWide<std::vector<Selectable*>> enabledSelectables;

Vec2 DirectionVector(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            return {0, -1};
    }
    return {0, 0};
}

/// The point on `rect`'s edge that faces `dir`.
Vec2 EdgePoint(const UiRect& rect, Vec2 dir) {
    return rect.Center() + dir * rect.Size() * 0.5f;
}

}  // namespace

Selectable::~Selectable() {
    // Erasing by value does nothing when OnDisable has already removed the widget.
    std::erase(*enabledSelectables, this);
}

const std::vector<Selectable*>& Selectable::All() {
    return *enabledSelectables;
}

void Selectable::OnEnable() {
    enabledSelectables->push_back(this);
    // A widget shown in the middle of a frame is drawn before its first step: without its state's
    // tint then, every panel would open with one frame of untinted buttons.
    if (Graphic* target = Target(); target && Transition == SelectionTransition::ColorTint) {
        tint_ = StateColor();
        tintKnown_ = true;
        target->Tint = tint_;
    }
}

void Selectable::OnDisable() {
    std::erase(*enabledSelectables, this);
    // Otherwise a widget disabled under the pointer would come back hovered or pressed.
    hovers_ = presses_ = 0;
    // A disabled widget shows as it normally does, not frozen in a pressed or hovered tint.
    if (Graphic* target = Target(); target && Transition == SelectionTransition::ColorTint)
        target->Tint = NormalColor;
    tintKnown_ = false;
    // IsSelected is true only when there is a current system, so Current needs no null check here.
    if (IsSelected()) EventSystem::Current()->SetSelected(nullptr);
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && GroupStateOf(Object()).interactable;
}

void Selectable::Select() {
    if (EventSystem* system = EventSystem::Current()) system->SetSelected(&Object());
}

bool Selectable::IsSelected() const {
    EventSystem* system = EventSystem::Current();
    return system && system->Selected() == &Object();
}

Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    if (Navigation == NavigationMode::None) return nullptr;
    if (Navigation == NavigationMode::Explicit) {
        // Indexed by the direction's enum value, so this order has to match MoveDirection.
        const Ref<Selectable>* picks[4] = {&SelectOnLeft, &SelectOnUp, &SelectOnRight, &SelectOnDown};
        Selectable* pick = picks[int(direction)]->Get();
        // A pick that can't be used gives nullptr; there is no fallback to the search below.
        return pick && pick->IsInteractable() ? pick : nullptr;
    }
    bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    if ((Navigation == NavigationMode::Horizontal && !horizontal) ||
        (Navigation == NavigationMode::Vertical && horizontal))
        return nullptr;
    Vec2 dir = DirectionVector(direction);
    Vec2 from = EdgePoint(RectOf(Object()), dir);
    const Canvas* canvas = CanvasOf(Object());
    // Prefer what is nearest and most straight ahead: the projection over the squared distance.
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* other : All()) {
        if (other == this || other->Navigation == NavigationMode::None || !other->IsInteractable()) continue;
        // Rectangles are in units of their own canvas, so only widgets on the same one are
        // compared.
        if (CanvasOf(other->Object()) != canvas) continue;
        Vec2 to = RectOf(other->Object()).Center() - from;
        float along = glm::dot(dir, to);
        // Drops what lies behind or level with the edge, which also keeps the squared distance
        // below from being zero.
        if (along <= 0) continue;
        // Straight ahead at (10, 0) scores 10 / 100 = 0.1; (10, 10) and (20, 0) both score 0.05.
        float score = along / glm::dot(to, to);
        // On equal scores the widget enabled earlier wins.
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

void Selectable::OnPointerEnter(PointerEvent&) {
    ++hovers_;
}

void Selectable::OnPointerExit(PointerEvent&) {
    // An exit that arrives after OnDisable reset the count must not take it below zero, or the
    // next enter would go unseen.
    hovers_ = std::max(0, hovers_ - 1);
}

void Selectable::OnPointerDown(PointerEvent&) {
    // A count, not a flag: with two fingers down, lifting one leaves the widget pressed.
    ++presses_;
}

void Selectable::OnPointerUp(PointerEvent&) {
    presses_ = std::max(0, presses_ - 1);
}

Graphic* Selectable::Target() const {
    if (Graphic* g = TargetGraphic.Get()) return g;
    return Object().GetComponent<Graphic>();
}

Color Selectable::StateColor() const {
    // The order is the precedence: a pressed widget is usually hovered too and must show as
    // pressed.
    if (!IsInteractable()) return DisabledColor;
    if (IsPressed()) return PressedColor;
    if (IsHovered()) return HighlightedColor;
    if (IsSelected()) return SelectedColor;
    return NormalColor;
}

void Selectable::OnStep() {
    Graphic* target = Target();
    if (!target || Transition != SelectionTransition::ColorTint) return;
    Color goal = StateColor();
    // With no known tint there is nothing to fade from, so the goal is taken at once.
    if (!tintKnown_ || FadeDuration <= 0) {
        tint_ = goal;
        tintKnown_ = true;
    } else {
        // The most a channel may change in this step. With a fade of 0.1 and a step of 0.02 it is
        // 0.2, so going from 0 to 1 takes five steps, while smaller changes finish sooner and land
        // exactly on the goal.
        float step = Time::UnscaledDeltaTime() / FadeDuration;
        auto toward = [step](float a, float b) { return a + std::clamp(b - a, -step, step); };
        tint_ = {toward(tint_.r, goal.r), toward(tint_.g, goal.g), toward(tint_.b, goal.b),
                 toward(tint_.a, goal.a)};
    }
    target->Tint = tint_;
}

}  // namespace sl
