#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Collider;
class CharacterBehavior;
class QuilloController;

/// Zone colour for level editors; no effect in play.
inline constexpr Color kCameraZoneDebugColor{0, 1, 0, 0.2f};

/// Sets the culling distance and linear fog, and writes the distance into the current checkpoint
/// unless it is fixed. A solid zone applies when enabled, a trigger zone while the player is in it.
class CameraCullingDistance final : public Component {
public:
    float cullingFarDistance = 61;
    Vec2 fogRange{0, 0};  // start and end in either order; zero keeps the current span
    Vec3 CameraDir{0, 0, 0};
    Color debugColor = kCameraZoneDebugColor;

    static void Describe(TypeInfo<CameraCullingDistance>& type);

    void Apply();

private:
    void OnWake() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override { OnProxyContact(other); }
    void OnTriggerStay(Collider& other) override { OnProxyContact(other); }
    void OnProxyContact(Collider& other);

    bool isTrigger_ = false;
};

/// Sets the near and far clip planes and the per-layer cull distances, and writes them into the
/// current checkpoint unless it is fixed. With a direction it applies only while the camera faces it.
class CameraFarPlane final : public Component {
public:
    static constexpr int kLayers = 32;

    float realFarDistance = -1;  // 0 or below leaves the far clip plane
    float farDistance = 400;
    float nearDistance = 0.01f;
    std::vector<float> extraLayerDistances = std::vector<float>(kLayers, -1.0f);
    Vec3 CameraDir{0, 0, 0};
    Color debugColor = kCameraZoneDebugColor;

    static void Describe(TypeInfo<CameraFarPlane>& type);

    void Apply();

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
};

/// Sets the follow's delays when the player enters, at once or once it has landed.
class CameraFollowDelay final : public Component {
public:
    Vec2 followDelay{0, 0};
    bool applyWhenPlayerIsGrounded = false;
    float delayAfterPlayerIsGround = 0.5f;
    Color debugColor = kCameraZoneDebugColor;

    static void Describe(TypeInfo<CameraFollowDelay>& type);

    void Apply() const;

private:
    void OnTriggerEnter(Collider& other) override;

    Ref<CharacterBehavior> character_;
    Ref<QuilloController> controller_;
};

/// Sets the follow's pitch range and pitch, and optionally its yaw offset, when the player enters.
class CameraOffset final : public Component {
public:
    Vec2 cameraOffsetPitch{1, 1};
    bool offsetYaw = false;
    float cameraOffsetYaw = 0.2f;
    Color debugColor = kCameraZoneDebugColor;

    static void Describe(TypeInfo<CameraOffset>& type);

private:
    void OnTriggerEnter(Collider& other) override;
};

/// Carries no behaviour; level data may hold it.
class CameraCullingMask final : public Component {};

}  // namespace sl
