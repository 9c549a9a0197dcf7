#pragma once
/// The visibility volume: a camera that renders nothing and carries a trigger matching the main
/// camera's view out to the level's culling distance. What touches it counts as visible.

#include <array>

#include "platform/math/types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/scene/builtin_meshes.h"
#include "platform/scene/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

/// On an object tagged "CullingCam" that moves and turns with the main camera. A box volume
/// while the main camera is orthographic, a five-vertex pyramid while it is perspective.
class CullingCamera final : public Component {
public:
    /// Below this far plane no volume is built.
    static constexpr float kMinFarPlane = 0.001f;

    static void Describe(TypeInfo<CullingCamera>& type) {}

    /// Builds the volume from the culling camera's current settings.
    void RebuildCollider();

    Camera* Cam() const { return cam_.Get(); }
    BoxCollider* BoxVolume() const { return colliderOtho_.Get(); }
    MeshCollider* PyramidVolume() const { return collider_.Get(); }

private:
    void OnWake() override;
    void OnStart() override;
    void OnStep() override;

    void BuildBox(const std::array<Vec3, 4>& corners);
    void BuildPyramid(const std::array<Vec3, 4>& corners);

    Ref<Camera> cam_;
    Ref<BoxCollider> colliderOtho_;
    Ref<MeshCollider> collider_;
    MeshRef colliderMesh_;
    std::array<Vec3, 5> newVertices{};
};

}  // namespace sl
