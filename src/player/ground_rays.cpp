/*
 * Finds the ground under a controller and settles it there. CastRaysBelow decides whether to look
 * at all, prepares a GroundPass and fills it by a row of rays or a box probe, then hands the
 * chosen hit to LandOn. LandOn picks between new and previous ground, lets LandingSeen refuse a
 * change the camera cannot see, takes the stand height, and either moves the transform or leaves
 * the correction in newPosition_.y. The casts share hitResults_, so the ground hit is copied into
 * the pass before the sight checks overwrite it.
 */
#include <cmath>
#include <limits>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/qv_debug.h"
#include "mechanisms/mirror/mirror.h"
#include "mechanisms/path/path_movement.h"
#include "perspective/occlusion_hidden.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/plane.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/controller_links.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
// A first hit must come in below this to become the best one, so it has to exceed the ray lengths
// in use.
constexpr float kNoHitDistance = 500000;
/// Half height of the box probe of platforms and items.
constexpr float kProbeHalfHeight = 0.05f;

Bounds RendererBounds(SceneObject* object) {
    if (!object) return {};
    Renderer* r = object->GetComponent<Renderer>();
    return r ? r->Bounds() : Bounds();
}

// A proxy is ground only with a projection behind it, and the player's only the one that projection
// built for it.
bool ProxyGround(const Collider& proxy, const PseudoPerspective* owner, bool player) {
    return owner && (!player || &proxy == owner->Collider());
}

// An active path mover decides; the controller's speed is used only without one, and ground with
// neither counts as still.
float VerticalSpeedOf(PathMovement* mover, QuilloController* controller) {
    if (mover && mover->ActiveInRuntime()) return mover->CurrentSpeed().y;
    if (controller) return controller->CurrentSpeed().y;
    return 0;
}
}  // namespace

/// What the ground pass found and decides with.
struct QuilloController::GroundPass {
    Vec3 bottom{0};
    float halfHeight = 0;
    Vec3 left{0};
    int rays = 0;
    bool hasBest = false;
    RaycastHit best;
    float bestDistance = kNoHitDistance;
    SceneObject* bestObject = nullptr;
    PseudoPerspective* bestPerspective = nullptr;
    // Set when the collider last stood on was met, even if another hit won.
    bool onPreviousGround = false;
    // Index of the last ray that met the previous ground, or -1 for none; LandOn uses it to tell
    // how close that ground's edge is.
    int previousGroundRay = -1;
    // Each side counts only its two outermost rays, so 2 means that both of them found nothing.
    int leftMisses = 0;
    int rightMisses = 0;
    // Origin of the inner of the two outermost rays on the side that missed.
    Vec3 holeProbe{0};
};

