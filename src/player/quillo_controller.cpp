/*
 * Keeps the bookkeeping of the controller: the shared list of controllers, the speeds and external
 * forces, the proxy box geometry and the record of the ground stood on. Forces change stored
 * numbers that a later movement step can use. The ground is held as an object plus the components
 * found on it, in a current and a previous set; SetStandingOn and SetStandingOnPrev copy between
 * the two sets to spare lookups. References to other objects are read through Get, and callers
 * must expect null from most accessors.
 */
#include "player/quillo_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "level/check_point_direction.h"
#include "mechanisms/path/path_movement.h"
#include "mechanisms/wind/custom_wind_zone.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/controller_links.h"

namespace sl {

namespace {
// Both are shared by all controllers, not held per instance. The counter starts at 1.
RunWide<int> sGlobalId(1);
RunWide<std::vector<Ref<QuilloController>>> sControllers;
}  // namespace

// Each string is tied to its member by hand, so a new field stays undescribed until it gets an
// entry here, and renaming a member doesn't change its string.
void QuilloControllerParameters::Describe(StructInfo<QuilloControllerParameters>& info) {
    using P = QuilloControllerParameters;
    info.Field("MaxVelocity", &P::MaxVelocity)
        .Field("MaximumSlopeAngle", &P::MaximumSlopeAngle)
        .Field("Gravity", &P::Gravity)
        .Field("SpeedAccelerationOnGround", &P::SpeedAccelerationOnGround)
        .Field("SpeedAccelerationInAir", &P::SpeedAccelerationInAir)
        .Field("PhysicsInteraction", &P::PhysicsInteraction)
        .Field("PhysicsPushForce", &P::PhysicsPushForce)
        .Field("VelocityDirect", &P::VelocityDirect)
        .Field("DrawRaycastsGizmos", &P::DrawRaycastsGizmos)
        .Field("SlopeAngleSpeedFactor", &P::SlopeAngleSpeedFactor);
}

// CollideWithMirrorWorld goes through its getter and setter because its storage is a private
// field, unlike the public settings above it. SetVectors has two overloads, so the cast is needed
// to pick the one without arguments; the bare name would be ambiguous.
void QuilloController::Describe(TypeInfo<QuilloController>& type) {
    using C = QuilloController;
    type.Field("DefaultParameters", &C::DefaultParameters)
        .Field("PlatformMask", &C::PlatformMask)
        .Field("MovingPlatformMask", &C::MovingPlatformMask)
        .Field("OneWayPlatformMask", &C::OneWayPlatformMask)
        .Field("MovingOneWayPlatformMask", &C::MovingOneWayPlatformMask)
        .Field("FarNearMask", &C::FarNearMask)
        .Field("StompableMask", &C::StompableMask)
        .Field("PlatformMirrorMask", &C::PlatformMirrorMask)
        .Field("Ch4PlatformsMask", &C::Ch4PlatformsMask)
        .Field("Ch4PlatformsMirrorMask", &C::Ch4PlatformsMirrorMask)
        .Field("OcclusionCheckMask", &C::OcclusionCheckMask)
        .Field("UpwardHeightTolerance", &C::UpwardHeightTolerance)
        .Field("NumberOfHorizontalRays", &C::NumberOfHorizontalRays)
        .Field("NumberOfVerticalRays", &C::NumberOfVerticalRays)
        .Field("RayOffset", &C::RayOffset)
        .Field("CheckBelowRayOffset", &C::CheckBelowRayOffset)
        .Field("CheckBelowRayLength", &C::CheckBelowRayLength)
        .Field("CheckAboveRayOffset", &C::CheckAboveRayOffset)
        .Field("CheckAboveRayLength", &C::CheckAboveRayLength)
        .Field("CheckSidesRayOffset", &C::CheckSidesRayOffset)
        .Field("CheckSidesRayLength", &C::CheckSidesRayLength)
        .Field("SidesRaySpeedScale", &C::SidesRaySpeedScale)
        .Field("CheckBelowXExtentScale", &C::CheckBelowXExtentScale)
        .Field("BelowXExtentSpeedScale", &C::BelowXExtentSpeedScale)
        .Field("ForceDisableWhenInvisible", &C::ForceDisableWhenInvisible)
        .Field("ObstacleHeightTolerance", &C::ObstacleHeightTolerance)
        .Field("ObstacleWidthRatio", &C::ObstacleWidthRatio)
        .Field("SlipSlopeAngleThreshold", &C::SlipSlopeAngleThreshold)
        .Field("CollideSidesBounce", &C::CollideSidesBounce)
        .Field("RotateWithCamera", &C::RotateWithCamera)
        .Field("CenterAxisWhenOnPlatform", &C::CenterAxisWhenOnPlatform)
        .Field("AvoidHoleSpeedThreshold", &C::AvoidHoleSpeedThreshold)
        .Field("AvoidHoleMoveForce", &C::AvoidHoleMoveForce)
        .Field("AvoidHoleRayLength", &C::AvoidHoleRayLength)
        .Field("RestorePlayerMoveDelay", &C::RestorePlayerMoveDelay)
        .Field("AllowSqueeze", &C::AllowSqueeze)
        .Field("AllowSqueezeRestore", &C::AllowSqueezeRestore)
        .Field("SqueezeDieScaleRatio", &C::SqueezeDieScaleRatio)
        .Field("SqueezeScaleMultiplier", &C::SqueezeScaleMultiplier)
        .Field("SqueezeRestoreCurve", &C::SqueezeRestoreCurve)
        .Field("AllowDestruction", &C::AllowDestruction)
        .Field("DestructionDruation", &C::DestructionDruation)
        .Field("DestructionClr", &C::DestructionClr)
        .Field("DestructionEffect", &C::DestructionEffect)
        .Field("DestructionSfx", &C::DestructionSfx)
        .Field("StopPathmovement", &C::StopPathmovement)
        .Field("CheckMethodForNonChr", &C::CheckMethodForNonChr)
        .Field("IsLocked", &C::IsLocked)
        .Field("AlwaysUpdate", &C::AlwaysUpdate)
        .Field("PhysicalUpdate", &C::PhysicalUpdate)
        .Field("ForceChangeWhenOnPrev", &C::ForceChangeWhenOnPrev)
        .Field("FixedGrounded", &C::FixedGrounded)
        .Field("WindZone", &C::WindZone)
        .Property("CollideWithMirrorWorld", &C::CollideWithMirrorWorld, &C::SetCollideWithMirrorWorld)
        .Operation("CollisionsOn", &C::CollisionsOn)
        .Operation("CollisionsOff", &C::CollisionsOff)
        .Operation("CollisionsOffWithOneWayPlatforms", &C::CollisionsOffWithOneWayPlatforms)
        .Operation("CollisionsOffWithMovingPlatforms", &C::CollisionsOffWithMovingPlatforms)
        .Operation("ResetParameters", &C::ResetParameters)
        .Operation("SlowFall", &C::SlowFall)
        .Operation("GravityActive", &C::GravityActive)
        .Operation("ResetColliderSize", &C::ResetColliderSize)
        .Operation("SetVectors", static_cast<void (C::*)()>(&C::SetVectors))
        .Operation("SetHorizontalForce", &C::SetHorizontalForce)
        .Operation("SetVerticalForce", &C::SetVerticalForce)
        .Operation("ReleasePull", &C::ReleasePull);
}

// The description of SurfaceModifier lives here and not beside a controller field, so a field
// added to that type needs an entry in this chain.
void SurfaceModifier::Describe(TypeInfo<SurfaceModifier>& type) {
    type.Field("Friction", &SurfaceModifier::Friction)
        .Field("AddedForce", &SurfaceModifier::AddedForce)
        .Field("xaSwitchRun", &SurfaceModifier::xaSwitchRun)
        .Field("xaSwitchLand", &SurfaceModifier::xaSwitchLand)
        .Field("xaSwitchClimb", &SurfaceModifier::xaSwitchClimb);
}

// The hit buffer is resized, not just reserved, so its 100 elements exist and can be written by
// index. The other two lists start empty and only get capacity: six entries for pmTmpList_, one
// per side slot, and 100 for the contacts.
QuilloController::QuilloController() {
    hitResults_.resize(kHitBufferSize);
    pmTmpList_.reserve(collidingObjects_.size());
    contactList_.reserve(kHitBufferSize);
}

QuilloController::~QuilloController() = default;

// Registry.

void QuilloController::AddController(QuilloController* controller) {
    if (!controller) return;
    auto& list = *sControllers;
    Ref<QuilloController> ref(controller);
    // A controller already listed is not added again, so repeated calls leave one entry and a
    // single removal is enough.
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

void QuilloController::RemoveController(QuilloController* controller) {
    auto& list = *sControllers;
    Ref<QuilloController> ref(controller);
    // std::remove only shifts the kept entries forward; erase then cuts off the tail. The order of
    // the others is kept, and a controller that isn't listed changes nothing.
    list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}

// Only the list is emptied: the controllers themselves live on and the name counter keeps its
// value. Until they are added again, GetController finds them through its component lookup.
void QuilloController::ResetAllControllers() {
    sControllers->clear();
}

// Walks the list first and compares transforms by address, skipping entries whose controller is
// gone. The component lookup at the end covers controllers that are not listed, so a result
// doesn't prove that the controller is in the list.
QuilloController* QuilloController::GetController(Transform* tm) {
    if (!tm) return nullptr;
    for (const Ref<QuilloController>& ref : *sControllers) {
        QuilloController* c = ref.Get();
        if (c && &c->GetTransform() == tm) return c;
    }
    return tm->Object().GetComponent<QuilloController>();
}

// Hands out the list itself, not a copy. Adding or removing controllers during a loop over it can
// invalidate the loop's iterators, and entries may be empty, so check Get before use.
const std::vector<Ref<QuilloController>>& QuilloController::Controllers() {
    return *sControllers;
}

int QuilloController::GlobalId() {
    return *sGlobalId;
}

// Returns a reference so that the caller can advance the shared counter; the call alone doesn't
// change it.
int& QuilloController::NextGlobalId() {
    return *sGlobalId;
}

// Force operations.

void QuilloController::SetForce(Vec2 force) {
    speed_ = force;
    externalForce_ = force;
}

void QuilloController::SetHorizontalForce(float x) {
    speed_.x = x;
    externalForce_.x = x;
}

void QuilloController::SetVerticalForce(float y) {
    speed_.y = y;
    externalForce_.y = y;
}

// The third axis has its own pair of floats, because speed_ and externalForce_ hold just two
// components. SetForce and AddForce therefore leave it alone.
void QuilloController::SetBiHorizontalForce(float x) {
    speedBiX_ = x;
    externalForceBiX_ = x;
}

void QuilloController::AddForce(Vec2 force) {
    speed_ += force;
    externalForce_ += force;
}

// Without the flag, or without a Rigidbody, the value passes unchanged. A value of 6 on a body of
// mass 2 gives 3.
float QuilloController::ByMass(float value, bool mass) {
    if (!mass) return value;
    Rigidbody* body = Rb();
    return body ? value / body->Mass() : value;
}

// Mass scales only the speed; the external force gathers the full amount. Adding 6 with the flag
// set on a body of mass 2 raises speed_.x by 3 and externalForce_.x by 6. The vertical and
// third-axis versions follow the same rule.
void QuilloController::AddHorizontalForce(float x, bool mass) {
    speed_.x += ByMass(x, mass);
    externalForce_.x += x;
}

void QuilloController::AddVerticalForce(float y, bool mass) {
    speed_.y += ByMass(y, mass);
    externalForce_.y += y;
}

void QuilloController::AddBiHorizontalForce(float x, bool mass) {
    speedBiX_ += ByMass(x, mass);
    externalForceBiX_ += x;
}

// Properties.

Rigidbody* QuilloController::Rb() {
    if (!rb_) rb_ = Object().GetComponent<Rigidbody>();
    return rb_.Get();
}

BoxCollider* QuilloController::ColliderSelf() const {
    return boxCollider_.Get();
}

BoxCollider* QuilloController::ColliderProxy() const {
    return boxColliderProxy_.Get();
}

Collider* QuilloController::StandOnColliderProxy() const {
    return standOnCollider_.Get();
}

Renderer* QuilloController::MyRenderer() const {
    return renderer_.Get();
}

PseudoPerspective* QuilloController::CollidingSide() const {
    return collidingSide_.Get();
}
void QuilloController::SetCollidingSide(PseudoPerspective* side) {
    collidingSide_ = side;
}
// The platform is stored as its scene object and turned back into a transform on reading, so an
// empty reference gives null.
Transform* QuilloController::PortalPlatform() const {
    SceneObject* object = portalPlatform_.Get();
    return object ? &object->GetTransform() : nullptr;
}
void QuilloController::SetPortalPlatform(Transform* platform) {
    portalPlatform_ = platform ? &platform->Object() : nullptr;
}

QuilloController* QuilloController::MovingController() const {
    return movingController_.Get();
}

// Only drops this side's reference; the other controller is not told.
void QuilloController::ReleasePull() {
    pullController_ = nullptr;
}

QuilloController* QuilloController::GetPullController() const {
    return pullController_.Get();
}

// The height belongs to this collider, so both are replaced in one call. Before the first call the
// height is the lowest float, which is below any real ground.
void QuilloController::SetStandOnInfo(Collider* collider, float height) {
    standOnCollider_ = collider;
    standOnHeight_ = height;
}

// Scales the local centre by the object's own scale, component by component. The result is an
// offset without the object's position or rotation; for a world point use ColliderPosition.
// Without a proxy it is zero.
Vec3 QuilloController::ColliderCenter() const {
    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!proxy) return Vec3(0);
    return GetTransform().LocalScale() * proxy->Center();
}

Vec3 QuilloController::ColliderSize() const {
    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!proxy) return Vec3(0);
    return GetTransform().LocalScale() * proxy->Size();
}

