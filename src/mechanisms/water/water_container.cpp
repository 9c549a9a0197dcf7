/*
 * Turns falling drops into a fill amount and runs what follows from it. OnChrEnter measures each
 * drop with DropShare, adds the result to amountTotal_ and, at exactly 1, calls Full(). From then
 * on OnTriggerEnter can start Watering(), which puts the cup down, fires its triggers and disables
 * the component, and OnDisable sets the amount back to 0. Saving runs beside this: Listen() ties
 * the save and clear handlers to the level's events, and Restore() reads the same four keys back
 * during OnStart.
 */
#include "mechanisms/water/water_container.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/level_manager.h"
#include "level/mass_modifier.h"
#include "mechanisms/water/cup_handle.h"
#include "mechanisms/water/trigger_array.h"
#include "perspective/projection_view.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/json_text.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_image.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
// Restore, OnLevelPrefsSave and OnLevelPrefsClear share these four keys. A value stored under an
// old spelling is no longer found once a key is changed.
constexpr const char* kPositionKey = "CupPosition";
constexpr const char* kFullKey = "CupFull";
constexpr const char* kMassKey = "CupMass";
constexpr const char* kScaleKey = "CupScale";
constexpr std::string_view kDropTag = "WaterDrop";
constexpr std::string_view kFriendlyTag = "Friendly";
constexpr std::string_view kFullDialogueName = "WaterFullDialogue";

// One infinite or NaN component is enough to reject the vector, since it would spoil every
// position or scale computed from it.
bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A stored vector, or nothing for a missing, empty, unreadable or non-finite text.
std::optional<Vec3> StoredVector(const PrefStore& store, const char* key) {
    if (!store.HasKey(key)) return std::nullopt;
    std::optional<Vec3> v = Vec3FromJsonText(store.GetString(key));
    if (v && !IsFinite(*v)) return std::nullopt;
    return v;
}

// Reads the angles first and replaces only z, so a lid that is also turned about x or y keeps that
// pose.
void SetLocalZAngle(SceneObject& object, float degrees) {
    Transform& tm = object.GetTransform();
    Vec3 euler = tm.LocalEulerAngles();
    euler.z = degrees;
    tm.SetLocalEulerAngles(euler);
}
}  // namespace

// The quoted names are what level data and by-name calls refer to, so a C++ member can be renamed
// freely while its text stays. "Handle" bound to HandleObject is such a case.
void WaterContainer::Describe(TypeInfo<WaterContainer>& type) {
    type.Field("FloatingObject", &WaterContainer::FloatingObject)
        .Field("FloatingStart", &WaterContainer::FloatingStart)
        .Field("FloatingEnd", &WaterContainer::FloatingEnd)
        .Field("Handle", &WaterContainer::HandleObject)
        .Field("HandleOtherSide", &WaterContainer::HandleOtherSide)
        .Field("Cover", &WaterContainer::Cover)
        .Field("Effect", &WaterContainer::Effect)
        .Field("triggersWhenFull", &WaterContainer::triggersWhenFull)
        .Field("triggersWhenWatering", &WaterContainer::triggersWhenWatering)
        .Field("FullProgressBar", &WaterContainer::FullProgressBar)
        .Field("SavePlayerPrefs", &WaterContainer::SavePlayerPrefs)
        .Operation("OnChrEnter", &WaterContainer::OnChrEnter)
        .Operation("OpenCover", &WaterContainer::OpenCover)
        .Operation("CloseCover", &WaterContainer::CloseCover);
}

bool WaterContainer::HasFloating() const {
    return FloatingObject && FloatingStart && FloatingEnd;
}