void QuilloController::CastRaysBelow() {
    const float dt = Time::DeltaTime();
    friction_ = 0;
    // An upward external force rules out falling, whatever the speed; so does a downward speed too
    // small to matter.
    state_.IsFalling = !(externalForce_.y > 0) && speed_.y < -kSmallValue;

    PathMovement* mover = movingPlatform_.Get();
    QuilloController* carrierController = movingController_.Get();
    // A controller that is not falling goes on to probe only while its carrier moves vertically or
    // FixedGrounded is set. Otherwise contact below is dropped, except for a box-probed platform
    // at rest, which keeps the ground it has without a new cast.
    if (!state_.IsFalling) {
        bool riding = false;
        if (state_.OnAMovingPlatform) {
            riding = (mover && mover->CurrentSpeed().y != 0) ||
                     (carrierController && carrierController->CurrentSpeed().y != 0);
            if (!riding) DetachFromMovingPlatform();
        }
        if (isPlatform_ && CheckMethodForNonChr == ECFNC_BOXCAST && state_.IsGrounded() && StandingOn() &&
            std::abs(speed_.y) < kSmallValue) {
            state_.IsCollidingBelow = true;
            return;
        }
        if (!riding && !FixedGrounded) {
            state_.IsCollidingBelow = false;
            return;
        }
    }
    if (Parameters().Gravity > 0 && !state_.IsFalling) return;

    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!proxy) return;
    const Bounds box = proxy->Bounds();
    GroundPass pass;
    // The extents projected on the up axis: (0.5, 1, 0.5) with an axis of (0, 1, 0) gives 1.
    pass.halfHeight = glm::dot(box.Extents(), upAxisAbs_);
    pass.bottom = box.Center() - pass.halfHeight * upVector_;
    // The row widens with the distance covered this step. With extent 0.5, CheckBelowXExtentScale
    // 0.8, speed 10, dt 0.02 and BelowXExtentSpeedScale 0.5, the factor is 0.8 + 0.2 * 0.5 = 0.9
    // and the half width 0.45.
    const Vec3 halfWidth = (box.Extents() * rightVector_) *
                           (CheckBelowXExtentScale + std::abs(speed_.x * dt) * BelowXExtentSpeedScale);
    const Vec3 lead = Vec3(newPosition_.x, newPosition_.y, 0) * rightAxisAbs_;

    float length = belowCheckRayLength_;
    if (state_.OnAMovingPlatform) {
        mover = movingPlatform_.Get();
        carrierController = movingController_.Get();
        SceneObject* carrier = nullptr;
        if (mover && mover->CurrentSpeed().y != 0) {
            carrier = mover->TargetObject ? mover->TargetObject.Get() : &mover->Object();
        } else if (state_.OnAMovingController && carrierController &&
                   carrierController->State().IsGrounded() && carrierController->CurrentSpeed().y != 0) {
            carrier = &carrierController->Object();
        }
        if (carrier) {
            if (Renderer* r = carrier->GetComponent<Renderer>()) {
                // On a carrier moving vertically the probe is measured from the carrier's rendered
                // top, so it stays at that surface even where the own box has not followed it yet.
                pass.bottom.y = r->Bounds().Max().y;
                length *= 2;
            }
        }
    }
    // The rays must reach as far as this step will fall, or thin ground could be passed without a
    // hit: a newPosition_.y of -0.4 adds 0.4.
    if (newPosition_.y < 0) length += std::abs(newPosition_.y);
    pass.left = pass.bottom - halfWidth + lead + upVector_ * belowCheckRayOffset_;
    const Vec3 right = pass.bottom + halfWidth + lead + upVector_ * belowCheckRayOffset_;
    // Stompables are searched along with the ground, so one can still be met while PlatformMask is
    // cleared.
    const LayerMask groundMask{PlatformMask.bits | StompableMask.bits};

    if ((isPlatform_ || isItem_) && CheckMethodForNonChr == ECFNC_BOXCAST) {
        ProbeBelowWithBox(pass, box, length, groundMask);
    } else {
        CastGroundRow(pass, right, length, groundMask);
    }
    if (!pass.hasBest) {
        state_.IsCollidingBelow = false;
        if (state_.OnAMovingPlatform) DetachFromMovingPlatform();
        return;
    }
    LandOn(pass, groundMask);
}

