/*
 * Runs an item from use to stop and tells its pickup about both. Use starts the clock, UpdateTimer
 * reports progress and advances it, and Stop resets the state, leaves the inventory and schedules
 * the pickup's return. All of these need the player's inventory, which is found by tag and kept in
 * one reference shared by the items.
 */
#include "perspective/items/inventory_item.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "perspective/items/inventory.h"
#include "perspective/items/inventory_ui.h"
#include "platform/math/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"

namespace sl {

namespace {
Ref<Inventory>& RememberedInventory() {
    static RunWide<Ref<Inventory>> inventory;
    return *inventory;
}

void PlayItemSound(const AudioClip& clip) {
    if (!clip) return;
    SoundManager* sound = SoundManager::Instance();
    LevelManager* level = LevelManager::Instance();
    if (sound && level) sound->PlaySound(clip, level->Object(), -1);
}

/// Gives the pickup back to the level some time after its item stopped; runs on the game manager.
Routine RespawnLater(Ref<Component> source) {
    co_await Seconds(InventoryItem::kAutoRespawnDelay);
    // The reference is read after the wait, so a pickup that went away in the meantime is simply
    // skipped.
    if (auto* pickup = dynamic_cast<IAutoRespawn*>(source.Get())) pickup->onAutoRespawn();
}
}  // namespace

InventoryItem::InventoryItem(bool fixedLocation) : fixedLocation_(fixedLocation) {
    InventoryUI* texts = InventoryUI::Instance();
    if (LevelManager::Instance() && texts) notice = texts->GetInfo("AutoRespawn").value_or("");
}

Inventory* InventoryItem::FindInventory() {
    Ref<Inventory>& remembered = RememberedInventory();
    if (Inventory* live = remembered.Get()) return live;
    SceneObject* player = Engine::Exists() ? Engine::Current().FindWithTag("Player") : nullptr;
    remembered = player ? player->GetComponent<Inventory>() : nullptr;
    return remembered.Get();
}

IAutoRespawn* InventoryItem::AutoRespawn() const {
    return dynamic_cast<IAutoRespawn*>(autoRespawn_.Get());
}

void InventoryItem::SetAutoRespawn(Component* source) {
    autoRespawn_ = source;
}

bool InventoryItem::Use() {
    if (!FindInventory() || used_ || time_ >= 0) return false;
    used_ = true;
    if (IAutoRespawn* source = AutoRespawn()) source->onUseStarted();
    PlayItemSound(audioWhenUse);
    // A negative time stops the item inside this call, yet Use still returns true; callers tell
    // the difference with IsUsed.
    if (cdTime < 0) {
        Stop();
    } else {
        time_ = 0;
    }
    return true;
}

void InventoryItem::Stop() {
    Inventory* inventory = FindInventory();
    if (!inventory) return;
    time_ = -1;
    used_ = false;
    // This can drop the list's pointer to the item, and members are still read below, so the
    // caller must hold a pointer of its own.
    inventory->RemoveItem(this);
    IAutoRespawn* source = AutoRespawn();
    if (!source) return;
    source->onUsed();
    PlayItemSound(audioWhenStop);
    LevelManager* level = LevelManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (level && level->ItemAutoRespawn && gm) gm->Start(RespawnLater(autoRespawn_));
}

void InventoryItem::SetDesc(const std::string& text) {
    desc = text;
    if (cdTime > 0) desc += FormatFloat(cdTime);
    desc += notice;
}

void InventoryItem::UpdateTimer(float deltaTime) {
    if (cdTime <= 0 || time_ < 0 || !FindInventory()) return;
    // Progress goes out before the clock advances: with cdTime 2 and steps of 0.5 the calls report
    // 0, 0.25, 0.5, 0.75 and 1, and the fifth one stops the item. The clamp makes the last report
    // exactly 1, which OnCoolDown waits for.
    CDCallback.Invoke(std::clamp(time_ / cdTime, 0.0f, 1.0f));
    if (time_ >= cdTime) {
        Stop();
    } else {
        time_ += deltaTime;
    }
}

}  // namespace sl
