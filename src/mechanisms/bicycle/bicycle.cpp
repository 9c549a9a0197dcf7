/*
 * Takes a bicycle from lying down, through fitting its missing parts, to being ridden and left
 * again. User operations stand it up and later switch between mounting and dismounting, while part
 * matches decide when it becomes usable. Mounting saves the character's settings, applies the
 * bicycle's own and holds the player for a short time; when the hold ends, the bicycle becomes the
 * player's child and control returns. Dismounting reverses this, so each mount needs its saved
 * settings kept until then. The player, controller and behaviour are looked up together and shared
 * by these steps.
 */
#include "mechanisms/bicycle/bicycle.h"

#include <algorithm>
#include <string_view>

#include "level/user_operation.h"
#include "mechanisms/view/matching_object.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void Bicycle::Describe(TypeInfo<Bicycle>& type) {
    type.Field("WheelFront", &Bicycle::WheelFront)
        .Field("WheelRear", &Bicycle::WheelRear)
        .Field("MissingParts", &Bicycle::MissingParts)
        .Field("PlayerPlaceholder", &Bicycle::PlayerPlaceholder)
        .Field("WheelRotateSpeed", &Bicycle::WheelRotateSpeed)
        .Field("HideIfUnuse", &Bicycle::HideIfUnuse)
        .Field("RayOffset", &Bicycle::RayOffset)
        .Field("CheckBelowRayOffset", &Bicycle::CheckBelowRayOffset)
        .Field("CheckBelowRayLength", &Bicycle::CheckBelowRayLength)
        .Field("CheckAboveRayOffset", &Bicycle::CheckAboveRayOffset)
        .Field("CheckAboveRayLength", &Bicycle::CheckAboveRayLength)
        .Field("CheckSidesRayOffset", &Bicycle::CheckSidesRayOffset)
        .Field("CheckSidesRayLength", &Bicycle::CheckSidesRayLength)
        .Field("SidesRaySpeedScale", &Bicycle::SidesRaySpeedScale)
        .Field("SpeedScale", &Bicycle::SpeedScale)
        .Field("JumpHeight", &Bicycle::JumpHeight)
        .Field("ColliderCenter", &Bicycle::ColliderCenter)
        .Field("ColliderSize", &Bicycle::ColliderSize)
        .Field("canBeUse", &Bicycle::canBeUse)
        .Field("interactable", &Bicycle::interactable)
        .Field("playerIsOn", &Bicycle::playerIsOn)
        .Field("positionOrg", &Bicycle::positionOrg)
        .Field("rotationOrg", &Bicycle::rotationOrg)
        .Operation("OnUserOperation", &Bicycle::OnUserOperation)
        .Operation("OnUse", &Bicycle::OnUse)
        .Operation("Unuse", &Bicycle::Unuse);
}

void Bicycle::OnWake() {
    positionOrg = GetTransform().Position();
    rotationOrg = GetTransform().LocalEulerAngles();
}

void Bicycle::OnStart() {
    // A tilt about z means the bicycle is lying down: it must be stood up by a first operation
    // before parts fit or it can be ridden.
    if (GetTransform().LocalEulerAngles().z != 0) interactable = false;
    if (MissingParts.empty()) return;
    for (const Ref<SceneObject>& part : MissingParts) {
        MatchingObject* matching = part ? part->GetComponent<MatchingObject>() : nullptr;
        if (!matching) continue;
        matching->MatchingCheck.Add(*this, [this](bool result, MatchingObject* self, MatchingObject* target) {
            return OnMissingPartMatching(result, self, target);
        });
    }
    ResetMatchFlags();
}

void Bicycle::ResetMatchFlags() {
    // A missing entry can never be matched: waiting for it would leave the bicycle unfinished.
    missingPartMatchFlags_.clear();
    // An empty entry counts as matched from the start: three entries with the second one unset
    // give false, true, false.
    for (const Ref<SceneObject>& part : MissingParts) missingPartMatchFlags_.push_back(!part);
}

void Bicycle::OnDisable() {
    // Switched off in the middle of a mount, the bicycle must hand control back, as the routine
    // that would do so is stopped.
    CancelHold();
}

void Bicycle::OnUserOperation(Ref<UserOperation> userOp) {
    // The first operation on a fallen bicycle only clears its tilt; later ones mount or dismount,
    // once it is usable.
    if (!interactable) {
        interactable = true;
        const Vec3 angles = GetTransform().LocalEulerAngles();
        GetTransform().SetLocalEulerAngles(Vec3(angles.x, angles.y, 0));
    } else if (canBeUse) {
        if (playerIsOn) {
            Unuse();
        } else {
            OnUse();
        }
    } else {
        // Parts are still missing, so the sequence stays at its current step.
        return;
    }
    // Standing up blocks the sequence's next step until the last part is in place.
    if (UserOperation* op = userOp.Get()) {
        // Kept so the match handler can allow the blocked step once the last part is fitted.
        userOp_ = userOp;
        op->OperationDone(true);
    }
}

