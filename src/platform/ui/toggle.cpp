/*
 * Stores an on-off state, shows it through the check graphic's alpha, and keeps the toggles of a
 * group exclusive. A toggle joins its group when enabled and leaves it when disabled. Turning on
 * goes from `Set` to the group's `NotifyOn`, which turns the other members off through their own
 * `SetIsOn`.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"

namespace sl {

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    Group = group;
    // While inactive only `Group` is stored; `OnEnable` does the joining.
    if (!IsActiveAndEnabled()) return;
    // `registered_` is the group really joined, which may differ from `Group` if that field was
    // written directly.
    if (ToggleGroup* old = registered_.Get()) old->Unregister(*this);
    registered_ = Group;
    if (ToggleGroup* now = registered_.Get()) {
        now->Register(*this);
        if (isOn_) now->NotifyOn(*this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    registered_ = Group;
    if (ToggleGroup* group = registered_.Get()) {
        group->Register(*this);
        if (isOn_) group->NotifyOn(*this);
    }
    ShowCheck();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = registered_.Get()) group->Unregister(*this);
    registered_ = {};
    Selectable::OnDisable();
}

void Toggle::OnStep() {
    Selectable::OnStep();
    ShowCheck();
}

void Toggle::Flip() {
    if (!IsInteractable()) return;
    ToggleGroup* group = registered_.Get();
    // Binds clicks and submits only; `SetIsOn(false)` from code still turns the last one off.
    if (isOn_ && group && !group->AllowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowCheck();
    // The others turn off and raise their events before this toggle raises its own.
    if (ToggleGroup* group = registered_.Get(); group && on) group->NotifyOn(*this);
    if (notify) OnValueChanged.Invoke(on);
}

void Toggle::ShowCheck() {
    if (Graphic* check = Checkmark.Get()) check->Tint.a = isOn_ ? 1.0f : 0.0f;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : toggles_) {
        if (Toggle* toggle = t.Get(); toggle && toggle->IsOn()) on.push_back(toggle);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    bool allow = AllowSwitchOff;
    AllowSwitchOff = true;
    // Loops over a copy, because listeners run by `SetIsOn` may enable or disable toggles and so
    // change `toggles_`.
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (Toggle* toggle = t.Get()) toggle->SetIsOn(false);
    }
    AllowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end())
        toggles_.push_back(Ref<Toggle>(toggle));
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(toggles_, Ref<Toggle>(toggle));
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (Toggle* other = t.Get(); other && other != &toggle) other->SetIsOn(false);
    }
}

}  // namespace sl
