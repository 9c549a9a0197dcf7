/*
 * Turns a touch by the player into an inventory item, hides the touched pickup and, for the
 * respawning kinds, brings it back later. A respawning pickup is touched through a relay component
 * on its proxy object, which calls NewItem(); the item then reports back through the IAutoRespawn
 * callbacks. Its state is mirrored in the level manager under its index, and that record decides
 * whether it may be visible. The simpler trigger pickups receive the touch themselves and keep no
 * such record.
 */
#include "perspective/items/camera_pickups.h"

#include <algorithm>
#include <array>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/qv_debug.h"
#include "level/check_point.h"
#include "perspective/camera/player_proxy.h"
#include "perspective/items/inventory.h"
#include "perspective/items/inventory_ui.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
// Used twice: it lifts the start of the test rays above the reference position, and it is added to
// the distance kept from the player.
constexpr float kRespawnClearance = 0.1f;
constexpr Color kRespawnRayColor{0, 1, 1, 1};
// Tells the player that a single camera turn can reach 180 degrees. The trigger pickups use fixed
// texts like this one, while the respawning pickups look theirs up in InventoryUI.
constexpr std::string_view kDoubleRotateText = "可让镜头的单次旋转达到180度！";
constexpr std::string_view kDistanceText = "可用于改变镜头的距离。";

// The sound is posted on the player and not on the pickup, which is inactive while its item is
// held. An empty event or a missing player means silence.
void PostOnPlayer(const SoundEvent& event) {
    if (event.Empty()) return;
    if (SceneObject* player = Engine::Current().FindWithTag("Player")) event.Post(*player);
}

void SpawnEffect(const Ref<SceneObject>& effect, const Transform& at) {
    if (!effect) return;
    SceneObject& copy = Engine::Current().Instantiate(*effect);
    copy.GetTransform().SetPositionAndRotation(at.Position(), at.Rotation());
}

// Copies the camera's rotation instead of aiming at its position, so a flat sprite stays parallel
// to the view plane wherever it stands on screen.
void FaceMainCamera(Transform& tm) {
    if (Camera* main = Camera::Main()) tm.SetRotation(main->GetTransform().Rotation());
}

// Gives an empty string both when there is no InventoryUI and when it has no entry for the key.
std::string ItemText(std::string_view key) {
    InventoryUI* texts = InventoryUI::Instance();
    return texts ? texts->GetInfo(key).value_or("") : std::string();
}

// True when the ray hits nothing on the masked layers within the length.
bool ClearRay(Vec3 origin, Vec3 direction, float length, LayerMask mask) {
    RaycastHit hit;
    return !QvDebug::Raycast3D(origin, direction, length, mask, hit, kRespawnRayColor, true);
}
}  // namespace

void RespawningPickup::Describe(TypeInfo<RespawningPickup>& type) {
    type.Property("index", &RespawningPickup::Index, &RespawningPickup::SetIndex)
        .Field("Effect", &RespawningPickup::Effect)
        .Field("CDTime", &RespawningPickup::CDTime)
        .Field("Icon", &RespawningPickup::Icon)
        .Field("WhenGetEvent", &RespawningPickup::WhenGetEvent)
        .Field("WhenUseEvent", &RespawningPickup::WhenUseEvent)
        .Field("WhenStopEvent", &RespawningPickup::WhenStopEvent)
        .Field("WhenRespawnEvent", &RespawningPickup::WhenRespawnEvent)
        .Field("RespawnScale", &RespawningPickup::RespawnScale)
        .Field("FixedLocation", &RespawningPickup::FixedLocation)
        .Field("FixedLocalSpace", &RespawningPickup::FixedLocalSpace)
        .Field("positionOrg", &RespawningPickup::positionOrg)
        .Operation("AddProxy", &RespawningPickup::AddProxy)
        .Operation("Show", &RespawningPickup::Show)
        .Operation("Hide", &RespawningPickup::Hide)
        .Operation("onDestroy", &RespawningPickup::onDestroy);
}

