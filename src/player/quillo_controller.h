#pragma once
/// The one movement component of every moving body: the player, walking creatures and movable
/// platforms, blocks and items. It moves its object by explicit speeds along the main camera's
/// axes and finds ground, walls, ceilings and depth neighbours by rays, not by the physics
/// engine's own response.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller_state.h"
#include "player/surface_modifier.h"

namespace sl {

class BoxCollider;
class CharacterBehavior;
class CheckPointDirection;
class Collider;
class CustomWindZone;
class FollowTarget;
class Ladder;
class Mirror;
class PathMovement;
class PseudoPerspective;
class Renderer;
class Rigidbody;
class SceneObject;
class TouchOrbit;
class Transform;
class QuilloController;

/// The physics record in use by one controller; level data replaces its fields.
struct QuilloControllerParameters {
    Vec2 MaxVelocity{200, 200};
    float MaximumSlopeAngle = 45;
    float Gravity = -15;
    float SpeedAccelerationOnGround = 20;
    float SpeedAccelerationInAir = 5;
    bool PhysicsInteraction = true;
    float PhysicsPushForce = 2;
    bool VelocityDirect = true;
    bool DrawRaycastsGizmos = true;
    AnimationCurve SlopeAngleSpeedFactor{{{-90, 1}, {0, 1}, {90, 1}}};

    static void Describe(StructInfo<QuilloControllerParameters>& info);
};

enum eCollidingLocation : std::int32_t {
    ECL_TOP = 0,
    ECL_BOTTOM = 1,
    ECL_FRONT = 2,
    ECL_BACK = 3,
    ECL_FAR = 4,
    ECL_NEAR = 5,
    /// An empty slot.
    ECL_TOTAL = 6,
};

/// What a controller met on one side in the current step. Only `location` is cleared between
/// steps: the rest stays as a cache the ray passes reuse when they meet the same object again.
struct sCollidingObject {
    eCollidingLocation location = ECL_TOTAL;
    Ref<SceneObject> gameObject;
    Ref<QuilloController> controller;
    Ref<PathMovement> pathMovement;
    Ref<PseudoPerspective> pPerspective;
    Ref<Rigidbody> rigidbody;
    Ref<Collider> collider;

    void Reset() { location = ECL_TOTAL; }
    bool Empty() const { return location == ECL_TOTAL; }
};

/// Ground probe of controllers that are not characters.
enum eCheckForNonChr : std::int32_t {
    ECFNC_NONE = 0,
    ECFNC_BOXCAST = 1,
    ECFNC_CENTERCORNER = 2,
};

template <>
struct EnumNames<eCheckForNonChr> {
    static constexpr std::pair<std::string_view, eCheckForNonChr> kNames[] = {
        {"ECFNC_NONE", ECFNC_NONE},
        {"ECFNC_BOXCAST", ECFNC_BOXCAST},
        {"ECFNC_CENTERCORNER", ECFNC_CENTERCORNER},
    };
};

class QuilloController : public Component {
public:
    QuilloController();
    ~QuilloController() override;

    static void Describe(TypeInfo<QuilloController>& type);

