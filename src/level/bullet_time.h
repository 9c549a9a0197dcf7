#pragma once
/// Slows the game down while a walker is in its volume, or for a while after it is switched on,
/// optionally holding the player and changing the background music, and fires (or activates) its
/// trigger array when it ends. Its slow motion is the game's shared one: it ends at the scale
/// from before it began, also when the level goes meanwhile.

#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Collider;
class SceneObject;
class SlowMotionShare;
template <class T>
class TypeInfo;

class BulletTime final : public Component {
public:
    static void Describe(TypeInfo<BulletTime>& type);

    BulletTime();
    ~BulletTime() override;

    float TimeSpeed = 0.5f;
    /// Zone mode: leaving the volume does not end it.
    bool DontRestoreWhenExit = false;
    /// Timed mode: starts on each switch-on and ends after `Duration`; the volume is ignored.
    bool ActivateOnEnable = false;
    /// Seconds of game time.
    float Duration = 1.0f;
    bool LockPlayer = false;
    /// With `LockPlayer`: give full control back at the end; else only the controller.
    bool UnLockPlayerWhenDone = true;
    std::vector<Ref<SceneObject>> triggersWhenDone;
    /// At the end, only activate the elements of `triggersWhenDone`.
    bool OnlyActivateGO = false;
    /// The background music while it lasts.
    Ref<SceneObject> MusicGo;
    /// At the end, the music from before plays again.
    bool RestoreMusic = true;

    /// The game is slowed by this component now.
    bool Active() const { return static_cast<bool>(share_); }

    void ActivateBT();
    void DeactivateBT();
    /// Holds or releases the player, only while switched on.
    void DoLock(bool lock);

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static Routine EndLater(Ref<BulletTime> self, float duration);
    SceneObject* FindPlayer();
    /// Gives back what the slow motion took when it is cut short.
    void Abandon();

    Ref<SceneObject> player_;
    Ref<SceneObject> musicGoSaved_;
    std::unique_ptr<SlowMotionShare> share_;
    /// Pausing was blocked by this component's start.
    bool blockedPause_ = false;
};

}  // namespace sl
