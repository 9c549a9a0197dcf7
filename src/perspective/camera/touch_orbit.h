#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_refs.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;
class Collider;
struct Swipe;

/// Which input directions the orbit accepts (flags).
enum class EOrbitDirection { EOD_LEFT = 1, EOD_RIGHT = 2, EOD_BOTH = 3 };

template <>
struct EnumNames<EOrbitDirection> {
    static constexpr std::pair<std::string_view, EOrbitDirection> kNames[] = {
        {"EOD_LEFT", EOrbitDirection::EOD_LEFT},
        {"EOD_RIGHT", EOrbitDirection::EOD_RIGHT},
        {"EOD_BOTH", EOrbitDirection::EOD_BOTH},
    };
};

/// Turns the main camera around the player in steps of `RotationAngle` (twice that with
/// `doubleRotate`) and snaps the yaw to a multiple of 90 at the end. `InRotation` is true from the
/// frame a step starts until the frame after the snap, in which "UpdateDir" is sent to the camera
/// object and `OnDirChanged` raised; gameplay holds still meanwhile.
class TouchOrbit final : public Component {
public:
    /// Stands for a turning speed that is not above 0, which would never end a step.
    static constexpr float kFallbackRotationDamping = 120;

    Ref<SceneObject> target;
    std::vector<AudioClip> orbitSounds;
    SoundEvent orbitEvent;
    float RotationAngle = 90;   // degrees
    float RotationDamping = 0;  // degrees per second
    bool AutoRotation = false;
    bool AllowDoubleRotate = false;
    bool ForbidContinuity = false;
    float TargetAngleThreshold = 0.01f;
    bool doubleRotate = false;
    bool CanOrbitInWindZone = false;
    EOrbitDirection OrbitDirection = EOrbitDirection::EOD_BOTH;
    float swipeThreshold = 0.001f;
    bool RightHalfScreen = true;

    Event<> OnRotationStarted;
    Event<> OnDirChanged;

    static void Describe(TypeInfo<TouchOrbit>& type);

    bool InRotation() const { return !rotationIsDone_; }
    float CurrentAngle() const { return currentRotationAngle_; }
    /// Sets both the turned and the wanted angle (placing the camera at a checkpoint).
    void SetCurrentAngle(float angle) { currentRotationAngle_ = wantedRotationAngle_ = angle; }
    float WantedAngle() const { return wantedRotationAngle_; }
    /// The on-screen turn buttons and swipes; only in mobile mode.
    void RotateLeft();
    void RotateRight();
    /// Ends the step state at once, without snapping or notifying.
    void RotationDone();
    /// +1 or -1 while turning, 0 otherwise.
    float TurnDirection() const { return dir_; }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

    void OnSwipe(const Swipe& swipe);
    /// Pending requests of this frame by the input mode; true when there is one.
    bool ReadRequests();
    bool CheckCanOrbit();
    void StartRotation();
    void Advance();
    void Arrive();
    void EndStep();
    float TurningSpeed() const { return RotationDamping > 0 ? RotationDamping : kFallbackRotationDamping; }

    float currentRotationAngle_ = 0;
    float wantedRotationAngle_ = 0;
    float prevRotationAngleSaved_ = 0;
    float dir_ = 0;
    bool rotationIsDone_ = true;
    Vec3 rotateAxis_{0, 1, 0};
    bool keyRotateL_ = false;
    bool keyRotateR_ = false;
    bool autoRotation_ = false;
    std::uint32_t swipeHandler_ = 0;
};

/// A zone or switch that turns the orbit on or off and sets its allowed directions.
class EnableTouchOrbit final : public Component {
public:
    bool EnableTO = true;
    EOrbitDirection OrbitDirection = EOrbitDirection::EOD_BOTH;
    bool IsTrigger = false;
    Vec3 CameraDir{0, 0, 0};

    static void Describe(TypeInfo<EnableTouchOrbit>& type) {
        type.Field("EnableTO", &EnableTouchOrbit::EnableTO)
            .Field("OrbitDirection", &EnableTouchOrbit::OrbitDirection)
            .Field("IsTrigger", &EnableTouchOrbit::IsTrigger)
            .Field("CameraDir", &EnableTouchOrbit::CameraDir)
            .Operation("DoEnable", &EnableTouchOrbit::DoEnable);
    }

    void DoEnable(bool enable);

private:
    void OnWake() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override { OnProxyContact(other); }
    void OnTriggerStay(Collider& other) override { OnProxyContact(other); }
    void OnProxyContact(Collider& other);
};

/// A free mouse-drag orbit of its camera around a target.
class MouseOrbit final : public Component {
public:
    Ref<SceneObject> Target;
    float XSpeed = 1;
    float YSpeed = 1;

    static void Describe(TypeInfo<MouseOrbit>& type) {
        type.Field("Target", &MouseOrbit::Target)
            .Field("XSpeed", &MouseOrbit::XSpeed)
            .Field("YSpeed", &MouseOrbit::YSpeed);
    }

private:
    void OnStart() override;
    void OnLateStep() override;
};

/// Carries no behaviour; level data may hold it.
class TouchOrbitSpeed final : public Component {};

/// Carries no behaviour; level data may hold it.
class OrbitForbidContinuity final : public Component {
public:
    bool Forbid = true;
    Ref<TouchOrbit> orbit;

    static void Describe(TypeInfo<OrbitForbidContinuity>& type) {
        type.Field("Forbid", &OrbitForbidContinuity::Forbid).Field("orbit", &OrbitForbidContinuity::orbit);
    }
};

}  // namespace sl