// Only the first call has an effect. A later call would take a respawn position for the placed
// one.
void RespawningPickup::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    renderer_ = FindRenderer();
    const Transform& tm = GetTransform();
    // The position is stored in local space only if both flags are set. PlaceAt() tests the same
    // pair, and the two must agree or the pickup would come back at a point read in the wrong
    // space.
    positionOrg = FixedLocation && FixedLocalSpace ? tm.LocalPosition() : tm.Position();
    // Until a use has picked another place, a pickup undone by the player's death returns to where
    // it was placed.
    respawnLocation_ = positionOrg;
    respawnScale_ = tm.LocalScale();
}

// The item is shared between the inventory and item_, which OnPlayerDie() needs later to stop it.
// The effect is spawned from the pickup's transform before the pickup is hidden.
void RespawningPickup::NewItem(Inventory* inventory) {
    if (!inventory) return;
    Initialize();
    item_ = MakeItem();
    item_->cdTime = CDTime;
    item_->icon = Icon;
    // Registers the pickup for the item's callbacks: onUseStarted(), onUsed(), onAutoRespawn() and
    // onDestroy().
    item_->SetAutoRespawn(this);
    item_->SetDesc(Description());
    inventory->AddItem(item_);
    SpawnEffect(Effect, GetTransform());
    PostOnPlayer(WhenGetEvent);
    Hide();
    if (LevelManager* level = LevelManager::Instance()) {
        // Remembers the checkpoint count at the moment of taking. Taken at count 2, the pickup is
        // undone by a death while the count is still 2, but stays taken once the count is 3.
        checkPointCounter_ = level->CheckPointCounter();
        Report(Record().get);
    }
}

void RespawningPickup::Show() {
    Object().SetActive(true);
}

void RespawningPickup::Hide() {
    Object().SetActive(false);
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    // With automatic respawn on, hiding is not recorded. OnEnable() applies the same condition to
    // showing, so the two reports stay paired.
    if (!level->ItemAutoRespawn) Report(Record().hide);
    if (level->GCWhenGetItem) GameManager::GarbageCollection();
}

// Tries the space above the reference position first, then the four sides as seen from the camera,
// and returns the first whose ray meets no platform. If all are blocked, or there is no camera to
// define the sides, the reference position itself is the answer.
Vec3 RespawningPickup::CalcRespawnLocation() {
    float hp = 0;
    float wp = 0;
    LevelManager* level = LevelManager::Instance();
    QuilloController* controller = level ? level->PlayerController() : nullptr;
    // Without a level, controller or proxy the player's size stays 0, and only the pickup's size
    // and the clearance count.
    if (BoxCollider* proxy = controller ? controller->ColliderProxy() : nullptr) {
        const Vec3 size = proxy->Bounds().Size();
        hp = size.y;
        wp = std::max(size.x, size.z);
    }
    float ei = 0;
    float wi = 0;
    if (Renderer* renderer = renderer_.Get()) {
        const Bounds bounds = renderer->Bounds();
        ei = bounds.Extents().y;
        wi = std::max(bounds.Size().x, bounds.Size().z);
    }
    const Vec3 origin = positionOrg + axis::kUp * kRespawnClearance;
    // Full player height plus half the pickup's height. For a player 2 high and a pickup 1 high
    // this is 2 + 0.5 + 0.1 = 2.6, so a pickup centred on its position has its lower edge 2.1
    // above the reference point.
    const float up = hp + ei + kRespawnClearance;
    // Full widths, taking the larger horizontal side of each. A player and a pickup that are both
    // 1 wide give 1 + 1 + 0.1 = 2.1.
    const float side = wp + wi + kRespawnClearance;
    const int platformLayer = Engine::Current().Layers().Index("Platforms");
    // An unknown layer has a negative index, and shifting by that is undefined, so the mask is
    // left empty instead.
    const LayerMask platforms{platformLayer >= 0 ? 1u << platformLayer : 0u};
    if (ClearRay(origin, axis::kUp, up, platforms)) return positionOrg + axis::kUp * up;
    Camera* main = Camera::Main();
    if (!main) return positionOrg;
    const Transform& cam = main->GetTransform();
    // The order sets the preference: right, left, forward, back. A place found here also keeps the
    // small lift of the ray's origin.
    for (const Vec3 direction : {cam.Right(), -cam.Right(), cam.Forward(), -cam.Forward()}) {
        if (ClearRay(origin, direction, side, platforms)) return origin + direction * side;
    }
    return positionOrg;
}