bool Bicycle::OnMissingPartMatching(bool result, MatchingObject* objSelf, MatchingObject*) {
    // Matches count only while the bicycle stands and is still incomplete.
    if (!interactable || canBeUse || !result) return false;
    if (MissingParts.empty()) return true;
    const SceneObject* self = objSelf ? &objSelf->Object() : nullptr;
    const auto at = std::find_if(MissingParts.begin(), MissingParts.end(),
                                 [&](const Ref<SceneObject>& part) { return part.Get() == self; });
    if (at != MissingParts.end()) {
        const auto i = std::size_t(at - MissingParts.begin());
        // Part list and flags are read by the same index, so their sizes must agree; a changed
        // list starts matching again.
        if (missingPartMatchFlags_.size() != MissingParts.size()) ResetMatchFlags();
        // Parts must be fitted in list order. With flags true, false, false, a match for the third
        // part is refused because the second is still open, while the second is accepted.
        if (!std::all_of(missingPartMatchFlags_.begin(), missingPartMatchFlags_.begin() + std::ptrdiff_t(i),
                         [](bool matched) { return matched; }))
            return false;
        if (MissingParts[i]->ChildCount() > 0) MissingParts[i]->Child(0).SetActive(true);
        missingPartMatchFlags_[i] = true;
    }
    if (std::all_of(missingPartMatchFlags_.begin(), missingPartMatchFlags_.end(),
                    [](bool matched) { return matched; })) {
        canBeUse = true;
        if (UserOperation* op = userOp_.Get()) op->CanDoNext(true);
    }
    return true;
}

// All three references are refreshed together, and only when the player is empty. A player lacking
// either component makes this false, which stops mounting and dismounting.
bool Bicycle::FindPlayer() {
    if (!player_) {
        SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
        player_ = player;
        controller_ = player ? player->GetComponent<QuilloController>() : nullptr;
        behavior_ = player ? player->GetComponent<CharacterBehavior>() : nullptr;
    }
    return player_ && controller_ && behavior_;
}

void Bicycle::FaceAlong() {
    const Camera* camera = Camera::Main();
    CharacterBehavior* behavior = behavior_.Get();
    if (!camera || !behavior) return;
    // Near 1 the bicycle points to the right of the screen, near -1 to the left. In between, as
    // when it points along the view, the character keeps its facing.
    const float along = glm::dot(GetTransform().Forward(), camera->GetTransform().Right());
    const bool right = behavior->IsFacingRight();
    if ((along > kFacingAlignment && !right) || (along < -kFacingAlignment && right)) behavior->Flip();
}

// Values are matched to the struct's fields by position, so the order here and in Read must follow
// its declaration. A new setting needs a place in Read and Apply as well.
Bicycle::RiderSettings Bicycle::Ridden() const {
    return {RayOffset,           CheckBelowRayOffset, CheckBelowRayLength, CheckAboveRayOffset,
            CheckAboveRayLength, CheckSidesRayOffset, CheckSidesRayLength, SidesRaySpeedScale,
            JumpHeight,          ColliderCenter,      ColliderSize};
}

Bicycle::RiderSettings Bicycle::Read(const QuilloController& c, const CharacterBehavior& behavior) {
    RiderSettings s{c.RayOffset,           c.CheckBelowRayOffset, c.CheckBelowRayLength,
                    c.CheckAboveRayOffset, c.CheckAboveRayLength, c.CheckSidesRayOffset,
                    c.CheckSidesRayLength, c.SidesRaySpeedScale,  behavior.ActiveParameters().JumpHeight};
    if (const BoxCollider* box = c.ColliderProxy()) {
        s.colliderCenter = box->Center();
        s.colliderSize = box->Size();
    }
    return s;
}

// Serves both directions: the bicycle's values at the mount and the saved ones at the dismount.
void Bicycle::Apply(const RiderSettings& s, QuilloController& c, CharacterBehavior& behavior) {
    c.RayOffset = s.rayOffset;
    c.CheckBelowRayOffset = s.checkBelowRayOffset;
    c.CheckBelowRayLength = s.checkBelowRayLength;
    c.CheckAboveRayOffset = s.checkAboveRayOffset;
    c.CheckAboveRayLength = s.checkAboveRayLength;
    c.CheckSidesRayOffset = s.checkSidesRayOffset;
    c.CheckSidesRayLength = s.checkSidesRayLength;
    c.SidesRaySpeedScale = s.sidesRaySpeedScale;
    if (BoxCollider* box = c.ColliderProxy()) {
        box->SetCenter(s.colliderCenter);
        box->SetSize(s.colliderSize);
    }
    behavior.BehaviorParameters().JumpHeight = s.jumpHeight;
}

void Bicycle::ScaleSpeeds(bool up) {
    // A scale of 0 could not be undone at the dismount.
    if (SpeedScale == 0) return;
    // With a scale of 2, a speed of 5 becomes 10 on mounting and 5 again on leaving. Speeds are
    // scaled, not saved, so a change made during the ride survives; the scale itself must stay the
    // same until the dismount.
    const float factor = up ? SpeedScale : 1.0f / SpeedScale;
    CharacterBehaviorParameters& tuning = behavior_->BehaviorParameters();
    tuning.MovementSpeed *= factor;
    tuning.RunSpeed *= factor;
}