// Takes the world centre of the proxy's bounds, or the object's own position when there is no
// proxy, so callers get a usable point either way.
Vec3 QuilloController::ColliderPosition() const {
    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!proxy) return GetTransform().Position();
    return proxy->Bounds().Center();
}

// Multiplying by upAxisAbs_ keeps only the half-height along the up axis. With up (0, 1, 0),
// extents (0.5, 1, 0.5) and a centre at y 3, the bottom is at y 2 and the top, by the mirrored
// sum, at y 4. Without a proxy, or while upAxisAbs_ still has its initial zero, both return
// ColliderPosition.
Vec3 QuilloController::BottomPosition() const {
    BoxCollider* proxy = boxColliderProxy_.Get();
    Vec3 extents = proxy ? proxy->Bounds().Extents() : Vec3(0);
    return ColliderPosition() - extents * upAxisAbs_;
}

Vec3 QuilloController::TopPosition() const {
    BoxCollider* proxy = boxColliderProxy_.Get();
    Vec3 extents = proxy ? proxy->Bounds().Extents() : Vec3(0);
    return ColliderPosition() + extents * upAxisAbs_;
}

// The state record.

void QuilloControllerState::Reset() {
    IsCollidingRight = IsCollidingLeft = IsCollidingFront = IsCollidingBack = false;
    IsCollidingNear = IsCollidingFar = IsCollidingAbove = IsCollidingBelow = false;
    LateralSlopeAngle = 0;
    JustGotGrounded = false;
    IsHitStompable = false;
    IsFalling = true;
    SlopeAngleOK = true;
}