void QuilloController::ProbeBelowWithBox(GroundPass& pass, const Bounds& box, float length, LayerMask mask) {
    // The flat box is swept from the centre of the collider, not from its bottom, so `length` has
    // to span the half height as well before it reaches the ground.
    const Vec3 half(box.Extents().x * CheckBelowXExtentScale, kProbeHalfHeight,
                    box.Extents().z * CheckBelowXExtentScale);
    int n = QvDebug::BoxcastAll(box.Center(), half, -upVector_, length, mask, IdentityQuat(), hitResults_,
                                kGroundRayColor, Parameters().DrawRaycastsGizmos);
    const Mirror* mirror = Mirror::Active();
    const Vec3 position = GetTransform().Position();
    bool bestStompable = false;
    for (int k = 0; k < n; ++k) {
        const RaycastHit& hit = hitResults_[k];
        if (!hit.collider) continue;
        const Collider& collider = *hit.collider;
        const bool stompable = StompableMask.Contains(collider.Object().Layer());
        // Noted ahead of the filters, so the previous ground counts as met even when its hit is
        // then rejected.
        if (&collider == standOnCollider_.Get()) pass.onPreviousGround = true;
        const bool proxy = IsProxyCollider(collider);
        if (proxy && !AcceptsProxy(collider)) continue;
        if (MirrorDrops(collider, proxy, position, mirror)) continue;
        if (hit.distance < 0) continue;
        // A plain collider keeps a null perspective here, so AllowStandOn is asked only of the
        // owners of proxies.
        HitOwner owner{&collider.Object(), nullptr};
        if (proxy) {
            owner = ProxyOwner(ECL_BOTTOM, collider);
            if (!ProxyGround(collider, owner.perspective, isPlayer_)) continue;
        }
        if (owner.perspective && !owner.perspective->AllowStandOn(this)) continue;
        if (!pass.hasBest || hit.distance < pass.bestDistance) {
            pass.hasBest = true;
            pass.best = hit;
            pass.bestDistance = hit.distance;
            pass.bestObject = owner.object;
            pass.bestPerspective = owner.perspective;
            bestStompable = stompable;
        }
    }
    if (!pass.hasBest) return;
    // The contact point itself gives the stand height: a crate on plain ground stands on it.
    state_.BelowSlopeAngle = SignedAngle(pass.best.normal, upVector_, -camFwd_);
    state_.IsHitStompable = bestStompable;
    pass.previousGroundRay = -1;
}