void WaterContainer::OnStart() {
    SetUpFloating();
    for (const Ref<CupHandle>& handle : {HandleObject, HandleOtherSide}) {
        if (CupHandle* h = handle.Get()) h->SetCup(this);
    }
    rb_ = GetComponent<Rigidbody>();
    renderer_ = Object().GetComponentInChildren<Renderer>(true);
    massModifier_ = GetComponent<MassModifier>();
    cc_ = GetComponent<QuilloController>();
    pp_ = GetComponent<PseudoPerspective>();
    fullDialogueTm_ = Object().FindChild(kFullDialogueName);
    if (SceneObject* dialogue = fullDialogueTm_.Get()) dialogue->SetActive(false);
    // Restore needs rb_ and massModifier_, so it follows the lookups. It precedes the bar code,
    // which reads the amount it may have set.
    if (SavePlayerPrefs) Restore();
    if (FullProgressBar) {
        ShowProgress(false);
        FullProgressBar->SetFillAmount(0.0f);
        // A cup restored as full keeps its bar hidden, the state in which Full() leaves it. Full()
        // itself is not called here, so restoring fires no triggers and copies no effect.
        if (amountTotal_ > 0.0f && amountTotal_ < 1.0f) {
            ShowProgress(true);
            FullProgressBar->SetFillAmount(amountTotal_);
        }
    }
}

// Parks the floating object at its start point as a child of the cup, so it travels along when the
// cup is moved. Its controller is off and the object hidden until OnChrEnter shows it with the
// first counted drop; Full() turns the controller on again and hands the object to the cup's
// parent.
void WaterContainer::SetUpFloating() {
    if (!HasFloating()) return;
    SceneObject& floating = *FloatingObject.Get();
    if (auto* controller = floating.GetComponent<QuilloController>()) controller->SetEnabled(false);
    floating.GetTransform().SetPosition(FloatingStart->GetTransform().Position());
    floating.SetParent(&Object());
    floating.SetActive(false);
}

void WaterContainer::Restore() {
    // Snapshot files are outside input: a value that cannot be a place, scale or mass is ignored.
    if (!HasPrefs()) return;
    const PrefStore& store = Prefs();
    if (auto position = StoredVector(store, kPositionKey)) GetTransform().SetPosition(*position);
    // Fullness is stored as a flag, so the amount becomes 1 or stays as it was.
    if (store.HasKey(kFullKey) && store.GetInt(kFullKey) > 0) amountTotal_ = 1.0f;
    if (store.HasKey(kMassKey)) {
        const float mass = store.GetFloat(kMassKey);
        Rigidbody* body = rb_.Get();
        if (body && std::isfinite(mass) && mass > 0.0f) {
            body->SetMass(mass);
            // The modifier keeps a base mass of its own, which has to follow the restored one.
            if (MassModifier* modifier = massModifier_.Get()) modifier->SetMassOrg(body->Mass());
        }
    }
    // A flat scale would make the cup's transform singular: what it holds and its bounds would be lost.
    if (auto scale = StoredVector(store, kScaleKey); scale && scale->x != 0 && scale->y != 0 && scale->z != 0)
        GetTransform().SetLocalScale(*scale);
}

void WaterContainer::ShowProgress(bool show) {
    UiImage* bar = FullProgressBar.Get();
    if (!bar) return;
    if (SceneObject* parent = bar->Object().Parent()) parent->SetActive(show);
    bar->SetEnabled(show);
}

void WaterContainer::OnEnable() {
    Listen(true);
}

// Emptying happens on every disable, not just after watering. The dialogue and the handle's tips
// are hidden too, because nothing here would hide them later.
void WaterContainer::OnDisable() {
    amountTotal_ = 0.0f;
    if (SceneObject* dialogue = fullDialogueTm_.Get()) dialogue->SetActive(false);
    if (CupHandle* handle = HandleObject.Get()) handle->HideTips();
    Listen(false);
}

