/*
 * Finds the walls around a controller with rows of rays and turns them into corrections of
 * newPosition_, speed_ and nearFarForce_. In the front and back rows a hit goes through SideHit
 * for the nearest collider, SideWallSeen for the camera's view of it, and ClassifySideWall for its
 * motion and solidity; the first visible hit steep enough ends the row. CastDepthRows then works
 * along the view axis without the sight test. Solid walls on opposite sides can lead to a squeeze
 * or destruction. CastAll refills hitResults_, so a hit has to be copied out before the next cast.
 */
#include <cmath>

#include "core/level_manager.h"
#include "mechanisms/mirror/mirror.h"
#include "mechanisms/path/path_movement.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/controller_links.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr float kNoHitDistance = 500000;
/// The depth re-check stops just short of the object's near face.
constexpr float kDepthCheckMargin = 0.001f;
/// A wind blowing along the walk keeps pressing against a wall.
constexpr float kWindAlongWalk = 0.9f;

// Lets a platform at rest still count as solid while it is itself being pressed, so pressure
// passes on through a line of touching platforms.
bool Squeezed(const QuilloController& c) {
    return c.InSqueezeHorizontal() || c.InSqueezeVertical() || c.InRigidDestruction();
}

bool KinematicBody(Rigidbody* body) {
    return body && body->IsKinematic();
}
}  // namespace

/// One wall found by a row.
struct QuilloController::SideWall {
    // found means that a ray ended on a steep surface, solid that the surface can also press or
    // hold the controller. Squeezing needs solid on both sides; found alone still records the
    // contact and stops the row.
    bool found = false;
    bool solid = false;
    bool solidByController = false;
    RaycastHit hit;
    SceneObject* object = nullptr;
    PseudoPerspective* perspective = nullptr;
    PathMovement* mover = nullptr;
    QuilloController* controller = nullptr;
};

bool QuilloController::SideHit(eCollidingLocation location, Vec3 origin, Vec3 direction, float length,
                               SideWall& wall) {
    const int count = CastAll(origin, direction, length, PlatformMask, kSideRayColor);
    const Mirror* mirror = Mirror::Active();
    const RaycastHit* best = nullptr;
    float bestDistance = kNoHitDistance;
    bool bestProxy = false;
    for (int k = 0; k < count; ++k) {
        const RaycastHit& hit = hitResults_[k];
        if (!hit.collider) continue;
        const bool proxy = IsProxyCollider(*hit.collider);
        if (proxy && !AcceptsProxy(*hit.collider)) continue;
        if (MirrorDrops(*hit.collider, proxy, hit.point, mirror)) continue;
        if (hit.distance < 0) continue;
        if (!best || hit.distance < bestDistance) {
            best = &hit;
            bestDistance = hit.distance;
            bestProxy = proxy;
        }
    }
    if (!best) return false;
    wall.hit = *best;
    HitOwner owner;
    if (bestProxy) {
        owner = ProxyOwner(location, *best->collider);
        if (!owner.object) return false;
    } else {
        SceneObject& object = best->collider->Object();
        const bool plainPlatform = object.Layer() == Engine::Current().Layers().Index("Platforms");
        owner = {&object,
                 plainPlatform ? SlotPerspective(location, &object) : PerspectiveOf(location, object)};
    }
    wall.object = owner.object;
    wall.perspective = owner.perspective;
    return true;
}

