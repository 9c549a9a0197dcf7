/*
 * Supplies what a walker asks around its step: whether the camera turn lets it move, whether its
 * own ground lies below, and whether a wall stops it. The gate learns of turns through orbit
 * events, while the hole ray casts into its own buffer and hands the hits to the free
 * FindsOwnGround. Join and Leave need the same owner, since handlers are removed by owner.
 */
#include "world/creatures/walker_ground.h"

#include <cmath>

#include "core/qv_animator.h"
#include "core/qv_debug.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kProxyLayer = "PlatformsProxy";
constexpr Color kHoleRayColor{1.0f, 1.0f, 0.0f, 1.0f};
}  // namespace

BoxCollider* WalkerHoleRay::Collider(const QuilloController& controller) {
    // Asked again at each call while no box is cached; once one is held, the controller is no
    // longer consulted.
    if (!collider_) collider_ = controller.ColliderProxy();
    return collider_.Get();
}

BoxCollider* WalkerHoleRay::Cached() const {
    return collider_.Get();
}

bool WalkerHoleRay::FindsOwnGround(Vec3 origin, float length, LayerMask mask, const SceneObject& walker,
                                   QuilloController& controller, bool onlyOnePlatform) {
    const int count = QvDebug::Raycast3DAll(origin, -axis::kUp, length, mask, hits_, kHoleRayColor,
                                            controller.Parameters().DrawRaycastsGizmos);
    // Only the first `count` entries belong to this cast; those behind may be left from earlier
    // ones. The `sl::` is needed because the member of the same name hides the free function.
    return sl::FindsOwnGround(std::span(hits_.data(), count), walker, controller, onlyOnePlatform);
}

void UpdateWalkAnimator(Animator* animator, const QuilloController& controller) {
    QvAnimator::UpdateAnimatorFloat(animator, "Speed", std::abs(controller.Speed().x));
}

bool HitsWall(const QuilloController& controller) {
    return controller.State().IsCollidingLeft || controller.State().IsCollidingRight;
}

void WalkerOrbitGate::Join(Component& owner) {
    if (!orbit_) {
        if (Camera* camera = Camera::Main()) orbit_ = camera->GetComponent<TouchOrbit>();
    }
    TouchOrbit* orbit = orbit_.Get();
    // Makes repeated calls harmless: an orbit already joined gets no second pair of handlers, and
    // a missing one can be sought again later.
    if (!orbit || joined_.Get() == orbit) return;
    Leave(owner);
    // Both handlers capture this gate, so it must stay in place until Leave has removed them.
    orbit->OnRotationStarted.Add(owner, [this] { updateEnabled_ = false; });
    orbit->OnDirChanged.Add(owner, [this] { updateEnabled_ = true; });
    joined_ = orbit;
}

void WalkerOrbitGate::Leave(Component& owner) {
    if (TouchOrbit* joined = joined_.Get()) {
        joined->OnRotationStarted.RemoveAll(owner);
        joined->OnDirChanged.RemoveAll(owner);
    }
    joined_ = nullptr;
}

bool WalkerOrbitGate::InRotation() const {
    const TouchOrbit* orbit = orbit_.Get();
    return orbit && orbit->InRotation();
}

LayerMask ProxyMaskOr(LayerMask mask) {
    if (mask.bits != 0) return mask;
    const int layer = Engine::Current().Layers().Index(kProxyLayer);
    // A negative index means the layer does not exist and cannot be shifted by, so the mask stays
    // empty. Layer 9, for example, gives bit value 512.
    return layer >= 0 ? LayerMask{1u << layer} : mask;
}

bool FindsOwnGround(std::span<const RaycastHit> hits, const SceneObject& walker,
                    const QuilloController& controller, bool onlyOnePlatform) {
    const SceneObject* standingOn = controller.StandingOn();
    for (const RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const SceneObject& proxy = hit.collider->Object();
        // While the controller stands on nothing the parent test is off, and the name alone
        // decides.
        if (onlyOnePlatform && standingOn) {
            const Transform* parent = proxy.GetTransform().Parent();
            if (!parent || &parent->Object() != standingOn) continue;
        }
        if (proxy.Name() == walker.Name() && hit.distance >= 0) return true;
    }
    return false;
}

void FlipX(Transform& transform) {
    Vec3 scale = transform.LocalScale();
    scale.x = -scale.x;
    transform.SetLocalScale(scale);
}

}  // namespace sl
