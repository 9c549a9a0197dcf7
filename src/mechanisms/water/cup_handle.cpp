/*
 * Lets the player pick up and carry a cup by its handle. The trigger shows one of two tips,
 * depending on the cup's mass, and the toggle drives `OnHandle`. Picking up rescales the cup,
 * hangs it on the player's attach point, adds its mass, slows the player and widens the proxy box
 * at the end of the frame; `PutDown` restores the player from values saved when the player was
 * found. `SetCup` must come first, and `handled_` marks a carry in progress.
 */
#include "mechanisms/water/cup_handle.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "level/mass_modifier.h"
#include "level/walker_contact.h"
#include "mechanisms/water/water_container.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/projection_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/ui/toggle.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/dialogue_trigger.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kAttachPointName = "AttachPoint";

float SignOf(float x) {
    return x < 0.0f ? -1.0f : 1.0f;
}

Vec3 Abs(Vec3 v) {
    return Vec3(std::abs(v.x), std::abs(v.y), std::abs(v.z));
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void CupHandle::Describe(TypeInfo<CupHandle>& type) {
    type.Field("MassToHandle", &CupHandle::MassToHandle)
        .Field("HandleTipDisable", &CupHandle::HandleTipDisable)
        .Field("HandleTipEnable", &CupHandle::HandleTipEnable)
        .Field("DirLimit", &CupHandle::DirLimit)
        .Field("_toggle", &CupHandle::toggle_)
        .Operation("OnHandle", &CupHandle::OnHandle)
        .Operation("Handle", &CupHandle::HandleCup)
        .Operation("UnHandle", &CupHandle::UnHandle);
}

void CupHandle::SetCup(WaterContainer* cup) {
    cup_ = cup;
    if (!cup) return;
    SceneObject& object = cup->Object();
    // `PutDown` hangs the cup back under this parent, so the cup must still be in its own place,
    // not on the attach point, when it is set.
    cupParent_ = object.Parent();
    cupController_ = object.GetComponent<QuilloController>();
    massModifier_ = object.GetComponent<MassModifier>();
    cupRenderer_ = object.GetComponentInChildren<Renderer>(true);
}

void CupHandle::OnWake() {
    HideTips();
}

void CupHandle::OnEnable() {
    if (!toggle_) {
        if (SceneObject* tip = HandleTipEnable.Get()) toggle_ = tip->GetComponentInChildren<Toggle>(true);
    }
    if (Toggle* t = toggle_.Get()) {
        t->SetInteractable(true);
        // Disabling clears the listener list, so enabling again does not register this handler
        // twice; anything else listening on the toggle has to subscribe again as well.
        t->OnValueChanged.listeners.Add(this, &CupHandle::OnHandle);
    }
}

// The put-down comes before the listeners are cleared and is forced, because a turning camera or a
// running dialogue would otherwise refuse it.
void CupHandle::OnDisable() {
    // Switched off mid-carry, the cup must not stay on a slowed player with no toggle to drop it.
    PutDown(true);
    HideTips();
    handled_ = false;
    if (Toggle* t = toggle_.Get()) {
        t->SetInteractable(false);
        t->OnValueChanged.listeners.Clear();
    }
}

void CupHandle::HideTips() {
    SetActive(HandleTipDisable, false);
    SetActive(HandleTipEnable, false);
}

void CupHandle::OnTriggerEnter(Collider& other) {
    ShowTip(other);
}

void CupHandle::OnTriggerStay(Collider& other) {
    ShowTip(other);
}

void CupHandle::ShowTip(Collider& other) {
    const WaterContainer* cup = cup_.Get();
    if (!cup || !cup->Enabled() || handled_) return;
    if (attachPoint_ && cup->Object().Parent() == attachPoint_.Get()) return;
    if (!OnWalkerProxyLayer(other) || !WalkerCharacter(other)) return;
    const QuilloController* walker = WalkerController(other);
    if (!walker || !walker->State().IsGrounded()) return;
    const SceneObject* player = other.Object().Parent();
    if (!player) return;
    const Transform& p = player->GetTransform();
    if (DirLimit && std::abs(glm::dot(p.Forward(), GetTransform().Forward())) < kDirAlignment) return;
    // The player must face the cup.
    const Vec3 facing = p.Right() * p.LocalScale().x;
    // A mirrored player has a negative x scale: with right (1,0,0), scale x -1, the player at x 0
    // and the cup at 2, the product is -2 and no tip appears.
    if (glm::dot(cup->GetTransform().Position() - p.Position(), facing) <= 0.0f) return;
    const Rigidbody* body = cup->GetComponent<Rigidbody>();
    // A mass equal to the limit can still be lifted, and a cup without a body counts as light.
    const bool tooHeavy = body && body->Mass() > MassToHandle;
    SetActive(HandleTipDisable, tooHeavy);
    SetActive(HandleTipEnable, !tooHeavy);
    coll_ = &other;
}

void CupHandle::OnTriggerExit(Collider& other) {
    // Only the collider that last raised a tip can take it down; others leaving change nothing.
    if (coll_.Get() != &other) return;
    HideTips();
    coll_ = nullptr;
}

void CupHandle::OnStep() {
    const WaterContainer* cup = cup_.Get();
    if (!cup || !cup->Enabled()) return;
    FindPlayer();
    const CharacterBehavior* behavior = playerBehavior_.Get();
    if ((!behavior || behavior->BehaviorState().IsDead) && handled_) UnHandle();
}

void CupHandle::FindPlayer() {
    if (!playerController_) {
        if (SceneObject* player = Engine::Current().FindWithTag(kPlayerTag)) {
            playerController_ = player->GetComponent<QuilloController>();
            playerBehavior_ = player->GetComponent<CharacterBehavior>();
            attachPoint_ = player->FindChild(kAttachPointName);
            QuilloController* controller = playerController_.Get();
            // These originals must be read before a carry alters them. The attach point is found
            // in this same block and `HandleCup` refuses without it, so no carry can start
            // earlier.
            if (Rigidbody* body = controller ? controller->Rb() : nullptr) playerMassOrg_ = body->Mass();
            if (const BoxCollider* proxy = controller ? controller->ColliderProxy() : nullptr) {
                playerColliderBoundCenter_ = proxy->Center();
                playerColliderBoundSize_ = proxy->Size();
            }
            if (CharacterBehavior* behavior = playerBehavior_.Get()) {
                const CharacterBehaviorParameters& params = behavior->BehaviorParameters();
                playerMoveSpeedOrg_ = params.MovementSpeed;
                playerRunSpeedOrg_ = params.RunSpeed;
                playerJumpHeightOrg_ = params.JumpHeight;
            }
        }
    }
    if (!orbit_) {
        Camera* camera = Camera::Main();
        orbit_ = camera ? camera->GetComponent<TouchOrbit>() : nullptr;
    }
}

void CupHandle::OnHandle(bool handle) {
    if (handle) {
        HandleCup();
    } else {
        UnHandle();
    }
}

bool CupHandle::Refused() const {
    const TouchOrbit* orbit = orbit_.Get();
    return (orbit && orbit->InRotation()) || DialogueTrigger::sCurrDialogue();
}

float CupHandle::calcScale(bool /*handle*/) {
    WaterContainer* cup = cup_.Get();
    const Camera* camera = Camera::Main();
    const QuilloController* player = playerController_.Get();
    if (!cup || !camera || !player) return 1.0f;
    const Transform& eye = camera->GetTransform();
    const float dc = ViewDepth(cup->GetTransform().Position(), eye.Position(), eye.Forward());
    if (dc == 0.0f) return 1.0f;
    // The ratio keeps the cup's size on screen when it moves to the player's depth: cup at 10 and
    // player at 5 give 0.5, half the size at half the distance.
    float r = ViewDepth(player->GetTransform().Position(), eye.Position(), eye.Forward()) / dc;
    // Ratios inside this band leave the size alone, so small depth differences do not add up over
    // repeated pick-ups.
    if (std::abs(r - kRatioCentre) < kRatioBand) r = 1.0f;
    const Rigidbody* body = cup->GetComponent<Rigidbody>();
    if (MassModifier* modifier = massModifier_.Get(); modifier && body) modifier->SetMassOrg(body->Mass());
    Transform& tm = cup->GetTransform();
    tm.SetLocalScale(tm.LocalScale() * r);
    if (QuilloController* controller = cupController_.Get()) {
        // The ray lengths and offsets are scaled by the same factor, so the cup's own collision
        // checks keep their proportion to its size.
        for (float* ray : {&controller->CheckSidesRayLength, &controller->CheckSidesRayOffset,
                           &controller->CheckAboveRayLength, &controller->CheckAboveRayOffset,
                           &controller->CheckBelowRayLength, &controller->CheckBelowRayOffset})
            *ray *= r;
    }
    return r;
}

void CupHandle::HandleCup() {
    WaterContainer* cup = cup_.Get();
    SceneObject* attach = attachPoint_.Get();
    if (!cup || Refused() || handled_ || !attach || cup->Object().Parent() == attach) return;
    // Scaling goes first: it needs the cup's old depth, and the handle offset below needs the new
    // scale.
    calcScale(true);
    SceneObject& cupObject = cup->Object();
    // The handle's sideways distance from the cup in world units: local x 0.5 at scale 2 gives 1.
    // The cup is set that far from the attach point on the side the player faces.
    const float o = std::abs((GetTransform().LocalPosition() * cupObject.GetTransform().LossyScale()).x);
    cupObject.SetParent(attach);
    Vec3 side{0.0f};
    if (const SceneObject* holder = attach->Parent()) {
        const Transform& h = holder->GetTransform();
        side = h.Right() * SignOf(h.LocalScale().x);
    }
    cupObject.GetTransform().SetPosition(attach->GetTransform().Position() + side * o);
    cupObject.GetTransform().SetLocalRotation(IdentityQuat());
    cup->EnableCollision(false);
    const Rigidbody* cupBody = cup->GetComponent<Rigidbody>();
    const float cupMass = cupBody ? cupBody->Mass() : 0.0f;
    if (QuilloController* controller = playerController_.Get()) {
        if (Rigidbody* body = controller->Rb()) body->SetMass(body->Mass() + cupMass);
        Start(ChangePlayerBound());
    }
    // A cup of mass 0.25 leaves three quarters of the speeds and jump height; from mass 1 upwards
    // the factor stays at 0 instead of turning negative.
    SetSpeeds(std::clamp(1.0f - cupMass, 0.0f, 1.0f));
    handled_ = true;
    if (CharacterBehavior* behavior = playerBehavior_.Get()) behavior->PickCup(true);
}

void CupHandle::SetSpeeds(float factor) {
    CharacterBehavior* behavior = playerBehavior_.Get();
    if (!behavior) return;
    CharacterBehaviorParameters& params = behavior->BehaviorParameters();
    // Computed from the saved originals, not the current values, so repeated calls do not
    // compound.
    params.JumpHeight = playerJumpHeightOrg_ * factor;
    params.MovementSpeed = playerMoveSpeedOrg_ * factor;
    params.RunSpeed = playerRunSpeedOrg_ * factor;
}

Routine CupHandle::ChangePlayerBound() {
    playerBoundChanged_ = false;
    co_await EndOfFrame();
    // A put-down before the end of the frame has set this flag in `RestorePlayer`; widening the
    // box now would overwrite the restored size.
    if (playerBoundChanged_) co_return;
    QuilloController* controller = playerController_.Get();
    BoxCollider* proxy = controller ? controller->ColliderProxy() : nullptr;
    const Renderer* look = cupRenderer_.Get();
    if (!proxy || !look) co_return;
    Bounds player = proxy->Bounds();
    const Bounds cup = look->Bounds();
    // The cup's extent along the camera's right axis, the player's along the others.
    const Vec3 a = controller->GetRightAxisAbs();
    const Vec3 b = Vec3(1.0f) - a;
    // With a = (1,0,0) the added box has the cup's x and the player's y and z, so the growth is
    // sideways only. Player -0.5 to 0.5 and cup 0.5 to 1.5 merge to -0.5 to 1.5: centre 0.5, size
    // 2.
    player.Encapsulate(Bounds(cup.Center() * a + player.Center() * b, cup.Size() * a + player.Size() * b));
    const Transform& tm = proxy->GetTransform();
    proxy->SetCenter(tm.InverseTransformPoint(player.Center()));
    // A mirrored transform turns components negative, while a box size has to be positive.
    proxy->SetSize(Abs(tm.InverseTransformVector(player.Size())));
    playerBoundChanged_ = true;
}

void CupHandle::PutDown(bool force) {
    if ((!force && Refused()) || !handled_) return;
    // Switching the toggle off runs this once more through its listener; that run completes
    // the put-down and this one repeats it to the same end.
    if (Toggle* t = toggle_.Get()) t->SetIsOn(false);
    WaterContainer* cup = cup_.Get();
    if (cup) {
        SceneObject& cupObject = cup->Object();
        // The scale from the pick-up is kept; the next pick-up multiplies onto it.
        cupObject.SetParent(cupParent_.Get());
        Transform& tm = cupObject.GetTransform();
        if (const Camera* camera = Camera::Main()) tm.SetForward(camera->GetTransform().Forward());
        Vec3 euler = tm.LocalEulerAngles();
        // Rounding to whole degrees removes small errors in the angle, such as 89.98 becoming 90.
        euler.y = std::nearbyint(euler.y);
        tm.SetLocalEulerAngles(euler);
        cup->EnableCollision(true);
    }
    RestorePlayer();
    handled_ = false;
    coll_ = nullptr;
    if (CharacterBehavior* behavior = playerBehavior_.Get()) behavior->PickCup(false);
}

void CupHandle::RestorePlayer() {
    if (QuilloController* controller = playerController_.Get()) {
        // Writing the saved mass back, instead of subtracting the cup's, gives the same result
        // when `PutDown` runs this twice.
        if (Rigidbody* body = controller->Rb()) body->SetMass(playerMassOrg_);
        if (BoxCollider* proxy = controller->ColliderProxy()) {
            proxy->SetCenter(playerColliderBoundCenter_);
            proxy->SetSize(playerColliderBoundSize_);
        }
        // Cancels a widening that is still waiting for the end of the frame.
        playerBoundChanged_ = true;
    }
    SetSpeeds(1.0f);
}

}  // namespace sl
