#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

class Camera;
class Collider;
class SceneObject;
class FollowTarget;
class TouchOrbit;
class QuilloController;

/// Keeps the player visible when scenery comes between it and the main camera: moves the near clip
/// plane past the occluder, or pulls the camera in front of it. Nothing is hidden.
class CameraOcclusionHandler final : public Component {
public:
    static constexpr int kMaxHits = 10;

    LayerMask OcclusionLayerMask;
    float NearPlaneDistCompensation = 1;
    float PlayerUpOffset = 0.1f;
    bool OnlyCheckWhenNotOrbit = true;
    bool ChangeCameraDist = false;
    float MinCameraDist = 6;

    static void Describe(TypeInfo<CameraOcclusionHandler>& type);

    /// The scenery cut away now; none when nothing occludes.
    SceneObject* Occluder() const { return occluder_.Get(); }

private:
    void OnWake() override;
    void OnStep() override;

    struct Hit {
        Ref<SceneObject> object;
        float distance = 0;
        Vec3 point{0, 0, 0};
    };
    void Restore();
    void ApplyOccluder(const Hit& hit);

    Ref<Camera> camera_;
    Ref<SceneObject> player_;
    Ref<QuilloController> playerController_;
    float initNearPlane_ = 0.3f;
    float initDistance_ = 0;
    Ref<FollowTarget> follow_;
    Ref<TouchOrbit> orbit_;
    Ref<SceneObject> occluder_;
};

/// A zone that switches the main camera's occlusion handler while the player is inside.
class CameraOcclusionActivator final : public Component {
public:
    bool Activate = false;

    static void Describe(TypeInfo<CameraOcclusionActivator>& type) {
        type.Field("Activate", &CameraOcclusionActivator::Activate);
    }

private:
    void OnTriggerEnter(Collider& other) override { Set(other, Activate); }
    void OnTriggerStay(Collider& other) override { Set(other, Activate); }
    void OnTriggerExit(Collider& other) override { Set(other, !Activate); }
    void Set(Collider& other, bool state);
};

}  // namespace sl
