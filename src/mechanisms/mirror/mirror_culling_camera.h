#pragma once
/// Gives the mirror's culling camera a trigger volume the shape of its view: a box for an
/// orthographic camera, a five-vertex pyramid for a perspective one. Tagged "CullingCam", the
/// volume switches on the projection objects it touches, so what the mirror shows becomes walkable.

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/builtin_meshes.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class BoxCollider;
class Camera;
class MeshCollider;
template <class T>
class TypeInfo;

class MirrorCullingCamera : public Component {
public:
    /// Below this the far plane is too short for a volume.
    static constexpr float kMinFarPlane = 0.001f;

    /// Culling mask given to the own camera when it wakes.
    LayerMask mask;
    /// The frustum mesh's five vertices: the apex, then the far corners.
    std::vector<Vec3> newVertices;

    Camera* OwnCamera() const;
    Camera* MirrorCam() const;
    /// Remakes the volume from the camera's far plane.
    void BuildVolume();

    static void Describe(TypeInfo<MirrorCullingCamera>& type);

protected:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

private:
    void OnMirrorFlipped() {}

    Ref<Camera> cam_;
    Ref<Camera> mirrorCam_;
    Ref<BoxCollider> colliderOtho_;
    Ref<MeshCollider> collider_;
    MeshRef colliderMesh_;
    Event<>::Id flipHandler_ = 0;
};

}  // namespace sl