    // Settings given by level data.
    QuilloControllerParameters DefaultParameters;
    LayerMask PlatformMask;
    LayerMask MovingPlatformMask;
    LayerMask OneWayPlatformMask;
    LayerMask MovingOneWayPlatformMask;
    LayerMask FarNearMask;
    LayerMask StompableMask;
    LayerMask PlatformMirrorMask;
    LayerMask Ch4PlatformsMask;
    LayerMask Ch4PlatformsMirrorMask;
    /// Empty: the layer "Platforms" alone.
    LayerMask OcclusionCheckMask;
    float UpwardHeightTolerance = 0.0001f;
    /// Below 1 switches the side rays off.
    int NumberOfHorizontalRays = 8;
    int NumberOfVerticalRays = 8;
    float RayOffset = 0.05f;
    float CheckBelowRayOffset = 0.1f;
    float CheckBelowRayLength = 0.2f;
    float CheckAboveRayOffset = 0;
    float CheckAboveRayLength = 0.02f;
    float CheckSidesRayOffset = 0;
    float CheckSidesRayLength = 0.02f;
    float SidesRaySpeedScale = 1;
    float CheckBelowXExtentScale = 1;
    float BelowXExtentSpeedScale = 0;
    bool ForceDisableWhenInvisible = false;
    float ObstacleHeightTolerance = 0.05f;
    float ObstacleWidthRatio = 0.9f;
    float SlipSlopeAngleThreshold = 20;
    float CollideSidesBounce = 2;
    bool RotateWithCamera = true;
    bool CenterAxisWhenOnPlatform = false;
    Vec2 AvoidHoleSpeedThreshold{0.5f, 0.25f};
    Vec2 AvoidHoleMoveForce{0.5f, 0.25f};
    float AvoidHoleRayLength = 4;
    float RestorePlayerMoveDelay = 0.5f;
    bool AllowSqueeze = true;
    bool AllowSqueezeRestore = true;
    float SqueezeDieScaleRatio = 0.5f;
    float SqueezeScaleMultiplier = 1;
    /// Share of the missing scale given back per step, by seconds since the restore began.
    AnimationCurve SqueezeRestoreCurve;
    bool AllowDestruction = false;
    float DestructionDruation = 5;
    Color DestructionClr{1, 0, 0, 1};
    Ref<SceneObject> DestructionEffect;
    AudioClip DestructionSfx;
    bool StopPathmovement = true;
    eCheckForNonChr CheckMethodForNonChr = ECFNC_BOXCAST;
    /// Held by whatever holds the player still; the controller itself does not read it.
    bool IsLocked = false;
    bool AlwaysUpdate = false;
    bool PhysicalUpdate = false;
    bool ForceChangeWhenOnPrev = false;
    /// Never leaves the ground: no gravity, always grounded, never moved by its own speed.
    bool FixedGrounded = false;
    Ref<CustomWindZone> WindZone;

    // Registry of every controller enabled since the level started.
    static void AddController(QuilloController* controller);
    static void RemoveController(QuilloController* controller);
    static void ResetAllControllers();
    /// The first listed live controller on `tm`, else the component on it; none for none.
    static QuilloController* GetController(Transform* tm);
    static const std::vector<Ref<QuilloController>>& Controllers();
    /// Suffix the next controller's object name gets.
    static int GlobalId();

    // Force operations: none of them moves the object.
    virtual void AddForce(Vec2 force);
    virtual void AddHorizontalForce(float x, bool mass = false);
    virtual void AddVerticalForce(float y, bool mass = false);
    virtual void AddBiHorizontalForce(float x, bool mass = false);
    virtual void SetForce(Vec2 force);
    virtual void SetHorizontalForce(float x);
    virtual void SetVerticalForce(float y);
    virtual void SetBiHorizontalForce(float x);

    /// The guarded per-frame entry; runs at most once a frame, also when another controller
    /// starts it.
    void FrameEntry();
    /// False while the movement step is skipped: paused, a camera turn, no camera.
    bool StepsThisFrame();
    /// The movement step itself.
    virtual void EveryFrame();
    void AvoidHole();
    void UpdatePositionRatio();

    // Contacts.
    virtual void HandleMovingPlatforms();
    virtual void DetachFromMovingPlatform();
    void SqueezeVertical(float squeezespeed);
    void SqueezeHorizontal(Vec3 squeezespeed);
    void SqueezeVerticalRestore();
    void SqueezeHorizontalRestore();
    void RigidDestruction();
    virtual void OnQuilloColliderHit();
    void PushedByPlayer(float force, bool mass, float moveDir);

    // Ray passes.
    virtual void CastRaysToTheSides();
    virtual void CastRaysBelow();
    virtual void CastRaysAbove();
    /// Draws the proxy box's axes for debugging; changes no state.
    virtual void SetRaysParameters();

    // Collision switches.
    virtual Routine DisableCollisions(float duration);
    virtual Routine DisableCollisionsWithOneWayPlatforms(float duration);
    virtual Routine DisableCollisionsWithMovingPlatforms(float duration);
    /// Back to the mask the controller had when it was created.
    virtual void CollisionsOn();
    virtual void CollisionsOff();
    virtual void CollisionsOffWithOneWayPlatforms();
    virtual void CollisionsOffWithMovingPlatforms();
    virtual void ResetParameters(bool force = false);
    virtual void SlowFall(float factor);
    virtual void GravityActive(bool state);
    bool IsGravityActive() const { return gravityActive_; }
    /// Only the proxy box changes; its bottom stays at the initial bottom.
    virtual void ResizeCollider(Vec2 newSize);
    virtual void ResetColliderSize();
    /// True while the proxy must stay small: something is above within the initial height.
    virtual bool CanGoBackToOriginalSize();
    void EnableCollider(bool e);
    void Kill(Collider* collider);
    void BeKilled(SceneObject* instigator);

