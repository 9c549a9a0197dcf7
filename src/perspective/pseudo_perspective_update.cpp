/*
 * Keeps the proxy boxes of a projection object up to date and decides which walkers have one. The
 * player uses collider_, while other walkers get an entry in colliders_ through EnableColliderFor
 * or AddChr. Once a frame UpdateInternal checks the camera, the player, visibility and the
 * direction gates, then either puts the boxes back to their original shape or has CalcCollider
 * project them. A platform also treats walkers standing on it differently from those elsewhere.
 * OnEnable and OnDisable join and leave the camera's orbit events and the level's death and
 * respawn events, which steer the same update.
 */
#include <algorithm>

#include "core/level_manager.h"
#include "mechanisms/view/dynamic_object.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/projection_view.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kWalkerProxyTag = "ColliderProxy";
/// A wind zone lets heavy kinematic bodies through without a proxy.
constexpr float kHeavyBodyMass = 100;
/// `DirLimit` and `DirForbid` compare the view axis by this dot product.
constexpr float kDirGateDot = 0.9f;

const std::string& LayerName(int layer) {
    return Engine::Current().Layers().Name(layer);
}

bool IsProjectile(const SceneObject& walker) {
    return walker.CompareTag("KillOnTouch") && LayerName(walker.Layer()) == "Item";
}

// An exact comparison is enough, because a zero vector marks a gate as unset.
bool IsZero(Vec3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

/// Where the projection objects of the frame's pass read, by their places in it.
RunWide<StepAhead> sStepAhead;

/// The "DynamicObject" rule: such an object whose `MustTouch` is off leaves its standers to the
/// plain projection.
bool IsLooseDynamicObject(const SceneObject& object) {
    if (!object.CompareTag("DynamicObject")) return false;
    const DynamicObject* dynamic = object.GetComponent<DynamicObject>();
    return dynamic && !dynamic->MustTouch;
}

}  // namespace

// The result points into colliders_, so it must not be held across a push_back there.
WalkerProxy* PseudoPerspective::FindProxy(const SceneObject& walker) {
    for (WalkerProxy& p : colliders_) {
        if (p.walker.Get() == &walker) return &p;
    }
    return nullptr;
}

const WalkerProxy* PseudoPerspective::FindProxy(const SceneObject& walker) const {
    return const_cast<PseudoPerspective*>(this)->FindProxy(walker);
}

// CalcCollider asks this for platforms and leaves a locked walker's box alone; RestoreCollider
// does not ask, so resets still reach it.
bool PseudoPerspective::IsLocked(const SceneObject& walker) const {
    return std::any_of(locks_.begin(), locks_.end(),
                       [&](const Ref<SceneObject>& r) { return r.Get() == &walker; });
}

// The update.

void PseudoPerspective::OnStep() {
    StepAhead& ahead = *sStepAhead;
    ahead.Enter(Time::FrameCount(), this);
    UpdateInternal();
    // Noted after the update, so the footprint takes in the proxies and components as the update
    // left them.
    NoteFootprint(ahead);
}

// The first range ends with DirForbid, so a setting the update reads but that is declared after it
// would not be covered.
void PseudoPerspective::NoteFootprint(StepAhead& ahead) const {
    // Only what the update reads: a line asked for and not read takes cache from one that is.
    // The component through its last read setting, which lie together at its start.
    ahead.AddRange(this, std::size_t(reinterpret_cast<const char*>(&DirForbid + 1) -
                                     reinterpret_cast<const char*>(this)));
    // Its placement, which the proxies' boxes are turned into.
    ahead.AddRange(&GetTransform(), sizeof(Transform));
    // A proxy: its box's state, centre and size, and its object's state.
    auto addProxy = [&](const Ref<BoxCollider>& ref) {
        ahead.Add(ref.SlotAddress());
        if (const BoxCollider* box = ref.Get()) {
            ahead.Add(box);
            ahead.AddRange(box->ShapeAddress(), BoxCollider::kShapeBytes);
            ahead.Add(&box->Object());
        }
    };
    addProxy(collider_);
    const BoxCollider* self = colliderSelf_.Get();
    if (self && self != collider_.Get()) {
        // The own box's state (its first two lines) and the world's copy of its bounds; the
        // picture is not asked.
        ahead.Add(colliderSelf_.SlotAddress());
        ahead.AddRange(self, 2 * StepAhead::kLine);
        ahead.Add(self->BoundsAddress());
    } else {
        ahead.Add(renderer_.SlotAddress());
        if (const sl::Renderer* renderer = renderer_.Get()) ahead.AddRange(renderer, sizeof(sl::Renderer));
    }
    ahead.AddRange(colliders_.data(), colliders_.size() * sizeof(WalkerProxy));
    for (const WalkerProxy& p : colliders_) addProxy(p.box);
}

