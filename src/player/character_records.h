#pragma once
/// The plain records of the player character: its tuning, its ability switches and its state.

#include "platform/math/types.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class ButtonActivatedZone;

/// Where jumps are allowed.
enum class JumpBehavior {
    CanJumpOnGround = 0,
    CanJumpAnywhere = 1,
    CantJump = 2,
    CanJumpAnywhereAnyNumberOfTimes = 3
};

template <>
struct EnumNames<JumpBehavior> {
    static constexpr std::pair<std::string_view, JumpBehavior> kNames[] = {
        {"CanJumpOnGround", JumpBehavior::CanJumpOnGround},
        {"CanJumpAnywhere", JumpBehavior::CanJumpAnywhere},
        {"CantJump", JumpBehavior::CantJump},
        {"CanJumpAnywhereAnyNumberOfTimes", JumpBehavior::CanJumpAnywhereAnyNumberOfTimes},
    };
};

/// The character's tuning, level data on the player's object.
struct CharacterBehaviorParameters {
    float JumpHeight = 3.025f;
    float JumpMinimumAirTime = 0.1f;  // seconds before a jump may be cut short
    int NumberOfJumps = 3;
    JumpBehavior JumpRestrictions = JumpBehavior::CanJumpOnGround;
    bool JumpIsProportionalToThePressTime = true;
    float MovementSpeed = 8;  // overwritten by run and crouch
    float CrouchSpeed = 4;
    float WalkSpeed = 8;
    float RunSpeed = 16;
    float LadderSpeed = 2;
    float DashDuration = 0.15f;
    float DashForce = 5;
    float DashCooldown = 2;
    Vec2 WallJumpForce{3, -3};
    float WallClingingSlowFactor = 0.6f;
    Vec3 DanglingRaycastOrigin{0.7f, -0.25f, 0};
    float DanglingRaycastLength = 2;
    Vec2 CrouchedBoxColliderSize{1, 1};
    int MaxHealth = 100;
    Vec2 DeathForce{0, 10};
    bool SmoothMovement = true;
    float VerticalThreshold = 0.4f;  // dead zone of the vertical input
    bool UseDefaultAnimator = true;

    static void Describe(StructInfo<CharacterBehaviorParameters>& info);
};

/// The ten ability switches and a saved copy of each.
struct CharacterBehaviorPermissions {
    bool RunEnabled = true;
    bool DashEnabled = true;
    bool JetpackEnabled = true;
    bool JumpEnabled = true;
    bool CrouchEnabled = true;
    bool ShootEnabled = true;
    bool WallJumpEnabled = true;
    bool WallClingingEnabled = true;
    bool MeleeAttackEnabled = true;
    bool DanglingEnabled = true;

    /// Copies the switches into the saved copies.
    void Save();
    /// All switches off; the saved copies stay.
    void DisableAll();
    /// The saved copies back into the switches.
    void Restore();

    static void Describe(StructInfo<CharacterBehaviorPermissions>& info);

private:
    bool runEnabled_ = true;
    bool dashEnabled_ = true;
    bool jetpackEnabled_ = true;
    bool jumpEnabled_ = true;
    bool crouchEnabled_ = true;
    bool shootEnabled_ = true;
    bool wallJumpEnabled_ = true;
    bool wallClingingEnabled_ = true;
    bool meleeAttackEnabled_ = true;
    bool danglingEnabled_ = true;
};

/// What the character is doing; other components read and write these flags directly.
struct CharacterBehaviorState {
    virtual ~CharacterBehaviorState() = default;

    bool CanJump = false;
    bool CanShoot = false;
    bool CanMelee = false;
    bool CanDash = false;
    bool CanMoveFreely = false;
    bool CanJetpack = false;
    int NumberOfJumpsLeft = 0;
    bool AvoidHole = false;
    bool Dashing = false;
    bool Running = false;
    bool Crouching = false;
    bool CrouchingPreviously = false;
    bool LookingUp = false;
    bool WallClinging = false;
    bool Jetpacking = false;
    bool Diving = false;
    bool Firing = false;
    bool FiringStop = false;
    bool MeleeAttacking = false;
    bool LadderColliding = false;
    bool Gripping = false;
    bool Dangling = false;
    bool LadderTopColliding = false;
    bool LadderStopUpward = false;
    bool LadderClimbing = false;
    float LadderClimbingSpeed = 0;  // the climbing input of the frame
    int FiringDirection = 0;
    bool IsDead = false;
    float JetpackFuelDurationLeft = 0;
    bool InButtonActivatedZone = false;
    Ref<ButtonActivatedZone> ButtonActivatedZone;
    bool JustStartedJumping = false;
    bool Jumping = false;
    bool DoubleJumping = false;
    bool CanFlip = false;

    /// The flags of a fresh life; jumps, grips, ladder stops and death stay as they are.
    virtual void Initialize();
    /// The start of every movement frame.
    virtual void UpdateReset();
};

}  // namespace sl
