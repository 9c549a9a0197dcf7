#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;
class Collider;
class TouchOrbit;

/// The yaw step, a multiple of 90 degrees, that turns the camera's forward toward `wanted`
/// about world up; opposite directions give +180.
float TargetAngleToward(Vec3 cameraForward, Vec3 wanted);

/// Runs one scripted orbit step on the main camera and restores the orbit afterwards. Disabled at
/// rest; enabling it starts the turn, the orbit's "UpdateDir" ends it.
class CameraAutoRotation final : public Component {
public:
    /// Called once when the turn has ended; one slot, replaced by each caller.
    std::function<void()> DoneAction;
    float angle = 0;  // degrees; 0 turns to face `cameraForward`
    Vec3 cameraForward{0, 0, 1};
    float autoRotationSpeed = 90;  // degrees per second
    bool lockPlayerWhenStart = true;
    bool unlockPlayerWhenEnd = true;
    bool onlyUnlockControllerWhenEnd = false;
    bool alignPlayerWhenDone = true;

    static void Describe(TypeInfo<CameraAutoRotation>& type);

    /// Sets `alignPlayerWhenDone` for the next turn; the present value comes back at its end.
    void AlignPlayerWhenDone(bool align);
    /// The orbit's step has ended.
    void UpdateDir();
    bool Running() const { return autoRotation_; }

private:
    void OnWake() override;
    void OnEnable() override;
    void DoLock(bool lock);

    float rotateAngleSaved_ = 0;
    float rotateSpeedSaved_ = 0;
    bool alignPlayerWhenDoneSaved_ = false;
    bool autoRotation_ = false;
    Ref<SceneObject> player_;
};

/// Placed in a level: when switched on, hands a turn to the camera's `CameraAutoRotation` and fires
/// `triggersWhenDone` when it has ended.
class CameraRotateTo final : public Component {
public:
    float angle = 0;
    Vec3 cameraForward{0, 0, 1};
    bool lockPlayerWhenStart = true;
    bool unlockPlayerWhenEnd = true;
    bool onlyUnlockControllerWhenEnd = false;
    float rotationSpeed = 90;
    bool DisableWhenAwake = true;
    bool AlignPlayerWhenDone = true;
    std::vector<Ref<SceneObject>> triggersWhenDone;
    bool OnlyActivateGO = false;

    static void Describe(TypeInfo<CameraRotateTo>& type);

    /// Fires `triggersWhenDone`.
    void DoneAction();

private:
    void OnWake() override;
    void OnEnable() override;
};

/// Sets the orbit's `doubleRotate` inside a trigger zone, or for exactly one step when enabled.
class CameraDoubleRotate final : public Component {
public:
    bool allowDoubleRotate = false;
    bool ActivateOnEnable = false;

    static void Describe(TypeInfo<CameraDoubleRotate>& type);

private:
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override { OnProxyContact(other); }
    void OnTriggerStay(Collider& other) override { OnProxyContact(other); }
    void OnProxyContact(Collider& other);
};

}  // namespace sl