    // Camera and level hooks.
    void OnCameraRotationStarted();
    void OnCameraDirChanged();
    void OnLevelStart();
    void OnPlayerRespawn();

    // Camera axes.
    void SetVectors();
    void SetVectors(Vec3 v);
    Vec3 GetRightVector() const { return rightVector_; }
    Vec3 GetUpVector() const { return upVector_; }
    Vec3 GetFwdVector() const { return fwdVector_; }
    Vec3 GetRightAxisAbs() const { return rightAxisAbs_; }
    Vec3 GetUpAxisAbs() const { return upAxisAbs_; }

    // Properties.
    QuilloControllerState& State() { return state_; }
    const QuilloControllerState& State() const { return state_; }
    QuilloControllerParameters& Parameters() {
        return overrideParameters_ ? *overrideParameters_ : DefaultParameters;
    }
    SceneObject* StandingOn() const;
    void SetStandingOn(SceneObject* object);
    PseudoPerspective* StandingOnPerpective() const;
    PathMovement* StandingOnPathMovement() const;
    QuilloController* StandingOnController() const;
    CheckPointDirection* StandingOnCheckPointDirection() const;
    SurfaceModifier* StandingOnSurfaceModifier() const;
    SceneObject* StandingOnPrev() const;
    void SetStandingOnPrev(SceneObject* object);
    PseudoPerspective* StandingOnPerpectivePrev() const;
    std::array<sCollidingObject, 6>& CollidingObjects() { return collidingObjects_; }

    PseudoPerspective* CollidingSide() const;
    void SetCollidingSide(PseudoPerspective* side);
    Ladder* LadderColliding() const;
    void SetLadderColliding(Ladder* ladder);
    Transform* PortalPlatform() const;
    void SetPortalPlatform(Transform* platform);
    Vec2 ForcesApplied() const { return forcesApplied_; }
    void SetForcesApplied(Vec2 v) { forcesApplied_ = v; }
    Vec3 CurrentSpeed() const { return currentSpeed_; }
    void SetCurrentSpeed(Vec3 v) { currentSpeed_ = v; }
    int WindZoneRefCount() const { return windZoneRefCount_; }
    void SetWindZoneRefCount(int n) { windZoneRefCount_ = n; }
    bool CollideWithMirrorWorld() const { return collideWithMirrorWorld_; }
    void SetCollideWithMirrorWorld(bool on) { collideWithMirrorWorld_ = on; }

    Vec2 Speed() const { return speed_; }
    float SpeedBiX() const { return speedBiX_; }
    float Friction() const { return friction_; }
    Vec3 Facing() const { return facing_; }
    float MovementDirection() const { return movementDirection_; }
    bool PushedByPlayerThisFrame() const { return pushedByPlayer_; }
    Vec2 ExternalForce() const { return externalForce_; }
    Vec2 NewPosition() const { return newPosition_; }

    BoxCollider* ColliderSelf() const;
    BoxCollider* ColliderProxy() const;
    Collider* StandOnColliderProxy() const;
    float StandOnHeight() const { return standOnHeight_; }
    Renderer* MyRenderer() const;
    Vec3 ColliderCenter() const;
    Vec3 ColliderSize() const;
    Vec3 ColliderPosition() const;
    Vec3 BottomPosition() const;
    Vec3 TopPosition() const;

    bool InSqueezeVerticalRestore() const { return squeezeRestoreStartY_; }
    bool InSqueezeHorizontal() const { return inSqueezeHorizontal_; }
    bool InSqueezeVertical() const { return inSqueezeVertical_; }
    bool InRigidDestruction() const { return inRigidDestruction_; }
    bool IsPlayer() const { return isPlayer_; }
    bool IsPlatform() const { return isPlatform_; }
    bool IsItem() const { return isItem_; }
    Rigidbody* Rb();
    bool Visible() const { return isVisible_; }
    void SetVisible(bool visible);
    bool InMirrorSpace() const;
    void ReleasePull();
    QuilloController* GetPullController() const;
    void SetStandOnInfo(Collider* collider, float height);

    /// Carriers, for the character and the camera.
    PathMovement* MovingPlatform() const;
    QuilloController* MovingController() const;

    static constexpr float kSmallValue = 0.0005f;
    static constexpr int kHitBufferSize = 100;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnLateStep() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnWillRenderObject() override;

private:
    /// A ray hit on a rigid body or block, kept for the late pass.
    struct Contact {
        Ref<Collider> collider;
        Vec3 point{0};
        Vec3 normal{0};
    };

