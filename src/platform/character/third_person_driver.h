#pragma once
/// The walking body of a third-person character, stepped with a move each frame or physics step:
/// it turns toward the move, checks the ground under it, crouches under low ceilings, jumps and
/// falls, stops at walls, and feeds its animator ("Forward", "Turn", "Crouch", "OnGround",
/// "Jump", where the animator has them) with the head look. The body is kinematic: it moves its
/// object by casts (its bulk swept for walls, rays for the ground), so it needs no rigid body; a
/// capsule on the object sets its size.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class Animator;
class CapsuleCollider;
template <class T>
class TypeInfo;

class ThirdPersonDriver : public Component {
public:
    /// Degrees per second per radian of turn still to make, walking and standing.
    float movingTurnSpeed = 360;
    float stationaryTurnSpeed = 180;
    /// Upward speed of a jump, units per second.
    float jumpPower = 6;
    float gravityMultiplier = 2;
    /// Walking speed at a full forward move, units per second (without root motion).
    float walkSpeed = 1.5f;
    float moveSpeedMultiplier = 1;
    /// The animator's speed while walking.
    float animSpeedMultiplier = 1;
    /// How far below the feet the ground still counts as under them.
    float groundCheckDistance = 0.3f;
    /// The deepest drop a grounded body walks down; at a deeper edge it stops.
    float maxStepDown = 0.6f;
    /// Crouching height as a share of the standing capsule's.
    float crouchHeightScale = 0.5f;
    /// Take the horizontal move from the animator's root motion in place of `walkSpeed`.
    bool applyRootMotion = false;
    LayerMask groundMask = LayerMask::Everything();

    template <class T>
    static void Describe(TypeInfo<T>& type);

    /// One step of the body over this pass's time: `move` in world space, length 1 or less.
    void Step(Vec3 move, bool crouch, bool jump);
    /// Where the head looks and with what weight (0 .. 1).
    void SetHeadLook(Vec3 position, float weight);

    bool IsGrounded() const { return grounded_; }
    bool IsCrouching() const { return crouching_; }
    float ForwardAmount() const { return forwardAmount_; }
    float TurnAmount() const { return turnAmount_; }
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(Vec3 velocity) { velocity_ = velocity; }
    Animator* GetAnimator() const;

protected:
    void OnWake() override;
    /// After the animator's parameters are set; `walking` is a grounded step with a move.
    virtual void OnAnimatorStep(bool walking);

private:
    void CheckGround();
    void Turn(float deltaTime);
    void ScaleCapsule(bool crouch);
    bool HeadroomBlocked() const;
    void Travel(float deltaTime, bool jump, bool crouch);
    bool WallAhead(Vec3 direction, float distance) const;
    /// Stops a falling step of `drop` on the ground it would pass through.
    void Land(Vec3& next, float drop);
    bool GroundAt(Vec3 feet, float depth) const;
    void UpdateAnimator(Vec3 move);

    Ref<Animator> animator_;
    Ref<CapsuleCollider> capsule_;
    float capsuleHeight_ = 0;
    Vec3 capsuleCenter_{0};
    bool grounded_ = false;
    bool crouching_ = false;
    float groundHeight_ = 0;
    Vec3 groundNormal_{0, 1, 0};
    float forwardAmount_ = 0;
    float turnAmount_ = 0;
    Vec3 velocity_{0};
};

template <class T>
void ThirdPersonDriver::Describe(TypeInfo<T>& type) {
    type.Field("movingTurnSpeed", &ThirdPersonDriver::movingTurnSpeed)
        .Field("stationaryTurnSpeed", &ThirdPersonDriver::stationaryTurnSpeed)
        .Field("jumpPower", &ThirdPersonDriver::jumpPower)
        .Field("gravityMultiplier", &ThirdPersonDriver::gravityMultiplier)
        .Field("walkSpeed", &ThirdPersonDriver::walkSpeed)
        .Field("moveSpeedMultiplier", &ThirdPersonDriver::moveSpeedMultiplier)
        .Field("animSpeedMultiplier", &ThirdPersonDriver::animSpeedMultiplier)
        .Field("groundCheckDistance", &ThirdPersonDriver::groundCheckDistance)
        .Field("maxStepDown", &ThirdPersonDriver::maxStepDown)
        .Field("crouchHeightScale", &ThirdPersonDriver::crouchHeightScale)
        .Field("applyRootMotion", &ThirdPersonDriver::applyRootMotion)
        .Field("groundMask", &ThirdPersonDriver::groundMask);
}

}  // namespace sl