void RespawningPickup::PlaceAt(Vec3 location) {
    Transform& tm = GetTransform();
    if (FixedLocation && FixedLocalSpace) {
        tm.SetLocalPosition(location);
    } else {
        tm.SetPosition(location);
    }
}

// Uses the place and scale that onUseStarted() stored. Only a pickup without a fixed location can
// have moved, so only then is its new world position sent to the level manager.
void RespawningPickup::RelocationWhenRespawn() {
    PlaceAt(respawnLocation_);
    GetTransform().SetLocalScale(respawnScale_);
    if (!FixedLocation) {
        if (LevelManager* level = LevelManager::Instance())
            (level->*Record().updateLocation)(index_, GetTransform().Position());
    }
}

void RespawningPickup::AddProxy(Ref<SceneObject> proxyObject) {
    // The projection may announce proxies of other objects too; only the one named "Player"
    // receives a relay.
    if (proxyObject && proxyObject->Name() == "Player") AddRelay(*proxyObject);
}

// Settles where and at what scale the pickup will come back. A fixed pickup keeps its placed
// position and present scale; any other moves next to the current checkpoint and takes
// RespawnScale.
void RespawningPickup::onUseStarted() {
    if (FixedLocation) {
        respawnLocation_ = positionOrg;
        respawnScale_ = GetTransform().LocalScale();
    } else {
        LevelManager* level = LevelManager::Instance();
        if (CheckPoint* checkPoint = level ? level->CurrentCheckPoint() : nullptr) {
            // positionOrg is the reference point of CalcRespawnLocation(), so it has to change
            // before that call. Without a checkpoint the previous reference stays.
            positionOrg = checkPoint->GetTransform().Position();
        }
        respawnLocation_ = CalcRespawnLocation();
        respawnScale_ = RespawnScale;
    }
    PostOnPlayer(WhenUseEvent);
}

// Restoring the record here lets the pickup return: OnEnable() hides any pickup still recorded as
// taken, which would undo the Show() in onAutoRespawn().
void RespawningPickup::onUsed() {
    Report(Record().restore);
    PostOnPlayer(WhenStopEvent);
}

void RespawningPickup::onAutoRespawn() {
    // Recorded() is also false when there is no level, so the level needs its own test here.
    if (Object().ActiveSelf() || !LevelManager::Instance() || Recorded(Record().isDestroyed)) return;
    PostOnPlayer(WhenRespawnEvent);
    Show();
    RelocationWhenRespawn();
    AfterAutoRespawn();
}

// Unlike OnDestroy() below, this retires the pickup without deleting its object. The destroyed
// record then makes onAutoRespawn() and OnPlayerDie() leave it hidden.
void RespawningPickup::onDestroy() {
    Report(Record().destroy);
    Object().SetActive(false);
}

void RespawningPickup::OnEnable() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    // The object is enabled again at each respawn, so the flag prevents a second subscription. The
    // handler stays registered while the pickup is hidden, which is when OnPlayerDie() has work to
    // do; OnDestroy() removes it.
    if (!listening_) {
        listening_ = true;
        level->OnPlayerDie.Add(this, &RespawningPickup::OnPlayerDie);
    }
    // -1 means that no index has been assigned, so there is no record to consult.
    if (index_ == -1) return;
    const bool taken = Recorded(Record().isGot);
    if (!level->ItemAutoRespawn && !taken) Report(Record().show);
    if (taken) Object().SetActive(false);
}

void RespawningPickup::OnDestroy() {
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerDie.RemoveAll(*this);
}

// Undoes a taking that no later checkpoint has secured: the pickup comes back and its item is
// stopped. A negative counter means it was not taken while a level was present.
void RespawningPickup::OnPlayerDie() {
    LevelManager* level = LevelManager::Instance();
    if (!level || checkPointCounter_ < 0 || checkPointCounter_ != level->CheckPointCounter()) return;
    if (Object().ActiveSelf() || Recorded(Record().isDestroyed)) return;
    // The taken record goes first: showing a pickup still recorded as taken hides it again.
    Report(Record().restore);
    Show();
    PlaceAt(respawnLocation_);
    SceneObject* player = Engine::Current().FindWithTag("Player");
    if (!player || !player->GetComponent<Inventory>()) return;
    // The local copy keeps the item alive throughout Stop(), even if item_ is changed meanwhile.
    if (InventoryItemPtr item = item_) item->Stop();
    Report(Record().restore);
}

