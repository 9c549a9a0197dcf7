#pragma once
/// A choice among texts. The caption shows the chosen option; clicking opens the list: one copy of
/// the item toggle per option, below the item, under the (inactive) template that is shown while
/// the list is open. Choosing an item, cancel, or moving the focus elsewhere closes it. Setting
/// `Value` from code raises `OnValueChanged` at once when it changes.

#include <string>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_event.h"

namespace sl {

class Dropdown final : public Selectable,
                       public PointerClickHandler,
                       public SubmitHandler,
                       public CancelHandler {
public:
    std::vector<std::string> Options;
    Ref<Text> CaptionText;
    /// The list, inactive until shown.
    Ref<SceneObject> Template;
    /// The toggle copied for each option, and the text inside it that shows the option.
    Ref<Toggle> ItemToggle;
    Ref<Text> ItemText;
    UiEvent<int> OnValueChanged;

    static void Describe(TypeInfo<Dropdown>& type) {
        type.Base<Selectable>()
            .Field("options", &Dropdown::Options)
            .Field("value", &Dropdown::value_)
            .Field("captionText", &Dropdown::CaptionText)
            .Field("template", &Dropdown::Template)
            .Field("itemToggle", &Dropdown::ItemToggle)
            .Field("itemText", &Dropdown::ItemText)
            .Field("onValueChanged", &Dropdown::OnValueChanged)
            .Operation("SetValue", &Dropdown::SetValue)
            .Operation("Show", &Dropdown::Show)
            .Operation("Hide", &Dropdown::Hide);
    }

    /// The chosen option's index. Changing `Options` keeps it, so it may name no option until set.
    int Value() const { return value_; }
    /// Clamped to the options.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    /// Shows the chosen option's text in the caption (after changing `Options`).
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsShown() const { return !items_.empty(); }
    /// The item toggles of the open list, in option order.
    std::vector<Toggle*> Items() const;

    void OnPointerClick(PointerEvent& event) override;
    void OnSubmit() override;
    void OnCancel() override { Hide(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void Set(int value, bool notify);
    void Choose(int index);
    /// Whether the value names one of the options.
    bool HasChosen() const;

    int value_ = 0;
    std::vector<Ref<SceneObject>> items_;
};

}  // namespace sl
