/*
 * Connects the panel's slots to the inventory: a click, key or arrow press ends in UseItem, which
 * starts the item at the slot's own position. A timed item then drives OnCoolDown through its
 * callback until the slot is hidden, while other items hide it at once. Showing the slot again
 * goes through OnEnable, which unlocks it. The slots share one description box, so only one
 * description shows at a time. The two zones at the end act on the player's items and pickups from
 * trigger contacts.
 */
#include "perspective/items/inventory_item_button.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/player_proxy.h"
#include "perspective/items/camera_pickups.h"
#include "perspective/items/inventory.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "player/input_manager.h"

namespace sl {

namespace {
/// The panel parts every slot shares, looked up again once gone.
struct SharedPanel {
    Ref<SceneObject> desc;
    Ref<Text> text;
    Ref<SceneObject> tipsR;
    Ref<SceneObject> tipsM;
};

SharedPanel& Shared() {
    static RunWide<SharedPanel> shared;
    return *shared;
}

UiImage* ImageOf(SceneObject* object) {
    return object ? object->GetComponent<UiImage>() : nullptr;
}

void LookUpSharedPanel() {
    SharedPanel& shared = Shared();
    // The description object stands for the whole set: while it is alive the other references are
    // not looked up again.
    if (shared.desc) return;
    SceneObject* holder = Engine::Current().FindWithTag("InventoryUIPanel");
    SceneObject* panel = holder ? holder->FindChild("ItemPanel") : nullptr;
    SceneObject* desc = panel ? panel->FindChild("ItemDesc") : nullptr;
    if (!desc) return;
    shared.desc = desc;
    SceneObject* text = desc->FindChild("Text");
    shared.text = text ? text->GetComponent<Text>() : nullptr;
    shared.tipsR = desc->FindChild("InputTips_R");
    shared.tipsM = desc->FindChild("InputTips_M");
    if (shared.tipsR) shared.tipsR->SetActive(false);
    if (shared.tipsM) shared.tipsM->SetActive(false);
    // ShowDesc takes an active box as a description already on show, so the box has to start
    // hidden.
    desc->SetActive(false);
}

void PlayOnce(AudioSource* source, const AudioClip& clip) {
    if (source && clip) source->PlayOneShot(clip);
}
}  // namespace

void InventoryItemButton::Describe(TypeInfo<InventoryItemButton>& type) {
    type.Field("AudioEnter", &InventoryItemButton::AudioEnter)
        .Field("AudioClick", &InventoryItemButton::AudioClick)
        .Field("ToggleTips", &InventoryItemButton::ToggleTips)
        .Field("ArrowButtons", &InventoryItemButton::ArrowButtons)
        .Field("ShowDescEvent", &InventoryItemButton::ShowDescEvent)
        .Operation("ShowDesc", &InventoryItemButton::ShowDesc)
        .Operation("HideDesc", &InventoryItemButton::HideDesc)
        .Operation("OnItemClicked", &InventoryItemButton::OnItemClicked)
        .Operation("OnItemToggled", &InventoryItemButton::OnItemToggled)
        .Operation("UseItem", &InventoryItemButton::UseItem);
}

void InventoryItemButton::OnWake() {
    Setup();
}

void InventoryItemButton::Setup() {
    // OnWake and SetupIcon both come here, and the icon reference marks the work as done. If no
    // image was found, the next call runs the whole setup again.
    if (iconImage_) return;
    LookUpSharedPanel();
    iconImage_ = GetComponent<UiImage>();
    audioSource_ = GetComponent<AudioSource>();
    button_ = GetComponent<Button>();
    if (Button* button = button_.Get()) {
        // Setup can run more than once; without clearing, one click would call the handler several
        // times.
        button->OnClick.listeners.Clear();
        button->OnClick.listeners.Add(this, &InventoryItemButton::OnItemClicked);
    }
    toggle_ = GetComponent<Toggle>();
    if (Toggle* toggle = toggle_.Get()) {
        toggle->OnValueChanged.listeners.Clear();
        toggle->OnValueChanged.listeners.Add(this, &InventoryItemButton::OnItemToggled);
        toggle->SetInteractable(false);
        toggle->SetIsOn(false);
        if (Object().ChildCount() > 0) {
            SceneObject& background = Object().Child(0);
            backgroundImage_ = ImageOf(&background);
            // A slot with a toggle has its images nested: the first child is the background and
            // that child's first child is the icon, which replaces the slot's own image.
            if (background.ChildCount() > 0) iconImage_ = ImageOf(&background.Child(0));
        }
    }
    if (SceneObject* arrows = ArrowButtons.Get()) {
        for (std::size_t i = 0; i < arrows->ChildCount(); ++i) {
            // Each arrow needs to know its slot, because pressing it uses this slot's item.
            if (auto* arrow = arrows->Child(i).GetComponent<ItemArrowButton>()) arrow->SetItemButton(this);
        }
        arrows->SetActive(false);
    }
    if (Toggle* tips = ToggleTips.Get()) tips->SetIsOn(true);
}

void InventoryItemButton::SetupIcon(const std::string& icon) {
    Setup();
    if (UiImage* image = iconImage_.Get()) image->Sprite = icon;
    if (UiImage* image = backgroundImage_.Get()) image->Sprite = icon;
}

void InventoryItemButton::OnEnable() {
    // Once set by UseItem, the flag is cleared only here, so a used slot stays locked until it is
    // enabled again.
    used_ = false;
    if (ArrowButtons) ArrowButtons->SetActive(false);
    if (Toggle* toggle = toggle_.Get()) {
        toggle->SetInteractable(true);
        toggle->SetIsOn(false);
        if (UiImage* icon = iconImage_.Get()) icon->SetFillAmount(1);
    }
}

InventoryItemPtr InventoryItemButton::SlotItem() const {
    Inventory* inventory = InventoryItem::FindInventory();
    // The sibling index doubles as the list index, as in RefreshUIPanel: the child at index 2
    // shows the item at index 2. Reordering the panel's children would make slots use the wrong
    // items. An index past the list gives null.
    return inventory ? inventory->GetItem(static_cast<int>(Object().SiblingIndex())) : nullptr;
}

void InventoryItemButton::ShowDesc() {
    SharedPanel& shared = Shared();
    // The box is shared, so while another slot's description is open this call does nothing, not
    // even the sound.
    if (used_ || (shared.desc && shared.desc->ActiveSelf())) return;
    if (Inventory* inventory = InventoryItem::FindInventory()) {
        if (shared.desc) shared.desc->SetActive(true);
        if (InventoryItemPtr item = SlotItem()) {
            if (Text* text = shared.text.Get()) text->SetText(item->desc);
            if (shared.tipsR) shared.tipsR->SetActive(item->inputTips == InputTips::IT_mouseBtn_R);
            if (shared.tipsM) shared.tipsM->SetActive(item->inputTips == InputTips::IT_mouseBtn_M);
            if (!ShowDescEvent.Empty()) ShowDescEvent.Post(inventory->Object());
        }
    }
    PlayOnce(audioSource_.Get(), AudioEnter);
    // The tips toggle is the reverse of the description: off while it shows, on again in HideDesc.
    if (Toggle* tips = ToggleTips.Get()) tips->SetIsOn(false);
}

void InventoryItemButton::HideDesc() {
    SharedPanel& shared = Shared();
    if (used_ || !shared.desc || !shared.text || !shared.desc->ActiveSelf()) return;
    shared.desc->SetActive(false);
    if (Toggle* tips = ToggleTips.Get()) tips->SetIsOn(true);
}

void InventoryItemButton::OnPointerEnter(PointerEvent&) {
    if (Shared().desc && Shared().text) ShowDesc();
}

void InventoryItemButton::OnPointerExit(PointerEvent&) {
    HideDesc();
}

void InventoryItemButton::OnItemToggled(bool on) {
    if (used_ || !InventoryItem::FindInventory()) return;
    if (ArrowButtons) ArrowButtons->SetActive(on);
    if (on) {
        ShowDesc();
    } else {
        HideDesc();
    }
}

void InventoryItemButton::OnItemClicked() {
    if (!InventoryItem::FindInventory()) return;
    UseItem();
    PlayOnce(audioSource_.Get(), AudioClick);
}

void InventoryItemButton::UseItem() {
    if (used_) return;
    if (Button* button = button_.Get()) button->SetInteractable(false);
    if (Toggle* toggle = toggle_.Get()) {
        if (UiImage* background = backgroundImage_.Get()) background->SetEnabled(false);
        toggle->SetInteractable(false);
    }
    // Must come before the flag is set, because HideDesc returns early on a used slot and the
    // description would stay open.
    HideDesc();
    used_ = true;
    // This pointer keeps the item valid after Use, which for a negative cdTime has already taken
    // it out of the list.
    InventoryItemPtr item = SlotItem();
    if (!item || !item->Use()) return;
    // A timed item keeps its slot visible and locked while the icon drains. With cdTime 0 the slot
    // is hidden and the item stays in the list, in use; below 0 the item is already gone.
    if (item->cdTime > 0) {
        coolDownHandler_ = item->CDCallback.Add(*this, [this](float progress) { OnCoolDown(progress); });
        // A weak pointer, so a slot that is cooling does not keep a removed item alive.
        cooling_ = item;
        return;
    }
    if (Button* button = button_.Get()) button->SetInteractable(true);
    if (Toggle* toggle = toggle_.Get()) toggle->SetInteractable(true);
    Object().SetActive(false);
    // An item that stopped at once has left the list; the slot may now belong to the next one.
    if (!item->IsUsed()) {
        // Stop refreshed the panel during Use, but the slot was hidden after that, so a second
        // refresh is needed to show an item that moved up.
        if (Inventory* inventory = InventoryItem::FindInventory()) inventory->RefreshUIPanel();
    }
}

void InventoryItemButton::OnCoolDown(float progress) {
    // The icon empties as time passes: progress 0.25 leaves it filled to 0.75.
    if (UiImage* icon = iconImage_.Get()) icon->SetFillAmount(1 - progress);
    // The exact comparison works because UpdateTimer clamps its last report to 1.
    if (progress != 1) return;
    // The handler is removed so that the item no longer calls this slot; if the item is gone, its
    // event went with it.
    if (InventoryItemPtr item = cooling_.lock()) item->CDCallback.Remove(coolDownHandler_);
    cooling_.reset();
    if (Button* button = button_.Get()) button->SetInteractable(true);
    if (Toggle* toggle = toggle_.Get()) {
        toggle->SetInteractable(true);
        toggle->SetIsOn(false);
        if (UiImage* background = backgroundImage_.Get()) background->SetEnabled(true);
        if (UiImage* icon = iconImage_.Get()) icon->SetFillAmount(1);
    }
    // OnItemToggled returns early while the slot is used, so switching the toggle off would not
    // hide the arrows.
    if (ArrowButtons) ArrowButtons->SetActive(false);
    // UpdateTimer calls Stop right after this report, and the refresh that follows shows the slot
    // again if another item has moved into its place.
    Object().SetActive(false);
}

void InventoryItemButton::OnStep() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->Paused()) return;
    if (!InventoryItem::FindInventory()) return;
    InputManager* input = InputManager::Instance();
    const bool switchKeys = input && input->SwitchKeys;
    const std::string_view show = switchKeys ? "W" : "Up";
    const std::string_view use = switchKeys ? "S" : "Down";
    // The description stays open while the key is held and closes on release.
    if (Input::GetKeyDown(show)) ShowDesc();
    if (Input::GetKeyUp(show)) HideDesc();
    if (Input::GetKeyDown(use)) UseItem();
}

