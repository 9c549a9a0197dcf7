/*
 * Keeps a chosen index within the options and builds the open list from copies of one item toggle.
 * `items_` holds those copies and doubles as the open state: `Show` fills it, `Hide` empties it. A
 * copy's toggle reports to `Choose`, which closes the list and then sets the value. While the list
 * is open, every step checks that the focus is still on the dropdown or in the list.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace sl {
namespace {

/// The path from `root` down to `object` ("" for the root itself); nullopt when it is not inside.
std::optional<std::string> RelativePath(const SceneObject& root, const SceneObject& object) {
    std::string path;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &root) return path;
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    }
    return std::nullopt;
}

}  // namespace

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    // Fits the stored value to the options and fills the caption without raising the event.
    Set(value_, false);
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Set(int value, bool notify) {
    // With no options the upper bound would be -1, below the lower one, which `std::clamp` does
    // not allow; the value becomes 0 instead.
    int clamped = Options.empty() ? 0 : std::clamp(value, 0, int(Options.size()) - 1);
    bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();
    if (changed && notify) OnValueChanged.Invoke(value_);
}

bool Dropdown::HasChosen() const {
    return value_ >= 0 && value_ < int(Options.size());
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = CaptionText.Get())
        caption->SetText(HasChosen() ? Options[std::size_t(value_)] : std::string());
}

std::vector<Toggle*> Dropdown::Items() const {
    std::vector<Toggle*> toggles;
    for (const Ref<SceneObject>& item : items_) {
        if (SceneObject* o = item.Get()) toggles.push_back(o->GetComponent<Toggle>());
    }
    return toggles;
}

void Dropdown::Show() {
    if (IsShown() || !IsInteractable()) return;
    SceneObject* list = Template.Get();
    Toggle* itemToggle = ItemToggle.Get();
    if (!list || !itemToggle || Options.empty()) return;
    SceneObject& item = itemToggle->Object();
    // Found once on the original, then followed in each copy to reach the matching text. An empty
    // path means the text sits on the item itself.
    std::optional<std::string> textPath = ItemText ? RelativePath(item, ItemText->Object()) : std::nullopt;
    list->SetActive(true);
    auto* itemRect = item.GetComponent<RectTransform>();
    float step = itemRect ? RectOf(item).height : 0;
    for (std::size_t i = 0; i < Options.size(); ++i) {
        SceneObject& copy = Engine::Current().Instantiate(item, item.Parent());
        copy.SetName(item.Name() + " " + std::to_string(i));
        // Copy `i` lies `i` item heights below the original: with the item at y -10 and a height
        // of 30, copy 2 lands at -70.
        if (auto* rect = copy.GetComponent<RectTransform>())
            rect->AnchoredPosition.y = itemRect->AnchoredPosition.y - step * float(i);
        if (textPath) {
            SceneObject* textObject = textPath->empty() ? &copy : copy.FindChild(*textPath);
            if (Text* text = textObject ? textObject->GetComponent<Text>() : nullptr)
                text->SetText(Options[i]);
        }
        auto* toggle = copy.GetComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(int(i) == value_);
        int index = int(i);
        // The toggle's new state is ignored, so switching off the option already chosen also
        // closes the list.
        toggle->OnValueChanged.listeners.Add(*this, [this, index](bool) { Choose(index); });
        // The original stays switched off after the first opening, so its copies are switched on
        // here.
        copy.SetActive(true);
        items_.push_back(Ref<SceneObject>(copy));
    }
    item.SetActive(false);
    // `Options` may have changed since the value was set; with no option chosen, open on the first.
    std::vector<Toggle*> items = Items();
    std::size_t focus = HasChosen() ? std::size_t(value_) : 0;
    if (Toggle* chosen = focus < items.size() ? items[focus] : nullptr) chosen->Select();
}

void Dropdown::Hide() {
    if (!IsShown()) return;
    // Emptied before any object is switched off, so a nested `Hide` finds the list closed and
    // returns.
    std::vector<Ref<SceneObject>> items = std::move(items_);
    items_.clear();
    for (const Ref<SceneObject>& item : items) {
        if (SceneObject* o = item.Get()) {
            o->SetActive(false);
            Engine::Current().Destroy(*o);
        }
    }
    if (SceneObject* list = Template.Get()) list->SetActive(false);
    if (IsActiveAndEnabled()) Select();
}

void Dropdown::Choose(int index) {
    // Closed first, so listeners to the value find the list gone and may open it again.
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEvent&) {
    if (IsShown())
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit() {
    Show();
}

void Dropdown::OnStep() {
    Selectable::OnStep();
    if (!IsShown()) return;
    // The focus left both the dropdown and its list (a press elsewhere): close.
    EventSystem* system = EventSystem::Current();
    SceneObject* focus = system ? system->Selected() : nullptr;
    SceneObject* list = Template.Get();
    bool inside = focus && (focus == &Object() || (list && (focus == list || focus->IsChildOf(*list))));
    if (!inside) Hide();
}

}  // namespace sl