// A front or back wall counts only where the camera sees the character meet it.
bool QuilloController::SideWallSeen(const SideWall& wall, bool back) {
    const Mirror* mirror = Mirror::Active();
    const SceneObject* mirrorObject = mirror ? &mirror->Object() : nullptr;
    PseudoPerspective* pp = wall.perspective;
    if (mirror && collideWithMirrorWorld_ && !wall.object->CompareTag("CollidersMirrored") &&
        BehindMirror(*mirror, GetTransform().Position())) {
        Bounds bounds = pp ? pp->BoundSelf() : wall.hit.collider->Bounds();
        if (WhollyBehindMirror(*mirror, bounds)) return false;
    }
    // Without a PseudoPerspective there is nothing to compare depths with, so the wall counts at
    // once and both sight tests are skipped.
    if (!pp) return true;
    const Bounds pb = pp->BoundSelf();
    if (pb.IsEmpty() || pb.Size() == Vec3(0)) return false;
    Camera* cam = Camera::Main();
    if (!cam) return true;
    const Vec3 eye = cam->GetTransform().Position();
    const Transform* own = &GetTransform();
    const Transform* ppTransform = &pp->GetTransform();

    // The depth of the object's face toward the camera. With the eye at z = 0 looking along +z, a
    // centre at 10 and a half depth of 2 give 8; a hit at depth 5 then lies 3 in front of the
    // object, and that gap is searched for anything standing between.
    const float nearDepth =
        glm::dot(pb.Center() - camFwd_ * glm::dot(pb.Extents(), fwdVectorAbs_) - eye, camFwd_);
    const float hitDepth = glm::dot(wall.hit.point - eye, camFwd_);
    if (nearDepth > hitDepth) {
        const Vec3 from = wall.hit.point;
        const int count = CastAll(from, camFwd_, nearDepth - hitDepth - kDepthCheckMargin,
                                  occlusionCheckMask_, kSightLineColor);
        for (int k = 0; k < count; ++k) {
            const RaycastHit& h = hitResults_[k];
            if (!h.collider || h.transform == own) continue;
            const SceneObject& object = h.collider->Object();
            bool hides;
            if (!back) {
                if (mirror && collideWithMirrorWorld_ && object.Parent() == mirrorObject) {
                    hides = !pp->Object().CompareTag("CollidersMirrored") && WhollyBehindMirror(*mirror, pb);
                } else {
                    hides = h.transform != ppTransform;
                }
            } else {
                if (h.transform == ppTransform) continue;
                if (!mirror) {
                    hides = true;
                } else if (object.CompareTag("CollidersMirrored")) {
                    hides = collideWithMirrorWorld_;
                } else {
                    hides = !collideWithMirrorWorld_ || mirror->MirrorPlane().GetSide(h.point);
                }
            }
            if (hides) return false;
        }
    }

    RaycastHit h;
    const Vec3 toHit = wall.hit.point - eye;
    const float distance = glm::length(toHit);
    // The second test looks from the camera to the hit point. An unblocked line counts as seen;
    // otherwise the first thing met decides, and for the front row the controller itself or the
    // wall is accepted.
    if (!CastOne(eye, toHit, distance, occlusionCheckMask_, h, kSightLineColor)) return true;
    const bool mine =
        h.transform == own || !h.transform ||
        (h.collider && (&h.collider->Object() == wall.object || &h.transform->Object() == wall.object));
    if (!back) {
        if (mine) return true;
        return mirror && h.collider && h.collider->Object().Parent() == mirrorObject;
    }
    if (!mine) return false;
    if (!mirror || !h.collider) return true;
    if (h.collider->Object().CompareTag("CollidersMirrored")) return collideWithMirrorWorld_;
    return !collideWithMirrorWorld_ || mirror->MirrorPlane().GetSide(h.point);
}

