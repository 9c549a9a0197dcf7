/*
 * A trigger contact from a walker on the block's lower side uses up one hit and sends a new copy
 * of the spawned object towards a point above the block. The contact only sets a flag for the hit
 * animation, which the next step passes to the animator and clears. The count of hits left gates
 * further contacts and decides when the animator is told that the block is spent.
 */
#include "level/bonus_block.h"

#include "core/qv_animator.h"
#include "core/qv_movement.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kHitBool = "Hit";
constexpr std::string_view kOffBool = "Off";
}  // namespace

void BonusBlock::Describe(TypeInfo<BonusBlock>& type) {
    type.Field("SpawnedObject", &BonusBlock::SpawnedObject)
        .Field("NumberOfAllowedHits", &BonusBlock::NumberOfAllowedHits)
        .Field("SpawnSpeed", &BonusBlock::SpawnSpeed)
        .Field("SpawnDestination", &BonusBlock::SpawnDestination);
}

void BonusBlock::OnStart() {
    animator_ = GetComponent<Animator>();
    boxCollider_ = GetComponent<BoxCollider>();
    numberOfHitsLeft_ = NumberOfAllowedHits;
    // A block set up with no hits shows as spent from the start.
    QvAnimator::UpdateAnimatorBool(animator_.Get(), kOffBool, NumberOfAllowedHits <= 0);
}

void BonusBlock::OnStep() {
    UpdateAnimator();
}

void BonusBlock::UpdateAnimator() {
    // The flag is cleared after it is sent, so the following step sends false and ends the hit
    // state.
    QvAnimator::UpdateAnimatorBool(animator_.Get(), kHitBool, hit_);
    hit_ = false;
}

void BonusBlock::OnTriggerEnter(Collider& other) {
    QuilloController* hitter = other.Object().GetComponent<QuilloController>();
    if (!hitter || numberOfHitsLeft_ <= 0) return;
    const Vec3 position = GetTransform().Position();
    const Vec3 up = hitter->GetUpVector();
    // The test runs along the hitter's own up axis, so it holds for any gravity direction. With up
    // (0, 1, 0), the block at height 5 and the hitter at 3.8, the product is -1.2 and the hit
    // counts; at the same height it is 0 and does not.
    if (glm::dot(other.GetTransform().Position() - position, up) < 0.0f) {
        hit_ = true;
        // The hit is used up even when there is nothing to send out.
        --numberOfHitsLeft_;
        if (!SpawnedObject) {
            log::Warn("BonusBlock {}: no SpawnedObject to send out", Object().DebugName());
        } else {
            SceneObject& copy = Engine::Current().Instantiate(*SpawnedObject);
            copy.GetTransform().SetPositionAndRotation(position, IdentityQuat());
            // Along up the copy rises to the block's top plus the offset, whatever the block's height.
            const Vec3 upAbs = hitter->GetUpAxisAbs();
            const Bounds bounds = boxCollider_ ? boxCollider_->Bounds() : Bounds(position, Vec3(0.0f));
            // The position's part along up is swapped for the collider's centre, then half the
            // height and the offsets are added. For a position of (2, 5, 0), up (0, 1, 0), centre
            // height 5, extent 0.5 and offset (0, 1), the copy goes to (2, 6.5, 0). Without a
            // collider the extent is 0 and the block's position stands in for its top.
            const Vec3 destination = position - position * upAbs + bounds.Center() * upAbs +
                                     bounds.Extents() * up + SpawnDestination.x * hitter->GetRightVector() +
                                     SpawnDestination.y * up;
            Start(QvMovement::MoveFromTo(Ref<SceneObject>(&copy), position, destination, SpawnSpeed,
                                         kArriveDistance));
        }
    }
    if (numberOfHitsLeft_ <= 0) QvAnimator::UpdateAnimatorBool(animator_.Get(), kOffBool, true);
}

}  // namespace sl