// The frame check in UpdateInternal still applies: after this frame's update has run, the call
// does nothing.
void PseudoPerspective::ForceUpdate() {
    if (Enabled()) UpdateInternal();
}

void PseudoPerspective::UpdateInternal() {
    Camera* main = ProjectionView::MainCamera();
    if (!*sFt && main) *sFt = main->GetComponent<FollowTarget>();

    const std::int64_t frame = Time::FrameCount();
    if (frameId_ == frame) return;
    // Set before the early returns below, so a frame that ends in one of them is also used up, and
    // a later call from OnDirChanged in the same frame has no effect.
    frameId_ = frame;

    // The camera may wake after this object; join its orbit as soon as it exists.
    if (!orbit_ && main && IsActiveAndEnabled()) JoinEvents();
    TouchOrbit* orbit = orbit_.Get();
    // The view axis is changing during a rotation, so the boxes hold their original shape until it
    // ends.
    if (orbit && orbit->InRotation()) {
        ResetAllToInitial();
        return;
    }
    if (!updateEnable_ || !main) return;
    if (!player_) FindPlayer();
    if (!player_) return;

    // The reset is done once, on the change to invisible; afterwards the boxes rest until
    // isVisible_ is set again.
    if (!isVisible_) {
        if (!invisible_) ResetAllToInitial();
        invisible_ = true;
        return;
    }
    invisible_ = false;

    // A mirrored object whose mirror image is not visible has its boxes switched off rather than
    // reshaped. inMirroredvisible_ records this, so each switch happens once per change.
    if (isMirrored_ && !isMirroredVisible_) {
        if (!inMirroredvisible_) SetProxiesOn(false);
        inMirroredvisible_ = true;
        return;
    }
    if (inMirroredvisible_) {
        inMirroredvisible_ = false;
        SetProxiesOn(true);
    }

    // Most objects set neither gate, and they need not turn the camera's axis.
    if (!IsZero(DirLimit) || !IsZero(DirForbid)) {
        const Vec3 forward = main->GetTransform().Forward();
        // DirLimit accepts both ways along its axis, DirForbid rejects just one. With either set
        // to (0, 0, 1), a camera facing -z gives a dot of -1: the limit passes on its absolute
        // value and the forbid does not trigger. Facing +x gives 0, which fails the limit and
        // resets the boxes.
        if ((!IsZero(DirLimit) && std::abs(glm::dot(forward, DirLimit)) < kDirGateDot) ||
            (!IsZero(DirForbid) && glm::dot(forward, DirForbid) > kDirGateDot)) {
            ResetAllToInitial();
            return;
        }
    }

    if (bPlatform_) {
        UpdatePlatform();
        return;
    }
    // The player does not project itself; its own box is stretched along the view and its walkers
    // are not processed.
    if (bChr_ && &Object() == player_.Get()) {
        RestoreCollider(collider_.Get(), false);
        return;
    }
    if (!IgnorePlayer) CalcCollider(player_.Get(), collider_.Get());
    for (WalkerProxy& p : colliders_) CalcCollider(p.walker.Get(), p.box.Get());
}

void PseudoPerspective::ResetAllToInitial() {
    RestoreCollider(collider_.Get(), true);
    for (WalkerProxy& p : colliders_) RestoreCollider(p.box.Get(), true);
}

// Changes the enabled flag of the boxes and not the active state of their objects, so a proxy put
// away by DisableColliderFor stays away.
void PseudoPerspective::SetProxiesOn(bool on) {
    if (BoxCollider* box = collider_.Get()) box->SetEnabled(on);
    for (WalkerProxy& p : colliders_) {
        if (BoxCollider* box = p.box.Get()) box->SetEnabled(on);
    }
}

