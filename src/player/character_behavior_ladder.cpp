/*
 * Carries the character on and off ladders and turns the stored vertical input into climbing
 * force. A call to `ClimbLadder` grabs a touched ladder, moves along the one already held, or
 * steps down from a ladder top. `EnterLadder` and `LeaveLadder` switch gravity, free movement and
 * forces around the climb, while `EnableLadderClimb` keeps the climbing flag, the parent and the
 * model's yaw in step. The ladder in use is held by the controller, so it must be set there before
 * `EnterLadder` runs.
 */
#include <cmath>
#include <limits>

#include "level/ladder.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/log.h"
#include "player/character_abilities.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
/// Below this alignment of the camera with the ladder top nobody climbs down from the top.
constexpr float kLadderTopAlignment = 0.8f;
/// How far the character steps down onto a ladder from its top.
constexpr float kLadderTopStepDown = 0.5f;
/// The model's yaw off a ladder.
constexpr float kModelYaw = 90;
}  // namespace

LadderTop* CharacterBehavior::TopOfLadder() const {
    return topOfLadder_.Get();
}

void CharacterBehavior::SetTopOfLadder(LadderTop* top) {
    topOfLadder_ = top;
}

void CharacterBehavior::LadderContactChanged(const Ladder& ladder) {
    // A contact change of some other ladder leaves the block in place, so brushing a neighbour
    // does not make the dropped ladder grabbable again.
    if (letGoOf_.Get() == &ladder) letGoOf_ = nullptr;
}

void CharacterBehavior::ClimbLadder() {
    QuilloController* controller = Controller();
    if (!controller) return;
    CharacterBehaviorState& s = behaviorState_;
    const float threshold = BehaviorParameters().VerticalThreshold;
    const bool grounded = controller->State().IsGrounded();

    if (s.LadderColliding) {
        if (!s.LadderClimbing && !s.Jetpacking) {
            // Pressing up at the top or down anywhere else prevents a grab. Weak input does not:
            // with a threshold of 0.2, an input of 0 still grabs on contact, while -1 away from
            // the top returns.
            if ((verticalMove_ > threshold && s.LadderTopColliding) ||
                (verticalMove_ < -threshold && !s.LadderTopColliding)) {
                return;
            }
            Ladder* ladder = controller->LadderColliding();
            // The fall after letting go zeroes the input; the hands still at the handle must not close.
            if (ladder && ladder == letGoOf_.Get()) return;
            // `EnterLadder` records the character's height, so this move has to come first. At the
            // top, or on the ladder's own platform, the position is kept.
            if (!s.LadderTopColliding && ladder && ladder->ladderPlatform.Get() != controller->StandingOn()) {
                PlaceAtLadderFoot(*ladder);
            }
            EnterLadder();
            return;
        }
        s.CanShoot = false;
        controller->GravityActive(false);
        float v = verticalMove_ * BehaviorParameters().LadderSpeed;
        if (!s.LadderTopColliding) controller->CollisionsOn();
        // Only the upward direction is blocked: with a speed of 3, input 1 gives 0 here, while
        // input -1 still gives -3.
        if (s.LadderStopUpward && verticalMove_ > 0) v = 0;
        controller->SetVerticalForce(v);
        s.LadderClimbingSpeed = verticalMove_;
        if (!s.LadderTopColliding) controller->CollisionsOn();
        Ladder* ladder = controller->LadderColliding();
        const bool letGo = ladder && ladder->attachPlayer && verticalMove_ < -threshold;
        // The ladder is remembered before `LeaveLadder` clears it from the controller; otherwise
        // the contact that still lasts would grab it again.
        if (s.LadderClimbing && letGo) letGoOf_ = ladder;
        if ((s.LadderClimbing && grounded && !s.LadderTopColliding) || (s.LadderClimbing && letGo))
            LeaveLadder();
    }

    LadderTop* top = TopOfLadder();
    if (s.LadderTopColliding && top && verticalMove_ < -threshold && !s.LadderClimbing && grounded) {
        Camera* main = Camera::Main();
        if (!main) return;
        // The absolute value accepts either facing. A camera turned 30 degrees from the ladder top
        // gives about 0.87 and passes; 45 degrees gives about 0.71 and returns.
        const float alignment =
            std::abs(glm::dot(main->GetTransform().Forward(), top->GetTransform().Forward()));
        if (alignment < kLadderTopAlignment) return;
        Transform& tm = GetTransform();
        tm.SetPosition(tm.Position() - Vec3(0, kLadderTopStepDown, 0));
        controller->SetLadderColliding(top->GetLadder());
        EnterLadder();
    }
}

