/*
 * Runs a controller's life outside its movement step: set-up on waking, resets on enabling and
 * disabling, freezing during camera turns, collision switches, culling and death by touch. A
 * camera turn saves speeds, external forces and gravity and clears the platform mask. While
 * updateEnable_ is false those saved values are waiting, and they return either when the camera
 * direction changes or when the controller is next enabled. PlatformMask is the live mask and
 * platformMaskSave_ the copy taken on waking, which each restore goes back to.
 */
#include <limits>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/log.h"
#include "player/character_behavior.h"
#include "player/controller_links.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
// lowest() is the most negative float, so no finite height lies below it; min() would be the
// smallest positive normal value instead.
constexpr float kLowestHeight = std::numeric_limits<float>::lowest();
/// Start of the head-room ray above the own box's bottom.
constexpr float kHeadRoomLift = 0.0005f;

int LayerIndex(std::string_view name) {
    return Engine::Current().Layers().Index(name);
}
}  // namespace

// Creation.

void QuilloController::OnWake() {
    SceneObject& object = Object();
    // A reference into the shared counter, so the increment after renaming gives the next
    // controller another suffix: with the counter at 7, an object named "A" becomes "A_7" and the
    // counter moves to 8.
    int& id = NextGlobalId();
    object.SetName(object.Name() + "_" + std::to_string(id));
    ++id;

    if (LevelManager* level = LevelManager::Instance()) {
        level->OnLevelStart.Add(this, &QuilloController::OnLevelStart);
        level->OnPlayerRespawn.Add(this, &QuilloController::OnPlayerRespawn);
    }

    boxCollider_ = object.GetComponent<BoxCollider>();
    renderer_ = object.GetComponentInChildren<Renderer>(true);

    SceneObject* proxy = object.FindChild("Proxy");
    if (!proxy) {
        proxy = &Engine::Current().CreateObject("Proxy", object.GetScene());
        proxy->GetTransform().SetPosition(Vec3(0));
        proxy->GetTransform().SetLocalScale(Vec3(1));
        proxy->SetParent(&object, false);
    }
    // An index below 0 means the layer is not defined; the proxy then keeps the layer it has.
    if (int layer = LayerIndex("ChrProxy"); layer >= 0) proxy->SetLayer(layer);
    BoxCollider* proxyBox = proxy->GetComponent<BoxCollider>();
    if (!proxyBox) proxyBox = &proxy->AddComponent<BoxCollider>();
    boxColliderProxy_ = proxyBox;
    if (BoxCollider* own = boxCollider_.Get()) {
        proxyBox->SetCenter(own->Center());
        proxyBox->SetSize(own->Size());
    }
    proxyBox->SetIsTrigger(true);

    isPlayer_ = object.CompareTag("Player");
    isPlatform_ = object.Layer() == LayerIndex("Platforms");
    if (!isPlatform_) isItem_ = object.Layer() == LayerIndex("Item");

    Rb();
    if (Camera* cam = Camera::Main()) {
        camFollower_ = cam->Object().GetComponent<FollowTarget>();
        camTouchOrbit_ = cam->Object().GetComponent<TouchOrbit>();
    }

    // These originals are the baseline that ResizeCollider computes from and ResetColliderSize
    // returns to. Without an own box they come from the proxy, so both calls still have a size to
    // work with.
    if (BoxCollider* own = boxCollider_.Get()) {
        originalColliderSize_ = own->Size();
        originalColliderOffset_ = own->Center();
    } else {
        log::Warn("{} has no box collider; its proxy keeps a unit box", object.Path());
        originalColliderSize_ = proxyBox->Size();
        originalColliderOffset_ = proxyBox->Center();
    }
    originalLocalScale_ = GetTransform().LocalScale();
    frontBackCheckSidesRayOffset_ = CheckSidesRayOffset;
    frontBackCheckSidesRayLength_ = CheckSidesRayLength;
    aboveCheckRayOffset_ = CheckAboveRayOffset;
    aboveCheckRayLength_ = CheckAboveRayLength;
    belowCheckRayOffset_ = CheckBelowRayOffset;
    belowCheckRayLength_ = CheckBelowRayLength;

    if (originalColliderOffset_.x != 0) {
        log::Warn(
            "The boxcollider for {} should have an x offset set to zero. Right now this may cause issues "
            "when you change direction close to a wall.",
            object.Name());
    }

    contactList_.clear();
    state_.Reset();
    // CollisionsOn restores this copy, so a change made to PlatformMask after waking lasts only
    // until the next restore.
    platformMaskSave_ = PlatformMask;
    SetRaysParameters();
    SetVectors();

    // Under update culling everyone but the player starts disabled and waits for OnBecameVisible.
    if (!isPlayer_) {
        LevelManager* level = LevelManager::Instance();
        if (level && level->UseUpdateCulling) SetEnabled(false);
    }

    behavior_ = object.GetComponent<CharacterBehavior>();
    // An empty mask selects the default, the Platforms layer alone: at index 8 the shift gives the
    // single bit 256. If that layer is undefined too, occlusionCheckMask_ keeps the value it had.
    if (OcclusionCheckMask.bits != 0) {
        occlusionCheckMask_ = OcclusionCheckMask;
    } else if (int platforms = LayerIndex("Platforms"); platforms >= 0) {
        occlusionCheckMask_ = LayerMask{1u << platforms};
    }
}