void QuilloController::ClassifySideWall(eCollidingLocation location, SideWall& wall, bool front,
                                        Vec3& squeezeSpeed, float& v, float& push) {
    const sCollidingObject& slot = collidingObjects_[location];
    const bool known = slot.gameObject.Get() == wall.object;
    LevelManager* level = LevelManager::Instance();
    wall.mover = known ? slot.pathMovement.Get() : (level ? level->GetPathMovement(wall.object) : nullptr);
    const float md = movementDirection_;
    if (wall.mover) {
        const Vec3 speed = wall.mover->CurrentSpeed();
        // p is the wall's speed along the facing direction, so a wall closing in from the front
        // gives a negative p. Multiplying by md turns it into camera-right terms, the sense of
        // newPosition_.x: facing left with a mover coming at 3 to the right, p is -3, md is -1 and
        // v gains 3. A mover going away leaves the wall found but not solid.
        const float p = glm::dot(facing_, speed);
        if (front && p < 0) {
            squeezeSpeed = speed;
            frontPathMovementBounce_ = true;
            v = p * md + v;
            wall.solid = true;
        } else if (!front && p > 0) {
            push += p * md;
            // The front row has already assigned its speed, so subtracting gives the relative
            // speed of the two walls: front -2 and back 3 make -5. Running the back row first
            // would lose its share.
            squeezeSpeed -= speed;
            backPathMovementBounce_ = true;
            wall.solid = true;
        }
        return;
    }
    wall.controller = known ? slot.controller.Get() : GetController(&wall.object->GetTransform());
    if (wall.controller == this) wall.controller = nullptr;
    if (QuilloController* other = wall.controller) {
        if (!other->IsPlatform()) return;
        const Vec3 speed = other->CurrentSpeed();
        const float s = glm::dot(facing_, speed);
        if (front && s < -kSmallValue) {
            squeezeSpeed = speed;
            v = s * md + v;
            frontPathMovementBounce_ = true;
            wall.solid = wall.solidByController = true;
        } else if (!front && s > kSmallValue) {
            push += s * md;
            squeezeSpeed -= speed;
            backPathMovementBounce_ = true;
            wall.solid = wall.solidByController = true;
        } else if (s == 0 && Squeezed(*other)) {
            if (front) {
                squeezeSpeed = speed;
                frontPathMovementBounce_ = true;
            } else {
                squeezeSpeed -= speed;
                backPathMovementBounce_ = true;
            }
            wall.solid = wall.solidByController = true;
        }
        return;
    }
    // To a character, a wall with neither mover nor controller is solid. A platform treats it so
    // just when its body is kinematic; without a Rigidbody the wall is found but cannot take part
    // in a squeeze.
    if (!isPlatform_) {
        wall.solid = true;
        return;
    }
    sCollidingObject& stored = collidingObjects_[location];
    Rigidbody* body = known ? stored.rigidbody.Get() : nullptr;
    if (!body) body = wall.object->GetComponent<Rigidbody>();
    stored.rigidbody = body;
    wall.solid = KinematicBody(body);
}

