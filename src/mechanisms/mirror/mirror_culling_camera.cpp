/*
 * Keeps a trigger collider on the culling camera in the shape of its view, a box or a pyramid
 * reaching from the camera to its far plane. BuildVolume makes it at start and again whenever
 * OnStep has had to change the field of view or a clip plane. Both colliders may exist on the
 * object, but a build leaves only the one for the current projection enabled.
 */
#include "mechanisms/mirror/mirror_culling_camera.h"

#include "mechanisms/mirror/mirror.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
// The pyramid's four sides and its base, all facing out.
const std::vector<std::uint32_t> kFrustumTriangles{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3};
constexpr std::size_t kFrustumVertexCount = 5;

// Lets BuildVolume run repeatedly without piling up colliders on the object.
template <class T>
T& GetOrAdd(SceneObject& object) {
    if (T* found = object.GetComponent<T>()) return *found;
    return object.AddComponent<T>();
}
}  // namespace

void MirrorCullingCamera::Describe(TypeInfo<MirrorCullingCamera>& type) {
    type.Field("mask", &MirrorCullingCamera::mask)
        .Field("newVertices", &MirrorCullingCamera::newVertices)
        .Operation("BuildVolume", &MirrorCullingCamera::BuildVolume);
}

Camera* MirrorCullingCamera::OwnCamera() const {
    return cam_.Get();
}

Camera* MirrorCullingCamera::MirrorCam() const {
    return mirrorCam_.Get();
}

void MirrorCullingCamera::OnWake() {
    cam_ = GetComponent<Camera>();
    if (Camera* own = cam_.Get()) own->SetCullingMask(mask);
    for (SceneObject* o = &Object(); o && !mirrorCam_; o = o->Parent())
        mirrorCam_ = o->GetComponent<Camera>();
    // Kinematic, so gravity and collisions do not move the camera's object.
    GetOrAdd<Rigidbody>(Object()).SetIsKinematic(true);
}

void MirrorCullingCamera::OnStart() {
    BuildVolume();
}

void MirrorCullingCamera::OnEnable() {
    flipHandler_ = Mirror::onMirrorFlipped().Add(this, &MirrorCullingCamera::OnMirrorFlipped);
}

void MirrorCullingCamera::OnDisable() {
    Mirror::onMirrorFlipped().Remove(flipHandler_);
}

void MirrorCullingCamera::OnStep() {
    Camera* own = cam_.Get();
    Camera* source = mirrorCam_.Get();
    if (!own || !source) return;
    bool changed = false;
    // Sets a value only when it differs, and any difference asks for one rebuild after all three.
    // Orthographic size and aspect are not compared: after changing those, call BuildVolume.
    auto copy = [&changed](float from, float to, auto set) {
        if (from == to) return;
        set(from);
        changed = true;
    };
    copy(source->FieldOfView(), own->FieldOfView(), [own](float v) { own->SetFieldOfView(v); });
    copy(source->NearClipPlane(), own->NearClipPlane(), [own](float v) { own->SetNearClipPlane(v); });
    copy(source->FarClipPlane(), own->FarClipPlane(), [own](float v) { own->SetFarClipPlane(v); });
    if (changed) BuildVolume();
}

void MirrorCullingCamera::BuildVolume() {
    Camera* own = cam_.Get();
    // Returns before touching a collider, so an earlier volume stays as it was.
    if (!own || own->FarClipPlane() < kMinFarPlane) return;
    const std::array<Vec3, 4> corners = own->CalculateFrustumCorners(ScreenRect{}, own->FarClipPlane());
    SceneObject& object = Object();
    if (own->Orthographic()) {
        if (MeshCollider* mesh = collider_.Get()) mesh->SetEnabled(false);
        BoxCollider& box = GetOrAdd<BoxCollider>(object);
        colliderOtho_ = &box;
        box.SetIsTrigger(true);
        // The corners are in the camera's own space and symmetric about its axis, so one x and one
        // y give the half sizes. For a view 8 wide, 6 high and 10 deep, corners[3].x is 4 and
        // corners[1].y is 3: the box has size (8, 6, 10) and centre (0, 0, 5), running from the
        // camera itself, not its near plane.
        box.SetCenter(Vec3(0, 0, corners[0].z / 2));
        box.SetSize(Vec3(2 * corners[3].x, 2 * corners[1].y, corners[0].z));
        box.SetEnabled(true);
        return;
    }
    if (BoxCollider* box = colliderOtho_.Get()) box->SetEnabled(false);
    MeshCollider& mesh = GetOrAdd<MeshCollider>(object);
    collider_ = &mesh;
    mesh.SetConvex(true);
    mesh.SetIsTrigger(true);
    if (!colliderMesh_) {
        colliderMesh_ = std::make_shared<Mesh>();
        colliderMesh_->name = "MirrorCullingFrustum";
        newVertices.assign(kFrustumVertexCount, Vec3(0));
    }
    // The list is a described field and may hold another count by now; the writes below and the
    // triangle indices 0 to 4 need exactly five.
    newVertices.resize(kFrustumVertexCount);
    newVertices[0] = Vec3(0);
    // Shifted by one because vertex 0 is the apex at the camera: corners 0 to 3 become vertices 1
    // to 4, the order the triangle list relies on.
    for (std::size_t i = 0; i < corners.size(); ++i) newVertices[i + 1] = corners[i];
    colliderMesh_->SetVertices(newVertices);
    colliderMesh_->SetIndices(kFrustumTriangles);
    mesh.SetSharedMesh(colliderMesh_);
    mesh.SetEnabled(true);
}

}  // namespace sl