void QuilloController::OnEnable() {
    if (Camera* cam = Camera::Main()) {
        if (!orbit_) orbit_ = cam->Object().GetComponent<TouchOrbit>();
        // orbitHooked_ keeps a repeated enable from adding the handlers a second time; OnDisable
        // clears it when it removes them.
        if (TouchOrbit* orbit = orbit_.Get(); orbit && !orbitHooked_) {
            orbit->OnRotationStarted.Add(this, &QuilloController::OnCameraRotationStarted);
            orbit->OnDirChanged.Add(this, &QuilloController::OnCameraDirChanged);
            orbitHooked_ = true;
        }
    }
    // Still frozen by a camera turn that disabling cut short: OnDisable removed the handler that
    // would have thawed the controller. The mask, gravity and external forces come back here,
    // while the restored speeds are cleared again just below.
    if (!updateEnable_) {
        RestoreFrozenMotion();
        updateEnable_ = true;
    }
    if (RotateWithCamera) AlignWithCamera();
    SetVectors();
    ResetParameters(false);
    speed_ = Vec2(0);
    newPosition_ = Vec2(0);
    speedBiX_ = 0;
    EnableCollider(true);
    destructionTimer_ = -1;
    prevPosition_ = GetTransform().Position();
    AddController(this);
}

void QuilloController::OnDisable() {
    // The ground's perspective must drop this object before ResetParameters runs, because for the
    // player that call clears standingOn_ and the ground could no longer be found.
    if (SceneObject* ground = standingOn_.Get()) {
        if (PseudoPerspective* pp = ground->GetComponent<PseudoPerspective>()) pp->RemoveChr(&Object());
    }
    PseudoPerspective::RemoveMonster(&Object());
    if (TouchOrbit* orbit = orbit_.Get(); orbit && orbitHooked_) {
        orbit->OnRotationStarted.RemoveAll(*this);
        orbit->OnDirChanged.RemoveAll(*this);
    }
    orbitHooked_ = false;
    ResetParameters(false);
    speed_ = Vec2(0);
    newPosition_ = Vec2(0);
    speedBiX_ = 0;
    EnableCollider(false);
}

void QuilloController::OnDestroy() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnLevelStart.RemoveAll(*this);
        level->OnPlayerRespawn.RemoveAll(*this);
    }
}

void QuilloController::AlignWithCamera() {
    Camera* cam = Camera::Main();
    if (!cam) return;
    // While touching a ladder the controller keeps its own rotation, unless it already stands on
    // that ladder's top platform.
    if (Ladder* ladder = controller_links::GetLadder(ladderColliding_)) {
        SceneObject* top = controller_links::LadderPlatform(ladder);
        if (!top || standingOn_.Get() != top) return;
    }
    GetTransform().SetEulerAngles(cam->GetTransform().EulerAngles());
}

// Camera turns. A scripted turn may start while an orbit step runs; the second start must not
// overwrite what the first saved, and only a frozen controller is thawed.

