/*
 * Keeps a level's run-time record of what the player has reached, triggered, collected or
 * destroyed, as sets, maps and lists keyed by integer id. A Get or Add call inserts an id and the
 * matching Restore call erases it, so repeating either has no further effect, and the Is queries
 * are plain membership tests. States that exclude each other, such as a laser running or stopped,
 * sit in two containers, and a change to one removes the id from the other. Of all this, only the
 * level score is written to preferences here; the rest changes in memory.
 */
#include <algorithm>

#include "core/level_manager.h"
#include "level/check_point.h"
#include "level/trigger.h"
#include "mechanisms/path/path_movement.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {

bool Contains(const std::set<int>& ids, int id) {
    return ids.contains(id);
}

/// Writes entry `id` of a per-pickup position list; ids outside the numbered range are ignored.
void UpdateLocation(std::vector<Vec3>& locations, int id, Vec3 position) {
    // The list never grows here, so it must be sized before positions arrive. With three entries,
    // ids 0 to 2 are written and 3 is dropped. The negative test must stay, because -1 cast to
    // size_t would become a huge index.
    if (id >= 0 && id < static_cast<int>(locations.size()))
        locations[static_cast<std::size_t>(id)] = position;
}

}  // namespace

// An id counts once: after checkpoints 0 and 2, touching 0 again leaves the current index at 2.
// Ids entered through AddCheckedCheckPoint are blocked in the same way, without ever having become
// current.
void LevelManager::SetCurrentCheckPointIndex(int id) {
    if (checkPointsChecked_.contains(id)) return;
    if (id < 0 || id >= static_cast<int>(checkpoints_.size())) return;
    currentCheckPointIndex_ = id;
    checkPointsChecked_.insert(id);
    // An entry whose reference yields null still becomes the current index and is marked checked,
    // while checkPoint_ keeps its previous object.
    if (CheckPoint* checkPoint = checkpoints_[static_cast<std::size_t>(id)].Get()) checkPoint_ = checkPoint;
}

void LevelManager::AddCheckedCheckPoint(int id) {
    checkPointsChecked_.insert(id);
}
bool LevelManager::IsCheckPointChecked(int id) const {
    return Contains(checkPointsChecked_, id);
}

// While AllowTriggerReentrance is on, nothing is recorded or erased and IsTriggerTriggerd answers
// false even for ids stored earlier, so triggers can fire repeatedly.
void LevelManager::AddTriggerdTrigger(int id) {
    if (!AllowTriggerReentrance) triggersIds_.insert(id);
}
void LevelManager::RestoreTriggerdTrigger(int id) {
    if (!AllowTriggerReentrance) triggersIds_.erase(id);
}
bool LevelManager::IsTriggerTriggerd(int id) const {
    return !AllowTriggerReentrance && Contains(triggersIds_, id);
}

// Records the net change to an object rather than a history. If trigger 4 activates it and trigger
// 9 later deactivates it, the second call only erases the first entry, and the object is in
// neither map.
void LevelManager::AddTriggeredObjects(SceneObject* object, int triggerId, bool active) {
    if (!object) return;
    const Ref<SceneObject> key(object);
    auto& same = active ? triggeredActiveObjects_ : triggeredInactiveObjects_;
    auto& opposite = active ? triggeredInactiveObjects_ : triggeredActiveObjects_;
    if (opposite.erase(key) > 0) return;
    // try_emplace keeps the first trigger id when the same change is recorded twice in a row.
    same.try_emplace(key, triggerId);
}

void LevelManager::RestoreTriggeredObject(SceneObject* object) {
    if (!object) return;
    const Ref<SceneObject> key(object);
    triggeredActiveObjects_.erase(key);
    triggeredInactiveObjects_.erase(key);
}

// The object itself is switched here only for a trigger that allows reentrance; the change is
// recorded in both cases. Disable is inverted on the way: Disable set to true means the target
// becomes inactive and goes into the inactive record. A null target is dropped by
// AddTriggeredObjects.
void LevelManager::TriggerObject(Trigger* trigger) {
    if (!trigger) return;
    SceneObject* target = trigger->Target.Get();
    if (trigger->AllowReentrance && target) target->SetActive(!trigger->Disable);
    AddTriggeredObjects(target, trigger->Index(), !trigger->Disable);
}

void LevelManager::GetCoin(int id) {
    coinsIds_.insert(id);
}
void LevelManager::RestoreCoin(int id) {
    coinsIds_.erase(id);
}
bool LevelManager::IsCoinGot(int id) const {
    return Contains(coinsIds_, id);
}

void LevelManager::GetPerspectiveModifier(int id) {
    perspectiveModifierIds_.insert(id);
}
void LevelManager::RestorePerspectiveModifier(int id) {
    perspectiveModifierIds_.erase(id);
}
bool LevelManager::IsPerspectiveModifierGot(int id) const {
    return Contains(perspectiveModifierIds_, id);
}
// Destroyed is a mark separate from got: RestorePerspectiveModifier erases only the got id, and no
// method here takes a destroyed mark back. The shown set is independent of both.
void LevelManager::DestroyPerspectiveModifier(int id) {
    perspectiveModifierDestroyed_.insert(id);
}
bool LevelManager::IsPerspectiveModifierDestroyed(int id) const {
    return Contains(perspectiveModifierDestroyed_, id);
}
void LevelManager::UpdatePerspectiveModifierLocation(int id, Vec3 position) {
    UpdateLocation(perspectiveModifierLocations_, id, position);
}
void LevelManager::PerspectiveModifierShow(int id) {
    perspectiveModifierShow_.insert(id);
}
void LevelManager::PerspectiveModifierHide(int id) {
    perspectiveModifierShow_.erase(id);
}