void RespawningPickup::OnLateStep() {
    if (FacesCamera()) FaceMainCamera(GetTransform());
}

// The record holds pointers to level manager methods, so this class can serve each kind of pickup
// without naming the methods of that kind.
void RespawningPickup::Report(void (LevelManager::*operation)(int)) const {
    if (LevelManager* level = LevelManager::Instance()) (level->*operation)(index_);
}

bool RespawningPickup::Recorded(bool (LevelManager::*query)(int) const) const {
    LevelManager* level = LevelManager::Instance();
    return level && (level->*query)(index_);
}

void PerspectiveModifier::Describe(TypeInfo<PerspectiveModifier>& type) {
    type.Base<RespawningPickup>()
        .Field("ModifierType", &PerspectiveModifier::ModifierType)
        .Field("RangeVertical", &PerspectiveModifier::RangeVertical)
        .Field("RangeHorizontal", &PerspectiveModifier::RangeHorizontal)
        .Field("AudioWhenUse", &PerspectiveModifier::AudioWhenUse)
        .Field("AudioWhenStop", &PerspectiveModifier::AudioWhenStop);
}

InventoryItemPtr PerspectiveModifier::MakeItem() {
    auto item = std::make_shared<PerspectiveModifierItem>(FixedLocation);
    item->audioWhenUse = AudioWhenUse;
    item->audioWhenStop = AudioWhenStop;
    item->ModifierType = ModifierType;
    item->RangeVertical = RangeVertical;
    item->RangeHorizontal = RangeHorizontal;
    return item;
}

std::string PerspectiveModifier::Description() {
    // The text is looked up until a non-empty one is found, then kept. If the InventoryUI does not
    // exist yet, a later call tries again.
    if (desc_.empty() && InventoryUI::Instance()) {
        switch (ModifierType) {
            case PerspectiveModifierType::Vertical:
                desc_ = ItemText("Vertical");
                break;
            case PerspectiveModifierType::Horizontal:
                desc_ = ItemText("Horizontal");
                break;
            case PerspectiveModifierType::All:
                desc_ = ItemText("");
                break;
        }
    }
    return desc_;
}

void PerspectiveModifier::AddRelay(SceneObject& proxyObject) {
    // The relay needs this reference, because the touch arrives at the proxy object and not at the
    // pickup.
    proxyObject.AddComponent<PerspectiveModifierProxy>().Pm = this;
}

Renderer* PerspectiveModifier::FindRenderer() const {
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) renderer = Object().GetComponentInChildren<Renderer>(true);
    // The lookup also notes whether the renderer is a sprite, which FacesCamera() returns. Until
    // Initialize() has run, the pickup therefore does not turn with the camera. With no renderer
    // the cast gives null and the flag is false.
    const_cast<PerspectiveModifier*>(this)->isSpriteRenderer_ =
        dynamic_cast<SpriteRenderer*>(renderer) != nullptr;
    return renderer;
}

const PickupRecord& PerspectiveModifier::Record() const {
    return LevelManager::PerspectiveModifierRecord();
}

void CameraFixedModifier::Describe(TypeInfo<CameraFixedModifier>& type) {
    type.Base<RespawningPickup>().Field("triggersWhenRespawn", &CameraFixedModifier::triggersWhenRespawn);
}

InventoryItemPtr CameraFixedModifier::MakeItem() {
    return std::make_shared<CameraFixedModifierItem>(FixedLocation);
}

std::string CameraFixedModifier::Description() {
    if (InventoryUI::Instance()) desc_ = ItemText("Fixed");
    return desc_;
}

void CameraFixedModifier::AddRelay(SceneObject& proxyObject) {
    proxyObject.AddComponent<CameraFixedModifierProxy>().Cfm = this;
}

Renderer* CameraFixedModifier::FindRenderer() const {
    return GetComponent<Renderer>();
}

const PickupRecord& CameraFixedModifier::Record() const {
    return LevelManager::CameraFixedModifierRecord();
}

