/*
 * Trigger contacts from the player become impulses on the body, as long as the object is upright
 * and the camera sees it from the side it can roll across. The wake records the pose, the start
 * decides from the tilt whether the body is frozen, and `OnUserOperation` lifts that freeze.
 * `interactable` carries the raised state through pushes and respawns.
 */
#include "mechanisms/blocks/rollable_object.h"

#include <cmath>
#include <string_view>

#include "level/user_operation.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {

constexpr std::string_view kPlayerTag = "Player";
/// Axis components this near 0 or 1 are taken as exactly that.
constexpr float kSnapLow = 0.01f;
constexpr float kSnapHigh = 0.99f;

// Removes the small errors of a nearly axis-aligned camera, so that a push along one axis does not
// drift into another.
float Snap(float v) {
    const float size = std::abs(v);
    if (size < kSnapLow) return 0.0f;
    if (size > kSnapHigh) return v > 0.0f ? 1.0f : -1.0f;
    return v;
}

Vec3 Upright(Vec3 euler) {
    return {euler.x, euler.y, 0.0f};
}

}  // namespace

void RollableObject::Describe(TypeInfo<RollableObject>& type) {
    type.Field("rotateAxis", &RollableObject::rotateAxis)
        .Field("force", &RollableObject::force)
        .Field("interactable", &RollableObject::interactable)
        .Field("positionOrg", &RollableObject::positionOrg)
        .Field("rotationOrg", &RollableObject::rotationOrg)
        .Operation("OnUserOperation", &RollableObject::OnUserOperation);
}

void RollableObject::OnWake() {
    positionOrg = GetTransform().Position();
    rotationOrg = GetTransform().LocalEulerAngles();
}

void RollableObject::OnStart() {
    rb_ = GetComponent<Rigidbody>();
    // An exact comparison: any z angle other than 0 counts as lying down. An object set
    // non-interactable in the level data is frozen below even when its z is 0.
    if (GetTransform().LocalEulerAngles().z != 0.0f) interactable = false;
    if (Rigidbody* body = rb_.Get(); body && !interactable) body->SetIsKinematic(true);
}

void RollableObject::OnTriggerEnter(Collider& other) {
    Contact(other);
}

void RollableObject::OnTriggerStay(Collider& other) {
    Contact(other);
}

// Reached from both enter and stay, so the object gets a fresh impulse on every callback while the
// player keeps walking against it.
void RollableObject::Contact(const Collider& other) {
    // The player's own body, not its proxy.
    const SceneObject& object = other.Object();
    if (!Enabled() || !interactable || !object.CompareTag(kPlayerTag)) return;
    if (!object.GetComponent<CharacterBehavior>()) return;
    Push(other);
}

// With a right axis of (0.995, 0, 0.005) and a speed of -2, the direction is (-0.995, 0, -0.005),
// which snaps to (-1, 0, 0).
Vec3 RollableObject::PushDirection(Vec3 cameraRight, float horizontalSpeed) {
    const Vec3 direction = cameraRight * (horizontalSpeed > 0.0f ? 1.0f : -1.0f);
    return {Snap(direction.x), Snap(direction.y), Snap(direction.z)};
}

void RollableObject::Push(const Collider& other) {
    Camera* camera = Camera::Main();
    Rigidbody* body = rb_.Get();
    if (!camera || !body) return;
    const Vec3 right = camera->GetTransform().Right();
    // With the default axis (0, 0, 1), a camera whose right is (1, 0, 0) gives 0 and may push; one
    // whose right is (0, 0, 1) gives 1 and is refused.
    if (std::abs(glm::dot(rotateAxis, right)) > kAcrossView) return;
    const auto* controller = other.Object().GetComponent<QuilloController>();
    if (!controller) return;
    const float speed = controller->Speed().x;
    if (std::abs(speed) <= kMinPushSpeed) return;
    body->AddForce(PushDirection(right, speed) * force, ForceMode::Impulse);
}

void RollableObject::OnUserOperation(Ref<UserOperation> userOp) {
    if (interactable) return;
    interactable = true;
    // Turned upright before the body is handed back to physics, so the simulation starts from the
    // standing pose.
    GetTransform().SetLocalEulerAngles(Upright(GetTransform().LocalEulerAngles()));
    if (Rigidbody* body = rb_.Get()) body->SetIsKinematic(false);
    if (UserOperation* operation = userOp.Get()) operation->OperationDone(true);
}

void RollableObject::onPlayerRespawnInThisCheckpoint(CheckPoint* /*checkpoint*/,
                                                     CharacterBehavior* /*player*/) {
    if (!Object().ActiveInHierarchy()) return;
    GetTransform().SetPosition(positionOrg);
    // `rotationOrg` keeps the tilt from wake. For (0, 90, 80) a raised object returns to (0, 90,
    // 0), while one still lying returns to the full tilt.
    GetTransform().SetLocalEulerAngles(interactable ? Upright(rotationOrg) : rotationOrg);
}

}  // namespace sl