void QuilloController::CastRaysToTheSides() {
    const int n = NumberOfHorizontalRays;
    if (n < 1) {
        state_.IsCollidingRight = false;
        state_.IsCollidingLeft = false;
        return;
    }
    Camera* cam = Camera::Main();
    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!cam || !proxy) return;
    const float dt = Time::DeltaTime();
    const Vec3 camRight = cam->GetTransform().Right();
    Transform& tm = GetTransform();

    // A platform faces along currentSpeed_, with a standstill counting as camera right. A
    // character faces by the sign of its x scale: flipped to -1 while its right axis matches the
    // camera's, facing_ points left and movementDirection_ is -1.
    if (isPlatform_) {
        const bool along = glm::dot(currentSpeed_, camRight) >= 0;
        facing_ = along ? camRight : -camRight;
        movementDirection_ = along ? 1.0f : -1.0f;
    } else {
        facing_ = tm.Right() * (tm.LocalScale().x >= 0 ? 1.0f : -1.0f);
        movementDirection_ = glm::dot(facing_, camRight) > 0 ? 1.0f : -1.0f;
    }
    const float md = movementDirection_;

    const Bounds box = proxy->Bounds();
    const Vec3 c = box.Center();
    const Vec3 ext = box.Extents();
    const float w = glm::dot(ext, rightAxisAbs_);
    const float h = glm::dot(ext, upAxisAbs_);
    // Capping both values at the half width keeps the ray origins from passing the box centre. The
    // inset starts rays inside the box, so a wall already touching its face is still ahead of the
    // origin.
    const float baseLength = std::min(w, frontBackCheckSidesRayLength_);
    const float inset = std::min(w, frontBackCheckSidesRayOffset_);
    // The row stops short of the top and bottom by the tolerance, so a low step is left out: a
    // half height of 1 with a tolerance of 0.1 spreads rays from -0.9 to 0.9.
    const Vec3 rise = upVector_ * (h - ObstacleHeightTolerance);
    const float speedReach = std::abs(speed_.x * dt) * SidesRaySpeedScale;
    const float maxSlope = Parameters().MaximumSlopeAngle;
    Vec3 squeezeSpeed(0);

    // Front row, top ray first.
    SideWall front;
    {
        const Vec3 o = c + facing_ * w - facing_ * inset;
        const Vec3 lower = o - rise;
        const Vec3 upper = o + rise;
        // Speed lengthens the front reach and shortens the back one. With a base of 0.3, an inset
        // of 0.2 and a speed reach of 0.1, front rays are 0.4 long and end 0.2 past the face,
        // while back rays of 0.2 end on the face. The extra length lets a fast controller meet a
        // wall before passing into it.
        const float length = baseLength + speedReach;
        for (int i = n - 1; i >= 0 && !front.found; --i) {
            SideWall candidate;
            if (!SideHit(ECL_FRONT, SpreadPoint(lower, upper, i, n), facing_, length, candidate)) continue;
            if (!SideWallSeen(candidate, false)) continue;
            const float angle = UnsignedAngle(candidate.hit.normal, upVector_);
            // Kept even when the slope is walkable and the row goes on, so it holds the angle of
            // the last ray that passed the sight test. A wall's normal stands at 90 degrees to up,
            // a floor's at 0.
            state_.LateralSlopeAngle = angle;
            if (angle <= maxSlope) continue;

            (md < 0 ? state_.IsCollidingLeft : state_.IsCollidingRight) = true;
            state_.SlopeAngleOK = false;
            candidate.found = true;
            const float bounce = md * CollideSidesBounce * std::abs(speed_.x);
            float v = -bounce;
            float unused = 0;
            ClassifySideWall(ECL_FRONT, candidate, true, squeezeSpeed, v, unused);

            if (isPlatform_) {
                // A closing wall overrides the platform's move, and another controller adjusts it.
                // A plain wall stops it unless it is being pushed the other way, otherwise the
                // platform could not be pulled off the wall; no push at all gives a dot of 0 and
                // also stops it.
                if (frontPathMovementBounce_) {
                    newPosition_.x = v * dt;
                    speed_.x = 0;
                } else if (candidate.controller) {
                    newPosition_.x += v * dt;
                    speed_.x = v + speed_.x;
                } else {
                    Vec3 pushing =
                        forcesApplied_.x > 0 ? camRight : (forcesApplied_.x < 0 ? -camRight : Vec3(0));
                    if (glm::dot(pushing, facing_) >= 0) {
                        newPosition_.x = v * dt;
                        speed_.x = 0;
                    }
                }
            } else {
                CustomWindZone* wind =
                    windZoneRefCount_ > 0 ? controller_links::GetWindZone(WindZone) : nullptr;
                // With unit vectors, a dot above 0.9 means within about 26 degrees of the walking
                // axis, in either direction. In that case the x displacement and speed survive the
                // wall.
                const bool windAlong = wind && std::abs(glm::dot(controller_links::WindForceDir(wind),
                                                                 rightVector_)) > kWindAlongWalk;
                if (!windAlong) {
                    newPosition_.x = v * dt;
                    speed_.x = 0;
                }
            }
            RecordContact(candidate.hit);
            front = candidate;
        }
    }
    if (isPlayer_) {
        if (front.found && front.perspective) {
            PseudoPerspective::LockPPColliderFor(&Object(), front.perspective);
            collidingSide_ = front.perspective;
        } else if (front.found) {
            collidingSide_ = nullptr;
        } else {
            PseudoPerspective::UnlockPPColliderFor(&Object());
            collidingSide_ = nullptr;
        }
    }
    state_.IsCollidingFront = front.found;

    // Back row: its reach shrinks with speed.
    SideWall back;
    {
        const Vec3 o = c - facing_ * w + facing_ * inset;
        const Vec3 lower = o - rise;
        const Vec3 upper = o + rise;
        const float length = baseLength - speedReach;
        for (int i = n - 1; i >= 0 && !back.found && length > 0; --i) {
            SideWall candidate;
            if (!SideHit(ECL_BACK, SpreadPoint(lower, upper, i, n), -facing_, length, candidate)) continue;
            if (!SideWallSeen(candidate, true)) continue;
            if (UnsignedAngle(candidate.hit.normal, upVector_) <= maxSlope) continue;
            candidate.found = true;
            float push = md * CollideSidesBounce * std::abs(speed_.x);
            float unused = 0;
            ClassifySideWall(ECL_BACK, candidate, false, squeezeSpeed, unused, push);
            Vec3 pushing = forcesApplied_.x > 0 ? camRight : (forcesApplied_.x < 0 ? -camRight : Vec3(0));
            // A platform faces by currentSpeed_, so a push can point at the wall behind it. Such a
            // push into a solid wall that is not a controller is stopped; in the other cases the
            // wall's own push is added to the move.
            if (candidate.solid && !candidate.solidByController && isPlatform_ && forcesApplied_.x != 0 &&
                glm::dot(pushing, facing_) < 0) {
                newPosition_.x = 0;
                speed_.x = 0;
            } else {
                newPosition_.x += push * dt;
            }
            RecordContact(candidate.hit);
            back = candidate;
        }
    }
    state_.IsCollidingBack = back.found;

    // Two walls at rest do not squeeze, as squeezeSpeed must be non-zero. Squeezing is preferred
    // when both it and destruction are allowed, and the planned move is dropped on both axes.
    if (front.solid && back.solid && front.found && back.found && squeezeSpeed != Vec3(0)) {
        newPosition_ = Vec2(0);
        if (AllowSqueeze) {
            SqueezeHorizontal(squeezeSpeed);
        } else if (AllowDestruction) {
            RigidDestruction();
        }
    }

    if (front.found || back.found) {
        // When a front wall drives the controller back, the slots follow that motion instead of
        // the facing: the back wall is stored as ECL_FRONT and the front wall as ECL_BACK. A side
        // without a wall leaves its slot as it was.
        SideWall* toFront = frontPathMovementBounce_ ? &back : &front;
        SideWall* toBack = frontPathMovementBounce_ ? &front : &back;
        auto store = [&](eCollidingLocation location, const SideWall& wall) {
            if (!wall.found) return;
            sCollidingObject& slot = collidingObjects_[location];
            slot.gameObject = wall.object;
            slot.controller = wall.controller;
            slot.pathMovement = wall.mover;
            slot.pPerspective = wall.perspective;
            slot.location = location;
        };
        store(ECL_FRONT, *toFront);
        store(ECL_BACK, *toBack);
    }

    CastDepthRows(box, h, squeezeSpeed);
}

