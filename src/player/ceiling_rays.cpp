/*
 * Casts a row of rays from the top of the player's box, led by the sideways move planned for this
 * frame, and stops the rise at the nearest ceiling that counts. Hits can be dropped by the proxy,
 * mirror and ladder rules, and the winner is then checked against the mirror and the main camera's
 * line of sight. An accepted ceiling fills the top slot of collidingObjects_ and rewrites speed_
 * and newPosition_. Both casts write into hitResults_, so the nearest hit is copied out before the
 * sight line is cast.
 */
#include <cmath>

#include "mechanisms/mirror/mirror.h"
#include "mechanisms/path/path_movement.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/plane.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/controller_links.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr float kNoHitDistance = 500000;
}  // namespace

void QuilloController::CastRaysAbove() {
    if (CharacterBehavior* chr = behavior_.Get(); chr && chr->BehaviorState().LadderColliding) return;
    // This exit and the ones beside it leave IsCollidingAbove as it was; a cast that finds nothing
    // clears it.
    if (newPosition_.y < 0) return;
    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!proxy) return;
    const float dt = Time::DeltaTime();

    // In the air the reach is the planned rise plus the margin, so a jump cannot pass into a ceiling.
    const float length = state_.IsGrounded() ? aboveCheckRayLength_ : newPosition_.y + aboveCheckRayLength_;
    const Bounds box = proxy->Bounds();
    // The dot product picks the half size along the up axis: extents (0.5, 1, 0.5) with up along y
    // give 1.
    const float h = glm::dot(box.Extents(), upAxisAbs_);
    const Vec3 top = box.Center() + h * upVector_;
    const Vec3 halfWidth = box.Extents() * rightAxisAbs_;
    const Vec3 lead = Vec3(newPosition_.x, newPosition_.y, 0) * rightAxisAbs_;
    // With a positive offset the rays begin inside the box, so a ceiling already touching its top
    // face is still ahead of them.
    const Vec3 inset = -upVector_ * aboveCheckRayOffset_;
    const Vec3 left = top - halfWidth + lead + inset;
    const Vec3 right = top + halfWidth + lead + inset;

    const int n = NumberOfVerticalRays;
    const Mirror* mirror = Mirror::Active();
    Ladder* ladder = LadderColliding();
    SceneObject* ladderTop = ladder ? controller_links::LadderPlatform(ladder) : nullptr;
    bool hasBest = false;
    RaycastHit best;
    float bestDistance = kNoHitDistance;
    bool bestProxy = false;
    for (int i = 0; i < n; ++i) {
        const int count =
            CastAll(SpreadPoint(left, right, i, n), upVector_, length, PlatformMask, kCeilingRayColor);
        const RaycastHit* rayBest = nullptr;
        bool rayProxy = false;
        for (int k = 0; k < count; ++k) {
            const RaycastHit& hit = hitResults_[k];
            if (!hit.collider) continue;
            const bool proxyHit = IsProxyCollider(*hit.collider);
            if (proxyHit && !AcceptsProxy(*hit.collider)) continue;
            if (MirrorDrops(*hit.collider, proxyHit, hit.point, mirror)) continue;
            if (hit.distance < 0) continue;
            if (!rayBest || hit.distance < rayBest->distance) {
                rayBest = &hit;
                rayProxy = proxyHit;
            }
        }
        if (!rayBest) continue;
        // Tested on the ray's nearest hit, so a ray that meets the ladder's platform first adds
        // nothing, even if something lies beyond it.
        if (ladderTop && rayBest->collider->Object().Parent() == ladderTop) continue;
        if (rayBest->distance < bestDistance) {
            hasBest = true;
            // A copy, because rayBest points into hitResults_, which the next cast overwrites.
            best = *rayBest;
            bestDistance = rayBest->distance;
            bestProxy = rayProxy;
        }
    }
    if (!hasBest) {
        state_.IsCollidingAbove = false;
        return;
    }

    PseudoPerspective* pp = bestProxy ? ProxyOwner(ECL_TOP, *best.collider).perspective
                                      : PerspectiveOf(ECL_TOP, best.collider->Object());
    // Only a projection object is a ceiling.
    if (!pp) return;
    const Bounds pb = pp->BoundSelf();
    // While mirror world collisions are on, a player behind the mirror passes through an untagged
    // object that is wholly behind it too.
    if (mirror && !pp->Object().CompareTag("CollidersMirrored") && collideWithMirrorWorld_ &&
        BehindMirror(*mirror, GetTransform().Position()) && WhollyBehindMirror(*mirror, pb)) {
        state_.IsCollidingAbove = false;
        return;
    }

    if (Camera* cam = Camera::Main()) {
        const Vec3 eye = cam->GetTransform().Position();
        // The middle of the ceiling's lower edge on the side facing the camera: centre (0, 5, 0),
        // extents 1, up along y and view along z give (0, 4, -1).
        const Vec3 edge = pb.Center() - pb.Extents() * upVector_ + pb.Extents() * -camFwd_;
        Vec3 target = edge;
        float enter = 0;
        const Ray sight(eye, best.point - eye);
        // Carries the sight line through the hit point to the ceiling's near face, so the cast
        // ends there; if it misses that plane, the edge itself is the target.
        if (Plane(-camFwd_, edge).Raycast(sight, enter)) target = sight.GetPoint(enter);
        const Vec3 toTarget = target - eye;
        const int count = CastAll(eye, toTarget, glm::length(toTarget), occlusionCheckMask_, kSightLineColor);
        for (int k = 0; k < count; ++k) {
            const RaycastHit& hit = hitResults_[k];
            if (!hit.collider || hit.transform == &GetTransform() || hit.transform == &pp->GetTransform())
                continue;
            // Without a mirror, whatever else lies on the sight line hides the ceiling. With one,
            // just a direct child of the mirror does, and then for an untagged ceiling wholly
            // behind it.
            bool hides =
                !mirror || (collideWithMirrorWorld_ && hit.collider->Object().Parent() == &mirror->Object() &&
                            !pp->Object().CompareTag("CollidersMirrored") && WhollyBehindMirror(*mirror, pb));
            if (hides) {
                state_.IsCollidingAbove = false;
                return;
            }
        }
    }

    sCollidingObject& slot = collidingObjects_[ECL_TOP];
    PathMovement* mover = pp->MyPathmovement();
    // A ceiling without its own mover takes one from its parents, so a part of a moving platform
    // counts as moving.
    if (!mover) mover = pp->Object().GetComponentInParent<PathMovement>();
    slot.gameObject = &pp->Object();
    slot.controller = pp->MyController();
    slot.pathMovement = mover;
    slot.pPerspective = pp;
    slot.location = ECL_TOP;

    const float k = mover ? glm::dot(axis::kUp, mover->CurrentSpeed()) : 0;
    // In the air under a sinking mover the player is carried down with it: -2 at a step of 0.02
    // moves him by -0.04. Otherwise the rise just ends.
    if (mover && mover->ActiveInRuntime() && !mover->Stop() && mover->CurrentSpeed() != Vec3(0) &&
        !state_.IsGrounded() && k < 0) {
        speed_.y = k;
        newPosition_.y = k * dt;
    } else {
        speed_.y = 0;
        newPosition_.y = 0;
    }
    if (state_.IsGrounded() && newPosition_.y < 0) newPosition_.y = 0;
    state_.IsCollidingAbove = true;
    // Sideways motion is dropped on first contact and kept on later frames, so the player can
    // still move along the ceiling.
    if (!state_.WasTouchingTheCeilingLastFrame) {
        newPosition_.x = 0;
        speed_.x = 0;
    }
}

}  // namespace sl