void QuilloController::OnCameraRotationStarted() {
    if (!IsAlive() || !updateEnable_) return;
    CollisionsOff();
    speedSaved_ = speed_;
    speedBiXSaved_ = speedBiX_;
    externalForceSaved_ = externalForce_;
    externalForceBiXSaved_ = externalForceBiX_;
    speed_ = Vec2(0);
    speedBiX_ = 0;
    externalForce_ = Vec2(0);
    externalForceBiX_ = 0;
    gravityActiveSaved_ = gravityActive_;
    gravityActive_ = false;
    EnableCollider(false);
    updateEnable_ = false;
}

void QuilloController::RestoreFrozenMotion() {
    CollisionsOn();
    // Gravity switched on during the freeze stays on; otherwise the saved state returns.
    if (!gravityActive_) gravityActive_ = gravityActiveSaved_;
    speed_ = speedSaved_;
    speedBiX_ = speedBiXSaved_;
    externalForce_ = externalForceSaved_;
    externalForceBiX_ = externalForceBiXSaved_;
}

void QuilloController::OnCameraDirChanged() {
    if (!IsAlive() || updateEnable_) return;
    RestoreFrozenMotion();
    if (RotateWithCamera) AlignWithCamera();
    SetVectors();
    EnableCollider(true);
    updateEnable_ = true;
}

void QuilloController::OnLevelStart() {
    if (IsAlive()) SetVectors();
}

void QuilloController::OnPlayerRespawn() {
    if (IsAlive()) SetVectors();
}

// Collision switches. Layers are cleared as bits, so absent or shared layers and repeated calls
// leave every other layer alone.

void QuilloController::CollisionsOn() {
    PlatformMask = platformMaskSave_;
}

void QuilloController::CollisionsOff() {
    PlatformMask = LayerMask{};
}

void QuilloController::CollisionsOffWithOneWayPlatforms() {
    // Moving one-way platforms belong to both partial switches. With one-way bit 4 and moving
    // one-way bit 8, a mask of 14 becomes 2.
    PlatformMask.bits &= ~(OneWayPlatformMask.bits | MovingOneWayPlatformMask.bits);
}

void QuilloController::CollisionsOffWithMovingPlatforms() {
    PlatformMask.bits &= ~(MovingPlatformMask.bits | MovingOneWayPlatformMask.bits);
}

// The wait ends by restoring the saved mask, not the one found at the call, so when several of
// these routines overlap, the first to finish turns all collisions back on.
Routine QuilloController::DisableCollisions(float duration) {
    CollisionsOff();
    co_await Seconds(duration);
    CollisionsOn();
}

Routine QuilloController::DisableCollisionsWithOneWayPlatforms(float duration) {
    CollisionsOffWithOneWayPlatforms();
    co_await Seconds(duration);
    CollisionsOn();
}

Routine QuilloController::DisableCollisionsWithMovingPlatforms(float duration) {
    CollisionsOffWithMovingPlatforms();
    co_await Seconds(duration);
    CollisionsOn();
}

void QuilloController::ResetParameters(bool force) {
    // Holds the address of this controller's own DefaultParameters, not a copy, so later edits to
    // them take effect directly.
    overrideParameters_ = &DefaultParameters;
    // Without force, a controller other than the player keeps its record of the ground across a
    // reset, and so across disabling and enabling.
    if (isPlayer_ || force) {
        SetStandingOn(nullptr);
        SetStandingOnPrev(nullptr);
        standOnCollider_ = nullptr;
        standOnHeight_ = kLowestHeight;
    }
}

void QuilloController::SlowFall(float factor) {
    fallSlowFactor_ = factor;
}

void QuilloController::GravityActive(bool state) {
    gravityActive_ = state;
}

void QuilloController::ResizeCollider(Vec2 newSize) {
    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!proxy) return;
    proxy->SetSize(Vec3(newSize.x, newSize.y, 0));
    // Moves the centre by half the change in height so that the bottom edge stays put. With an
    // original height of 2 and centre 0, a new height of 1 gives a centre of -0.5, and the bottom
    // remains at -1.
    float c = originalColliderOffset_.y - (originalColliderSize_.y - newSize.y) / 2;
    proxy->SetCenter(Vec3(0, c, 0));
    SetRaysParameters();
}

