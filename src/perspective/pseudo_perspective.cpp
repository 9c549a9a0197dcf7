/*
 * Sets up a projection object when it wakes and keeps the run-wide lists that tie walkers to such
 * objects. Waking rounds the rotation, notes the original box, applies the mirror rule, sorts the
 * object into a kind and settles which box serves the player. The object then enters the lists,
 * which the static add and remove calls walk to switch a walker's proxies on or off. From a hit
 * proxy, the way back to its owner runs through the proxy's parent and the dictionary. The lists
 * hold refs, so entries are tested for a live object before use.
 */
#include "perspective/pseudo_perspective.h"

#include <algorithm>
#include <cmath>

#include "core/level_manager.h"
#include "level/check_point_direction.h"
#include "mechanisms/path/path_movement.h"
#include "mechanisms/water/water_container.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/projection_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "player/quillo_controller.h"
#include "player/surface_modifier.h"

namespace sl {

RunWide<std::vector<Ref<PseudoPerspective>>> PseudoPerspective::sPseudoPerspectives;
RunWide<std::unordered_map<Ref<SceneObject>, Ref<PseudoPerspective>>>
    PseudoPerspective::sPseudoPerspectiveDict;
RunWide<std::vector<Ref<SceneObject>>> PseudoPerspective::sMonsters;
RunWide<std::unordered_map<Ref<SceneObject>, std::vector<Ref<PseudoPerspective>>>>
    PseudoPerspective::sChrLocks;
RunWide<std::vector<Ref<SceneObject>>> PseudoPerspective::sDynObjs;
RunWide<std::vector<Ref<SceneObject>>> PseudoPerspective::sProjectiles;
RunWide<Ref<FollowTarget>> PseudoPerspective::sFt;
RunWide<std::vector<Ref<PseudoPerspective>>> PseudoPerspective::sPseudoPerspectiveInMirrors;

namespace {

constexpr const char* kPlayerTag = "Player";
// Player proxies are named like the player but carry this tag, so a search for the player's tag
// does not turn them up.
constexpr const char* kPlayerProxyTag = "PlayerColliderProxy";
constexpr const char* kMirroredTag = "CollidersMirrored";
constexpr const char* kTransparentMaterial = "Transparent";
/// Read-back Euler angles this close to a half degree count as the half.
constexpr float kHalfDegreeTolerance = 0.001f;

// Callers treat a negative index as a layer that does not exist.
int LayerIndex(std::string_view name) {
    return Engine::Current().Layers().Index(name);
}
const std::string& LayerName(int layer) {
    return Engine::Current().Layers().Name(layer);
}

}  // namespace

// Lists the public settings and one operation; the private state is left out. A setting added to
// the class needs its own line here, with the string kept in step by hand.
void PseudoPerspective::Describe(TypeInfo<PseudoPerspective>& type) {
    type.SingleOnObject()
        .Field("MaxColliderDepth", &PseudoPerspective::MaxColliderDepth)
        .Field("IgnorePlayer", &PseudoPerspective::IgnorePlayer)
        .Field("OnlyPlayer", &PseudoPerspective::OnlyPlayer)
        .Field("ExceptTargetTags", &PseudoPerspective::ExceptTargetTags)
        .Field("ExceptTargets", &PseudoPerspective::ExceptTargets)
        .Field("IgnoreStandOns", &PseudoPerspective::IgnoreStandOns)
        .Field("BoundScale", &PseudoPerspective::BoundScale)
        .Field("ToOriginal", &PseudoPerspective::ToOriginal)
        .Field("MustTouchPlatform", &PseudoPerspective::MustTouchPlatform)
        .Field("DirLimit", &PseudoPerspective::DirLimit)
        .Field("DirForbid", &PseudoPerspective::DirForbid)
        .Field("CheckDepthDirWhenStandon", &PseudoPerspective::CheckDepthDirWhenStandon)
        .Field("DontCheckOcclusion", &PseudoPerspective::DontCheckOcclusion)
        .Field("CenterAxisWhenPlayerOn", &PseudoPerspective::CenterAxisWhenPlayerOn)
        .Field("ClampToNearPlane", &PseudoPerspective::ClampToNearPlane)
        .Operation("ForceUpdate", &PseudoPerspective::ForceUpdate);
}

// Like the getters below, this reads a ref and can return null: not every kind of object gets all
// of these parts.
sl::Renderer* PseudoPerspective::Renderer() const {
    return renderer_.Get();
}
BoxCollider* PseudoPerspective::Collider() const {
    return collider_.Get();
}
QuilloController* PseudoPerspective::MyController() const {
    return myController_.Get();
}
PathMovement* PseudoPerspective::MyPathmovement() const {
    return myPathmovement_.Get();
}
CheckPointDirection* PseudoPerspective::MyCheckPointDirection() const {
    return myCheckPointDirection_.Get();
}
WaterContainer* PseudoPerspective::MyWaterContainer() const {
    return myWaterContainer_.Get();
}
SurfaceModifier* PseudoPerspective::MySurfaceModifier() const {
    return mySurfaceModifier_.Get();
}

// On ladders, handles and link ports the own box is also the player's box, so its bounds follow
// the projection and the renderer is asked instead. A renderer that SetUpRenderer switched off
// does not count either.
Bounds PseudoPerspective::BoundSelf() const {
    BoxCollider* self = colliderSelf_.Get();
    if (self && self != collider_.Get()) return self->Bounds();
    sl::Renderer* renderer = renderer_.Get();
    if (renderer && renderer->Enabled()) return renderer->Bounds();
    return Bounds(Vec3(0), Vec3(0));
}

// A refusal is not final: the two exception lists are consulted for whoever the flags turn away,
// the player included. With IgnorePlayer set and the player listed in ExceptTargets, the player is
// still accepted.
bool PseudoPerspective::Accepts(const SceneObject& walker) const {
    if (walker.CompareTag(kPlayerTag)) {
        if (!IgnorePlayer) return true;
    } else if (!ignoreOthers_) {
        return true;
    }
    for (const std::string& tag : ExceptTargetTags) {
        // A blank entry in the list is passed over and matches nobody.
        if (!tag.empty() && walker.CompareTag(tag)) return true;
    }
    for (const Ref<SceneObject>& target : ExceptTargets) {
        if (target.Get() == &walker) return true;
    }
    return false;
}

bool PseudoPerspective::AllowStandOn(const QuilloController* controller) const {
    for (const Ref<QuilloController>& ignored : IgnoreStandOns) {
        // The first test keeps an entry whose controller is gone from matching a null argument; a
        // null controller is therefore allowed.
        if (ignored && ignored.Get() == controller) return false;
    }
    return true;
}

// Creation.

void PseudoPerspective::OnWake() {
    RoundRotation();
    // Has to come before Classify, which may override it with true for a ladder.
    ignoreOthers_ = OnlyPlayer;
    bPlatform_ = bChr_ = bLadder_ = bHandle_ = bLinkPort_ = false;

    colliderSelf_ = GetComponent<BoxCollider>();
    if (!colliderSelf_) colliderSelf_ = &Object().AddComponent<BoxCollider>();
    // The original centre and size are noted before Classify runs, because the proxies made there
    // copy them.
    centerOriginalCollider_ = colliderSelf_->Center();
    sizeOriginalCollider_ = colliderSelf_->Size();

    // Comes before Classify because it can change the layer and the tag that the sorting goes by.
    ApplyMirrorRule();
    Classify();
    if (Object().CompareTag(kPlayerTag)) ignoreOthers_ = true;

    // Objects that refuse everyone but the player stay out of the list the broadcasts walk. One
    // exception tag or target is enough to get in, since Accepts may then say yes to another
    // walker.
    if (!ignoreOthers_ || !ExceptTargetTags.empty() || !ExceptTargets.empty())
        sPseudoPerspectives->push_back(this);
    (*sPseudoPerspectiveDict)[Ref<SceneObject>(Object())] = this;

    FindPlayer();
    CacheNeighbours();
    SetUpRenderer();

    // Under update culling the component starts disabled, and the broadcast loops pass over it for
    // as long as it stays so.
    LevelManager* level = ProjectionView::Level();
    if (level && level->UseUpdateCulling) SetEnabled(false);
}

// Brings the local Euler angles to whole degrees, handling near-halves apart because noise would
// otherwise decide which way they go. 89.4997 has the fraction 0.4997, within the tolerance, and
// becomes 90, where plain rounding would give 89.
void PseudoPerspective::RoundRotation() {
    Vec3 euler = GetTransform().LocalEulerAngles();
    for (int i = 0; i < 3; ++i) {
        // Angles read back from a rotation carry noise, so one within the tolerance of a half
        // counts as the half, which goes to the even neighbour: 89.5 and 90.5 both give 90.
        const float below = std::floor(euler[i]);
        // Lies between 0 and 1 for negative angles too, since floor goes downwards: -0.5 gives
        // below = -1 and fraction = 0.5.
        const float fraction = euler[i] - below;
        if (std::abs(fraction - 0.5f) < kHalfDegreeTolerance) {
            // An odd negative number leaves -1 here, not 1, so the test is against 0. For -0.5,
            // below is -1, which is odd, and the result is 0.
            euler[i] = std::fmod(below, 2.0f) == 0 ? below : below + 1;
        } else {
            euler[i] = std::nearbyint(euler[i]);
        }
    }
    GetTransform().SetLocalEulerAngles(euler);
}

// Recognises a mirror copy by its great-grandparent's tag, so the depth matters: tagged root,
// group, container, object. A copy placed one level higher or lower is treated as an ordinary
// object.
void PseudoPerspective::ApplyMirrorRule() {
    SceneObject* parent = Object().Parent();
    SceneObject* grand = parent ? parent->Parent() : nullptr;
    SceneObject* great = grand ? grand->Parent() : nullptr;
    if (!great || !great->CompareTag(kMirroredTag)) return;

    isMirrored_ = true;
    // Replaces the object's former tag, so the tag tests that follow in waking see the mirror tag.
    Object().SetTag(kMirroredTag);
    std::string group = "Items";
    if (LayerName(Object().Layer()) != "Item") {
        group = "Platforms";
        // "Platforms" becomes "PlatformsMirror", one of the layer names Classify looks for.
        // Objects on the "Item" layer skip this step and keep their layer.
        const std::string mirrorLayer = LayerName(Object().Layer()) + "Mirror";
        const int layer = LayerIndex(mirrorLayer);
        if (layer >= 0) {
            Object().SetLayer(layer);
        } else {
            log::Warn("{}: no layer \"{}\" for a mirror copy; it keeps its layer", Object().Path(),
                      mirrorLayer);
        }
    }
    FindMirrorHost(group);
}

// Pairs a copy with its host purely by position. A copy that is child 5 of container 2 gets child
// 5 of container 2 in the same group under the models object. Both hierarchies must therefore keep
// the same sibling order. Where the position does not exist, the host stays empty.
void PseudoPerspective::FindMirrorHost(const std::string& group) {
    SceneObject* models = Engine::Current().FindWithTag("Models");
    SceneObject* groupObject = models ? models->FindChild(group) : nullptr;
    // The group has to be a direct child of the models object; a deeper one of the same name is
    // turned down.
    if (!groupObject || groupObject->Parent() != models) return;
    // The parent is known to exist, because the caller has already climbed three levels.
    const std::size_t containerIndex = Object().Parent()->SiblingIndex();
    if (containerIndex >= groupObject->ChildCount()) return;
    SceneObject& container = groupObject->Child(containerIndex);
    const std::size_t ownIndex = Object().SiblingIndex();
    if (ownIndex >= container.ChildCount()) return;
    mirrorHost_ = container.Child(ownIndex).GetComponent<PseudoPerspective>();
}

// Sorts by the first rule that fits, so the order counts: the ladder tag beats the layer, and the
// platform layers beat the presence of a controller. With IgnorePlayer set, the kinds that need a
// proxy leave the player's collider empty, while ladders, link ports and handles use their own box
// regardless.
void PseudoPerspective::Classify() {
    const std::string& layer = LayerName(Object().Layer());
    SceneObject& self = Object();
    auto firstRenderer = [&] { return self.GetComponentInChildren<sl::Renderer>(true); };

    if (self.CompareTag("Ladder")) {
        bPlatform_ = bLadder_ = true;
        // Other walkers can use a ladder if the exception lists name them.
        ignoreOthers_ = true;
        renderer_ = GetComponent<sl::Renderer>();
        collider_ = colliderSelf_;
        colliderSelf_->SetIsTrigger(true);
    } else if (layer == "Platforms" || layer == "MovingPlatforms") {
        bPlatform_ = true;
        renderer_ = firstRenderer();
        // The proxy is solid, not a trigger, and goes to a layer of its own: "MovingPlatforms"
        // gives "MovingPlatformsProxy".
        if (!IgnorePlayer) collider_ = MakePlayerProxy(layer + "Proxy", false, false);
    } else if (layer == "PlatformsMirror" || layer == "Ch4PlatformsMirror") {
        bPlatform_ = true;
        renderer_ = firstRenderer();
        const std::string proxyLayer =
            layer == "PlatformsMirror" ? "PlatformsProxyMirror" : "Ch4PlatformsProxyMirror";
        if (!IgnorePlayer) collider_ = MakePlayerProxy(proxyLayer, false, false);
    } else if (GetComponent<QuilloController>()) {
        bChr_ = true;
        renderer_ = firstRenderer();
        if (!IgnorePlayer)
            collider_ = MakePlayerProxy(layer == "Enemies" ? "EnemyPortal" : layer, true, true);
    } else if (layer == "LinkPort") {
        bLinkPort_ = true;
        renderer_ = GetComponent<sl::Renderer>();
        collider_ = colliderSelf_;
    } else if (layer == "Handle") {
        bHandle_ = true;
        renderer_ = GetComponent<sl::Renderer>();
        collider_ = colliderSelf_;
    } else {
        // What is left gets a trigger proxy on its own layer. Being a platform here depends on the
        // tag alone.
        bPlatform_ = self.CompareTag("KillOnTouch");
        renderer_ = self.CompareTag("WindZone") ? GetComponent<sl::Renderer>() : firstRenderer();
        if (!IgnorePlayer) collider_ = MakePlayerProxy(layer, true, true);
    }
}

int PseudoPerspective::ProxyLayer(const std::string& name) const {
    const int layer = LayerIndex(name);
    if (layer >= 0) return layer;
    log::Warn("{}: no layer \"{}\" for a proxy; it takes the object's layer", Object().Path(), name);
    return Object().Layer();
}

// Makes a child whose box starts out identical to the object's original one; reshaping happens
// later on the proxy, so the original numbers stay available.
BoxCollider* PseudoPerspective::MakeProxy(const std::string& name, const char* tag, int layer) {
    SceneObject& proxy = Engine::Current().CreateObject(name);
    proxy.SetTag(tag);
    proxy.SetLayer(layer);
    proxy.SetParent(&Object(), false);
    // With no offset, rotation or scale of its own, the child shares this object's space, so the
    // copied centre and size cover the same volume.
    proxy.GetTransform().SetLocalPositionAndRotation(Vec3(0), IdentityQuat());
    proxy.GetTransform().SetLocalScale(Vec3(1));
    auto& box = proxy.AddComponent<BoxCollider>();
    box.SetCenter(centerOriginalCollider_);
    box.SetSize(sizeOriginalCollider_);
    return &box;
}

BoxCollider* PseudoPerspective::MakePlayerProxy(const std::string& layerName, bool trigger,
                                                bool sendAddProxy) {
    BoxCollider* box = MakeProxy(kPlayerTag, kPlayerProxyTag, ProxyLayer(layerName));
    box->SetIsTrigger(trigger);
    // Sent last, so that a receiver gets a proxy whose tag, layer, box and trigger flag are
    // already set.
    if (sendAddProxy) Object().SendMessage("AddProxy", &box->Object());
    return box;
}

void PseudoPerspective::CacheNeighbours() {
    myController_ = GetComponent<QuilloController>();
    // Looked up through the parents, unlike the others, so that a part can find a path that sits
    // above it in the hierarchy.
    myPathmovement_ = Object().GetComponentInParent<PathMovement>();
    myCheckPointDirection_ = GetComponent<CheckPointDirection>();
    myWaterContainer_ = GetComponent<WaterContainer>();
    mySurfaceModifier_ = GetComponent<SurfaceModifier>();
}

// Needs Classify to have run, for the renderer and the kind flags. A renderer whose shared
// material has exactly the transparent name is left on for ladders, handles and link ports and
// switched off for other kinds; renderers with other materials are not touched.
void PseudoPerspective::SetUpRenderer() {
    sl::Renderer* renderer = renderer_.Get();
    if (!renderer) return;
    MaterialList* materials = MaterialsOf(*renderer);
    MaterialRef shared = materials ? materials->SharedMaterial() : nullptr;
    if (!shared || shared->name != kTransparentMaterial) return;
    renderer->SetEnabled(bLadder_ || bHandle_ || bLinkPort_);
}

// Both refs end up empty when no object carries the player's tag at this moment.
void PseudoPerspective::FindPlayer() {
    SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
    player_ = player;
    playerController_ = player ? QuilloController::GetController(&player->GetTransform()) : nullptr;
}

// Static walker operations.

bool PseudoPerspective::CheckColliderForController(const QuilloController* controller,
                                                   const sl::Collider* hit) {
    // Besides sparing the lookup, this guards the controller, which is dereferenced further down.
    if (sPseudoPerspectiveDict->empty() || !controller || !hit) return false;
    SceneObject* parent = hit->Object().Parent();
    if (!parent) return false;
    // Proxies are direct children of their projection object, so the parent is the key. A collider
    // nested deeper would not be recognised.
    auto it = sPseudoPerspectiveDict->find(Ref<SceneObject>(parent));
    if (it == sPseudoPerspectiveDict->end()) return false;
    PseudoPerspective* owner = it->second.Get();
    if (!owner) return false;
    const WalkerProxy* proxy = owner->FindProxy(controller->Object());
    // Belonging to the right object is not enough: the hit must be the very box kept for this
    // controller, not one kept for another walker.
    return proxy && proxy->box.Get() == hit;
}

namespace {

bool Contains(const std::vector<Ref<SceneObject>>& list, const SceneObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<SceneObject>& r) { return r.Get() == object; });
}

