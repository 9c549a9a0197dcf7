#pragma once

#include <vector>

#include "perspective/items/inventory_item.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

/// The player's camera items in the order they were added, shown in the HUD's item panel (child
/// "ItemPanel" of the object tagged "InventoryUIPanel"; child i is the slot of item i).
class Inventory final : public Component {
public:
    static void Describe(TypeInfo<Inventory>& type) {
        type.Operation("RefreshUIPanel", &Inventory::RefreshUIPanel);
    }

    /// Stops a lone idle item first, appends `item` and refreshes the panel.
    void AddItem(InventoryItemPtr item);
    void RemoveItem(const InventoryItem* item);
    /// None for an index outside the list.
    InventoryItemPtr GetItem(int id) const;
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<InventoryItemPtr>& Items() const { return list_; }
    /// Shows each item that has a slot; hides the panel when empty.
    void RefreshUIPanel();

private:
    void OnWake() override;
    void OnStep() override;
    SceneObject* Panel();

    std::vector<InventoryItemPtr> list_;
    Ref<SceneObject> inventoryUIPanel_;
};

}  // namespace sl