// Moves the walker in height alone, to the top of the box as it is now, so the box has to be
// shaped before this is called. Empty bounds have no top and leave the walker where it is.
void PseudoPerspective::PlaceOnTop(SceneObject& walker, const BoxCollider& box) {
    const Bounds bounds = box.Bounds();
    if (bounds.IsEmpty()) return;
    Vec3 position = walker.GetTransform().Position();
    position.y = bounds.Max().y;
    walker.GetTransform().SetPosition(position);
}

void PseudoPerspective::UpdatePlatform() {
    if (!IgnorePlayer) UpdatePlayerOnPlatform();
    UpdateWalkersOnPlatform();
}

void PseudoPerspective::UpdatePlayerOnPlatform() {
    BoxCollider* box = collider_.Get();
    SceneObject* player = player_.Get();
    QuilloController* pc = playerController_.Get();
    if (!box) return;
    // Being on a ladder counts as standing too, provided the controller names this object as the
    // one it stands on.
    const bool standing =
        pc && (pc->State().IsGrounded() || pc->LadderColliding()) && pc->StandingOn() == &Object();
    if (!standing) {
        CalcCollider(player, box);
        return;
    }
    if (IsLooseDynamicObject(Object())) {
        CalcCollider(player, box);
    } else if (MustTouchPlatform) {
        FollowTarget* ft = sFt->Get();
        // With no follow target, or an enabled one without a yaw offset, the box needs no
        // projection; otherwise the player is projected as usual.
        if (!ft || (ft->Enabled() && ft->OffsetYaw == 0)) {
            RestoreCollider(box, ToOriginal);
        } else {
            // The third parameter is horizontalOnly, so with ToOriginal set the box shifts
            // sideways but keeps its real height and thickness.
            CalcCollider(player, box, ToOriginal);
        }
    } else {
        CalcCollider(player, box, ToOriginal);
        // A player on a ladder is also standing here but must not be lifted to the top, hence the
        // second check for the ground.
        if (pc->State().IsGrounded()) PlaceOnTop(*player, *box);
    }
}

void PseudoPerspective::UpdateWalkersOnPlatform() {
    // The proxies lie apart in memory: asking for all of them first lets their waits overlap.
    for (const WalkerProxy& p : colliders_) {
        if (const BoxCollider* box = p.box.Get()) __builtin_prefetch(box);
    }
    for (std::size_t k = 0; k < colliders_.size(); ++k) {
        WalkerProxy& p = colliders_[k];
        if (k + 1 < colliders_.size()) {
            if (const BoxCollider* next = colliders_[k + 1].box.Get()) __builtin_prefetch(&next->Object());
        }
        SceneObject* walker = p.walker.Get();
        BoxCollider* box = p.box.Get();
        if (!walker || !box || !walker->ActiveInHierarchy() || !box->Object().ActiveInHierarchy()) continue;
        // Entries are created without a controller, so it is looked up on first use and kept; a
        // walker that has none is asked again on each update.
        if (!p.controller) p.controller = QuilloController::GetController(&walker->GetTransform());
        QuilloController* cc = p.controller.Get();
        if (cc && cc->StandingOn() == &Object()) {
            if (IsLooseDynamicObject(Object())) {
                CalcCollider(walker, box);
            } else if (cc->IsPlatform() || MustTouchPlatform) {
                // The full projection is used just for a walker that is itself a platform, and
                // then only with CheckDepthDirWhenStandon set. Others are projected sideways.
                const bool horizontalOnly = !cc->IsPlatform() || !CheckDepthDirWhenStandon;
                CalcCollider(walker, box, horizontalOnly, false, cc);
            } else {
                // No controller is passed, so the walker's single position depth is used and not
                // the depth span of its proxy.
                CalcCollider(walker, box);
                if (cc->State().IsGrounded()) PlaceOnTop(*walker, *box);
            }
        } else {
            // Walkers standing elsewhere get the full projection; passing the controller restores
            // the original box when their depth spans overlap.
            CalcCollider(walker, box, false, IsProjectile(*walker), cc);
        }
    }
}

