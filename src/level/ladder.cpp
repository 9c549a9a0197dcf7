/*
 * Tracks the player's contact with a ladder and takes the character out of climbing when it ends.
 * Trigger events record the contact in collider_ and in flags on the character; OnStep then
 * handles what the events do not tell: landing on the top platform, a contact that ended without
 * an exit, and a character standing above the ladder. Exits, lost contacts and releases go through
 * Leave, which resets the climbing state. The camera orbit pauses the lost-contact watch while it
 * turns, and an attaching ladder also changes the orbit's speed. LadderTop is a separate marker on
 * a child object.
 */
#include "level/ladder.h"

#include <cmath>

#include "perspective/camera/touch_orbit.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kProxyLayer = "ChrProxy";

bool OnProxyLayer(const Collider& other) {
    return other.Object().Layer() == Engine::Current().Layers().Index(kProxyLayer);
}

TouchOrbit* MainOrbit() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetComponent<TouchOrbit>() : nullptr;
}
}  // namespace

void Ladder::Describe(TypeInfo<Ladder>& type) {
    type.Field("ladderPlatform", &Ladder::ladderPlatform)
        .Field("ladderBottomPoint", &Ladder::ladderBottomPoint)
        .Field("attachPlayer", &Ladder::attachPlayer)
        .Field("onlyChangeHeight", &Ladder::onlyChangeHeight)
        .Field("disallowMoveUp", &Ladder::disallowMoveUp)
        .Field("stayFrameCounter", &Ladder::stayFrameCounter)
        .Field("touchOrbitSpeed", &Ladder::touchOrbitSpeed)
        .Operation("ResetStayCounter", &Ladder::ResetStayCounter);
}

// Falls back to a lookup, so it also answers before OnWake has filled boxCollider_.
Collider* Ladder::GetCollider() const {
    if (BoxCollider* box = boxCollider_.Get()) return box;
    return Object().GetComponent<BoxCollider>();
}

// The reference of -1 cannot equal the count of 0, so after a reset the watch stays idle until the
// first stay arrives.
void Ladder::ResetStayCounter() {
    triggerStayCounter_ = 0;
    triggerStayCounterReference_ = -1;
    triggerStayFrameCounter_ = 0;
}

void Ladder::OnWake() {
    boxCollider_ = GetComponent<BoxCollider>();
    renderer_ = GetComponent<Renderer>();
}

void Ladder::OnStart() {
    boxCollider_ = GetComponent<BoxCollider>();
    renderer_ = GetComponent<Renderer>();
    SceneObject* platform = ladderPlatform.Get();
    rendererPlatform_ = platform ? platform->GetComponentInChildren<Renderer>(true) : nullptr;
    onPlatform_ = false;
    collider_ = nullptr;
    ResetStayCounter();
    if (!boxCollider_) log::Warn("{}: a ladder without a box collider is never touched", Object().Path());
    if (!renderer_) log::Warn("{}: a ladder without a renderer has no centre line", Object().Path());
}

void Ladder::OnEnable() {
    FindOrbit();
    // A turn's end missed while switched off must not stop the watch for good.
    TouchOrbit* orbit = orbit_.Get();
    updateTriggerStayCounter_ = !orbit || !orbit->InRotation();
    JoinOrbit();
}

void Ladder::OnDisable() {
    LeaveOrbit();
    TouchOrbit* orbit = orbit_.Get();
    if (!attachPlayer || !orbit) return;
    // A stored speed of zero means none was stored. The speed is put back only if the orbit still
    // has the ladder's own, so a value set elsewhere since then survives.
    const bool raised = orbitSpeedOrg_ != 0 && orbit->RotationDamping == touchOrbitSpeed;
    if (holdsDoubleRotate_ || (orbit->doubleRotate && raised)) {
        orbit->doubleRotate = false;
        if (raised) orbit->RotationDamping = orbitSpeedOrg_;
    }
    orbitSpeedOrg_ = 0;
    holdsDoubleRotate_ = false;
}

void Ladder::FindOrbit() {
    if (!orbit_) orbit_ = MainOrbit();
}

void Ladder::JoinOrbit() {
    TouchOrbit* orbit = orbit_.Get();
    // OnStep calls this repeatedly, so joining the same orbit again must do nothing, or the
    // handlers would pile up.
    if (!orbit || joinedOrbit_.Get() == orbit) return;
    LeaveOrbit();
    // The lost-contact watch rests while the camera turns: the proxy is re-placed meanwhile.
    orbit->OnRotationStarted.Add(*this, [this] { updateTriggerStayCounter_ = false; });
    orbit->OnDirChanged.Add(*this, [this] { updateTriggerStayCounter_ = true; });
    joinedOrbit_ = orbit;
}

