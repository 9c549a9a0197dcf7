/*
 * Keeps an ordered list of items and mirrors it onto the panel's children by index. In each step
 * the items get the frame time, and one whose time has run out calls back into RemoveItem through
 * its Stop, so the list can shrink during the walk. A change to the list ends in RefreshUIPanel,
 * which redraws the slots from the list alone.
 */
#include "perspective/items/inventory.h"

#include <algorithm>

#include "perspective/items/inventory_item_button.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"

namespace sl {

namespace {
constexpr std::string_view kPanelTag = "InventoryUIPanel";
constexpr std::string_view kPanelName = "ItemPanel";
constexpr std::string_view kDescName = "ItemDesc";
}  // namespace

void Inventory::OnWake() {
    RefreshUIPanel();
}

void Inventory::OnStep() {
    const float dt = Time::DeltaTime();
    // An item that stops leaves the list at once; the one moving into its place waits a frame.
    for (std::size_t i = 0; i < list_.size(); ++i) {
        // The copied pointer keeps the item alive: UpdateTimer can reach Stop, which erases the
        // list's own pointer while the item's code is still running.
        InventoryItemPtr item = list_[i];
        item->UpdateTimer(dt);
    }
}

void Inventory::AddItem(InventoryItemPtr item) {
    if (!item) return;
    if (list_.size() == 1 && !list_.front()->IsUsed()) {
        // Held by a copy, as Stop leads to RemoveItem and drops the list's entry. With two or more
        // items, or a single one in use, nothing is stopped.
        InventoryItemPtr idle = list_.front();
        idle->Stop();
    }
    list_.push_back(std::move(item));
    RefreshUIPanel();
}

void Inventory::RemoveItem(const InventoryItem* item) {
    const auto it = std::find_if(list_.begin(), list_.end(),
                                 [item](const InventoryItemPtr& p) { return p.get() == item; });
    if (it == list_.end()) return;
    list_.erase(it);
    // Slots show items by position; without this the remaining items would sit one slot off.
    RefreshUIPanel();
}

InventoryItemPtr Inventory::GetItem(int id) const {
    if (id < 0 || id >= Count()) return nullptr;
    return list_[static_cast<std::size_t>(id)];
}

SceneObject* Inventory::Panel() {
    // The found panel is remembered; the search by tag runs again only when the reference is
    // empty.
    if (SceneObject* panel = inventoryUIPanel_.Get()) return panel;
    SceneObject* holder = Engine::Current().FindWithTag(kPanelTag);
    inventoryUIPanel_ = holder ? holder->FindChild(kPanelName) : nullptr;
    return inventoryUIPanel_.Get();
}

void Inventory::RefreshUIPanel() {
    SceneObject* panel = Panel();
    if (!panel) return;
    if (list_.empty()) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
        SceneObject& slot = panel->Child(i);
        // More items than slots: those past the last slot wait until one is free.
        if (i >= list_.size() || slot.Name() == kDescName) {
            // The description box is a child of the panel too, so it is passed over and keeps its
            // own active state.
            if (slot.Name() != kDescName) slot.SetActive(false);
            continue;
        }
        const std::string& icon = list_[i]->icon;
        if (UiImage* image = slot.GetComponent<UiImage>()) {
            image->Sprite = icon;
            image->SetFillAmount(1);
        }
        if (Button* button = slot.GetComponent<Button>()) button->SetInteractable(true);
        if (Toggle* toggle = slot.GetComponent<Toggle>()) toggle->SetInteractable(true);
        if (InventoryItemButton* slotButton = slot.GetComponent<InventoryItemButton>())
            slotButton->SetupIcon(icon);
        slot.SetActive(true);
    }
}

}  // namespace sl