// Walker operations.

float PseudoPerspective::AddChr(QuilloController& controller, float height) {
    SceneObject& walker = controller.Object();
    if (!bPlatform_ || !Accepts(walker)) return height;
    if (!*sFt) {
        if (Camera* main = ProjectionView::MainCamera()) *sFt = main->GetComponent<FollowTarget>();
    }

    if (walker.CompareTag(kPlayerTag)) {
        if (BoxCollider* box = collider_.Get()) {
            if (MustTouchPlatform) {
                RestoreCollider(box, false);
            } else {
                CalcCollider(&walker, box, ToOriginal);
                PlaceOnTop(walker, *box);
            }
        }
    } else {
        WalkerProxy* proxy = FindProxy(walker);
        if (!proxy) {
            BoxCollider* box = MakeProxy(walker.Name(), kWalkerProxyTag, ProxyLayer(LayerForAddChr()));
            box->SetSize(glm::abs(sizeOriginalCollider_));
            colliders_.push_back({walker, box, nullptr});
            // The push_back may have moved the entries, so the pointer is taken from the vector
            // afterwards.
            proxy = &colliders_.back();
        }
        // A switched-off proxy and its walker are left as they are.
        BoxCollider* box = proxy->box.Get();
        if (box && box->Object().ActiveInHierarchy()) {
            if (MustTouchPlatform) {
                RestoreCollider(box, true);
            } else {
                CalcCollider(&walker, box, ToOriginal);
                PlaceOnTop(walker, *box);
            }
        }
        // Stepping on repeatedly must not add the walker twice.
        if (std::find(chrs_.begin(), chrs_.end(), Ref<SceneObject>(walker)) == chrs_.end())
            chrs_.push_back(walker);
    }

    Object().SendMessage("OnChrEnter", &controller);
    walker.SendMessage("OnCollideWithPlatform", this);
    return height;
}

void PseudoPerspective::RemoveChr(SceneObject* walker) {
    if (!walker || !bPlatform_ || !Accepts(*walker)) return;
    Object().SendMessage("OnChrLeave", walker);
    // When the player leaves, the walkers still on this platform have their boxes on the other
    // projection objects stretched along the view, and this object's own boxes stay as they are.
    if (walker->CompareTag(kPlayerTag)) {
        if (chrs_.empty()) return;
        for (std::size_t i = 0; i < sPseudoPerspectives->size(); ++i) {
            PseudoPerspective* other = (*sPseudoPerspectives)[i].Get();
            if (other && other != this) other->RestoreColliderFor(chrs_, false);
        }
        return;
    }
    // Just the standing list forgets the walker; its proxy stays in colliders_ for later use.
    std::erase_if(chrs_, [&](const Ref<SceneObject>& r) { return r.Get() == walker; });
}

// The mirrored layers carry "Proxy" before "Mirror", so appending the suffix would not produce
// their names. Other layers take it at the end, as in "Platforms" to "PlatformsProxy".
std::string PseudoPerspective::LayerForAddChr() const {
    const std::string& layer = LayerName(Object().Layer());
    if (isMirrored_ && layer == "PlatformsMirror") return "PlatformsProxyMirror";
    if (isMirrored_ && layer == "Ch4PlatformsMirror") return "Ch4PlatformsProxyMirror";
    return layer + "Proxy";
}

std::string PseudoPerspective::LayerForEnableCollider(const SceneObject& walker,
                                                      const QuilloController* controller) const {
    const std::string& layer = LayerName(Object().Layer());
    if (layer == "Item" || layer == "Water" || layer == "Volumes") return layer;
    if (controller && controller->IsPlatform()) {
        if (layer == "Platforms") return "PlatformsProxy";
        if (layer == "Ch4Platforms") return "Ch4PlatformsProxy";
        if (layer == "PlatformsMirror") return "PlatformsProxyMirror";
        if (layer == "Ch4PlatformsMirror") return "Ch4PlatformsProxyMirror";
        return layer;
    }
    // The order of the tests from here on matters: a projectile meeting "PlatformsMirror" gets the
    // mirror proxy layer, and one meeting "Ch4Platforms" gets "PlatformsProjectileProxy", because
    // the projectile test comes before the Ch4 one.
    if (layer == "PlatformsMirror") return "PlatformsProxyMirror";
    if (layer == "Ch4PlatformsMirror") return "Ch4PlatformsProxyMirror";
    if (controller) return layer + "Proxy";
    if (IsProjectile(walker)) return "PlatformsProjectileProxy";
    if (LayerName(walker.Layer()) == "MovingPlatforms") return "MovingPlatformsProxy";
    if (layer == "Ch4Platforms") return "Ch4PlatformsProxy";
    return "PlatformsProxy";
}