std::string QuilloControllerState::ToString() const {
    // The values fill the placeholders by position, so a field added to the text needs its
    // argument at the same place in the list.
    return fmt::format(
        "right {} left {} front {} back {} near {} far {} above {} below {} lateral slope {} below slope {} "
        "slope ok {} moving platform {} falling {} was grounded {} was at ceiling {} just grounded {} "
        "stompable {} moving controller {}",
        IsCollidingRight, IsCollidingLeft, IsCollidingFront, IsCollidingBack, IsCollidingNear, IsCollidingFar,
        IsCollidingAbove, IsCollidingBelow, LateralSlopeAngle, BelowSlopeAngle, SlopeAngleOK,
        OnAMovingPlatform, IsFalling, WasGroundedLastFrame, WasTouchingTheCeilingLastFrame, JustGotGrounded,
        IsHitStompable, OnAMovingController);
}

// What the controller stands on, with the components it asks about cached.

void QuilloController::SetStandingOn(SceneObject* object) {
    if (!object) {
        standingOn_ = nullptr;
        standingOnPerpective_ = nullptr;
        standingOnPathMovement_ = nullptr;
        standingOnController_ = nullptr;
        controller_links::AssignMarker(standingOnCheckPointDirection_, nullptr);
        standingOnSurfaceModifier_ = nullptr;
        return;
    }
    // Coming back to the previous ground costs no lookup. For example, after SetStandingOnPrev(A)
    // while A is the ground, a step with null and then A again restores A's components from the
    // previous set.
    if (object == standingOnPrev_.Get()) {
        standingOn_ = object;
        standingOnPerpective_ = standingOnPerpectivePrev_;
        standingOnPathMovement_ = standingOnPathMovementPrev_;
        standingOnController_ = standingOnControllerPrev_;
        standingOnCheckPointDirection_ = standingOnCheckPointDirectionPrev_;
        standingOnSurfaceModifier_ = standingOnSurfaceModifierPrev_;
        return;
    }
    standingOn_ = object;
    PseudoPerspective* pp = nullptr;
    auto& dict = *PseudoPerspective::sPseudoPerspectiveDict;
    // The shared dictionary is tried first; the component search runs only when it has no entry
    // for the object or the entry is empty.
    if (auto it = dict.find(Ref<SceneObject>(object)); it != dict.end()) pp = it->second.Get();
    if (!pp) pp = object->GetComponent<PseudoPerspective>();
    standingOnPerpective_ = pp;
    // A projection component already knows its sibling components, so its links are taken as they
    // are. A null link is not followed by a search on the object; the searches below run only when
    // there is no projection at all.
    if (pp) {
        standingOnPathMovement_ = pp->MyPathmovement();
        standingOnController_ = pp->MyController();
        controller_links::AssignMarker(standingOnCheckPointDirection_, pp->MyCheckPointDirection());
        standingOnSurfaceModifier_ = pp->MySurfaceModifier();
    } else {
        standingOnPathMovement_ = object->GetComponent<PathMovement>();
        standingOnController_ = object->GetComponent<QuilloController>();
        controller_links::AssignMarker(standingOnCheckPointDirection_,
                                       controller_links::CheckPointDirectionOn(*object));
        standingOnSurfaceModifier_ = object->GetComponent<SurfaceModifier>();
    }
}

