/*
 * Lights the cigarette when the camera looks along `CamDir`, the tip meets the tinder on screen
 * and nothing covers the tinder. Waking hides the effects and the cloud, then shows the cloud
 * again if an earlier lighting was stored. Each step has two phases split by `fired_`: before
 * lighting it tests for the tinder, afterwards it starts the cloud while the view is aligned and
 * stops it otherwise.
 */
#include "mechanisms/view/cigarette.h"

#include <algorithm>
#include <string_view>

#include "core/game_manager.h"
#include "core/qv_debug.h"
#include "platform/math/color.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "world/rain_cloud.h"

namespace sl {

namespace {
constexpr std::string_view kFireName = "Fire";
constexpr std::string_view kSmokeName = "Smoke";
constexpr std::string_view kCoverLayer = "TransparentFX";
constexpr std::string_view kRainCloudKey = "RainCloud";

bool WipingStore() {
    GameManager* game = GameManager::Instance();
    return game && game->DeletePlayerPrefs;
}

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* target = object.Get()) target->SetActive(shown);
}
}  // namespace

void Cigarette::Describe(TypeInfo<Cigarette>& type) {
    type.Field("Tinder", &Cigarette::Tinder)
        .Field("Threshold", &Cigarette::Threshold)
        .Field("RainCloud", &Cigarette::RainCloud)
        .Field("CamDir", &Cigarette::CamDir)
        .Field("triggersWhenFired", &Cigarette::triggersWhenFired)
        .Field("rayCastDistance", &Cigarette::rayCastDistance)
        .Field("_fired", &Cigarette::fired_)
        .Operation("Fire", &Cigarette::Fire);
}

void Cigarette::OnWake() {
    tip_ = Object().ChildCount() > 0 ? &Object().Child(0) : nullptr;
    if (SceneObject* tip = tip_.Get()) {
        fireFx_ = tip->FindChild(kFireName);
        smokeFx_ = tip->FindChild(kSmokeName);
        Show(fireFx_, false);
        Show(smokeFx_, false);
    }
    sl::RainCloud* cloud = RainCloud.Get();
    if (cloud) cloud->Object().SetActive(false);
    // Overrides whatever value the `_fired` field was loaded with.
    fired_ = false;
    // Only the cloud comes back: the cigarette waits to be lit again.
    if (cloud && !WipingStore() && HasPrefs() && Prefs().HasKey(kRainCloudKey))
        cloud->Object().SetActive(true);
}

void Cigarette::OnStep() {
    const Camera* camera = Camera::Main();
    // A zero `CamDir` names no direction to align with, so the whole step is skipped.
    if (!tip_ || !camera || ApproxEqual(CamDir, Vec3(0))) return;
    const bool aligned = glm::dot(camera->GetTransform().Forward(), CamDir) >= kViewAlignment;
    // Left null before lighting, so an aligned view goes on to the tinder test instead of steering
    // the cloud.
    sl::RainCloud* cloud = fired_ ? SteeredCloud() : nullptr;
    if (!aligned) {
        if (cloud) cloud->Stop();
        return;
    }
    if (cloud) {
        cloud->Start();
        return;
    }
    const SceneObject* tinder = Tinder.Get();
    if (!tinder || !tinder->ActiveInHierarchy() || !TouchesOnScreen(*camera, *tinder)) return;
    if (LineOfSightClear(*tinder)) Fire();
}

sl::RainCloud* Cigarette::SteeredCloud() const {
    sl::RainCloud* cloud = RainCloud.Get();
    return cloud && cloud->Enabled() ? cloud : nullptr;
}

bool Cigarette::TouchesOnScreen(const Camera& camera, const SceneObject& tinder) const {
    const Vec3 tip = camera.WorldToScreenPoint(tip_->GetTransform().Position());
    const Vec3 target = camera.WorldToScreenPoint(tinder.GetTransform().Position());
    // Dropping the third component ignores depth, so objects far apart in the world can still
    // touch. A tip at (100, 200) and tinder at (103, 204) are 5 apart.
    return glm::distance(Vec2(tip), Vec2(target)) < Threshold;
}

bool Cigarette::LineOfSightClear(const SceneObject& tinder) {
    const int layer = Engine::Current().Layers().Index(kCoverLayer);
    // Must precede the shift below, which is undefined for a negative count. Without the layer
    // nothing can be cover.
    if (layer < 0) return true;
    const LayerMask cover{1u << layer};
    const Vec3 from = tip_->GetTransform().Position();
    // At most `kRayTargets` children are tested, and one covered child is enough to block the
    // lighting. Tinder without children casts no rays and counts as clear.
    const std::size_t targets = std::min(tinder.ChildCount(), kRayTargets);
    for (std::size_t i = 0; i < targets; ++i) {
        const Vec3 to = tinder.Child(i).GetTransform().Position();
        if (QvDebug::Raycast3DAll(from, to - from, rayCastDistance, cover, hitResults_, Color(1, 0, 0, 1),
                                  false) > 0)
            return false;
    }
    return true;
}

void Cigarette::Fire() {
    if (fired_) return;
    // Set before the triggers run, so one that leads back to `Fire` returns at once.
    fired_ = true;
    Show(fireFx_, true);
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& element : triggersWhenFired) game->StartTrigger(element);
    }
    // Shown and hidden in one step: only what its activation sets off is seen.
    Show(fireFx_, false);
    Show(smokeFx_, true);
    if (sl::RainCloud* cloud = RainCloud.Get()) cloud->Object().SetActive(true);
    // `OnWake` tests only whether this key exists, not its value. Nothing is stored while the game
    // is set to delete its preferences.
    if (!WipingStore() && HasPrefs()) Prefs().SetInt(kRainCloudKey, 1);
}

}  // namespace sl