// Returns the walker's proxy, making it on first use, or null when this pairing of walker and
// object is not wanted. Callers must expect null.
BoxCollider* PseudoPerspective::EnableColliderFor(SceneObject* walker, bool isTrigger) {
    if (!walker) return nullptr;
    const bool isPlayer = walker->CompareTag(kPlayerTag);
    if (!isPlayer && !Accepts(*walker)) return nullptr;
    const std::string& layer = LayerName(Object().Layer());
    if (layer == "Item" && !isPlayer) return nullptr;
    if (layer == "Water" && !walker->CompareTag("Boat")) return nullptr;
    if (Object().CompareTag("WindZone")) {
        Rigidbody* body = walker->GetComponent<Rigidbody>();
        if (body && body->IsKinematic() && body->Mass() >= kHeavyBodyMass) return nullptr;
    }

    QuilloController* controller = QuilloController::GetController(&walker->GetTransform());
    if (controller) {
        if (isPlayer && IgnorePlayer) return nullptr;
        if (controller->IsPlatform() && layer == "Item") return nullptr;
        // A walker with a controller is entered once in the shared list, which OnEnable of other
        // projection objects goes through to make their proxies.
        if (std::find(sMonsters->begin(), sMonsters->end(), Ref<SceneObject>(walker)) == sMonsters->end())
            sMonsters->push_back(walker);
    }

    // A known walker gets its old proxy switched back on. If the entry remains but its box is
    // gone, the result is null and no second proxy is made.
    if (WalkerProxy* known = FindProxy(*walker)) {
        if (BoxCollider* box = known->box.Get()) {
            box->Object().SetActive(true);
            return box;
        }
        return nullptr;
    }

    BoxCollider* box =
        MakeProxy(walker->Name(), kWalkerProxyTag, ProxyLayer(LayerForEnableCollider(*walker, controller)));
    // Each walker meets only the proxy made for it.
    BoxCollider* walkerBox = controller ? controller->ColliderSelf() : walker->GetComponent<BoxCollider>();
    // With A and B registered and C arriving, the boxes of A and B are set to ignore C, and A and
    // B to ignore C's new box. C joins colliders_ after the loop, so the pair of C and its own box
    // is left out and can still collide.
    if (walkerBox) {
        for (WalkerProxy& p : colliders_) {
            if (BoxCollider* other = p.box.Get()) Physics::IgnoreCollision(*other, *walkerBox);
            SceneObject* otherWalker = p.walker.Get();
            if (sl::Collider* first = otherWalker ? otherWalker->GetComponent<sl::Collider>() : nullptr)
                Physics::IgnoreCollision(*first, *box);
        }
    }
    colliders_.push_back({walker, box, nullptr});
    box->SetIsTrigger(true);
    Object().SendMessage("AddProxy", &box->Object());
    return box;
}

// The entry is kept, so EnableColliderFor can switch the same proxy on again.
void PseudoPerspective::DisableColliderFor(SceneObject* walker) {
    if (!walker) return;
    if (WalkerProxy* p = FindProxy(*walker)) {
        if (BoxCollider* box = p->box.Get()) box->Object().SetActive(false);
    }
}

void PseudoPerspective::RestoreColliderFor(SceneObject* walker, bool disable) {
    if (!walker) return;
    WalkerProxy* p = FindProxy(*walker);
    BoxCollider* box = p ? p->box.Get() : nullptr;
    if (!box) return;
    // This gives the stretched shape and not the original one, before the proxy is put away if
    // asked.
    RestoreCollider(box, false);
    if (disable) box->Object().SetActive(false);
}

