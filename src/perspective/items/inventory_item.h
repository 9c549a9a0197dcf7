#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class Inventory;

/// Which input hint the item panel shows with an item's description.
enum class InputTips { IT_None = 0, IT_mouseBtn_M = 1, IT_mouseBtn_R = 2 };

template <>
struct EnumNames<InputTips> {
    static constexpr std::pair<std::string_view, InputTips> kNames[] = {
        {"IT_None", InputTips::IT_None},
        {"IT_mouseBtn_M", InputTips::IT_mouseBtn_M},
        {"IT_mouseBtn_R", InputTips::IT_mouseBtn_R},
    };
};

/// A pickup that hands out items and takes them back.
class IAutoRespawn {
public:
    virtual ~IAutoRespawn() = default;
    /// Put the pickup back in the level (some time after its item stopped).
    virtual void onAutoRespawn() = 0;
    virtual void onUseStarted() = 0;
    virtual void onUsed() = 0;
    /// The pickup is gone for good.
    virtual void onDestroy() = 0;
};

/// A usable camera item, held by the player's inventory and the pickup that made it, and ticked
/// by the inventory each frame. Its active time above 0 is timed, 0 means in use until stopped,
/// below 0 stops at once.
class InventoryItem {
public:
    /// Seconds between an item stopping and its pickup coming back.
    static constexpr float kAutoRespawnDelay = 0.5f;

    /// Takes the notice of the item texts when a level runs.
    explicit InventoryItem(bool fixedLocation);
    virtual ~InventoryItem() = default;
    InventoryItem(const InventoryItem&) = delete;
    InventoryItem& operator=(const InventoryItem&) = delete;

    float cdTime = 0;  // seconds
    std::string icon;
    std::string desc;
    InputTips inputTips = InputTips::IT_None;
    AudioClip audioWhenUse;
    AudioClip audioWhenStop;
    std::string notice;
    /// Progress of the active time, 0 to 1.
    Event<float> CDCallback;

    /// The class name of the item kind.
    virtual std::string_view KindName() const = 0;
    /// Starts the item; false without an inventory, or when it is in use or running.
    virtual bool Use();
    /// Ends the item and takes it out of the inventory.
    virtual void Stop();

    /// The description: `text`, the active time when timed, then the notice.
    void SetDesc(const std::string& text);
    /// One frame of the active time; called by the inventory.
    void UpdateTimer(float deltaTime);

    bool IsUsed() const { return used_; }
    /// Seconds since it started; below 0 while not running.
    float Time() const { return time_; }
    IAutoRespawn* AutoRespawn() const;
    void SetAutoRespawn(Component* source);
    bool FixedLocation() const { return fixedLocation_; }

    /// The player's inventory, looked up again when the remembered one is gone.
    static Inventory* FindInventory();

private:
    bool fixedLocation_;
    float time_ = -1;
    bool used_ = false;
    Ref<Component> autoRespawn_;
};

using InventoryItemPtr = std::shared_ptr<InventoryItem>;

}  // namespace sl
