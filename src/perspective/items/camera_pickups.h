#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "perspective/items/camera_items.h"
#include "perspective/items/inventory_item.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_refs.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class Collider;
class Inventory;
class LevelManager;
class Renderer;
class SceneObject;
struct PickupRecord;

/// A pickup taken through its projection proxy that gives its item back to the level after use,
/// reports its state to the level manager by `Index`, and is undone when the player dies before
/// a new checkpoint. The tilt and freeze pickups differ in their item and their kind's record.
class RespawningPickup : public Component, public IAutoRespawn {
public:
    Ref<SceneObject> Effect;
    float CDTime = 3;  // seconds
    std::string Icon;
    SoundEvent WhenGetEvent;
    SoundEvent WhenUseEvent;
    SoundEvent WhenStopEvent;
    SoundEvent WhenRespawnEvent;
    Vec3 RespawnScale{1, 1, 1};
    bool FixedLocation = false;
    bool FixedLocalSpace = false;
    Vec3 positionOrg{0, 0, 0};

    static void Describe(TypeInfo<RespawningPickup>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    /// Once per pickup: renderer and the placed position.
    void Initialize();
    /// Makes a new item, gives it to `inventory`, and hides the pickup.
    void NewItem(Inventory* inventory);
    void Show();
    void Hide();
    /// A free place next to the current checkpoint for the pickup to come back at.
    Vec3 CalcRespawnLocation();
    void RelocationWhenRespawn();
    /// Named message from the projection with each new proxy object.
    void AddProxy(Ref<SceneObject> proxyObject);
    InventoryItemPtr Item() const { return item_; }

    void onAutoRespawn() override;
    void onUseStarted() override;
    void onUsed() override;
    void onDestroy() override;

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void OnLateStep() override;

    virtual InventoryItemPtr MakeItem() = 0;
    virtual std::string Description() = 0;
    virtual void AddRelay(SceneObject& proxyObject) = 0;
    virtual Renderer* FindRenderer() const = 0;
    virtual bool FacesCamera() const = 0;
    /// The level manager's records of this pickup's kind.
    virtual const PickupRecord& Record() const = 0;
    virtual void AfterAutoRespawn() {}

    /// Passes this pickup's number to one of its kind's record operations, when there is a level.
    void Report(void (LevelManager::*operation)(int)) const;
    bool Recorded(bool (LevelManager::*query)(int) const) const;

    void OnPlayerDie();
    void PlaceAt(Vec3 location);

    InventoryItemPtr item_;
    Ref<Renderer> renderer_;
    int index_ = -1;
    int checkPointCounter_ = -1;
    std::string desc_;
    bool initialized_ = false;
    bool listening_ = false;
    Vec3 respawnLocation_{0, 0, 0};
    Vec3 respawnScale_{1, 1, 1};
};

/// The tilt pickup: its item lets the zoom input tilt the camera.
class PerspectiveModifier final : public RespawningPickup {
public:
    PerspectiveModifierType ModifierType = PerspectiveModifierType::Vertical;
    Vec2 RangeVertical{0.05f, 5};
    Vec2 RangeHorizontal{-5, 5};
    AudioClip AudioWhenUse;
    AudioClip AudioWhenStop;

    PerspectiveModifier() { RespawnScale = {0.5f, 0.5f, 0.5f}; }
    static void Describe(TypeInfo<PerspectiveModifier>& type);

private:
    InventoryItemPtr MakeItem() override;
    std::string Description() override;
    void AddRelay(SceneObject& proxyObject) override;
    Renderer* FindRenderer() const override;
    bool FacesCamera() const override { return isSpriteRenderer_; }
    const PickupRecord& Record() const override;

    bool isSpriteRenderer_ = false;
};

/// The freeze pickup: its item holds the camera still.
class CameraFixedModifier final : public RespawningPickup {
public:
    std::vector<Ref<SceneObject>> triggersWhenRespawn;

    static void Describe(TypeInfo<CameraFixedModifier>& type);

private:
    InventoryItemPtr MakeItem() override;
    std::string Description() override;
    void AddRelay(SceneObject& proxyObject) override;
    Renderer* FindRenderer() const override;
    bool FacesCamera() const override { return true; }
    const PickupRecord& Record() const override;
    void AfterAutoRespawn() override;
};

/// Passes the player's touch of a tilt pickup's proxy on to the pickup.
class PerspectiveModifierProxy final : public Component {
public:
    Ref<PerspectiveModifier> Pm;

    static void Describe(TypeInfo<PerspectiveModifierProxy>& type) {
        type.Field("Pm", &PerspectiveModifierProxy::Pm);
    }

private:
    void OnTriggerEnter(Collider& other) override;
};

/// Passes the player's touch of a freeze pickup's proxy on to the pickup.
class CameraFixedModifierProxy final : public Component {
public:
    Ref<CameraFixedModifier> Cfm;

    static void Describe(TypeInfo<CameraFixedModifierProxy>& type) {
        type.Field("Cfm", &CameraFixedModifierProxy::Cfm);
    }

private:
    void OnTriggerEnter(Collider& other) override;
};

/// A pickup taken by its own trigger whose item is never given back; the double-turn and zoom
/// pickups.
class TriggerPickup : public Component {
public:
    Ref<SceneObject> Effect;
    float CDTime = 3;
    std::string Icon;
    bool FixedLocation = false;
    Vec3 positionOrg{0, 0, 0};

    InventoryItemPtr Item() const { return item_; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateStep() override;
    void OnTriggerEnter(Collider& other) override;

    virtual InventoryItemPtr MakeItem() = 0;
    void OnPlayerDie();

    InventoryItemPtr item_;
    std::uint32_t dieHandler_ = 0;
};

class DoubleRotateModifier final : public TriggerPickup {
public:
    DoubleRotateModifier() { CDTime = 10; }
    static void Describe(TypeInfo<DoubleRotateModifier>& type);

private:
    InventoryItemPtr MakeItem() override;
};

class CameraDistanceModifier final : public TriggerPickup {
public:
    Vec2 RangeDistance{10, 30};

    static void Describe(TypeInfo<CameraDistanceModifier>& type);

private:
    InventoryItemPtr MakeItem() override;
};

}  // namespace sl
