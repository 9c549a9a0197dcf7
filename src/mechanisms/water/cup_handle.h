#pragma once
/// One of the cup's two handles. A grounded player beside it, facing the cup, sees a tip with a
/// toggle (or a forbid tip when the cup is too heavy); the toggle picks the cup up and puts it
/// down. Carried, the cup hangs at the player's "AttachPoint", rescaled to the player's depth so
/// it looks the same, out of the walkers; the player is heavier and slower by the cup's mass and
/// its proxy box covers the cup. Putting down restores the player exactly.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class BoxCollider;
class CharacterBehavior;
class Collider;
class MassModifier;
class QuilloController;
class Renderer;
class SceneObject;
class Toggle;
class TouchOrbit;
class WaterContainer;
template <class T>
class TypeInfo;

class CupHandle : public Component {
public:
    /// Facing alignment `DirLimit` asks of the player.
    static constexpr float kDirAlignment = 0.9f;
    /// Depth ratios this near 0.99 count as 1, as for the depth-scaled mass.
    static constexpr float kRatioCentre = 0.99f;
    static constexpr float kRatioBand = 0.01f;

    static void Describe(TypeInfo<CupHandle>& type);

    /// Heaviest cup body that can be picked up.
    float MassToHandle = 10.0f;
    Ref<SceneObject> HandleTipDisable;
    /// Holds the toggle.
    Ref<SceneObject> HandleTipEnable;
    /// The player must face along the handle's forward axis.
    bool DirLimit = false;

    /// Set by the cup when it starts.
    void SetCup(WaterContainer* cup);
    bool Handled() const { return handled_; }

    /// The toggle's listener.
    void OnHandle(bool handle);
    /// Picks the cup up; level data calls it "Handle" (every engine object has `Handle()`).
    void HandleCup();
    void UnHandle() { PutDown(false); }
    /// Puts the cup down; `force` skips the refusal during a camera turn or a dialogue.
    void PutDown(bool force);
    void HideTips();
    /// Rescales the cup from its depth to the player's for a pick-up; returns the factor.
    float calcScale(bool handle);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool Refused() const;
    void ShowTip(Collider& other);
    void FindPlayer();
    Routine ChangePlayerBound();
    void RestorePlayer();
    void SetSpeeds(float factor);

    Ref<QuilloController> cupController_;
    Ref<WaterContainer> cup_;
    Ref<SceneObject> cupParent_;
    Ref<Renderer> cupRenderer_;
    Ref<Collider> coll_;
    bool handled_ = false;
    Ref<QuilloController> playerController_;
    Ref<CharacterBehavior> playerBehavior_;
    float playerMassOrg_ = 0.0f;
    float playerMoveSpeedOrg_ = 0.0f;
    float playerRunSpeedOrg_ = 0.0f;
    float playerJumpHeightOrg_ = 0.0f;
    Vec3 playerColliderBoundCenter_{0.0f};
    Vec3 playerColliderBoundSize_{0.0f};
    Ref<MassModifier> massModifier_;
    bool playerBoundChanged_ = false;
    Ref<SceneObject> attachPoint_;
    Ref<TouchOrbit> orbit_;
    /// The pick-up toggle; the first toggle under `HandleTipEnable` when not set.
    Ref<Toggle> toggle_;
};

}  // namespace sl
