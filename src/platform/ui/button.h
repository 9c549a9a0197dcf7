#pragma once
/// A press: a click on it, or submit while it has the focus, raises `OnClick` when interactable.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace sl {

class Button final : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    UiEvent<> OnClick;

    static void Describe(TypeInfo<Button>& type) {
        type.Base<Selectable>().Field("onClick", &Button::OnClick).Operation("Press", &Button::Press);
    }

    /// What a click does; nothing when not interactable.
    void Press();

    void OnPointerClick(PointerEvent& event) override { Press(); }
    void OnSubmit() override { Press(); }
};

}  // namespace sl
