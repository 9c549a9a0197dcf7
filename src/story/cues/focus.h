#pragma once
/// Takes a camera off its follow and orbit and moves it to frame a target: at a distance along a
/// view direction or from a locator, with an orthographic size and a field of view, at once,
/// linearly over a time or by a smoothing curve. In the office hub it stores the goal so the hub
/// comes back to it.

#include <limits>

#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class Camera;
class SceneObject;
template <class T>
class TypeInfo;

class Focus final : public Component {
public:
    /// "Not set" for the field of view.
    static constexpr float kUnset = std::numeric_limits<float>::lowest();

    Ref<Camera> cam;
    Ref<SceneObject> target;
    /// A locator: the view direction and distance run from it to the target.
    Ref<SceneObject> camLocation;
    /// Negative: the camera keeps its own depth along the view direction.
    float distance = -1;
    /// 0 or less: the size stays.
    float orthoSize = -1;
    /// Zero: the camera's forward axis at enable.
    Vec3 forwardDir{0};
    /// Negative: jump at once; else the seconds of the linear move.
    float smoothTime = 1;
    /// Distance under which the smoothed move snaps to the goal.
    float threshold = 0.02f;
    /// Smooth time over seconds since enable; two keys or more select the smoothed move.
    AnimationCurve smoothTimeCurve = AnimationCurve::EaseInOut(0, 1, 1, 0);
    bool DisableFollowTarget = true;
    bool DisableOrbit = true;
    bool RestoreWhenDisabled = false;
    bool DisableWhenFocused = true;
    bool SyncFollowTarget = false;
    bool SyncCheckPoint = false;
    /// 0 or less: the field of view stays.
    float Fov = kUnset;

    static void Describe(TypeInfo<Focus>& type);

    /// The camera goal worked out at enable.
    Vec3 TargetPosition() const { return targetPosition_; }

private:
    void OnEnable() override;
    void OnStep() override;
    void OnDisable() override;
    void SwitchFollow(bool on) const;
    Vec3 Goal(Vec3 cameraPosition) const;
    void StoreInHub() const;
    void Jump();
    bool Smoothed() const { return smoothTimeCurve.Length() > 1; }
    bool StepSize();
    bool StepPosition();
    Routine LinearTimer();

    Quat startQuaternion_ = IdentityQuat();
    Quat targetQuaternion_ = IdentityQuat();
    /// The locator gave a direction, so the linear move turns the camera.
    bool locatorTurn_ = false;
    /// The last enabling jumped to the goal; the per-frame move stays off until the next one.
    bool jumped_ = false;
    float fovOrg_ = kUnset;
    bool changeFov_ = false;
    Vec3 targetPosition_{0};
    float time_ = 0;
    float orthoSizeStart_ = 0;
    Vec3 positionStart_{0};
    float linearLerpFactor_ = 0;
};

}  // namespace sl
