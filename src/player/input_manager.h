#pragma once
/// The scene's router between the controls and the player character: the on-screen controls,
/// bound keys and pads call the same operations, which apply the input gates (pause, the forbid
/// switches, the game manager's `CanMove`, no steering while falling) and forward to the player.
/// It also applies and stores the control settings.

#include <cstdint>

#include "core/singleton.h"
#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class CharacterBehavior;
class QuilloController;

class InputManager : public Singleton<InputManager> {
public:
    // Level data and the switches other components set.
    bool NoInputWhenFalling = true;
    bool NoOrbitInAir = true;
    bool ForbidInput = false;
    bool ForbidRotation = false;
    bool SwitchKeys = false;  // alternative key axes "Horizontal_1" and "Vertical_1"
    bool Pull = false;

    static void Describe(TypeInfo<InputManager>& type);

    /// Touch controls are in use (the scene has a GUI).
    bool IsMobile() const { return isMobile_; }
    void SetIsMobile(bool mobile) { isMobile_ = mobile; }
    /// A game controller is connected and named.
    bool IsJoyStick() const;

    /// The player taken from the game manager, or none; shared by every scene of the run.
    static CharacterBehavior* Player();
    static QuilloController* PlayerController();

    /// The key path: the movement axes, refused in mobile mode.
    virtual void SetMovement();
    /// The touch path, also taken by bound keys and pads.
    virtual void SetMovement(Vec2 movement);
    virtual void JumpPressedDown();
    virtual void JumpReleased();
    virtual void Dash();
    virtual void Run();
    virtual void RunStop();
    virtual void Jetpack();
    virtual void JetpackStop();
    virtual void Melee();
    virtual void ShootOnce();
    virtual void ShootStart();
    virtual void ShootStop();
    virtual void Pause();

    void SetMovementMode(bool joyStickMode);
    void SetRotationMethod(bool btnMode);
    /// Pull while the right Control key is held.
    void Pushing();
    /// Mobile mode when the scene has a GUI.
    void ForceSwitchMode(bool init);

    /// The named button that pauses from a keyboard or pad.
    static constexpr const char* kPauseButton = "Pause";

protected:
    void OnStart() override;
    void OnStep() override;
    void OnDisable() override;

private:
    void TakePlayer();
    /// Bound keys and pads press the routes the on-screen controls press.
    void RouteDevices();
    void RouteMovementAxes();
    void RouteButtons();
    void ForwardMovement(Vec2 movement);
    /// The fall rule holds: falling in the air for a frame of the rate the levels were tuned for.
    bool FallCutsInput(const QuilloController* controller);

    bool isMobile_ = false;
    /// The device axes moved the player in the last frame; an idle on-screen joystick's zero
    /// then does not cancel them.
    bool devicesMoving_ = false;
    /// When the fall last seen began, and the frame it was last seen in.
    double fallStart_ = 0;
    std::int64_t fallFrame_ = -1;
};

}  // namespace sl