// Callers rule out a null object first; with null, this would remove the entries whose object is
// gone.
void Erase(std::vector<Ref<SceneObject>>& list, const SceneObject* object) {
    std::erase_if(list, [&](const Ref<SceneObject>& r) { return r.Get() == object; });
}

}  // namespace

void PseudoPerspective::AddMonster(SceneObject* walker) {
    if (!walker || walker->CompareTag(kPlayerTag) || Contains(*sMonsters, walker)) return;
    // Listed before any proxy is enabled, so a nested call for the same walker finds it and
    // returns at once.
    sMonsters->push_back(walker);
    // Walked by index: enabling a proxy may register further walkers.
    for (std::size_t i = 0; i < sPseudoPerspectives->size(); ++i) {
        PseudoPerspective* pp = (*sPseudoPerspectives)[i].Get();
        // A walker can be a projection object itself and must not get a proxy on its own body.
        if (pp && pp->IsActiveAndEnabled() && &pp->Object() != walker) pp->EnableColliderFor(walker);
    }
}

void PseudoPerspective::RemoveMonster(SceneObject* walker) {
    if (!walker || !Contains(*sMonsters, walker)) return;
    Erase(*sMonsters, walker);
    for (std::size_t i = 0; i < sPseudoPerspectives->size(); ++i) {
        PseudoPerspective* pp = (*sPseudoPerspectives)[i].Get();
        if (pp && pp->IsActiveAndEnabled()) pp->DisableColliderFor(walker);
    }
}