void Bicycle::OnUse() {
    SceneObject* placeholder = PlayerPlaceholder.Get();
    // Mounting twice would save the ridden settings as the character's own.
    if (playerIsOn || !FindPlayer() || !placeholder) return;
    playerIsOn = true;
    // Turn the character now, since flipping is switched off for the ride further down.
    FaceAlong();
    ConstaintPlayer(true);
    player_->GetTransform().SetPosition(placeholder->GetTransform().Position());
    hold_ = Start(UnConstraintPlayer());
    CharacterBehavior& behavior = *behavior_;
    behavior.BehaviorState().CanFlip = false;
    // Must come before Apply, or the bicycle's values would be saved as the character's.
    org_ = Read(*controller_, behavior);
    Apply(Ridden(), *controller_, behavior);
    ScaleSpeeds(true);
}

void Bicycle::ConstaintPlayer(bool b) {
    if (!FindPlayer()) return;
    QuilloController& controller = *controller_;
    if (!b) {
        FreePlayer(true);
        return;
    }
    // Forces are cleared along with gravity and the controller, so no earlier motion carries the
    // player off the seat during the hold.
    behavior_->BehaviorState().CanMoveFreely = false;
    controller.SetHorizontalForce(0);
    controller.SetVerticalForce(0);
    controller.GravityActive(false);
    controller.SetEnabled(false);
}

void Bicycle::FreePlayer(bool carry) {
    // No look-up: this also runs while the scene is torn down.
    if (!player_ || !controller_ || !behavior_) return;
    behavior_->BehaviorState().CanMoveFreely = true;
    controller_->GravityActive(true);
    // The player is the one who moves from here on, and the bicycle follows as a child. A
    // cancelled hold skips this and only frees the player.
    if (carry) Object().SetParent(player_.Get(), true);
    controller_->SetEnabled(true);
}

Routine Bicycle::UnConstraintPlayer() {
    co_await Seconds(kMountHold);
    // Cleared first, so a later CancelHold finds nothing to stop and does not free the player a
    // second time.
    hold_ = {};
    // Align before the next call makes the bicycle a child, because the offset at that moment is
    // kept for the ride.
    SeatUnderPlayer();
    ConstaintPlayer(false);
}

void Bicycle::CancelHold() {
    // Without a running hold this does nothing, so the dismount and the disable handler can call
    // it at any time.
    if (!hold_) return;
    StopRoutine(hold_);
    hold_ = {};
    FreePlayer(false);
}

void Bicycle::SeatUnderPlayer() {
    const SceneObject* placeholder = PlayerPlaceholder.Get();
    if (!placeholder || !player_) return;
    Transform& tm = GetTransform();
    // Shifts the bicycle by the gap between placeholder and player, relying on the placeholder
    // moving with it. Bicycle at x 10, placeholder at 10.5 and player at 12 give 11.5, which puts
    // the placeholder at 12.
    tm.SetPosition(tm.Position() + player_->GetTransform().Position() -
                   placeholder->GetTransform().Position());
}

void Bicycle::Unuse() {
    // Never mounted, there are no saved settings to give back.
    if (!playerIsOn || !FindPlayer()) return;
    playerIsOn = false;
    // A dismount during the hold must stop the routine, or it would attach the bicycle to the
    // player afterwards.
    CancelHold();
    // Detach before hiding, so the bicycle stays where it was left instead of following the
    // player.
    Object().SetParent(nullptr, true);
    Apply(org_, *controller_, *behavior_);
    ScaleSpeeds(false);
    behavior_->BehaviorState().CanFlip = true;
    if (HideIfUnuse) Object().SetActive(false);
}

void Bicycle::OnStep() {
    if (canBeUse && playerIsOn) TurnWheels();
}

void Bicycle::TurnWheels() {
    SceneObject* front = WheelFront.Get();
    SceneObject* rear = WheelRear.Get();
    QuilloController* controller = controller_.Get();
    if (!player_ || !controller || !front || !rear) return;
    // A speed of 4, a rotate speed of 90 and a frame of 0.02 seconds turn both wheels by 7.2. A
    // negative speed turns them backwards.
    const float angle = controller->Speed().x * WheelRotateSpeed * Time::DeltaTime();
    front->GetTransform().Rotate(Vec3(angle, 0, 0));
    rear->GetTransform().Rotate(Vec3(angle, 0, 0));
}

void Bicycle::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    // Ridden, the bicycle is the player's child: moving it to its start would leave it trailing
    // the player at that distance. Still holding the rider, it goes where the player was put.
    if (playerIsOn) {
        if (hold_) SeatUnderPlayer();
        return;
    }
    // A bicycle hidden at the dismount becomes available again.
    Object().SetActive(true);
    GetTransform().SetPosition(positionOrg);
    // Once stood up it stays upright: a start rotation of (0, 90, 80) comes back as (0, 90, 0), so
    // the player need not raise it again.
    GetTransform().SetLocalEulerAngles(interactable ? Vec3(rotationOrg.x, rotationOrg.y, 0) : rotationOrg);
}

}  // namespace sl