// Each ray first settles on its own winner, and the shortest winning distance then takes the whole
// pass. Equal distances leave the earlier ray's hit in place, since the comparison is strict.
void QuilloController::CastGroundRow(GroundPass& pass, Vec3 right, float length, LayerMask mask) {
    const int n = NumberOfVerticalRays;
    pass.rays = n;
    if (n < 1) return;
    const Mirror* mirror = Mirror::Active();
    const LayerTable& layers = Engine::Current().Layers();
    const int platformsLayer = layers.Index("Platforms");
    const int platformsMirrorLayer = layers.Index("PlatformsMirror");
    const int playerLayer = layers.Index("Player");
    const SceneObject* mirrorObject = mirror ? &mirror->Object() : nullptr;

    for (int i = 0; i < n; ++i) {
        const Vec3 origin = SpreadPoint(pass.left, right, i, n);
        const int count = CastAll(origin, -upVector_, length, mask, kGroundRayColor);

        bool rayHas = false;
        RaycastHit rayHit;
        float rayDistance = kNoHitDistance;
        SceneObject* rayObject = nullptr;
        PseudoPerspective* rayPerspective = nullptr;
        bool rayStompable = false;
        bool rayMetPreviousGround = false;
        bool mirrorMode = false;

        // With an active mirror the first plain platform reported wins, nearest or not.
        if (mirror) {
            for (int k = 0; k < count; ++k) {
                const RaycastHit& hit = hitResults_[k];
                if (!hit.collider || hit.distance < 0) continue;
                SceneObject& object = hit.collider->Object();
                if (object.Layer() != platformsLayer && object.Layer() != platformsMirrorLayer) continue;
                if (object.Parent() == mirrorObject) continue;
                if (object.CompareTag("CollidersMirrored") && !collideWithMirrorWorld_) continue;
                rayHas = true;
                rayHit = hit;
                rayDistance = hit.distance;
                rayObject = &object;
                rayPerspective = object.GetComponent<PseudoPerspective>();
                rayStompable = StompableMask.Contains(object.Layer());
                mirrorMode = true;
                break;
            }
        }
        // When the mirror search accepts nothing, the same hits go through the nearest-hit search
        // without a second cast.
        if (!mirrorMode) {
            for (int k = 0; k < count; ++k) {
                const RaycastHit& hit = hitResults_[k];
                if (!hit.collider) continue;
                const Collider& collider = *hit.collider;
                const bool stompable = StompableMask.Contains(collider.Object().Layer());
                if (&collider == standOnCollider_.Get()) rayMetPreviousGround = true;
                const bool proxy = IsProxyCollider(collider);
                if (proxy) {
                    // For anyone but the player, a proxy on the Player layer bypasses AcceptsProxy
                    // and counts only when it is named "Player".
                    bool accepted = !isPlayer_ && collider.Object().Layer() == playerLayer
                                        ? collider.Object().Name() == "Player"
                                        : AcceptsProxy(collider);
                    if (!accepted) continue;
                }
                if (hit.distance < 0) continue;
                HitOwner owner;
                if (proxy) {
                    owner = ProxyOwner(ECL_BOTTOM, collider);
                    if (!ProxyGround(collider, owner.perspective, isPlayer_)) continue;
                } else {
                    owner = {&collider.Object(), PerspectiveOf(ECL_BOTTOM, collider.Object())};
                }
                if (!rayHas || hit.distance < rayDistance) {
                    rayHas = true;
                    rayHit = hit;
                    rayDistance = hit.distance;
                    rayObject = owner.object;
                    rayPerspective = owner.perspective;
                    rayStompable = stompable;
                }
            }
        }

        if (rayHas) {
            // Stops only on an accepted hit: an empty record at height 0 is no ground.
            if (pass.hasBest && std::abs(glm::dot(pass.best.point, upAxisAbs_) -
                                         glm::dot(pass.left, upAxisAbs_)) < kSmallValue) {
                // The best hit is already level with the ray origins, so the remaining rays could
                // find nothing higher.
                break;
            }
            state_.BelowSlopeAngle = SignedAngle(rayHit.normal, upVector_, -camFwd_);
            if (rayDistance < pass.bestDistance) {
                pass.hasBest = true;
                pass.best = rayHit;
                pass.bestDistance = rayDistance;
                pass.bestObject = rayObject;
                pass.bestPerspective = rayPerspective;
                state_.IsHitStompable = rayStompable;
            }
            if (!mirrorMode) {
                if (standOnCollider_ && !pass.onPreviousGround) pass.onPreviousGround = rayMetPreviousGround;
                if (rayMetPreviousGround) pass.previousGroundRay = i;
            }
        } else if (isPlayer_ && n > 3) {
            // With n = 5, misses of rays 0 and 1 give leftMisses 2 and a holeProbe at ray 1;
            // misses of rays 3 and 4 give rightMisses 2 and a probe at ray 3. At n = 3 the two
            // pairs would share the middle ray, hence the demand for more than three.
            if (i == 0) ++pass.leftMisses;
            if (i == 1) {
                ++pass.leftMisses;
                pass.holeProbe = origin;
            }
            if (i == n - 2) {
                ++pass.rightMisses;
                pass.holeProbe = origin;
            }
            if (i == n - 1) ++pass.rightMisses;
        }
    }
}