    static int& NextGlobalId();
    /// `value` divided by the body's mass when asked and a body exists.
    float ByMass(float value, bool mass);
    void LatePass();
    void AlignWithCamera();
    void LandingPlacement();
    void SlopeRule();
    void AutomaticCheckPoint();
    void CheckPointStart();
    void WindRule();
    /// Carry displacement and jump-off; false when the landing placement is forbidden.
    bool CarryDisplacement(Vec3& move);
    bool VerticalCrushTest();
    void SqueezeDeath();
    void ScaleWorkingRays(bool horizontal, float ratio);
    void RestoreFrozenMotion();
    static Routine restorePlayerMove(Ref<QuilloController> self, float delay);
    void RecordContact(const RaycastHit& hit);
    TouchOrbit* CameraOrbit();
    /// The never-leave-the-ground rule, at the start of the step and after each ray pass.
    void HoldOnGround(bool atStart);
    void StopCrushingMovers(int first, int second, bool vertical);
    void PushFront(QuilloController& other);

    // Rules the ray passes share. Every cast goes through the debug casts, so the rays can be drawn.
    int CastAll(Vec3 origin, Vec3 direction, float length, LayerMask mask, Color color);
    bool CastOne(Vec3 origin, Vec3 direction, float length, LayerMask mask, RaycastHit& hit, Color color);
    static constexpr Color kGroundRayColor{0, 0, 1, 1};
    static constexpr Color kSideRayColor{1, 0, 0, 1};
    static constexpr Color kNearRayColor{1, 0, 1, 1};
    static constexpr Color kCeilingRayColor{0, 1, 0, 1};
    static constexpr Color kSightLineColor{0, 1, 1, 1};
    static Vec3 SpreadPoint(Vec3 a, Vec3 b, int i, int n);
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 around);
    static float UnsignedAngle(Vec3 from, Vec3 to);
    static bool IsProxyObject(const SceneObject& object);
    static bool IsProxyCollider(const Collider& collider);
    bool AcceptsProxy(const Collider& collider) const;
    static bool SeesThroughMirror(const Mirror& mirror, Vec3 target);
    static bool BehindMirror(const Mirror& mirror, Vec3 point);
    static bool WhollyBehindMirror(const Mirror& mirror, const Bounds& bounds);
    bool MirrorDrops(const Collider& collider, bool proxy, Vec3 sightTarget, const Mirror* mirror) const;
    /// The slot's projection component when the slot names `object`.
    PseudoPerspective* SlotPerspective(eCollidingLocation location, const SceneObject* object) const;
    /// The projection of `object`: the one `location`'s slot holds for it, else its own component.
    PseudoPerspective* PerspectiveOf(eCollidingLocation location, SceneObject& object) const;
    /// What a ray hit stands for.
    struct HitOwner {
        SceneObject* object = nullptr;
        PseudoPerspective* perspective = nullptr;
    };
    /// A proxy hit stands for its parent object and that object's projection; for nothing where the
    /// proxy has no parent.
    HitOwner ProxyOwner(eCollidingLocation location, const Collider& proxy) const;

    struct GroundPass;
    void ProbeBelowWithBox(GroundPass& pass, const Bounds& box, float length, LayerMask mask);
    void CastGroundRow(GroundPass& pass, Vec3 right, float length, LayerMask mask);
    void LandOn(GroundPass& pass, LayerMask groundMask);
    void TakeStandHeight(const GroundPass& pass);
    bool LandingSeen(const GroundPass& pass, PseudoPerspective* sightOwner, SceneObject* candidate);
    void RequestAvoidHole(const GroundPass& pass, LayerMask groundMask);

    struct SideWall;
    bool SideHit(eCollidingLocation location, Vec3 origin, Vec3 direction, float length, SideWall& wall);
    bool SideWallSeen(const SideWall& wall, bool back);
    void ClassifySideWall(eCollidingLocation location, SideWall& wall, bool front, Vec3& squeezeSpeed,
                          float& v, float& push);
    void CastDepthRows(const Bounds& box, float h, Vec3& squeezeSpeed);

    QuilloControllerState state_;

    Ref<SceneObject> standingOn_;
    Ref<PseudoPerspective> standingOnPerpective_;
    Ref<PathMovement> standingOnPathMovement_;
    Ref<QuilloController> standingOnController_;
    Ref<CheckPointDirection> standingOnCheckPointDirection_;
    Ref<SurfaceModifier> standingOnSurfaceModifier_;
    Ref<SceneObject> standingOnPrev_;
    Ref<PseudoPerspective> standingOnPerpectivePrev_;
    Ref<PathMovement> standingOnPathMovementPrev_;
    Ref<QuilloController> standingOnControllerPrev_;
    Ref<CheckPointDirection> standingOnCheckPointDirectionPrev_;
    Ref<SurfaceModifier> standingOnSurfaceModifierPrev_;