SceneObject* QuilloController::StandingOn() const {
    return standingOn_.Get();
}

// The accessors for the current ground test standingOn_ first, so a component left in the cache is
// not reported once the ground is gone.
PseudoPerspective* QuilloController::StandingOnPerpective() const {
    return standingOn_ ? standingOnPerpective_.Get() : nullptr;
}

PathMovement* QuilloController::StandingOnPathMovement() const {
    return standingOn_ ? standingOnPathMovement_.Get() : nullptr;
}

QuilloController* QuilloController::StandingOnController() const {
    return standingOn_ ? standingOnController_.Get() : nullptr;
}

CheckPointDirection* QuilloController::StandingOnCheckPointDirection() const {
    return standingOn_ ? controller_links::GetMarker(standingOnCheckPointDirection_) : nullptr;
}

SurfaceModifier* QuilloController::StandingOnSurfaceModifier() const {
    return standingOn_ ? standingOnSurfaceModifier_.Get() : nullptr;
}

SceneObject* QuilloController::StandingOnPrev() const {
    return standingOnPrev_.Get();
}

// Call it while the object is still the current ground: only then are the cached components at
// hand to be copied. Calling SetStandingOn with the next ground first would replace them. Null
// clears the whole previous set.
void QuilloController::SetStandingOnPrev(SceneObject* object) {
    standingOnPrev_ = object;
    if (!object) {
        standingOnPerpectivePrev_ = nullptr;
        standingOnPathMovementPrev_ = nullptr;
        standingOnControllerPrev_ = nullptr;
        controller_links::AssignMarker(standingOnCheckPointDirectionPrev_, nullptr);
        standingOnSurfaceModifierPrev_ = nullptr;
    } else if (object == standingOn_.Get()) {
        standingOnPerpectivePrev_ = standingOnPerpective_;
        standingOnPathMovementPrev_ = standingOnPathMovement_;
        standingOnControllerPrev_ = standingOnController_;
        standingOnCheckPointDirectionPrev_ = standingOnCheckPointDirection_;
        standingOnSurfaceModifierPrev_ = standingOnSurfaceModifier_;
    }
}

// Unlike the accessor for the current ground, this one returns the cached component without
// testing the ground object first.
PseudoPerspective* QuilloController::StandingOnPerpectivePrev() const {
    return standingOnPerpectivePrev_.Get();
}

PathMovement* QuilloController::MovingPlatform() const {
    return movingPlatform_.Get();
}

Ladder* QuilloController::LadderColliding() const {
    return controller_links::GetLadder(ladderColliding_);
}

void QuilloController::SetLadderColliding(Ladder* ladder) {
    controller_links::AssignLadder(ladderColliding_, ladder);
}

// In the air the answer is false. On the ground a projection component has the last word, and the
// layer is consulted only when there is none, so an object on the PlatformsMirror layer whose
// projection says it is not mirrored counts as unmirrored.
bool QuilloController::InMirrorSpace() const {
    SceneObject* ground = standingOn_.Get();
    if (!ground) return false;
    if (PseudoPerspective* pp = standingOnPerpective_.Get()) return pp->IsMirrored();
    return ground->Layer() == Engine::Current().Layers().Index("PlatformsMirror");
}

}  // namespace sl