void Ladder::LeaveOrbit() {
    if (TouchOrbit* joined = joinedOrbit_.Get()) {
        joined->OnRotationStarted.RemoveAll(*this);
        joined->OnDirChanged.RemoveAll(*this);
    }
    joinedOrbit_ = nullptr;
}

// An empty Climber means this is not the player: the collider must be on the proxy layer, directly
// under the object tagged as the player, with both components found from there upwards. Callers
// test behavior alone, since either both are set or neither.
Ladder::Climber Ladder::Recognise(const Collider& other) {
    const SceneObject& object = other.Object();
    const SceneObject* parent = object.Parent();
    if (!OnProxyLayer(other) || !parent || !parent->CompareTag(kPlayerTag)) return {};
    Climber climber{object.GetComponentInParent<CharacterBehavior>(),
                    object.GetComponentInParent<QuilloController>()};
    if (!climber.behavior || !climber.controller) return {};
    return climber;
}

bool Ladder::OnItsPlatform(const QuilloController& controller) const {
    SceneObject* platform = ladderPlatform.Get();
    return platform && controller.StandingOn() == platform;
}

// Near 1 the camera looks along the ladder's forward axis, near 0 across it; the sign is dropped,
// so front and back count alike. Without a camera, 0 lets contacts count.
float Ladder::ViewAlignment() const {
    Camera* camera = Camera::Main();
    if (!camera) return 0.0f;
    return std::abs(glm::dot(camera->GetTransform().Forward(), GetTransform().Forward()));
}

// Keeps the height, so a climb goes on while x and z follow the centre of the rendered bounds;
// without a renderer nothing moves.
void Ladder::PinToCentre(QuilloController& controller) const {
    Renderer* renderer = renderer_.Get();
    if (!renderer) return;
    Transform& tm = controller.GetTransform();
    const Vec3 centre = renderer->Bounds().Center();
    tm.SetPosition(Vec3(centre.x, tm.Position().y, centre.z));
}

void Ladder::OnTriggerEnter(Collider& other) {
    Climber climber = Recognise(other);
    if (!climber.behavior || OnItsPlatform(*climber.controller) || !enableCollider_) return;
    // An entry refused here is not lost: once the view has turned, OnTriggerStay sets up the
    // contact, though without the OnLadderEnter message.
    if (ViewAlignment() > kViewAlignment) return;
    collider_ = &other;
    ResetStayCounter();
    climber.behavior->LadderContactChanged(*this);
    CharacterBehaviorState& state = climber.behavior->BehaviorState();
    state.LadderColliding = true;
    climber.controller->SetLadderColliding(this);
    state.LadderStopUpward = disallowMoveUp;
    Object().SendMessageUpwards("OnLadderEnter", climber.controller);
}

void Ladder::OnTriggerStay(Collider& other) {
    Climber climber = Recognise(other);
    if (!climber.behavior || OnItsPlatform(*climber.controller) || !enableCollider_) return;
    QuilloController& controller = *climber.controller;
    // In this view the character is only centred. The stay is not counted either, so an earlier
    // contact goes stale for WatchLostContact.
    if (ViewAlignment() > kViewAlignment) {
        PinToCentre(controller);
        return;
    }
    collider_ = &other;
    ++triggerStayCounter_;
    CharacterBehaviorState& state = climber.behavior->BehaviorState();
    state.LadderColliding = true;
    controller.SetLadderColliding(this);

    if (state.LadderClimbing) {
        if (!onlyChangeHeight) PinToCentre(controller);
        SceneObject* bottom = ladderBottomPoint.Get();
        // An attached climber is held at the bottom point's height, so it rises and sinks with
        // that point; x and z are left alone.
        if (attachPlayer && bottom) {
            Transform& tm = controller.GetTransform();
            const Vec3 at = tm.Position();
            tm.SetPosition(Vec3(at.x, bottom->GetTransform().Position().y, at.z));
        }
        state.LadderStopUpward = disallowMoveUp;
    }
    TopOut(*climber.behavior, controller);

    SceneObject* bottom = ladderBottomPoint.Get();
    // With its top below the bottom point the character has left the lower end, so the climb speed
    // is cleared and gravity takes over.
    if (bottom && controller.TopPosition().y < bottom->GetTransform().Position().y) {
        state.LadderClimbingSpeed = 0;
        controller.GravityActive(true);
        controller.CollisionsOn();
        controller.SetVerticalForce(0);
    }
}

