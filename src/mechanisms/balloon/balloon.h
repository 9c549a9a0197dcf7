#pragma once
/// A physics balloon with a ladder for a handle. It rises with a lift that grows when it is nearer
/// the camera than the player, sinks a little under an airborne player on the handle, drifts along
/// `horizontalDir` (wind zones set it and raise the drift), freezes during a camera turn, bursts on
/// kill-on-touch objects unless pushed along the line of sight, and comes back a second after.

#include "level/player_respawn_listener.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Ladder;
class PseudoPerspective;
class QuilloController;
class Rigidbody;
class SceneObject;
class TouchOrbit;
struct Collision;
template <class T>
class TypeInfo;

class Balloon : public Component, public IPlayerRespawnListener {
public:
    /// Beyond this |horizontalDir · camera forward| the balloon moves along the view and cannot burst.
    static constexpr float kAlongView = 0.8f;
    /// Seconds of game time before a burst balloon is back.
    static constexpr float kReturnDelay = 1.0f;

    static void Describe(TypeInfo<Balloon>& type);

    Ref<Ladder> handle;
    Ref<SceneObject> explodeVFX;
    /// The sideways push acts only while the current sideways force is at least this.
    float horizontalThreshold = 0.8f;
    float verticalForce = 10;
    /// Weights of the balloon's motion in x and z that a climber follows, too.
    Vec3 horizontalDir{1, 0, 0};
    float horizontalForce = 1;
    /// Lift removed while the player hangs on the handle in the air.
    float playerGravityScale = 1;
    /// Depth lead over the player before extra lift starts.
    float playerDepthThrehold = 2;
    float verticelForcePerUnit = 0.5f;
    /// The part wind acts on; none means the child named "WindProxy".
    Ref<SceneObject> WindProxy;
    /// The projection object on which `WindProxy` is registered as a dynamic object.
    Ref<PseudoPerspective> WindInflence;

    /// Current lift = `verticalForce` + `force` (the next frame's lift rule overwrites it).
    void AddVerticalForce(float force);
    void ResetVerticalForce();
    /// Current sideways force = `horizontalForce` + `force`.
    void AddHorizontalForce(float force);
    void ResetHorizontalForce();
    float CurrentVerticalForce() const { return verticalForce_; }
    float CurrentHorizontalForce() const { return horizontalForce_; }
    /// The character on the handle, or none.
    QuilloController* Climber() const;

    /// The handle's ladder reports its climber.
    void OnLadderEnter(Ref<QuilloController> controller);
    void OnLadderExit(Ref<QuilloController> controller);
    void OnLadderStay(Ref<QuilloController> controller) {}

    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

    /// Brings a burst balloon back after `kReturnDelay`; hosted by the game manager, since the
    /// balloon's own object is inactive meanwhile.
    static Routine Respawn(Ref<Balloon> balloon);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnFixedStep() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void UpdateLift();
    void Burst();
    void LetGoOfClimber();
    void ResetForces();
    void ReturnToStart();
    /// Registers the wind part on `WindInflence`; `again` drops an earlier registration first.
    void RegisterWindProxy(bool again);
    void SetKinematic(bool kinematic);

    Ref<Rigidbody> rb_;
    float verticalForce_ = 1;
    float horizontalForce_ = 1;
    Ref<SceneObject> player_;
    Ref<QuilloController> controller_;
    Vec3 orgPosition_{0};
    bool initialized_ = false;
    Ref<TouchOrbit> orbit_;
};

/// Marks a balloon's handle object; no behaviour.
class BalloonHandle : public Component {};

}  // namespace sl
