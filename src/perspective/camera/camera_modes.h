#pragma once

#include <string_view>
#include <utility>

#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class Collider;
class SceneObject;
class FollowTarget;
class PlayerBounds;

enum class ECameraMode { ECM_PERSPECTIVE = 0, ECM_ORTHO = 1 };

template <>
struct EnumNames<ECameraMode> {
    static constexpr std::pair<std::string_view, ECameraMode> kNames[] = {
        {"ECM_PERSPECTIVE", ECameraMode::ECM_PERSPECTIVE},
        {"ECM_ORTHO", ECameraMode::ECM_ORTHO},
    };
};

/// A zone that switches the main camera's projection some time after the player enters; to
/// perspective with a dolly-zoom fade that keeps the look-at point's size on screen.
class CameraModeSwitch final : public Component {
public:
    ECameraMode Mode = ECameraMode::ECM_PERSPECTIVE;
    float Delay = 1;            // seconds
    float PerspectiveFov = 60;  // degrees
    float CameraDistance = 20;
    float FadeInTime = 2;  // seconds
    AnimationCurve PerspectiveFovCurve;
    float SkyboxGlobalScale = 2;
    MaterialRef SkyboxMaterial;
    AnimationCurve SkyboxGlobalScaleCurve;
    bool Procedure = true;

    static void Describe(TypeInfo<CameraModeSwitch>& type);

    bool Fading() const { return fadeTime_ >= 0; }

private:
    void OnStart() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;

    Routine SwitchRoutine(Ref<SceneObject> entered);
    /// A fade needs a curve of two keys and some time to run over.
    bool CanFade() const;
    void DollyStep(float t);
    void EndFade();

    float fadeTime_ = -1;
    Ref<FollowTarget> ft_;
    float camFarPlane_ = 0;
    float camLayerCullingDistance_ = 0;
    float fogStart_ = 0;
    float fogEnd_ = 0;
    Ref<PlayerBounds> pb_;
    Vec3 camLookatOrg_{0, 0, 0};
    float constant_ = 0;
};

/// Each time it is enabled, shows the level in perspective for a while with the player held in
/// the air, then goes back to orthographic.
class PerspectiveSwitch final : public Component {
public:
    float playerLockTime = 2;  // seconds
    float camFarPlane = 100;

    static void Describe(TypeInfo<PerspectiveSwitch>& type) {
        type.Field("playerLockTime", &PerspectiveSwitch::playerLockTime)
            .Field("camFarPlane", &PerspectiveSwitch::camFarPlane);
    }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine Unlock();
};

/// A secondary camera that copies the main camera's projection and both clip planes.
class OrthoCamera final : public Component {
private:
    void OnStep() override;
};

/// A secondary camera that copies the main camera's projection and near clip plane.
class SpecialCamera final : public Component {
private:
    void OnStep() override;
};

/// Sorts transparent objects of its camera along the view axis.
class Perspective2DSortMode final : public Component {};

/// An aid for the level editor's view camera; nothing in play.
class SceneCameraControl final : public Component {};

}  // namespace sl