// Ends the climb when the feet are strictly above the top. With the platform at y 4, feet at 4
// climb on and feet at 4.1 finish. The platform's own position decides, not its bounds; the box's
// upper edge is used only where there is no platform.
void Ladder::TopOut(CharacterBehavior& behavior, QuilloController& controller) const {
    CharacterBehaviorState& state = behavior.BehaviorState();
    const float feet = controller.BottomPosition().y;
    if (SceneObject* platform = ladderPlatform.Get()) {
        if (platform->GetTransform().Position().y >= feet) return;
        state.LadderColliding = false;
        behavior.EnableLadderClimb(false, nullptr);
        state.CanMoveFreely = true;
        state.LadderClimbingSpeed = 0;
        controller.GravityActive(true);
        controller.CollisionsOn();
        controller.SetVerticalForce(0);
        return;
    }
    // Without a platform the climb stops at the top, but the contact goes on.
    BoxCollider* box = boxCollider_.Get();
    if (!box || box->Bounds().Max().y >= feet) return;
    behavior.EnableLadderClimb(false, nullptr);
    state.CanMoveFreely = true;
    state.LadderClimbingSpeed = 0;
    controller.CollisionsOn();
}

void Ladder::OnTriggerExit(Collider& other) {
    Leave(&other);
}

// Null stands for the remembered contact, as used by the step code, where no collider is at hand.
// With none remembered, or one that is no longer recognised, the character's state is left
// untouched.
void Ladder::Leave(Collider* other) {
    Collider* contact = other ? other : collider_.Get();
    if (!contact) return;
    Climber climber = Recognise(*contact);
    if (!climber.behavior) return;
    climber.behavior->LadderContactChanged(*this);
    CharacterBehaviorState& state = climber.behavior->BehaviorState();
    state.LadderColliding = false;
    state.LadderStopUpward = false;
    climber.behavior->EnableLadderClimb(false, nullptr);
    state.CanMoveFreely = true;
    state.LadderClimbingSpeed = 0;
    QuilloController& controller = *climber.controller;
    controller.SetLadderColliding(nullptr);
    controller.GravityActive(true);
    // Stepping off onto the top platform keeps the landing's vertical speed.
    if (controller.StandingOn() != ladderPlatform.Get()) controller.SetVerticalForce(0);
    controller.CollisionsOn();
    // An exit by a different collider must not forget the contact still held.
    if (collider_.Get() == contact) collider_ = nullptr;
    ResetStayCounter();
    Object().SendMessageUpwards("OnLadderExit", &controller);
}

void Ladder::OnFixedStep() {
    fixedStepRan_ = true;
}

void Ladder::OnStep() {
    FindOrbit();
    if (Enabled()) JoinOrbit();
    // Looked up again whenever either reference is gone, as after the player's object is replaced.
    if (!playerBehavior_ || !playerController_) {
        SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
        playerBehavior_ = player ? player->GetComponent<CharacterBehavior>() : nullptr;
        playerController_ = player ? player->GetComponent<QuilloController>() : nullptr;
    }
    if (!playerBehavior_ || !playerController_) return;
    // Must come first: it refreshes onPlatform_, which SwitchTrigger and the release below read.
    HandOver();
    WatchLostContact();
    SwitchTrigger();
    // Releasing the carried character when it left the ladder's object for other ground.
    QuilloController* controller = playerController_.Get();
    if (attachPlayer && !onPlatform_ && collider_ && controller && controller->StandingOn() != &Object() &&
        controller->StandingOnPrev() == &Object()) {
        Leave(nullptr);
    }
    // Comes after the release, so that a contact dropped in this step gives the orbit its speed
    // back in the same step.
    DoubleOrbitStep();
}

void Ladder::HandOver() {
    QuilloController* controller = playerController_.Get();
    CharacterBehavior* behavior = playerBehavior_.Get();
    if (!controller || !behavior) return;
    if (!OnItsPlatform(*controller)) {
        onPlatform_ = false;
        return;
    }
    // Acts once per landing. Repeated each step, the zeroing below would cancel any vertical force
    // given while the character is on the platform.
    if (onPlatform_) return;
    onPlatform_ = true;
    controller->SetLadderColliding(nullptr);
    CharacterBehaviorState& state = behavior->BehaviorState();
    state.LadderColliding = false;
    behavior->EnableLadderClimb(false, nullptr);
    state.CanMoveFreely = true;
    state.LadderClimbingSpeed = 0;
    controller->CollisionsOn();
    controller->SetVerticalForce(0);
}

