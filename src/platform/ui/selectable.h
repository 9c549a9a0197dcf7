#pragma once
/// Base of the widgets that can take the focus: interactable or not (apart from being enabled and
/// active), tinting a target graphic by state, and found by keyboard and pad navigation.

#include <vector>

#include "platform/math/color.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace sl {

enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };
enum class SelectionTransition { None, ColorTint };

template <>
struct EnumNames<NavigationMode> {
    static constexpr std::pair<std::string_view, NavigationMode> kNames[] = {
        {"None", NavigationMode::None},
        {"Horizontal", NavigationMode::Horizontal},
        {"Vertical", NavigationMode::Vertical},
        {"Automatic", NavigationMode::Automatic},
        {"Explicit", NavigationMode::Explicit}};
};
template <>
struct EnumNames<SelectionTransition> {
    static constexpr std::pair<std::string_view, SelectionTransition> kNames[] = {
        {"None", SelectionTransition::None}, {"ColorTint", SelectionTransition::ColorTint}};
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    SelectionTransition Transition = SelectionTransition::ColorTint;
    Ref<Graphic> TargetGraphic;
    Color NormalColor = Color::White();
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1};
    Color SelectedColor{0.96f, 0.96f, 0.96f, 1};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Seconds a tint change takes (unscaled).
    float FadeDuration = 0.1f;
    NavigationMode Navigation = NavigationMode::Automatic;
    Ref<Selectable> SelectOnUp;
    Ref<Selectable> SelectOnDown;
    Ref<Selectable> SelectOnLeft;
    Ref<Selectable> SelectOnRight;
    /// Raised when the widget takes the focus, after `OnSelect`.
    UiEvent<> OnSelectEvent;

    static void Describe(TypeInfo<Selectable>& type) {
        type.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
            .Field("transition", &Selectable::Transition)
            .Field("targetGraphic", &Selectable::TargetGraphic)
            .Field("normalColor", &Selectable::NormalColor)
            .Field("highlightedColor", &Selectable::HighlightedColor)
            .Field("pressedColor", &Selectable::PressedColor)
            .Field("selectedColor", &Selectable::SelectedColor)
            .Field("disabledColor", &Selectable::DisabledColor)
            .Field("fadeDuration", &Selectable::FadeDuration)
            .Field("navigation", &Selectable::Navigation)
            .Field("selectOnUp", &Selectable::SelectOnUp)
            .Field("selectOnDown", &Selectable::SelectOnDown)
            .Field("selectOnLeft", &Selectable::SelectOnLeft)
            .Field("selectOnRight", &Selectable::SelectOnRight)
            .Field("onSelect", &Selectable::OnSelectEvent)
            .Operation("Select", &Selectable::Select);
    }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Interactable, active and enabled, and allowed by every canvas group above it.
    bool IsInteractable() const;
    /// Gives this widget the focus of the current event system.
    void Select();
    bool IsSelected() const;
    bool IsHovered() const { return hovers_ > 0; }
    bool IsPressed() const { return presses_ > 0; }

    /// The widget that navigation in `direction` reaches from here, or nullptr.
    Selectable* FindSelectable(MoveDirection direction) const;
    /// Every selectable that is active and enabled, in activation order.
    static const std::vector<Selectable*>& All();

    /// A direction key while selected; true when the widget used it (a slider's value), false to
    /// let the focus move.
    virtual bool OnMove(MoveDirection direction) { return false; }
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// While true, the event system leaves keys and text to this widget (an input field being edited).
    virtual bool CapturesKeys() const { return false; }
    /// Typed text and editing keys, while `CapturesKeys`.
    virtual void OnEditing(std::string_view typed, std::string_view composition) {}

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

    ~Selectable() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

private:
    Color StateColor() const;
    Graphic* Target() const;

    bool interactable_ = true;
    int hovers_ = 0;
    int presses_ = 0;
    Color tint_ = Color::White();
    bool tintKnown_ = false;
};

}  // namespace sl
