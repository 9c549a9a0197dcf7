/*
 * Turns a touch by the player's proxy into level progress. OnTriggerEnter first runs through its
 * refusals, which change nothing, and then moves the level to the checkpoint, stores the index and
 * sets the latch last. A refused entry therefore leaves the setter ready for a later one.
 */
#include "level/check_point_setter.h"

#include "core/level_manager.h"
#include "level/check_point.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/collider.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {
constexpr std::string_view kProxyLayer = "ChrProxy";
}

void CheckPointSetter::Describe(TypeInfo<CheckPointSetter>& type) {
    type.Field("checkPoint", &CheckPointSetter::checkPoint)
        .Field("ClearResetPoint", &CheckPointSetter::ClearResetPoint)
        .Field("debugColor", &CheckPointSetter::debugColor)
        .Field("SavePlayerPrefs", &CheckPointSetter::SavePlayerPrefs);
}

void CheckPointSetter::OnWake() {
    // Only a setter on a projection object stays visible in play.
    if (GetComponent<PseudoPerspective>()) return;
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
}

void CheckPointSetter::OnTriggerEnter(Collider& other) {
    CheckPoint* target = checkPoint.Get();
    if (set_ || !target) return;
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    // While the level has a debug spawn, setters of other checkpoints stay quiet, so walking
    // through them can't move the current checkpoint away from it.
    if (CheckPoint* debugSpawn = level->DebugSpawn.Get(); debugSpawn && debugSpawn != target) return;
    if (level->IsCheckPointChecked(target->Index())) return;
    // Only the player's proxy counts; a proxy without a parent passes the tag test.
    SceneObject* parent = other.Object().Parent();
    if (parent && !parent->CompareTag("Player")) return;
    if (other.Object().Layer() != Engine::Current().Layers().Index(kProxyLayer)) return;

    level->SetCurrentCheckPointIndex(target->Index());
    // The index alone may not lead to this target, so the checkpoint itself is compared and set if
    // it differs.
    if (level->CurrentCheckPoint() != target) level->SetCurrentCheckPoint(target);
    // Written even when SavePlayerPrefs is off; that flag governs the level's own save below.
    Prefs().SetInt("CheckPointId", target->Index());
    if (SavePlayerPrefs) level->SaveLevelPrefsInCheckpointSetter();
    if (ClearResetPoint) level->ClearResetPoints();
    set_ = true;
}

}  // namespace sl