void Ladder::WatchLostContact() {
    // Frames without a physics step (a pause, a high frame rate) bring no contacts and prove nothing.
    const bool stepped = fixedStepRan_;
    fixedStepRan_ = false;
    if (!updateTriggerStayCounter_ || !stepped) return;
    if (triggerStayCounter_ == triggerStayCounterReference_) {
        // A grace period for stays that skip a frame. With stayFrameCounter at 2, two stepped
        // frames without a new stay are counted and the third calls Leave.
        if (triggerStayFrameCounter_ < stayFrameCounter) {
            ++triggerStayFrameCounter_;
        } else {
            Leave(nullptr);
        }
    } else if (triggerStayCounter_ != 0) {
        triggerStayCounterReference_ = triggerStayCounter_;
        triggerStayFrameCounter_ = 0;
    }
}

void Ladder::SwitchTrigger() {
    QuilloController* controller = playerController_.Get();
    Renderer* platform = rendererPlatform_.Get();
    BoxCollider* box = boxCollider_.Get();
    // The feet must clear the platform's rendered top by kAbovePlatform, and a character standing
    // on the platform does not count as above.
    const bool above = controller && !onPlatform_ && platform &&
                       controller->BottomPosition().y > platform->Bounds().Max().y + kAbovePlatform;
    if (above) {
        // A character standing above the ladder cannot grab it.
        if (box) box->SetEnabled(false);
        enableCollider_ = false;
    } else if (!enableCollider_) {
        // Done only on the way back from above, so a box switched off by other code is not
        // switched on again every step.
        if (box) box->SetEnabled(true);
        enableCollider_ = true;
    }
}

void Ladder::DoubleOrbitStep() {
    QuilloController* controller = playerController_.Get();
    TouchOrbit* orbit = orbit_.Get();
    if (!attachPlayer || !controller || !orbit) return;
    if (controller->LadderColliding() == this) {
        orbit->doubleRotate = true;
        holdsDoubleRotate_ = true;
        // Stores the orbit's speed only while it differs: with 5 there and 2 here, 5 is kept and 2
        // set; on the next step they match, and 5 is not overwritten by 2.
        if (orbit->RotationDamping != touchOrbitSpeed) {
            orbitSpeedOrg_ = orbit->RotationDamping;
            orbit->RotationDamping = touchOrbitSpeed;
        }
        return;
    }
    if (!holdsDoubleRotate_) return;
    // Only the ladder that raised the step lowers it; with the speed already at ours none was stored.
    orbit->doubleRotate = false;
    if (orbitSpeedOrg_ != 0 && orbit->RotationDamping != orbitSpeedOrg_)
        orbit->RotationDamping = orbitSpeedOrg_;
    orbitSpeedOrg_ = 0;
    holdsDoubleRotate_ = false;
}

void LadderTop::Describe(TypeInfo<LadderTop>& type) {
    type.Field("StopUpward", &LadderTop::StopUpward);
}

// The marker must be a direct child of the ladder's object; grandparents are not searched.
void LadderTop::OnWake() {
    const SceneObject* parent = Object().Parent();
    ladder_ = parent ? parent->GetComponent<Ladder>() : nullptr;
}

Ladder* LadderTop::GetLadder() const {
    if (Ladder* ladder = ladder_.Get()) return ladder;
    const SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<Ladder>() : nullptr;
}

namespace {
/// Any walker's proxy: the ladder top asks for no tag.
CharacterBehavior* WalkerOf(const Collider& other) {
    if (!OnProxyLayer(other)) return nullptr;
    const SceneObject& object = other.Object();
    CharacterBehavior* behavior = object.GetComponentInParent<CharacterBehavior>();
    return behavior && object.GetComponentInParent<QuilloController>() ? behavior : nullptr;
}
}  // namespace

void LadderTop::OnTriggerStay(Collider& other) {
    CharacterBehavior* walker = WalkerOf(other);
    if (!walker) return;
    CharacterBehaviorState& state = walker->BehaviorState();
    state.LadderTopColliding = true;
    // Ladder writes this flag too, on entry, while climbing and on leaving, so the latest writer
    // decides.
    state.LadderStopUpward = StopUpward;
    walker->SetTopOfLadder(this);
}

void LadderTop::OnTriggerExit(Collider& other) {
    CharacterBehavior* walker = WalkerOf(other);
    if (!walker) return;
    CharacterBehaviorState& state = walker->BehaviorState();
    state.LadderTopColliding = false;
    state.LadderStopUpward = false;
    walker->SetTopOfLadder(nullptr);
}

}  // namespace sl
