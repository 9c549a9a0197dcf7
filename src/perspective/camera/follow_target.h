#pragma once

#include <string_view>
#include <utility>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;
class QuilloController;
class CharacterBehavior;
class TouchOrbit;

/// What the zoom input changes.
enum class MouseWheelOpertion {
    EMWO_NONE = 0,
    EMWO_PITCH_VERTICAL = 1,
    EMWO_YAW_HORIZONTAL = 2,
    EMWO_DISTANCE = 3
};

template <>
struct EnumNames<MouseWheelOpertion> {
    static constexpr std::pair<std::string_view, MouseWheelOpertion> kNames[] = {
        {"EMWO_NONE", MouseWheelOpertion::EMWO_NONE},
        {"EMWO_PITCH_VERTICAL", MouseWheelOpertion::EMWO_PITCH_VERTICAL},
        {"EMWO_YAW_HORIZONTAL", MouseWheelOpertion::EMWO_YAW_HORIZONTAL},
        {"EMWO_DISTANCE", MouseWheelOpertion::EMWO_DISTANCE},
    };
};

/// Carries the main camera after the player without turning it, and keeps the camera's goal pose
/// on the child "FollowTargetProxy", from which the projection computes what touches on screen.
/// Grounded it approaches the goal; in the air it holds its height, and over a hole its place.
class FollowTarget final : public Component {
public:
    static constexpr std::string_view kProxyName = "FollowTargetProxy";

    Ref<SceneObject> target;
    float distance = 12;
    Vec2 PitchMinMax{1, 1};
    float OffsetYaw = -0.41f;
    Vec2 YawMinMax{-2, 2};
    float zoomSpeed = 0;
    float minDistance = 0;
    float maxDistance = 0;
    Vec2 followDelay{0.1f, 0.05f};  // seconds: horizontal, height
    bool followYAxis = false;
    MouseWheelOpertion mouseWheelOperation = MouseWheelOpertion::EMWO_NONE;
    LayerMask PlatformMask;
    float InAirFollowDelayScale = 0.5f;
    float InAirHoleCheckRayLength = 0.1f;
    float InAirHoleCheckRayOffset = 0.1f;
    float AdjustDelta = 1;
    bool FollowInAirWhenOrtho = true;
    bool FollowWhenInWindZone = false;
    bool followed = true;
    bool ForceFollowX = false;

    static void Describe(TypeInfo<FollowTarget>& type);

    /// Switches the per-frame follow; switching it off puts the goal object at the goal once.
    void EnableFollow(bool enable);
    /// One step of the grounded rule; `immediate` puts camera and goal object at the goal.
    void ForceFollowPlayer(bool immediate, bool immediateY);
    /// One zoom input of `dir` x `AdjustDelta`, by `mouseWheelOperation`.
    void AdjustCamera(float dir);

    float OffsetPitch() const { return offsetPitch_; }
    void SetOffsetPitch(float pitch) { offsetPitch_ = pitch; }
    Vec3 Dir() const { return dir_; }
    void SetDir(Vec3 dir) { dir_ = dir; }
    void SetForceFollow(bool force) { forceFollow_ = force; }
    bool ForceFollowXValue() const { return ForceFollowX; }
    void SetForceFollowX(bool force) { ForceFollowX = force; }

    /// The goal object, none before wake.
    SceneObject* Proxy() const { return proxyTm_.Get(); }
    /// The goal position from the current camera axes.
    Vec3 GoalPosition() const;
    bool FallingStart() const { return fallingStart_; }

    void OnCameraRotationStarted();
    void OnCameraDirChanged();

private:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnStep() override;

    void LookUpPlayer();
    /// The zoom input of this frame, from the "Zoom" axis or the arrow keys.
    void AdjustCamera();
    void ApplyZoom(float amount);
    void UpdateInAir();
    /// Height of the bottom of the player's proxy box along the camera's up axis, and that point.
    std::pair<float, Vec3> ProxyBottom() const;
    /// A side contact with scenery wholly nearer than the player makes the in-air catch-up quicker.
    float InAirDelayFactor() const;

    Vec3 dir_{0, 0, 1};
    bool forceFollow_ = true;
    bool forceFollowXSaved_ = false;
    Ref<SceneObject> proxyTm_;
    bool fallingStart_ = false;
    float fallingStartHeight_ = 0;
    Vec3 fallingStartTmPosition_{0, 0, 0};
    Ref<QuilloController> playerController_;
    Ref<CharacterBehavior> playerBehavior_;
    float offsetPitch_ = 1;
    float offsetYaw_ = 0;
    bool updateEnable_ = true;
    Ref<TouchOrbit> orbit_;
};

/// Keeps its own object placed relative to the main camera, on chosen axes or at a fixed offset.
class FollowCamera final : public Component {
public:
    Vec3 Axis{1, 1, 1};
    bool FixedOffset = false;
    float CameraFwdOffset = 0;

    static void Describe(TypeInfo<FollowCamera>& type) {
        type.Field("Axis", &FollowCamera::Axis)
            .Field("FixedOffset", &FollowCamera::FixedOffset)
            .Field("CameraFwdOffset", &FollowCamera::CameraFwdOffset);
    }

private:
    void OnWake() override;
    void OnLateStep() override;

    Vec3 offset_{0, 0, 0};
};

}  // namespace sl