    Ref<PseudoPerspective> collidingSide_;
    Ref<Ladder> ladderColliding_;
    Ref<SceneObject> portalPlatform_;
    Vec2 forcesApplied_{0};
    Vec3 currentSpeed_{0};
    int windZoneRefCount_ = 0;
    bool collideWithMirrorWorld_ = false;

    std::array<sCollidingObject, 6> collidingObjects_{};
    std::vector<Ref<PathMovement>> pmTmpList_;

    /// The record in use when set; the reset points it at `DefaultParameters`.
    QuilloControllerParameters* overrideParameters_ = nullptr;

    Vec2 speed_{0};
    float speedBiX_ = 0;
    float friction_ = 0;
    float fallSlowFactor_ = 0;
    Vec2 externalForce_{0};
    float externalForceBiX_ = 0;
    Vec2 externalForceLateUpdate_{0};
    float externalForceBiXLateUpdate_ = 0;
    Vec2 newPosition_{0};

    Ref<BoxCollider> boxCollider_;
    Ref<BoxCollider> boxColliderProxy_;
    Ref<Renderer> renderer_;
    Ref<Rigidbody> rb_;
    Ref<CharacterBehavior> behavior_;
    Ref<FollowTarget> camFollower_;
    Ref<TouchOrbit> orbit_;
    Ref<TouchOrbit> camTouchOrbit_;
    bool orbitHooked_ = false;

    LayerMask platformMaskSave_;

    Ref<PathMovement> movingPlatform_;
    Ref<QuilloController> movingController_;
    float movingPlatformCurrentGravity_ = 0;

    bool gravityActive_ = true;

    Vec3 originalColliderSize_{1};
    Vec3 originalColliderOffset_{0};
    Vec3 originalLocalScale_{1};

    float frontBackCheckSidesRayOffset_ = 0;
    float frontBackCheckSidesRayLength_ = 0;
    float aboveCheckRayOffset_ = 0;
    float aboveCheckRayLength_ = 0;
    float belowCheckRayOffset_ = 0;
    float belowCheckRayLength_ = 0;

    float squeezeScaleRatioX_ = 1;
    float squeezeScaleRatioY_ = 1;
    bool squeezeRestoreStartX_ = false;
    bool squeezeRestoreStartY_ = false;
    float squeezeRestoreDiffX_ = 0;
    float squeezeRestoreDiffY_ = 0;
    float squeezeRestoreTimeX_ = -1;
    float squeezeRestoreTimeY_ = -1;
    bool inSqueezeHorizontal_ = false;
    bool inSqueezeVertical_ = false;
    bool inRigidDestruction_ = false;
    float destructionTimer_ = -1;

    bool forbidRotation_ = false;
    bool shouldforbidRotation_ = false;

    bool pushedByPlayer_ = false;

    std::vector<Contact> contactList_;

    Vec3 camFwd_{0};
    Vec3 rightVector_{0};
    Vec3 rightAxisAbs_{0};
    Vec3 upVector_{0};
    Vec3 upAxisAbs_{0};
    Vec3 fwdVector_{0};
    Vec3 fwdVectorAbs_{0};

    bool gravityActiveSaved_ = true;
    Vec2 speedSaved_{0};
    float speedBiXSaved_ = 0;
    Vec2 externalForceSaved_{0};
    float externalForceBiXSaved_ = 0;

    std::vector<RaycastHit> hitResults_;

    bool updateEnable_ = true;

    Ref<Collider> standOnCollider_;
    float standOnHeight_ = std::numeric_limits<float>::lowest();

    bool isPlayer_ = false;
    bool isPlatform_ = false;
    bool isItem_ = false;

    float nearFarForce_ = 0;
    bool isVisible_ = false;
    Vec3 prevPosition_{0};
    bool frontPathMovementBounce_ = false;
    bool backPathMovementBounce_ = false;
    Ref<QuilloController> pullController_;
    std::int64_t frameId_ = -1;
    Vec3 facing_{0};
    bool avoidHole_ = false;
    float avoidHoleHorizontalForce_ = 0;
    float avoidHoleJumpHeight_ = 0;
    LayerMask occlusionCheckMask_;
    float movementDirection_ = 0;
};

}  // namespace sl
