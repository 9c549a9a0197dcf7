#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "perspective/items/inventory_item.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"

namespace sl {

class SceneObject;
class Collider;
class Button;
class Toggle;
class UiImage;
class Text;
class AudioSource;
class FollowTarget;
class Inventory;

/// One slot of the item panel: shows its item's icon and description and uses the item.
class InventoryItemButton final : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    AudioClip AudioEnter;
    AudioClip AudioClick;
    Ref<Toggle> ToggleTips;
    Ref<SceneObject> ArrowButtons;
    SoundEvent ShowDescEvent;

    static void Describe(TypeInfo<InventoryItemButton>& type);

    void Setup();
    void SetupIcon(const std::string& icon);
    void ShowDesc();
    void HideDesc();
    void OnItemClicked();
    void OnItemToggled(bool on);
    void UseItem();
    void OnCoolDown(float progress);
    bool Used() const { return used_; }
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnStep() override;
    InventoryItemPtr SlotItem() const;

    Ref<UiImage> backgroundImage_;
    Ref<UiImage> iconImage_;
    Ref<Button> button_;
    Ref<Toggle> toggle_;
    Ref<AudioSource> audioSource_;
    std::weak_ptr<InventoryItem> cooling_;
    std::uint32_t coolDownHandler_ = 0;
    bool used_ = false;
};

/// An arrow next to a slot: pressing uses the slot, holding turns the follow's zoom.
class ItemArrowButton final : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    float Direction = 1;

    static void Describe(TypeInfo<ItemArrowButton>& type);

    void SetItemButton(InventoryItemButton* button) { itemButton_ = button; }
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

private:
    void OnStart() override;
    void OnEnable() override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }
    void OnStep() override;

    Ref<FollowTarget> follow_;
    bool pressed_ = false;
    Ref<InventoryItemButton> itemButton_;
};

/// A zone that takes the first item of one kind away from the player.
class RemoveInventoryItem final : public Component {
public:
    std::string itemType;

    static void Describe(TypeInfo<RemoveInventoryItem>& type) {
        type.Field("itemType", &RemoveInventoryItem::itemType);
    }

private:
    void OnTriggerEnter(Collider& other) override;
};

/// A zone that destroys a tilt pickup for good once the current checkpoint lies inside it while
/// the player is there.
class DestroyItem final : public Component {
public:
    Ref<SceneObject> item;

    static void Describe(TypeInfo<DestroyItem>& type) { type.Field("item", &DestroyItem::item); }

private:
    void OnTriggerStay(Collider& other) override;
    bool destroyed_ = false;
};

}  // namespace sl
