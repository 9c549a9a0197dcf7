#pragma once
/// The generic level trigger: firing switches its target (or listed components on it) on or off,
/// after an optional delay, up to `TriggerCount` times. In-level triggers are numbered by the
/// level manager, which keeps which of them fired; a checkpoint respawn makes them ready again.

#include <string>
#include <vector>

#include "level/player_respawn_listener.h"
#include "platform/math/color.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Collider;
class LevelManager;
class SceneObject;
template <class T>
class TypeInfo;

class Trigger : public Component, public IPlayerRespawnListener {
public:
    static void Describe(TypeInfo<Trigger>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    Ref<SceneObject> Target;
    /// Type names of components on the target switched in place of its activity.
    std::vector<std::string> ComponentsToEnable;
    /// Firing turns off rather than on.
    bool Disable = false;
    /// Seconds of game time between firing and acting.
    float Delay = 0.0f;
    /// Negative: without limit; 0 never fires.
    int TriggerCount = 1;
    bool ResetWhenAwake = true;
    bool ResetWhenExit = false;
    std::string TagOfTrigger = "Player";
    Ref<SceneObject> TriggerObject;
    Vec3 CameraDir{0.0f};
    bool CameraBidirection = false;
    bool InLevel = true;
    bool AllowReentrance = true;
    Color debugColor{0.0f, 1.0f, 0.0f, 0.2f};

    /// Fires from code; nothing without a target, when spent, or when recorded as fired.
    void StartTrigger();
    int FireCount() const { return triggerCount_; }
    /// Records a spent trigger and its target's switch with the level manager.
    void SaveTriggered();
    /// Forgets the fired record and the target's switch record of an in-level trigger.
    void RestoreTriggered();
    /// The respawn reset: ready again, target back in its not-fired state. Arguments are ignored.
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnWake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    /// What a pending fire needs when it acts, also after this trigger is gone.
    struct Firing {
        Ref<SceneObject> target;
        /// The level the firing belongs to; none in a scene without a level manager.
        Ref<LevelManager> level;
        bool inLevelScene = false;
        std::vector<Ref<Component>> components;
        bool listed = false;
        bool disable = false;
        float delay = 0.0f;
        int index = -1;
        bool inLevel = true;
        /// The count was used up by this firing.
        bool spends = false;

        /// Its target or its level is gone: the firing ends unapplied.
        bool Gone() const;
    };

    /// No target, spent, or recorded as fired.
    bool Refused() const;
    /// The player's proxy, or `TriggerObject` and its children when that is set.
    bool Qualifies(const Collider& other) const;
    /// The camera looks along the armed direction (either way with `CameraBidirection`).
    bool GatePasses(const Vec3& armed) const;
    bool Spent() const { return TriggerCount >= 0 && triggerCount_ >= TriggerCount; }
    /// Looks up the listed components of the target once.
    void CollectComponents();
    /// Puts the target back in its not-fired state.
    void ResetTarget();
    static void SwitchComponents(const std::vector<Ref<Component>>& components, bool active);
    static Routine OnTrigged(Ref<Trigger> self, Firing firing);
    /// Applies the switch of a firing whose wait is over.
    static void Trigging(Trigger* self, const Firing& firing);

    int index_ = -1;
    int triggerCount_ = 0;
    /// `CameraDir` while armed; zero once fired, until the player leaves.
    Vec3 cameraDir_{0.0f};
    std::vector<Ref<Component>> components_;
    bool componentsCollected_ = false;
};

}  // namespace sl