void WaterContainer::Listen(bool on) {
    LevelManager* level = LevelManager::Instance();
    if (!SavePlayerPrefs || !level) return;
    // Both handlers are removed before they are added, so a repeated Listen(true) never leaves the
    // cup registered twice and Listen(false) is simply the first half.
    level->OnPrefsClear.RemoveAll(*this);
    level->OnPrefsSave.RemoveAll(*this);
    if (!on) return;
    level->OnPrefsClear.Add(this, &WaterContainer::OnLevelPrefsClear);
    level->OnPrefsSave.Add(this, &WaterContainer::OnLevelPrefsSave);
}

void WaterContainer::OnApplicationQuit() {
    OnLevelPrefsSave();
}

void WaterContainer::OnLevelPrefsSave() {
    if (!SavePlayerPrefs || !HasPrefs()) return;
    PrefStore& store = Prefs();
    const Transform& tm = GetTransform();
    store.SetString(kPositionKey, ToJsonText(tm.Position()));
    // A partly filled cup is stored as not full: 0.6 is written as 0, and the next start begins
    // empty.
    store.SetInt(kFullKey, amountTotal_ >= 1.0f ? 1 : 0);
    if (const Rigidbody* body = rb_.Get()) store.SetFloat(kMassKey, body->Mass());
    store.SetString(kScaleKey, ToJsonText(tm.LossyScale()));
    store.Save();
}

void WaterContainer::OnLevelPrefsClear() {
    if (HasPrefs()) {
        PrefStore& store = Prefs();
        for (const char* key : {kPositionKey, kFullKey, kMassKey, kScaleKey}) store.DeleteKey(key);
    }
    // Only the clear is let go: the save handler joined at enable still writes the cup at the
    // next level save, once.
    LevelManager* level = LevelManager::Instance();
    if (SavePlayerPrefs && level) level->OnPrefsClear.RemoveAll(*this);
}

// Compares sizes as they appear on the near plane. An extent e at depth d projects to e * n / d,
// the drop counts as a cube of its projected half width, and the cup as width * width * height.
// With equal depths, a drop of half width 0.1 and a cup of 0.5 by 0.5 give 0.001 / 0.125 = 0.008,
// or 125 drops to fill. At half the cup's depth the same drop looks twice as wide and counts eight
// times as much, 0.064.
float WaterContainer::DropShare(QuilloController& drop) const {
    const Camera* camera = Camera::Main();
    const Renderer* cupRenderer = renderer_.Get();
    if (!camera || !cupRenderer) return -1.0f;
    Bounds bounds;
    // A drop with a box of its own is measured by it, also when the box is off (then it adds nothing).
    if (const BoxCollider* own = drop.ColliderSelf()) {
        bounds = own->Bounds();
    } else if (const Renderer* look = drop.MyRenderer()) {
        bounds = look->Bounds();
    } else {
        return -1.0f;
    }
    const float n = camera->NearClipPlane();
    const Transform& eye = camera->GetTransform();
    const float dd = ViewDepth(drop.GetTransform().Position(), eye.Position(), eye.Forward());
    // Also keeps zero and negative depths out of the division below. With a near plane of 0.3,
    // anything closer than 0.8 is refused.
    if (n + kNearMargin > dd) return -1.0f;
    const float a = bounds.Extents().x * n / dd;
    const float dc = ViewDepth(GetTransform().Position(), eye.Position(), eye.Forward());
    if (n + kNearMargin > dc) return -1.0f;
    const Vec3 cup = cupRenderer->Bounds().Extents();
    const float w = cup.x * n / dc;
    const float h = cup.y * n / dc;
    const float size = w * w * h;
    // Written as a negated comparison so that a NaN size is refused along with zero.
    if (!(size > 0.0f)) return -1.0f;
    return a * a * a / size;
}

