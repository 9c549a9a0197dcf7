/*
 * Supplies the casts, angles and hit filters that the controller's collision passes are built
 * from. CastAll leaves its hits in the shared hitResults_, so a caller must finish reading one
 * result before it casts again. The proxy and mirror tests decide which hits count, and the
 * perspective lookups turn a proxy hit into the parent object that owns it.
 */
#include <cmath>

#include "core/qv_debug.h"
#include "mechanisms/mirror/mirror.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/ray.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
/// How far the camera looks for the mirror's own collider.
constexpr float kMirrorSightDistance = 100;
}  // namespace

int QuilloController::CastAll(Vec3 origin, Vec3 direction, float length, LayerMask mask, Color color) {
    // The negated comparison refuses NaN along with zero and negative lengths. hitResults_ then
    // keeps its old content, and only the returned 0 tells the caller not to read it.
    if (!(length > 0)) return 0;
    return QvDebug::Raycast3DAll(origin, direction, length, mask, hitResults_, color,
                                 Parameters().DrawRaycastsGizmos);
}

bool QuilloController::CastOne(Vec3 origin, Vec3 direction, float length, LayerMask mask, RaycastHit& hit,
                               Color color) {
    if (!(length > 0)) return false;
    return QvDebug::Raycast3D(origin, direction, length, mask, hit, color, Parameters().DrawRaycastsGizmos);
}

// Spaces n points evenly from a to b, both ends included: for n = 5 and i = 1, t is 1 / 4.
Vec3 QuilloController::SpreadPoint(Vec3 a, Vec3 b, int i, int n) {
    // One ray would divide by zero: it is cast from the middle.
    float t = n > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f) : 0.5f;
    return a + (b - a) * t;
}

// Degrees, negative when the cross product points against `around`: from (1, 0, 0) to (0, 1, 0) is
// 90 around (0, 0, 1) and -90 around (0, 0, -1). A zero vector gives 0.
float QuilloController::SignedAngle(Vec3 from, Vec3 to, Vec3 around) {
    float lengths = glm::length(from) * glm::length(to);
    if (lengths <= 0) return 0;
    float angle = std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * kRad2Deg;
    return glm::dot(around, glm::cross(from, to)) < 0 ? -angle : angle;
}

float QuilloController::UnsignedAngle(Vec3 from, Vec3 to) {
    float lengths = glm::length(from) * glm::length(to);
    if (lengths <= 0) return 0;
    // Rounding can push the cosine just past 1, where acos would give NaN; hence the clamp.
    return std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * kRad2Deg;
}

bool QuilloController::IsProxyObject(const SceneObject& object) {
    return object.CompareTag("ColliderProxy") || object.CompareTag("PlayerColliderProxy");
}

bool QuilloController::IsProxyCollider(const Collider& collider) {
    return IsProxyObject(collider.Object());
}

// A player takes only player proxies; any other walker only the proxies built for it.
bool QuilloController::AcceptsProxy(const Collider& collider) const {
    if (isPlayer_) return collider.Object().CompareTag("PlayerColliderProxy");
    return collider.Object().CompareTag("ColliderProxy") &&
           PseudoPerspective::CheckColliderForController(this, &collider);
}

bool QuilloController::SeesThroughMirror(const Mirror& mirror, Vec3 target) {
    Collider* glass = mirror.ColliderMirror.Get();
    Camera* cam = Camera::Main();
    if (!glass || !cam) return false;
    Vec3 eye = cam->GetTransform().Position();
    RaycastHit hit;
    // Only the glass itself is tested, so nothing in between blocks the view, and `target` gives
    // the direction but no limit on distance.
    return glass->Raycast(Ray(eye, target - eye), hit, kMirrorSightDistance);
}

bool QuilloController::BehindMirror(const Mirror& mirror, Vec3 point) {
    return !mirror.MirrorPlane().GetSide(point);
}

bool QuilloController::WhollyBehindMirror(const Mirror& mirror, const Bounds& bounds) {
    return BehindMirror(mirror, bounds.Min()) && BehindMirror(mirror, bounds.Max());
}

// Proxies hang one level deeper than plain colliders, so the mirror is looked for at their
// grandparent and the tag on their parent. A tagged proxy is kept only if the controller collides
// with the mirror world and the camera's line to sightTarget meets the glass; a tagged plain
// collider needs only the first.
bool QuilloController::MirrorDrops(const Collider& collider, bool proxy, Vec3 sightTarget,
                                   const Mirror* mirror) const {
    if (!mirror) return false;
    const SceneObject* mirrorObject = &mirror->Object();
    const SceneObject* parent = collider.Object().Parent();
    if (proxy) {
        if (!parent) return false;
        if (parent->Parent() == mirrorObject) return true;
        return parent->CompareTag("CollidersMirrored") &&
               (!collideWithMirrorWorld_ || !SeesThroughMirror(*mirror, sightTarget));
    }
    if (parent == mirrorObject) return true;
    return collider.Object().CompareTag("CollidersMirrored") && !collideWithMirrorWorld_;
}

// The slot's perspective is used only while the slot still names the same object; null sends
// PerspectiveOf to the component lookup.
PseudoPerspective* QuilloController::SlotPerspective(eCollidingLocation location,
                                                     const SceneObject* object) const {
    const sCollidingObject& slot = collidingObjects_[location];
    return slot.gameObject.Get() == object ? slot.pPerspective.Get() : nullptr;
}

PseudoPerspective* QuilloController::PerspectiveOf(eCollidingLocation location, SceneObject& object) const {
    PseudoPerspective* pp = SlotPerspective(location, &object);
    return pp ? pp : object.GetComponent<PseudoPerspective>();
}

QuilloController::HitOwner QuilloController::ProxyOwner(eCollidingLocation location,
                                                        const Collider& proxy) const {
    SceneObject* parent = proxy.Object().Parent();
    if (!parent) return {};
    return {parent, PerspectiveOf(location, *parent)};
}

void QuilloController::RecordContact(const RaycastHit& hit) {
    // Contacts beyond the reserved capacity are dropped, so the vector never reallocates here.
    if (!hit.collider || contactList_.size() >= contactList_.capacity()) return;
    contactList_.push_back({hit.collider, hit.point, hit.normal});
}

}  // namespace sl