// An object is listed once, whichever way it came in. After a call with a specific target, a later
// call without one returns early and does not extend it to the other objects.
void PseudoPerspective::AddDynamicObj(SceneObject* object, PseudoPerspective* specific) {
    if (!object || Contains(*sDynObjs, object)) return;
    if (specific) {
        sDynObjs->push_back(object);
        specific->EnableColliderFor(object);
        return;
    }
    // With nobody to enable it on, the object is not listed either, so a later call can still add
    // it.
    if (sPseudoPerspectives->empty()) return;
    sDynObjs->push_back(object);
    for (std::size_t i = 0; i < sPseudoPerspectives->size(); ++i) {
        PseudoPerspective* pp = (*sPseudoPerspectives)[i].Get();
        if (pp && pp->IsActiveAndEnabled() && &pp->Object() != object) pp->EnableColliderFor(object);
    }
}

// Pass the same specific target as when adding: with one given, the proxies on other objects are
// not switched off.
void PseudoPerspective::RemoveDynamicObj(SceneObject* object, PseudoPerspective* specific) {
    if (!object || !Contains(*sDynObjs, object)) return;
    Erase(*sDynObjs, object);
    if (specific) {
        specific->DisableColliderFor(object);
        return;
    }
    for (std::size_t i = 0; i < sPseudoPerspectives->size(); ++i) {
        PseudoPerspective* pp = (*sPseudoPerspectives)[i].Get();
        if (pp && pp->IsActiveAndEnabled() && &pp->Object() != object) pp->DisableColliderFor(object);
    }
}

