/*
 * Each step compares the main camera's forward axis with the allowed directions and passes the
 * answer to `enableCollider`, which switches the projection, the box and the player's proxy as
 * one. The projection and the box are looked up once on waking; if no projection is found then,
 * later calls switch nothing, not even the box.
 */
#include "mechanisms/view/condition_collider.h"

#include <string_view>

#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
/// The projection names the player's proxy box after the player.
constexpr std::string_view kPlayerProxyName = "Player";
}  // namespace

void ConditionCollider::Describe(TypeInfo<ConditionCollider>& type) {
    type.Field("AllowDirections", &ConditionCollider::AllowDirections)
        .Operation("enableCollider", &ConditionCollider::enableCollider);
}

void ConditionCollider::OnWake() {
    perspective_ = GetComponent<PseudoPerspective>();
    collider_ = GetComponent<BoxCollider>();
}

void ConditionCollider::OnStep() {
    const Camera* camera = Camera::Main();
    if (!perspective_ || !camera) return;
    enableCollider(ViewAllowed(camera->GetTransform().Forward()));
}

void ConditionCollider::OnDisable() {
    enableCollider(true);
}

// For unit vectors 0.95 is a cone of about 18 degrees, and the sign counts: looking the opposite
// way gives -1 and is refused. An empty list allows no view.
bool ConditionCollider::ViewAllowed(Vec3 forward) const {
    for (const Vec3& direction : AllowDirections) {
        if (glm::dot(forward, direction) > kViewAlignment) return true;
    }
    return false;
}

void ConditionCollider::enableCollider(bool enable) {
    PseudoPerspective* perspective = perspective_.Get();
    if (!perspective) return;
    perspective->SetEnabled(enable);
    if (BoxCollider* box = collider_.Get()) box->SetEnabled(enable);
    if (SceneObject* proxy = Object().FindChild(kPlayerProxyName)) proxy->SetActive(enable);
}

}  // namespace sl
