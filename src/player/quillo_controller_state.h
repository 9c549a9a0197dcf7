#pragma once
/// What one controller found in its current movement step.

#include <string>

namespace sl {

/// Reset at the start of every movement step; the roll-over fields and the carrier flags survive.
class QuilloControllerState {
public:
    virtual ~QuilloControllerState() = default;

    bool IsCollidingRight = false;
    bool IsCollidingLeft = false;
    bool IsCollidingFront = false;
    bool IsCollidingBack = false;
    bool IsCollidingNear = false;
    bool IsCollidingFar = false;
    bool IsCollidingAbove = false;
    bool IsCollidingBelow = false;
    float LateralSlopeAngle = 0;
    /// Signed by the side the ground falls to.
    float BelowSlopeAngle = 0;
    bool SlopeAngleOK = false;
    bool OnAMovingPlatform = false;
    bool IsFalling = false;
    bool WasGroundedLastFrame = false;
    bool WasTouchingTheCeilingLastFrame = false;
    bool JustGotGrounded = false;
    bool IsHitStompable = false;
    bool OnAMovingController = false;

    bool IsGrounded() const { return IsCollidingBelow; }
    bool HasCollisions() const {
        return IsCollidingRight || IsCollidingLeft || IsCollidingFront || IsCollidingBack ||
               IsCollidingNear || IsCollidingFar || IsCollidingAbove || IsCollidingBelow;
    }

    virtual void Reset();
    /// The flags as text, for log lines.
    std::string ToString() const;
};

}  // namespace sl