void CharacterBehavior::PlaceAtLadderFoot(Ladder& ladder) {
    SceneObject* bottom = ladder.ladderBottomPoint.Get();
    // Without a bottom point the character stays where it is, and the climb still begins.
    if (!bottom) {
        log::Warn("CharacterBehavior: ladder {} has no ladderBottomPoint", ladder.Object().Path());
        return;
    }
    Transform& tm = GetTransform();
    const Vec3 own = tm.Position();
    Vec3 target = bottom->GetTransform().Position();
    // A character already above the foot keeps its height, so catching a ladder midway does not
    // drop it to the bottom.
    if (own.y > target.y) target.y = own.y;
    if (ladder.onlyChangeHeight) {
        const Vec3 forward = ladder.GetTransform().Forward();
        const float foot = bottom->GetTransform().Position().y;
        // Moves sideways only along the ladder's forward axis. With own (5, 2, 8), foot (3, 0, 4)
        // and forward (0, 0, 1), the result is (5, 0, 4).
        target = Vec3(own.x + (target.x - own.x) * std::abs(forward.x), foot,
                      own.z + (target.z - own.z) * std::abs(forward.z));
    }
    tm.SetPosition(target);
}

void CharacterBehavior::EnterLadder() {
    QuilloController* controller = Controller();
    if (!controller) return;
    Ladder* ladder = controller->LadderColliding();
    EnableLadderClimb(true, ladder);
    if (ladder) {
        // Read before it is overwritten, because the old object must give up the character before
        // the ladder's `PseudoPerspective` takes it.
        SceneObject* previous = controller->StandingOn();
        controller->SetStandingOn(&ladder->Object());
        controller->SetStandOnInfo(ladder->GetCollider(), GetTransform().Position().y);
        if (previous && previous != &ladder->Object()) {
            if (auto* old = previous->GetComponent<PseudoPerspective>()) old->RemoveChr(&Object());
            if (auto* climbed = ladder->GetComponent<PseudoPerspective>()) {
                climbed->AddChr(*controller, std::numeric_limits<float>::max());
            }
        }
    }
    controller->CollisionsOn();
    behaviorState_.CanMoveFreely = false;
    if (CharacterShoot* shoot = shoot_.Get()) shoot->ShootStop();
    controller->SetHorizontalForce(0);
    controller->SetVerticalForce(0);
    controller->GravityActive(false);
    behaviorState_.CanShoot = false;
    // The input is kept for the animator before being cleared; the next climbing force needs fresh
    // input.
    behaviorState_.LadderClimbingSpeed = verticalMove_;
    verticalMove_ = 0;
}

void CharacterBehavior::LeaveLadder() {
    QuilloController* controller = Controller();
    // The character's own flags are reset even without a controller, so it cannot stay stuck in
    // the climbing state.
    behaviorState_.LadderColliding = false;
    EnableLadderClimb(false, nullptr);
    behaviorState_.CanMoveFreely = true;
    behaviorState_.LadderClimbingSpeed = 0;
    if (!controller) return;
    controller->SetLadderColliding(nullptr);
    controller->GravityActive(true);
    controller->SetVerticalForce(0);
}

void CharacterBehavior::EnableLadderClimb(bool enable, Ladder* ladderToClimb) {
    if (behaviorState_.LadderClimbing == enable) return;
    behaviorState_.LadderClimbing = enable;
    SceneObject& self = Object();
    SceneObject* model = self.ChildCount() > 0 ? &self.Child(0) : nullptr;
    if (enable) {
        // A ladder without `attachPlayer` sets only the flag; parent and model yaw stay as they
        // were.
        if (!ladderToClimb || !ladderToClimb->attachPlayer) return;
        if (SceneObject* bottom = ladderToClimb->ladderBottomPoint.Get()) self.SetParent(bottom, true);
        if (model) model->GetTransform().SetLocalEulerAngles(Vec3(0));
        return;
    }
    SceneObject* parent = self.Parent();
    // Detaches only from a parent whose own parent is tagged as a ladder, which fits the bottom
    // point used above. Any other parent is kept.
    if (parent && parent->Parent() && parent->Parent()->CompareTag("Ladder")) self.SetParent(nullptr, true);
    if (model) model->GetTransform().SetLocalEulerAngles(Vec3(0, kModelYaw, 0));
}

}  // namespace sl