void LevelManager::GetCameraFixedModifier(int id) {
    cameraFixedModifierIds_.insert(id);
}
void LevelManager::RestoreCameraFixedModifier(int id) {
    cameraFixedModifierIds_.erase(id);
}
bool LevelManager::IsCameraFixedModifierGot(int id) const {
    return Contains(cameraFixedModifierIds_, id);
}
void LevelManager::DestroyCameraFixedModifier(int id) {
    cameraFixedModifierDestroyed_.insert(id);
}
bool LevelManager::IsCameraFixedModifierDestroyed(int id) const {
    return Contains(cameraFixedModifierDestroyed_, id);
}
void LevelManager::UpdateCameraFixedModifierLocation(int id, Vec3 position) {
    UpdateLocation(cameraFixedModifierLocations_, id, position);
}
void LevelManager::CameraFixedModifierShow(int id) {
    cameraFixedModifierShow_.insert(id);
}
void LevelManager::CameraFixedModifierHide(int id) {
    cameraFixedModifierShow_.erase(id);
}

// Bundles the operations of one pickup kind as member pointers, so code holding a PickupRecord can
// work on either kind without naming its methods. The table is static, so the returned reference
// stays valid. A pointer to the other kind's method would still compile, since the signatures
// match, and would mix the two id sets.
const PickupRecord& LevelManager::PerspectiveModifierRecord() {
    static constexpr PickupRecord kRecord{.get = &LevelManager::GetPerspectiveModifier,
                                          .restore = &LevelManager::RestorePerspectiveModifier,
                                          .isGot = &LevelManager::IsPerspectiveModifierGot,
                                          .destroy = &LevelManager::DestroyPerspectiveModifier,
                                          .isDestroyed = &LevelManager::IsPerspectiveModifierDestroyed,
                                          .updateLocation = &LevelManager::UpdatePerspectiveModifierLocation,
                                          .show = &LevelManager::PerspectiveModifierShow,
                                          .hide = &LevelManager::PerspectiveModifierHide};
    return kRecord;
}

// Same table for the camera-fixed kind; its sets are separate, so id 3 here and id 3 of the
// perspective kind do not collide.
const PickupRecord& LevelManager::CameraFixedModifierRecord() {
    static constexpr PickupRecord kRecord{.get = &LevelManager::GetCameraFixedModifier,
                                          .restore = &LevelManager::RestoreCameraFixedModifier,
                                          .isGot = &LevelManager::IsCameraFixedModifierGot,
                                          .destroy = &LevelManager::DestroyCameraFixedModifier,
                                          .isDestroyed = &LevelManager::IsCameraFixedModifierDestroyed,
                                          .updateLocation = &LevelManager::UpdateCameraFixedModifierLocation,
                                          .show = &LevelManager::CameraFixedModifierShow,
                                          .hide = &LevelManager::CameraFixedModifierHide};
    return kRecord;
}

void LevelManager::GetFragment(int id) {
    fragmentIds_.insert(id);
}
void LevelManager::RestoreFragment(int id) {
    fragmentIds_.erase(id);
}
bool LevelManager::IsFragmentGot(int id) const {
    return Contains(fragmentIds_, id);
}

// Tries the dictionary first and falls back to a component lookup when the object is not listed or
// its stored reference yields null. The result can be null, and a fallback result is not added to
// the dictionary.
PathMovement* LevelManager::GetPathMovement(SceneObject* object) const {
    if (!object) return nullptr;
    if (auto found = pathMovementDict_.find(Ref<SceneObject>(object)); found != pathMovementDict_.end()) {
        if (PathMovement* mover = found->second.Get()) return mover;
    }
    return object->GetComponent<PathMovement>();
}

// Inserting into one set and erasing from the other keeps an id out of both at once. A laser
// neither spawned nor stopped is in neither set, so IsLaserDeactivate returns false for it.
void LevelManager::SpawnLaser(int id) {
    laserActivateIds_.insert(id);
    laserDeactivateIds_.erase(id);
}
void LevelManager::StopLaser(int id) {
    laserDeactivateIds_.insert(id);
    laserActivateIds_.erase(id);
}
bool LevelManager::IsLaserDeactivate(int id) const {
    return Contains(laserDeactivateIds_, id);
}

// Moves the port to the lit map together with its status. try_emplace leaves an existing entry
// alone: lighting a port that is already lit keeps the status stored first, and a new status is
// taken only after the port has been darkened in between.
void LevelManager::LightingLinkPort(int id, ePortStatus status) {
    linkPortLightenedIds_.try_emplace(id, status);
    linkPortDarkenedIds_.erase(id);
}
void LevelManager::DarkingLinkPort(int id, ePortStatus status) {
    linkPortDarkenedIds_.try_emplace(id, status);
    linkPortLightenedIds_.erase(id);
}
bool LevelManager::IsLinkPortDarkened(int id) const {
    return linkPortDarkenedIds_.contains(id);
}

// The zones are kept in a vector, in the order they were destroyed. Unlike a set it does not
// reject duplicates, hence the check before each push.
void LevelManager::DestroyLevelZone(int id) {
    if (!IsLevelZoneDestroyed(id)) levelZonesDestroyed_.push_back(id);
}
bool LevelManager::IsLevelZoneDestroyed(int id) const {
    return std::find(levelZonesDestroyed_.begin(), levelZonesDestroyed_.end(), id) !=
           levelZonesDestroyed_.end();
}

void LevelManager::AddLevelScore(int n) {
    if (levelScore_ == LevelScoreTotal) return;
    levelScore_ += n;
    // Stores the running total, not the increment: a score of 30 plus 5 writes 35. Without a
    // preference store the score still changes in memory.
    if (HasPrefs()) Prefs().SetInt("LevelScore", levelScore_);
}

}  // namespace sl
