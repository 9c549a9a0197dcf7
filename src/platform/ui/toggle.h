#pragma once
/// An on-off switch. Its check graphic shows while it is on; in a group, turning one on turns the
/// others off. Setting `IsOn` from code raises `OnValueChanged` at once when the value changes.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace sl {

class ToggleGroup;

class Toggle final : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    Ref<Graphic> Checkmark;
    /// Read when the toggle is enabled; change it from code with `SetGroup`.
    Ref<ToggleGroup> Group;
    UiEvent<bool> OnValueChanged;

    static void Describe(TypeInfo<Toggle>& type) {
        type.Base<Selectable>()
            .Field("isOn", &Toggle::isOn_)
            .Field("group", &Toggle::Group)
            .Field("graphic", &Toggle::Checkmark)
            .Field("onValueChanged", &Toggle::OnValueChanged)
            .Operation("SetIsOn", &Toggle::SetIsOn);
    }

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(PointerEvent& event) override { Flip(); }
    void OnSubmit() override { Flip(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    /// What a click does: a group that may not be left all off keeps its one on.
    void Flip();
    void Set(bool on, bool notify);
    void ShowCheck();

    bool isOn_ = false;
    Ref<ToggleGroup> registered_;
};

/// Keeps at most one of its toggles on; with `AllowSwitchOff` false, exactly one once any is on.
class ToggleGroup final : public Component {
public:
    bool AllowSwitchOff = false;

    static void Describe(TypeInfo<ToggleGroup>& type) {
        type.Field("allowSwitchOff", &ToggleGroup::AllowSwitchOff)
            .Operation("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
    }

    /// Active, enabled members that are on.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();

    // For toggles.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// `toggle` turned on: the others turn off.
    void NotifyOn(Toggle& toggle);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace sl