void ItemArrowButton::Describe(TypeInfo<ItemArrowButton>& type) {
    type.Field("Direction", &ItemArrowButton::Direction);
}

void ItemArrowButton::OnStart() {
    if (follow_) return;
    if (Camera* main = Camera::Main()) follow_ = main->GetComponent<FollowTarget>();
}

void ItemArrowButton::OnPointerDown(PointerEvent&) {
    // Also cleared when the arrow is enabled or disabled, so one hidden in mid-press does not come
    // back still turning the camera.
    pressed_ = true;
    // Pressing again while the item runs only moves the camera, as UseItem ignores a used slot.
    if (InventoryItemButton* button = itemButton_.Get()) button->UseItem();
}

void ItemArrowButton::OnPointerUp(PointerEvent&) {
    pressed_ = false;
}

void ItemArrowButton::OnStep() {
    if (!pressed_) return;
    if (FollowTarget* follow = follow_.Get()) follow->AdjustCamera(Direction);
}

void RemoveInventoryItem::OnTriggerEnter(Collider& other) {
    if (!ProxyCharacter(other)) return;
    Inventory* inventory = other.Object().GetComponentInParent<Inventory>();
    if (!inventory) return;
    // Stopping takes the item out of the list being walked, so find it first.
    const auto& items = inventory->Items();
    // The list is in the order of adding, so of two items of the same kind the older one goes.
    const auto it = std::find_if(items.begin(), items.end(), [this](const InventoryItemPtr& item) {
        return item->KindName() == itemType;
    });
    if (it == items.end()) return;
    // Held by a copy: stopping drops the list's own.
    InventoryItemPtr(*it)->Stop();
}

// Checked for as long as contact lasts, not just on entry, since the current checkpoint can change
// while the player is inside. The flag lets the pickup be destroyed only once.
void DestroyItem::OnTriggerStay(Collider& other) {
    if (!ProxyCharacter(other) || !item || destroyed_) return;
    BoxCollider* box = GetComponent<BoxCollider>();
    LevelManager* level = LevelManager::Instance();
    CheckPoint* checkPoint = level ? level->CurrentCheckPoint() : nullptr;
    if (!box || !checkPoint || !box->Bounds().Contains(checkPoint->GetTransform().Position())) return;
    PerspectiveModifier* pickup = item->GetComponent<PerspectiveModifier>();
    // The level is not null here: a checkpoint was found, and that is only looked up through a
    // level.
    if (!pickup || level->IsPerspectiveModifierDestroyed(pickup->Index())) return;
    pickup->onDestroy();
    destroyed_ = true;
    Object().SetActive(false);
}

}  // namespace sl
