/*
 * Moves the water surface and kills the player it covers. On start a stored height, if there is
 * one, replaces the target set on the component, and the surface jumps straight to the target;
 * later changes are approached at MoveSpeed. Each step tests for drowning before it moves, so the
 * test sees the height the previous step left.
 */
#include "world/water_plane.h"

#include <algorithm>
#include <cmath>

#include "core/level_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr const char* kLevelKey = "WaterLevel";
/// Relative tolerance within which the surface rests on its target.
constexpr float kRestTolerance = 0.000001f;

void SetHeight(Transform& tm, float y) {
    Vec3 at = tm.Position();
    at.y = y;
    tm.SetPosition(at);
}
}  // namespace

void WaterPlane::Describe(TypeInfo<WaterPlane>& type) {
    type.Field("Ratio", &WaterPlane::Ratio)
        .Field("MoveSpeed", &WaterPlane::MoveSpeed)
        .Field("TargetLevel", &WaterPlane::TargetLevel)
        .Operation("SetTargetLevel", &WaterPlane::SetTargetLevel);
}

void WaterPlane::SetTargetLevel(float level) {
    TargetLevel = level;
    if (HasPrefs()) Prefs().SetFloat(kLevelKey, level);
}

void WaterPlane::OnStart() {
    if (HasPrefs() && Prefs().HasKey(kLevelKey)) TargetLevel = Prefs().GetFloat(kLevelKey);
    SetHeight(GetTransform(), TargetLevel);
}

void WaterPlane::OnStep() {
    Drown();
    MoveToTarget();
}

void WaterPlane::Drown() {
    // The lookup repeats while the reference is empty, so the player may appear after the water
    // does.
    if (!player_) {
        SceneObject* player = Engine::Current().FindWithTag("Player");
        player_ = player ? player->GetComponent<QuilloController>() : nullptr;
    }
    const QuilloController* controller = player_.Get();
    const BoxCollider* proxy = controller ? controller->ColliderProxy() : nullptr;
    if (!proxy) return;
    const Bounds bounds = proxy->Bounds();
    // A proxy from y 2 to 4 with Ratio 0.5 puts the line at 3; water at exactly 3 does not drown
    // yet.
    const float line = bounds.Min().y + bounds.Size().y * Ratio;
    if (GetTransform().Position().y <= line) return;
    if (LevelManager* level = LevelManager::Instance()) level->KillPlayer(false, false);
}

void WaterPlane::MoveToTarget() {
    Transform& tm = GetTransform();
    const float y = tm.Position().y;
    const float gap = TargetLevel - y;
    if (std::abs(gap) <= kRestTolerance * std::max(std::abs(TargetLevel), std::abs(y))) return;
    // Capped by the gap, so the surface lands on its target instead of swinging past it.
    const float step = std::min(std::abs(gap), MoveSpeed * Time::DeltaTime());
    SetHeight(tm, y + (gap > 0.0f ? step : -step));
}

}  // namespace sl