void QuilloController::ResetColliderSize() {
    BoxCollider* proxy = boxColliderProxy_.Get();
    if (!proxy) return;
    proxy->SetSize(originalColliderSize_);
    proxy->SetCenter(originalColliderOffset_);
    SetRaysParameters();
}

bool QuilloController::CanGoBackToOriginalSize() {
    BoxCollider* proxy = boxColliderProxy_.Get();
    BoxCollider* own = boxCollider_.Get();
    if (!proxy || !own || proxy->Size() == originalColliderSize_) return false;
    Vec3 origin = own->Bounds().Min() + axis::kUp * kHeadRoomLift;
    float length = originalColliderSize_.y * GetTransform().LocalScale().y;
    RaycastHit hit;
    return CastOne(origin, axis::kUp, length, PlatformMask, hit, kSightLineColor);
}

void QuilloController::EnableCollider(bool e) {
    if (BoxCollider* proxy = boxColliderProxy_.Get()) proxy->SetEnabled(e);
    if (BoxCollider* own = boxCollider_.Get()) own->SetEnabled(e);
}

// Visibility culling.

void QuilloController::SetVisible(bool visible) {
    isVisible_ = visible;
    // Everyone but the player is listed with PseudoPerspective only while visible; the player is
    // never added or removed here.
    if (!isPlayer_) {
        if (visible) {
            PseudoPerspective::AddMonster(&Object());
        } else {
            PseudoPerspective::RemoveMonster(&Object());
        }
    }
    if (!visible && ForceDisableWhenInvisible) SetEnabled(false);
}

void QuilloController::OnBecameVisible() {
    LevelManager* level = LevelManager::Instance();
    if (isPlayer_ || !level || !level->UseUpdateCulling) return;
    SetEnabled(true);
    SetVisible(true);
}

void QuilloController::OnBecameInvisible() {
    LevelManager* level = LevelManager::Instance();
    if (isPlayer_ || !level || !level->UseUpdateCulling) return;
    SetVisible(false);
    BoxCollider* proxy = boxColliderProxy_.Get();
    // Leaving the view is not enough by itself: the controller goes on running while its proxy box
    // still touches LevelBounds. Without a proxy there is no box to test, so it is switched off.
    if (!proxy || !proxy->Bounds().Intersects(level->LevelBounds)) SetEnabled(false);
}

void QuilloController::OnWillRenderObject() {
    Camera* current = Camera::Current();
    // This only marks the controller visible and does not enable it; OnBecameVisible does both.
    if (current && current->Object().CompareTag("CullingCam")) SetVisible(true);
}

// Death by touch.

void QuilloController::OnTriggerEnter(Collider& other) {
    Kill(&other);
}

void QuilloController::Kill(Collider* collider) {
    if (isPlatform_ || !collider) return;
    SceneObject& object = collider->Object();
    // Two kinds of collider kill. One in the Volumes layer that carries the tag itself kills any
    // controller but a platform; one whose parent carries the tag kills only the controller its
    // name matches.
    if (object.Layer() == LayerIndex("Volumes") && object.CompareTag("KillOnTouch")) {
        BeKilled(&object);
        return;
    }
    SceneObject* parent = object.Parent();
    if (!parent || !parent->CompareTag("KillOnTouch")) return;
    bool named = isPlayer_ ? object.Name() == "Player" : object.Name() == Object().Name();
    if (named) BeKilled(&object);
}

void QuilloController::BeKilled(SceneObject* instigator) {
    GameManager* game = GameManager::Instance();
    if ((game && game->DisableKillOnTouch()) || isPlatform_) return;
    if (isPlayer_) {
        if (LevelManager* level = LevelManager::Instance()) level->KillPlayer(false, false);
        return;
    }
    // Without a Health on the object, or with one already at 0, Damage does nothing and the
    // controller stays as it is.
    controller_links::Damage(Object(), std::numeric_limits<std::int32_t>::max(), instigator);
}

}  // namespace sl