void QuilloController::LandOn(GroundPass& pass, LayerMask groundMask) {
    const float dt = Time::DeltaTime();
    SceneObject* candidate = pass.bestPerspective ? &pass.bestPerspective->Object() : pass.bestObject;
    if (!candidate) {
        state_.IsCollidingBelow = false;
        return;
    }
    Transform& tm = GetTransform();
    if (const Mirror* mirror = Mirror::Active()) {
        if (!candidate->CompareTag("CollidersMirrored") && collideWithMirrorWorld_ &&
            BehindMirror(*mirror, tm.Position()) && SeesThroughMirror(*mirror, tm.Position())) {
            // A controller that collides with the mirror world, stands behind the mirror plane and
            // shows through the glass finds no footing on ground without the mirrored tag.
            state_.IsCollidingBelow = false;
            return;
        }
    }

    SceneObject* previous = StandingOnPrev();
    // The ground becomes the proxy's parent, while standOnCollider_ keeps the collider really hit,
    // because that is what the next probe compares against.
    auto takeCandidate = [&] {
        if (IsProxyObject(*candidate)) {
            if (SceneObject* parent = candidate->Parent()) candidate = parent;
        }
        SetStandingOn(candidate);
        standOnCollider_ = pass.best.collider;
    };
    if (previous && candidate != previous) {
        // Once the previous ground is no longer met, the change is due; the tests below matter
        // only while both grounds are underneath.
        bool change = !pass.onPreviousGround;
        if (!change) {
            Ladder* ladder = LadderColliding();
            // Stepping from the ladder to its own top platform counts as a change even though the
            // ladder is still met.
            change = ladder && previous == controller_links::LadderObject(ladder) &&
                     candidate == controller_links::LadderPlatform(ladder);
        }
        if (!change) {
            float previousSpeed =
                VerticalSpeedOf(standingOnPathMovementPrev_.Get(), standingOnControllerPrev_.Get());
            LevelManager* level = LevelManager::Instance();
            float candidateSpeed = VerticalSpeedOf(level ? level->GetPathMovement(candidate) : nullptr,
                                                   GetController(&candidate->GetTransform()));
            const int r = pass.previousGroundRay;
            // With both grounds met, the old one is kept unless the new one rises faster or, under
            // ForceChangeWhenOnPrev, the controller is walking off the old one. With 5 rays,
            // movementDirection_ 1 and the old ground last met by ray 2, 2 < 4 allows the change;
            // met by ray 4, the last, it does not.
            change =
                candidateSpeed > previousSpeed ||
                (ForceChangeWhenOnPrev && r >= 0 &&
                 ((r != 0 && movementDirection_ == -1) || (movementDirection_ == 1 && r < pass.rays - 1)));
        }
        if (change) {
            PseudoPerspective* sightOwner =
                pass.bestPerspective ? pass.bestPerspective : candidate->GetComponent<PseudoPerspective>();
            if ((!sightOwner || !sightOwner->DontCheckOcclusion) &&
                !LandingSeen(pass, sightOwner, candidate)) {
                // A refused change does not fall back to the previous ground: the pass ends with
                // no contact below.
                state_.IsCollidingBelow = false;
                return;
            }
            if (PseudoPerspective* old = StandingOnPerpectivePrev()) old->RemoveChr(&Object());
            takeCandidate();
        } else {
            SetStandingOn(previous);
        }
    } else {
        takeCandidate();
    }
    TakeStandHeight(pass);

    // New ground ends any vertical push. The branch for an upward force further down is therefore
    // reached only on unchanged ground or on a stompable.
    if (StandingOn() != StandingOnPrev() && !state_.IsHitStompable) externalForce_.y = 0;

    if (SceneObject* ground = StandingOn();
        ground && !state_.WasGroundedLastFrame && pass.bestDistance < pass.halfHeight) {
        const LayerTable& layers = Engine::Current().Layers();
        if (ground->Layer() == layers.Index("OneWayPlatforms") ||
            ground->Layer() == layers.Index("MovingOneWayPlatforms")) {
            // A controller that was in the air and meets a one-way platform closer than half its
            // box height is taken to be still passing through, so it does not land yet.
            state_.IsCollidingBelow = false;
            return;
        }
    }

    state_.IsFalling = false;
    state_.IsCollidingBelow = true;
    if (externalForce_.y > 0) {
        // Still being pushed up, the controller moves by its own vertical speed and does not count
        // as standing.
        newPosition_.y = speed_.y * dt;
        state_.IsCollidingBelow = false;
    } else if (!state_.IsHitStompable) {
        PseudoPerspective* ground = StandingOnPerpective();
        // The ground's perspective is told only on a change of ground or on touching down, not on
        // each pass; it receives the height just found and returns the one to stand at.
        if ((StandingOn() != StandingOnPrev() || !state_.WasGroundedLastFrame) && ground) {
            standOnHeight_ = ground->AddChr(*this, standOnHeight_);
        }
        QuilloController* carrier = StandingOnController();
        // Platforms, and anyone on a moving controller, get the correction as movement: a bottom
        // at 1.0 and a stand height of 1.2 leave 0.2 in newPosition_.y. Others are placed at the
        // height directly, so their remaining movement must be 0 or it would be applied on top.
        if ((!isPlayer_ && isPlatform_) || (carrier && carrier->CurrentSpeed() != Vec3(0))) {
            newPosition_.y = standOnHeight_ - pass.bottom.y;
        } else {
            Vec3 p = tm.Position();
            tm.SetPosition(Vec3(p.x, standOnHeight_, p.z));
            newPosition_.y = 0;
        }
    }
    if (std::abs(newPosition_.y) < kSmallValue) newPosition_.y = 0;

    if (SceneObject* ground = StandingOn(); ground && state_.IsGrounded() && !state_.IsHitStompable) {
        movingPlatform_ = StandingOnPathMovement();
        // ProxyOwner and PerspectiveOf read this slot in later probes, so its object and
        // perspective must describe the same ground.
        sCollidingObject& slot = collidingObjects_[ECL_BOTTOM];
        slot.gameObject = ground;
        slot.controller = StandingOnController();
        slot.pathMovement = StandingOnPathMovement();
        slot.pPerspective = StandingOnPerpective();
        slot.location = ECL_BOTTOM;
    }
    RequestAvoidHole(pass, groundMask);
}