void WaterContainer::OnChrEnter(Ref<QuilloController> walker) {
    QuilloController* drop = walker.Get();
    if (!drop || !drop->Object().CompareTag(kDropTag) || amountTotal_ >= 1.0f) return;
    const float share = DropShare(*drop);
    // Negative means the drop could not be measured. Zero is a valid share and goes on, so such a
    // drop still shows the bar and the floating object.
    if (share < 0.0f) return;
    // The clamp makes the last drop land on exactly 1, for example 0.95 + 0.08 becomes 1 and not
    // 1.03. The equality tests below and in OnTriggerEnter depend on that.
    amountTotal_ = std::clamp(amountTotal_ + share, 0.0f, 1.0f);
    if (UiImage* bar = FullProgressBar.Get()) {
        ShowProgress(true);
        bar->SetFillAmount(amountTotal_);
    }
    if (HasFloating()) {
        SceneObject& floating = *FloatingObject.Get();
        floating.SetActive(true);
        const Vec3 from = FloatingStart->GetTransform().Position();
        const Vec3 to = FloatingEnd->GetTransform().Position();
        // Linear between the two markers, which are read anew for each drop because the cup may
        // have moved. From height 1 to 3, an amount of 0.25 puts the object at 1.5.
        floating.GetTransform().SetPosition(from + (to - from) * amountTotal_);
    }
    if (amountTotal_ == 1.0f) Full();
}

void WaterContainer::Full() {
    if (SceneObject* effect = Effect.Get()) {
        SceneObject& copy = Engine::Current().Instantiate(*effect);
        copy.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    }
    if (SceneObject* floating = FloatingObject.Get()) {
        // Added only when absent, so an object that brings its own projection component keeps it
        // and its settings.
        if (!floating->GetComponent<PseudoPerspective>()) floating->AddComponent<PseudoPerspective>();
        if (auto* controller = floating->GetComponent<QuilloController>()) controller->SetEnabled(true);
        floating->SetParent(Object().Parent());
    }
    ShowProgress(false);
    FireTriggerArray(triggersWhenFull);
    if (SceneObject* dialogue = fullDialogueTm_.Get()) dialogue->SetActive(true);
}

void WaterContainer::OnTriggerEnter(Collider& other) {
    if (amountTotal_ == 1.0f && other.Object().CompareTag(kFriendlyTag)) Watering(other);
}

void WaterContainer::Watering(Collider& /*collider*/) {
    // Watering always lets go of the cup, also during a dialogue or a camera turn.
    for (const Ref<CupHandle>& handle : {HandleObject, HandleOtherSide}) {
        if (CupHandle* h = handle.Get()) h->PutDown(true);
    }
    FireTriggerArray(triggersWhenWatering);
    // Comes last because disabling runs OnDisable, which empties the cup; the handles and triggers
    // above still meet a full one.
    SetEnabled(false);
}

// Returns true only when this call opened the lid, so a caller can tell a real opening from a
// repeated request.
bool WaterContainer::OpenCover() {
    if (coverOpened_) return false;
    coverOpened_ = true;
    if (SceneObject* cover = Cover.Get()) SetLocalZAngle(*cover, kCoverOpenAngle);
    return true;
}

void WaterContainer::CloseCover() {
    if (!coverOpened_) return;
    coverOpened_ = false;
    if (SceneObject* cover = Cover.Get()) SetLocalZAngle(*cover, kCoverClosedAngle);
}

// Each cached reference falls back to a lookup, so the call also works before OnStart has filled
// them. The walker list, controller, projection and mass modifier are switched together, and the
// controller's parameters are reset before it is enabled.
void WaterContainer::EnableCollision(bool enable) {
    if (QuilloController* controller = cc_ ? cc_.Get() : GetComponent<QuilloController>()) {
        if (enable) {
            PseudoPerspective::AddMonster(&controller->Object());
        } else {
            PseudoPerspective::RemoveMonster(&controller->Object());
        }
        controller->ResetParameters(true);
        controller->SetEnabled(enable);
    }
    if (PseudoPerspective* pp = pp_ ? pp_.Get() : GetComponent<PseudoPerspective>()) pp->SetEnabled(enable);
    if (MassModifier* modifier = massModifier_ ? massModifier_.Get() : GetComponent<MassModifier>())
        modifier->SetEnabled(enable);
}

}  // namespace sl