void QuilloController::CastDepthRows(const Bounds& box, float h, Vec3& squeezeSpeed) {
    const int n = NumberOfHorizontalRays;
    const float dt = Time::DeltaTime();
    const Vec3 c = box.Center();
    const Vec3 ext = box.Extents();
    const float depthHalf = glm::dot(ext, fwdVectorAbs_);
    const float length = std::min(depthHalf, frontBackCheckSidesRayLength_);
    const float inset = std::min(depthHalf, frontBackCheckSidesRayOffset_);
    const Vec3 rise = upVector_ * (h - ObstacleHeightTolerance);
    const float maxSlope = Parameters().MaximumSlopeAngle;
    LevelManager* level = LevelManager::Instance();

    auto row = [&](eCollidingLocation location, Vec3 origin, Vec3 direction, bool& flag) -> SideWall {
        SideWall wall;
        flag = false;
        for (int i = n - 1; i >= 0; --i) {
            const int count = CastAll(SpreadPoint(origin - rise, origin + rise, i, n), direction, length,
                                      FarNearMask, location == ECL_NEAR ? kNearRayColor : kSideRayColor);
            const RaycastHit* best = nullptr;
            for (int k = 0; k < count; ++k) {
                const RaycastHit& hit = hitResults_[k];
                if (hit.collider && hit.distance >= 0 && (!best || hit.distance < best->distance))
                    best = &hit;
            }
            // Each ray is judged by its nearest hit alone; if that is a walkable slope, the next
            // ray down is tried rather than a farther hit.
            if (!best || UnsignedAngle(best->normal, upVector_) <= maxSlope) continue;
            wall.found = true;
            wall.hit = *best;
            wall.object = best->transform ? &best->transform->Object() : &best->collider->Object();
            break;
        }
        if (!wall.found) return wall;

        sCollidingObject& slot = collidingObjects_[location];
        const bool known = slot.gameObject.Get() == wall.object;
        wall.mover =
            known ? slot.pathMovement.Get() : (level ? level->GetPathMovement(wall.object) : nullptr);
        if (!wall.mover) {
            wall.controller = known ? slot.controller.Get() : GetController(&wall.object->GetTransform());
            if (wall.controller == this) wall.controller = nullptr;
        }
        // The far wall closes in when it moves toward the camera, the near one when it moves away.
        const Vec3 closing = location == ECL_FAR ? -camFwd_ : camFwd_;
        // The sign turns the closing speed into a shift along camFwd_. A far wall coming at 2 in a
        // 0.02 second step adds -0.04, a near wall doing the same adds 0.04, and the two cancel.
        // The sum is a distance, which EveryFrame adds without another dt.
        const float sign = location == ECL_FAR ? -1.0f : 1.0f;
        if (wall.mover) {
            const float k = glm::dot(closing, wall.mover->CurrentSpeed());
            if (k > 0) {
                nearFarForce_ += sign * k * dt;
                squeezeSpeed = wall.mover->CurrentSpeed();
                wall.solid = true;
            }
        } else if (QuilloController* other = wall.controller) {
            if (other->IsPlatform()) {
                const float k = glm::dot(closing, other->CurrentSpeed());
                if (k > 0) {
                    nearFarForce_ += sign * k * dt;
                    squeezeSpeed = other->CurrentSpeed();
                    wall.solid = true;
                } else if (k == 0 && Squeezed(*other)) {
                    squeezeSpeed -= other->CurrentSpeed();
                    wall.solid = true;
                }
            }
        } else if (isPlatform_) {
            Rigidbody* body = known ? slot.rigidbody.Get() : nullptr;
            if (!body && wall.hit.transform) body = wall.hit.transform->Object().GetComponent<Rigidbody>();
            slot.rigidbody = body;
            wall.solid = KinematicBody(body);
        } else {
            wall.solid = true;
        }
        RecordContact(wall.hit);
        slot.gameObject = wall.object;
        slot.controller = wall.controller;
        slot.pathMovement = wall.mover;
        slot.location = location;
        flag = true;
        return wall;
    };

    // Multiplying ext by camFwd_ per component picks the face away from the camera whatever the
    // sign: with camFwd_ at (0, 0, -1) the far origin moves to lower z. Like the side rows, these
    // rays start inset inside the box.
    const SideWall far = row(ECL_FAR, c + ext * camFwd_ - camFwd_ * inset, camFwd_, state_.IsCollidingFar);
    const SideWall near =
        row(ECL_NEAR, c - ext * camFwd_ + camFwd_ * inset, -camFwd_, state_.IsCollidingNear);
    if (far.solid && near.solid && state_.IsCollidingFar && state_.IsCollidingNear) {
        newPosition_ = Vec2(0);
        if (AllowSqueeze) {
            SqueezeHorizontal(squeezeSpeed);
        } else if (AllowDestruction) {
            RigidDestruction();
        }
    }
}

}  // namespace sl