// With targets given, just those are asked, and the general list may even be empty; without
// targets the call goes to the whole list.
void PseudoPerspective::AddProjectile(SceneObject* object, std::span<const Ref<PseudoPerspective>> targets) {
    if (!object || !object->CompareTag("KillOnTouch") || Contains(*sProjectiles, object)) return;
    if (targets.empty() && sPseudoPerspectives->empty()) return;
    sProjectiles->push_back(object);
    auto enable = [&](PseudoPerspective* pp) {
        if (pp && pp->IsActiveAndEnabled() && &pp->Object() != object) pp->EnableColliderFor(object);
    };
    if (!targets.empty()) {
        for (const Ref<PseudoPerspective>& target : targets) enable(target.Get());
    } else {
        for (std::size_t i = 0; i < sPseudoPerspectives->size(); ++i) enable((*sPseudoPerspectives)[i].Get());
    }
}

void PseudoPerspective::RemoveProjectile(SceneObject* object,
                                         std::span<const Ref<PseudoPerspective>> targets) {
    // The tag is tested again here, so a projectile must keep it until it has been removed.
    if (!object || !object->CompareTag("KillOnTouch") || !Contains(*sProjectiles, object)) return;
    Erase(*sProjectiles, object);
    auto disable = [&](PseudoPerspective* pp) {
        if (pp && pp->IsActiveAndEnabled() && &pp->Object() != object) pp->DisableColliderFor(object);
    };
    if (!targets.empty()) {
        for (const Ref<PseudoPerspective>& target : targets) disable(target.Get());
    } else {
        for (std::size_t i = 0; i < sPseudoPerspectives->size(); ++i)
            disable((*sPseudoPerspectives)[i].Get());
    }
}