void QuilloController::TakeStandHeight(const GroundPass& pass) {
    SceneObject* ground = StandingOn();
    if (!ground) return;
    // The hit point follows slopes and uneven surfaces, while the top of the bounds used further
    // down is one height for the whole object.
    const bool fromHit =
        (ground->CompareTag("DynamicObject") && !controller_links::DynamicMustTouch(*ground)) ||
        !pass.bestPerspective || (isPlayer_ && !pass.bestPerspective->MustTouchPlatform) ||
        state_.IsHitStompable;
    if (fromHit) {
        standOnHeight_ = pass.best.point.y;
        return;
    }
    PseudoPerspective* pp = StandingOnPerpective();
    Bounds bounds = pp ? pp->BoundSelf() : RendererBounds(ground);
    // Empty or zero-sized bounds leave the earlier stand height in force.
    if (!bounds.IsEmpty() && bounds.Size() != Vec3(0)) standOnHeight_ = bounds.Max().y;
}

// A change of ground counts only where the camera sees the landing.
bool QuilloController::LandingSeen(const GroundPass& pass, PseudoPerspective* sightOwner,
                                   SceneObject* candidate) {
    Camera* cam = Camera::Main();
    if (!cam) return true;
    const Vec3 eye = cam->GetTransform().Position();
    const Vec3 planned = GetTransform().Position() + rightVector_ * newPosition_.x;
    Bounds ground;
    if (pass.bestPerspective) {
        ground = pass.bestPerspective->BoundSelf();
    } else if (pass.bestObject) {
        ground = sightOwner ? sightOwner->BoundSelf() : RendererBounds(pass.bestObject);
    }
    // Takes the planned position along the right axis and the ground's centre along the others:
    // with axis (1, 0, 0), planned (4, 2, 9) and centre (1, 0, 3), the anchor is (4, 0, 3).
    const Vec3 anchor = planned * rightAxisAbs_ + ground.Center() * (Vec3(1) - rightAxisAbs_);
    const Mirror* mirror = Mirror::Active();

    auto occluded = [&](int count, bool skipPrevious) {
        // One blocking hit is enough. Without a mirror, whatever survives the exclusions blocks;
        // with one, only a child of the mirror object does, and only for untagged ground that lies
        // behind the glass.
        for (int k = 0; k < count; ++k) {
            const RaycastHit& hit = hitResults_[k];
            if (!hit.collider) continue;
            if (hit.transform == &GetTransform()) continue;
            SceneObject& object = hit.collider->Object();
            if (&object == candidate) continue;
            if (skipPrevious && &object == StandingOnPrev()) continue;
            if (object.CompareTag("Wall")) {
                OcclusionHidden* hidden = object.GetComponent<OcclusionHidden>();
                // A wall blocks only if it has an OcclusionHidden that is not hidden at the
                // moment.
                if (!hidden || hidden->Hidden()) continue;
            }
            if (!mirror) return true;
            if (collideWithMirrorWorld_ && object.Parent() == &mirror->Object() &&
                !candidate->CompareTag("CollidersMirrored") && WhollyBehindMirror(*mirror, ground)) {
                return true;
            }
        }
        return false;
    };

    const Vec3 toHit = pass.best.point - eye;
    int count = CastAll(eye, toHit, glm::length(toHit), occlusionCheckMask_, kSightLineColor);
    // Any hit on the line to the contact point, even an excluded one, settles the answer here; the
    // second line is tried only when the first meets nothing.
    if (count > 0) return !occluded(count, false);

    // The second line aims at the ground's upper edge on the camera's side. Where the view of the
    // planned position crosses the upright plane through that edge, the crossing replaces the edge
    // as target; without a crossing the edge itself is used.
    const Vec3 edge = anchor + ground.Extents() * upVector_ + ground.Extents() * -camFwd_;
    Vec3 target = edge;
    float enter = 0;
    const Ray sight(eye, planned - eye);
    if (Plane(-camFwd_, edge).Raycast(sight, enter)) target = sight.GetPoint(enter);
    const Vec3 toTarget = target - eye;
    count = CastAll(eye, toTarget, glm::length(toTarget), occlusionCheckMask_, kSightLineColor);
    return !occluded(count, true);
}

