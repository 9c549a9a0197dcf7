#pragma once
/// The boat on a river. Frozen in place until the component is enabled; then the current carries it
/// along the axes `MoveDir` frees. Every frame its depth against the player's sets its drag, mass
/// and the river's force scale: far in front of the player (nearer the camera) it is braked and
/// cannot be steered. Level controls steer it through the river's current.

#include "level/player_respawn_listener.h"
#include "platform/math/types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/water_surface.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Collider;
class ParticleSystem;
class SoundEmitter;
class TouchOrbit;
template <class T>
class TypeInfo;

class Boat : public Component, public IPlayerRespawnListener {
public:
    static void Describe(TypeInfo<Boat>& type);

    /// Body drag near the player's depth (x) and far in front of it (y).
    Vec2 DragMinMax{1, 1};
    Vec2 AngularDragMinMax{1, 1};
    /// The river's force scale far in front (x) and near the player's depth (y).
    Vec2 WaterForceScaleMinMax{0.1f, 4};
    /// A component of exactly 1 or -1 frees the body's position on that axis.
    Vec3 MoveDir{1, 0, 0};
    /// Within x of the player's depth the boat is free; y or more in front it is braked and locked.
    Vec2 PlayerDepthThrehold{4, 6};
    bool CanSink = false;
    float SinkMass = 20;
    Ref<WaterSurface> Water;
    /// Posts the splash; the boat's own emitter when unset.
    Ref<SoundEmitter> SplashAmbient;
    Ref<ParticleSystem> SplashFx;
    /// The player's collider, which the boat's own collider ignores; the child of that name when unset.
    Ref<SceneObject> ColliderForPlayer;

    /// The boat's own collider.
    Collider* Coll() const;
    /// Back at the wake pose, frozen and switched off; it floats again when the level enables it.
    void Respawn();
    /// Sets the current to its forward direction, recorded by the first call.
    void Forward();
    /// Turns a forward-running current the other way along the surface.
    void Backward();
    void ChangeWaterFlowDir();
    /// Freezes the body again and stops the current, unless locked.
    void Lock();
    void OnWaterSplash();

    /// A checkpoint respawn leaves the boat alone.
    void onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) override {}

    bool IsLocked() const { return lock_; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

private:
    void Init();
    void Unlock();
    void DepthRule();
    void SetBrake(float drag, float angularDrag, float mass, float forceScale);
    void OnRotationStarted();
    void OnDirChanged();

    Ref<Rigidbody> rb_;
    float drag_ = 0;
    float angularDrag_ = 0;
    float mass_ = 1;
    RigidbodyConstraints rbConstraints_ = RigidbodyConstraints::None;
    bool lock_ = true;
    Ref<SceneObject> player_;
    Vec3 positionOrg_{0};
    Quat rotationOrg_ = IdentityQuat();
    float waterForceScaleOrg_ = 1;
    /// The current's forward direction; none until `Forward` finds the current running somewhere.
    WaterFlowDirection flowDirection_ = WaterFlowDirection::None;
    bool updateEnable_ = true;
    Ref<TouchOrbit> orbit_;
    Ref<Collider> coll_;
    bool waterFlowSaved_ = false;
    bool inited_ = false;
};

}  // namespace sl