void PseudoPerspective::LockPPColliderFor(SceneObject* walker, PseudoPerspective* pp) {
    if (!walker || !pp) return;
    // Creates an empty list on a walker's first lock.
    std::vector<Ref<PseudoPerspective>>& list = (*sChrLocks)[Ref<SceneObject>(walker)];
    // Locking the same platform twice leaves one entry, so unlocking visits it once.
    if (std::find(list.begin(), list.end(), Ref<PseudoPerspective>(pp)) == list.end()) list.push_back(pp);
    pp->LockColliderFor(walker, true);
}

void PseudoPerspective::UnlockPPColliderFor(SceneObject* walker) {
    if (!walker) return;
    auto it = sChrLocks->find(Ref<SceneObject>(walker));
    if (it == sChrLocks->end()) return;
    for (const Ref<PseudoPerspective>& pp : it->second) {
        // A platform may have gone while it was locked; its entry is skipped.
        if (PseudoPerspective* live = pp.Get()) live->LockColliderFor(walker, false);
    }
    // The walker's key stays with an empty list, ready for the next lock.
    it->second.clear();
}

// Forgets the entries without disabling or unlocking anything, so proxies on objects that are
// still alive keep their present state.
void PseudoPerspective::ResetAllStaticObjects() {
    sPseudoPerspectives->clear();
    sPseudoPerspectiveDict->clear();
    sMonsters->clear();
    sDynObjs->clear();
    sProjectiles->clear();
    sPseudoPerspectiveInMirrors->clear();
    sChrLocks->clear();
    *sFt = nullptr;
}

}  // namespace sl
