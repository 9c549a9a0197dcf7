/*
 * Maintains a trigger volume shaped like the main camera's view, using a second camera that serves
 * only for measuring. Each frame OnStep copies the main camera's lens settings, but takes the far
 * distance from the level, and rebuilds the volume when one that shapes it has changed. An
 * orthographic view gets a box and a perspective view a pyramid; each builder disables the other's
 * collider, so only one shape is active.
 */
#include "perspective/culling_camera.h"

#include "core/level_manager.h"
#include "perspective/projection_view.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/mesh.h"
#include "platform/scene/scene_object.h"

namespace sl {

void CullingCamera::OnWake() {
    cam_ = GetComponent<Camera>();
    if (Camera* cam = cam_.Get()) {
        // It only measures the view: drawing nothing, it must not wipe what the main camera drew.
        cam->SetClearFlags(CameraClearFlags::Nothing);
        cam->SetCullingMask(LayerMask{});
    }
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) body = &Object().AddComponent<Rigidbody>();
    // Kinematic, so forces and gravity do not move the camera that carries the volume.
    body->SetIsKinematic(true);
}

void CullingCamera::OnStart() {
    RebuildCollider();
}

void CullingCamera::OnStep() {
    Camera* cam = cam_.Get();
    Camera* main = ProjectionView::MainCamera();
    LevelManager* level = ProjectionView::Level();
    if (!cam || !main || !level) return;

    bool changed = false;
    if (cam->FarClipPlane() != level->CullingFarDistance) {
        cam->SetFarClipPlane(level->CullingFarDistance);
        changed = true;
    }
    if (cam->Orthographic() != main->Orthographic()) {
        cam->SetOrthographic(main->Orthographic());
        changed = true;
    }
    if (cam->OrthographicSize() != main->OrthographicSize()) {
        cam->SetOrthographicSize(main->OrthographicSize());
        changed = true;
    }
    if (cam->FieldOfView() != main->FieldOfView()) {
        cam->SetFieldOfView(main->FieldOfView());
        changed = true;
    }
    // The volume does not depend on the near plane.
    if (cam->NearClipPlane() != main->NearClipPlane()) cam->SetNearClipPlane(main->NearClipPlane());
    if (changed) RebuildCollider();
}

void CullingCamera::RebuildCollider() {
    Camera* cam = cam_.Get();
    // Below the minimum far distance the last volume is left as it was.
    if (!cam || cam->FarClipPlane() < kMinFarPlane) return;
    const std::array<Vec3, 4> corners =
        cam->CalculateFrustumCorners(ScreenRect{0, 0, 1, 1}, cam->FarClipPlane());
    if (cam->Orthographic()) {
        BuildBox(corners);
    } else {
        BuildPyramid(corners);
    }
}

void CullingCamera::BuildBox(const std::array<Vec3, 4>& corners) {
    if (MeshCollider* pyramid = collider_.Get()) pyramid->SetEnabled(false);
    if (!colliderOtho_) {
        colliderOtho_ = GetComponent<BoxCollider>();
        if (!colliderOtho_) colliderOtho_ = &Object().AddComponent<BoxCollider>();
    }
    BoxCollider& box = *colliderOtho_;
    box.SetIsTrigger(true);
    // Corners are relative to the camera, whose view starts at z 0, so the box is centred halfway
    // to the far plane. With a half-width of 8, a half-height of 4.5 and a far distance of 100,
    // the centre is at z 50 and the size is 16 by 9 by 100.
    box.SetCenter(Vec3(0, 0, corners[0].z / 2));
    box.SetSize(Vec3(2 * corners[3].x, 2 * corners[1].y, corners[0].z));
    box.SetEnabled(true);
}

void CullingCamera::BuildPyramid(const std::array<Vec3, 4>& corners) {
    if (BoxCollider* box = colliderOtho_.Get()) box->SetEnabled(false);
    if (!collider_) {
        collider_ = GetComponent<MeshCollider>();
        if (!collider_) collider_ = &Object().AddComponent<MeshCollider>();
    }
    MeshCollider& pyramid = *collider_;
    pyramid.SetConvex(true);
    pyramid.SetIsTrigger(true);
    // The mesh is made once and reused. Its vertices go in before the indices so that indices 0 to
    // 4 refer to existing entries; the real positions follow below.
    if (!colliderMesh_) {
        colliderMesh_ = std::make_shared<Mesh>();
        colliderMesh_->SetVertices(std::vector<Vec3>(newVertices.begin(), newVertices.end()));
        // Vertex 0 is the tip and 1 to 4 are the far corners: four triangles form the sides and
        // the last two close the far end.
        colliderMesh_->SetIndices({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3});
    }
    newVertices[0] = Vec3(0);
    for (std::size_t i = 0; i < corners.size(); ++i) newVertices[i + 1] = corners[i];
    colliderMesh_->SetVertices(std::vector<Vec3>(newVertices.begin(), newVertices.end()));
    pyramid.SetSharedMesh(colliderMesh_);
    pyramid.SetEnabled(true);
}

}  // namespace sl