// Runs as the last step of onAutoRespawn(), when the pickup is already visible and in place. A
// return caused by the player's death does not start these triggers.
void CameraFixedModifier::AfterAutoRespawn() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (const Ref<SceneObject>& trigger : triggersWhenRespawn) {
        if (trigger) gm->StartTrigger(trigger);
    }
}

namespace {
// Gives null unless the collider belongs to a proxy character with an Inventory on its object or a
// parent, so callers can ignore other touches with one test.
Inventory* ToucherInventory(Collider& other) {
    return ProxyCharacter(other) ? other.Object().GetComponentInParent<Inventory>() : nullptr;
}
}  // namespace

void PerspectiveModifierProxy::OnTriggerEnter(Collider& other) {
    Inventory* inventory = ToucherInventory(other);
    if (inventory && Pm) Pm->NewItem(inventory);
}

void CameraFixedModifierProxy::OnTriggerEnter(Collider& other) {
    Inventory* inventory = ToucherInventory(other);
    if (inventory && Cfm) Cfm->NewItem(inventory);
}

void TriggerPickup::OnWake() {
    positionOrg = GetTransform().Position();
}

void TriggerPickup::OnEnable() {
    if (LevelManager* level = LevelManager::Instance())
        dieHandler_ = level->OnPlayerDie.Add(this, &TriggerPickup::OnPlayerDie);
}

void TriggerPickup::OnDisable() {
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerDie.Remove(dieHandler_);
    dieHandler_ = 0;
}

void TriggerPickup::OnPlayerDie() {
    if (!Object().ActiveInHierarchy()) return;
    Object().SetActive(true);
    GetTransform().SetPosition(positionOrg);
    SceneObject* player = Engine::Current().FindWithTag("Player");
    if (!player || !player->GetComponent<Inventory>()) return;
    if (InventoryItemPtr item = item_) item->Stop();
}

// MakeItem() supplies what is particular to the kind, and the shared settings are filled in here.
// No SetAutoRespawn() call is made, so the item has no pickup to report back to.
void TriggerPickup::OnTriggerEnter(Collider& other) {
    Inventory* inventory = ToucherInventory(other);
    if (!inventory) return;
    item_ = MakeItem();
    item_->cdTime = CDTime;
    item_->icon = Icon;
    inventory->AddItem(item_);
    SpawnEffect(Effect, GetTransform());
    Object().SetActive(false);
}

void TriggerPickup::OnLateStep() {
    FaceMainCamera(GetTransform());
}

// TriggerPickup has no Describe() of its own, so each subclass lists the inherited fields it
// exposes. positionOrg is not among them, since OnWake() sets it from the scene.
void DoubleRotateModifier::Describe(TypeInfo<DoubleRotateModifier>& type) {
    type.Field("Effect", &DoubleRotateModifier::Effect)
        .Field("CDTime", &DoubleRotateModifier::CDTime)
        .Field("Icon", &DoubleRotateModifier::Icon)
        .Field("FixedLocation", &DoubleRotateModifier::FixedLocation);
}

InventoryItemPtr DoubleRotateModifier::MakeItem() {
    auto item = std::make_shared<DoubleRotateModifierItem>(FixedLocation);
    item->cdTime = CDTime;
    item->SetDesc(std::string(kDoubleRotateText));
    return item;
}

void CameraDistanceModifier::Describe(TypeInfo<CameraDistanceModifier>& type) {
    type.Field("Effect", &CameraDistanceModifier::Effect)
        .Field("RangeDistance", &CameraDistanceModifier::RangeDistance)
        .Field("CDTime", &CameraDistanceModifier::CDTime)
        .Field("Icon", &CameraDistanceModifier::Icon)
        .Field("FixedLocation", &CameraDistanceModifier::FixedLocation);
}

InventoryItemPtr CameraDistanceModifier::MakeItem() {
    auto item = std::make_shared<DistanceModifierItem>(FixedLocation);
    item->cdTime = CDTime;
    // The range travels with the item, which applies it to the camera in Use().
    item->RangeDistance = RangeDistance;
    item->SetDesc(std::string(kDistanceText));
    return item;
}

}  // namespace sl