void QuilloController::RequestAvoidHole(const GroundPass& pass, LayerMask groundMask) {
    if (!state_.IsCollidingBelow || !state_.WasGroundedLastFrame || !isPlayer_) return;
    GameManager* game = GameManager::Instance();
    if (!game || !game->CanMove) return;
    if (std::abs(speed_.x) >= AvoidHoleSpeedThreshold.x || std::abs(speed_.y) >= AvoidHoleSpeedThreshold.y)
        return;
    Camera* cam = Camera::Main();
    if (!cam || !ApproxEqual(GetTransform().Rotation(), cam->GetTransform().Rotation())) return;
    CharacterBehavior* chr = behavior_.Get();
    if (!chr || !chr->IsInIdleState()) return;
    // Both outer rays missing on one side ask for a push towards the other: positive
    // AvoidHoleMoveForce.x for the left, negative for the right, with the same jump height for
    // both.
    if (pass.leftMisses == 2) {
        avoidHole_ = true;
        avoidHoleHorizontalForce_ = AvoidHoleMoveForce.x;
        avoidHoleJumpHeight_ = AvoidHoleMoveForce.y;
    } else if (pass.rightMisses == 2) {
        avoidHole_ = true;
        avoidHoleHorizontalForce_ = -AvoidHoleMoveForce.x;
        avoidHoleJumpHeight_ = AvoidHoleMoveForce.y;
    } else if (!avoidHole_) {
        return;
    }
    RaycastHit hit;
    // Ground within AvoidHoleRayLength below the probe point means a drop the player can stand
    // over, so the request is withdrawn.
    if (CastOne(pass.holeProbe, -upVector_, AvoidHoleRayLength, groundMask, hit, kGroundRayColor))
        avoidHole_ = false;
}

}  // namespace sl