void PseudoPerspective::RestoreColliderFor(std::span<const Ref<SceneObject>> walkers, bool disable) {
    if (colliders_.empty()) return;
    for (const Ref<SceneObject>& walker : walkers) RestoreColliderFor(walker.Get(), disable);
}

void PseudoPerspective::LockColliderFor(SceneObject* walker, bool lock) {
    if (!bPlatform_ || !walker) return;
    if (lock) {
        // One entry per walker, so a single unlock is enough however often the lock was requested.
        if (!IsLocked(*walker)) locks_.push_back(walker);
    } else {
        std::erase_if(locks_, [&](const Ref<SceneObject>& r) { return r.Get() == walker; });
    }
}

// Switching on and off.

void PseudoPerspective::OnEnable() {
    JoinEvents();
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject& child = Object().Child(i);
        // Counterpart of the loop in OnDisable. It turns on all tagged children, including any
        // that DisableColliderFor had put away.
        if (child.CompareTag(kWalkerProxyTag)) child.SetActive(true);
    }
    // An enemy that is no platform stops here: it makes no proxies for registered walkers and does
    // not listen to the level's events.
    if (bChr_ && !bPlatform_ && LayerName(Object().Layer()) == "Enemies") return;

    // Walked by index: enabling may register further walkers.
    for (auto* registry : {&*sMonsters, &*sDynObjs, &*sProjectiles}) {
        for (std::size_t i = 0; i < registry->size(); ++i) {
            SceneObject* walker = (*registry)[i].Get();
            if (walker && walker != &Object()) EnableColliderFor(walker);
        }
    }
    updateEnable_ = true;
    if (LevelManager* level = ProjectionView::Level()) {
        level->OnPlayerDie.Add(this, &PseudoPerspective::OnPlayerDie);
        level->OnPlayerRespawn.Add(this, &PseudoPerspective::OnPlayerRespawn);
        // Remembered so that LeaveEvents unsubscribes from this same level even if another has
        // become current.
        levelManagerJoined_ = level;
    }
}

void PseudoPerspective::OnDisable() {
    // The player's box gets its original shape back; the walkers' proxies are switched off below
    // instead.
    RestoreCollider(collider_.Get(), true);
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject& child = Object().Child(i);
        if (child.CompareTag(kWalkerProxyTag)) child.SetActive(false);
    }
    LeaveEvents();
}

// May be called repeatedly: a set orbit_ prevents a second subscription, and while the camera is
// absent, inactive or has no TouchOrbit it stays empty, so UpdateInternal tries again.
void PseudoPerspective::JoinEvents() {
    if (orbit_) return;
    Camera* main = ProjectionView::MainCamera();
    if (!main || !main->IsActiveAndEnabled()) return;
    orbit_ = main->GetComponent<TouchOrbit>();
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.Add(this, &PseudoPerspective::OnRotationStarted);
        orbit->OnDirChanged.Add(this, &PseudoPerspective::OnDirChanged);
    }
}

void PseudoPerspective::LeaveEvents() {
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.RemoveAll(*this);
        orbit->OnDirChanged.RemoveAll(*this);
    }
    // Cleared so that the next JoinEvents subscribes afresh.
    orbit_ = nullptr;
    if (auto* level = levelManagerJoined_.As<LevelManager>().Get()) {
        level->OnPlayerDie.RemoveAll(*this);
        level->OnPlayerRespawn.RemoveAll(*this);
    }
    levelManagerJoined_ = nullptr;
}

void PseudoPerspective::OnDirChanged() {
    // Other objects wait for their next step; a platform refreshes at once, unless it was already
    // updated this frame.
    if (Enabled() && bPlatform_) UpdateInternal();
}

void PseudoPerspective::OnPlayerDie() {
    // Stops further updates until the respawn. The player's box is restored here, while the other
    // walkers' boxes keep their last shape.
    updateEnable_ = false;
    RestoreCollider(collider_.Get(), true);
}

void PseudoPerspective::OnPlayerRespawn() {
    // No box is touched here; the next update reshapes them.
    updateEnable_ = true;
}

}  // namespace sl
