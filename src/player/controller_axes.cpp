#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/render/debug_lines.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr float kSnapToZero = 0.0001f;
constexpr float kSnapToOne = 0.9999f;
/// The proxy box's up and right axes in the debug view.
constexpr Color kAxisLineColor{1, 1, 0, 1};

/// Near-zero components become 0 (never -0) and near-unit ones 1, keeping their sign.
Vec3 Snap(Vec3 v) {
    for (int i = 0; i < 3; ++i) {
        float magnitude = std::abs(v[i]);
        if (magnitude < kSnapToZero) magnitude = 0;
        if (magnitude > kSnapToOne) magnitude = 1;
        v[i] = v[i] >= 0 || magnitude == 0 ? magnitude : -magnitude;
    }
    return v;
}
}  // namespace

void QuilloController::SetVectors() {
    if (Camera* cam = Camera::Main()) SetVectors(cam->GetTransform().Right());
}

void QuilloController::SetVectors(Vec3 v) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    if (!ApproxEqual(v, rightVector_)) {
        rightVector_ = Snap(v);
        rightAxisAbs_ = glm::abs(rightVector_);
    }
    const Transform& camTm = cam->GetTransform();
    upVector_ = Snap(camTm.Up());
    upAxisAbs_ = glm::abs(upVector_);
    fwdVector_ = Snap(camTm.Forward());
    fwdVectorAbs_ = glm::abs(fwdVector_);
    camFwd_ = Snap(camTm.Forward());
}

void QuilloController::SetRaysParameters() {
    // Only a debug view; the rays are laid out by each pass itself.
    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!proxy || !Parameters().DrawRaycastsGizmos) return;
    const Bounds box = proxy->Bounds();
    for (Vec3 axis : {upVector_, rightVector_}) {
        const Vec3 reach = box.Extents() * axis;
        DebugLines::Add(box.Center() - reach, box.Center() + reach, kAxisLineColor);
    }
}

}  // namespace sl
