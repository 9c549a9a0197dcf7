// Numbering of the level's savable objects, and the part of the saved state applied as each kind
// is numbered.

#include <algorithm>
#include <string>

#include "core/auto_rotate.h"
#include "core/level_manager.h"
#include "core/pref_list_encoding.h"
#include "level/check_point.h"
#include "level/level_zone.h"
#include "level/trigger.h"
#include "mechanisms/light/laser.h"
#include "mechanisms/light/light_link_port.h"
#include "mechanisms/path/path_movement.h"
#include "mechanisms/path/path_movement_controller.h"
#include "mechanisms/water/water_box_sign.h"
#include "perspective/items/camera_pickups.h"
#include "platform/math/collation.h"
#include "platform/math/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/fragment.h"
#include "world/simple_translation.h"

namespace sl {

namespace {

/// The head port of the character is never numbered.
constexpr std::string_view kHeadPortName = "LightPortHead";

// The filter for kinds where no component is left out, which lets NumberKind have a single form
// that always asks a filter.
template <class T>
bool TakeAll(const T&) {
    return true;
}

// A checkpoint at the root of the scene is refused, so it takes no number and does not appear in
// checkpoints_.
bool HasParent(const CheckPoint& checkPoint) {
    return checkPoint.Object().Parent() != nullptr;
}

// A trigger outside the level is refused silently, one without a target with a logged error.
// NumberKind filters before it sorts, so the keys compared during numbering come from triggers
// that have a target.
bool IsNumberedTrigger(const Trigger& trigger) {
    if (!trigger.InLevel) return false;
    if (!trigger.Target) {
        // Left unnumbered, so it cannot shift the numbers of the others.
        log::Error("{} Has No Target!", trigger.Object().Name());
        return false;
    }
    return true;
}

// A port that is not a light source gets no number, so its state cannot appear in the saved port
// lists, which identify a port by number alone.
bool IsNumberedPort(const LightLinkPort& port) {
    return port.IsLightSource() && port.Object().Name() != kHeadPortName;
}

/// Every loaded component of the kind that `keep` accepts, inactive ones included, sorted by
/// `Less`, each given its position as its number.
template <class T, class Less, class Keep>
std::vector<Ref<T>> NumberKind(Keep keep) {
    std::vector<T*> found = Engine::Current().FindObjectsOfType<T>(true);
    // Filtering comes first so that the numbers have no gaps: with five components found and one
    // refused, the rest get 0 to 3.
    std::erase_if(found, [&](T* t) { return !keep(*t); });
    // The store keeps positions in this order, not names. Changing a comparer, a filter or an
    // object's name can therefore make an id saved earlier point at a different object.
    std::sort(found.begin(), found.end(), Less{});
    std::vector<Ref<T>> numbered;
    numbered.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The number equals the position in the returned vector, and the restores depend on that
        // when they use a stored id directly as a subscript.
        found[i]->SetIndex(static_cast<int>(i));
        numbered.emplace_back(found[i]);
    }
    return numbered;
}

/// Positions of numbered pickups, in number order.
template <class T>
std::vector<Vec3> PositionsOf(const std::vector<Ref<T>>& pickups) {
    // Runs before the stored locations are applied, so the list starts with the scene's own
    // positions, one for each pickup number.
    std::vector<Vec3> positions;
    for (const Ref<T>& pickup : pickups) positions.push_back(pickup->GetTransform().Position());
    return positions;
}

}  // namespace

template <class T>
bool LevelManager::NameSort<T>::operator()(const T* a, const T* b) const {
    return CompareNames(a->Object().Name(), b->Object().Name()) < 0;
}

// Other files sort by these too (the checkpoint picker), so the comparers are made here once.
template struct LevelManager::NameSort<CheckPoint>;
template struct LevelManager::NameSort<Fragment>;

// A name alone need not tell two triggers apart, so the order comes from a longer key that also
// covers the target and the settings.
bool LevelManager::TriggerSort::operator()(const Trigger* a, const Trigger* b) const {
    return CompareNames(TriggerKey(*a), TriggerKey(*b)) < 0;
}

// The parts are joined without separators. A trigger "Plate" with target "Door", one component
// "Mover" and Disable unset gives "PlateDoorMovertrue" followed by the text of its delay. Stored
// trigger ids depend on this order, so a change to the key can renumber them.
std::string LevelManager::TriggerKey(const Trigger& trigger) {
    std::string key = trigger.Object().Name();
    if (const SceneObject* target = trigger.Target.Get()) key += target->Name();
    for (const std::string& component : trigger.ComponentsToEnable) key += component;
    // The word is the inverse of the flag: Disable set adds "false", Disable unset adds "true".
    key += trigger.Disable ? "false" : "true";
    key += FormatFloat(trigger.Delay);
    return key;
}

/// One numbered kind: how it is numbered into its container, and what of the store is applied
/// right after.
struct LevelManager::KindEntry {
    // A plain function pointer, so the table's lambdas cannot capture and get the manager as their
    // argument. The second pointer is null for kinds that have nothing to apply at this point.
    void (*number)(LevelManager&);
    void (LevelManager::*restore)();
};

// Walks a fixed table of kinds. Each kind's container is filled before its restore runs, because
// the restore looks up stored ids in that container.
void LevelManager::NumberAndRestoreObjects() {
    static const KindEntry kKinds[] = {
        {[](LevelManager& lm) {
             lm.checkpoints_ = NumberKind<CheckPoint, CheckpointSort>(HasParent);
             // Leaves only this lambda, so the current index is not touched; the restore still
             // runs and makes its own check for an empty list.
             if (lm.checkpoints_.empty()) return;
             // Part of the numbering, so a level that ignores the store still spawns at the first.
             if (lm.FixedAllCheckPoints) {
                 for (const Ref<CheckPoint>& checkPoint : lm.checkpoints_) checkPoint->fixedPosition = true;
             }
             // The default start, which RestoreCheckPoints may replace with the stored index right
             // afterwards.
             lm.currentCheckPointIndex_ = 0;
         },
         &LevelManager::RestoreCheckPoints},
        {[](LevelManager& lm) { lm.triggers_ = NumberKind<Trigger, TriggerSort>(IsNumberedTrigger); },
         &LevelManager::RestoreTriggers},
        {[](LevelManager& lm) { lm.fragments_ = NumberKind<Fragment, FragmentSort>(TakeAll<Fragment>); },
         &LevelManager::RestoreFragments},
        {[](LevelManager& lm) {
             lm.pms_ = NumberKind<PerspectiveModifier, PerspectiveModifierSort>(TakeAll<PerspectiveModifier>);
             // Taken before the restore below moves any pickup; entry i belongs to pms_[i].
             lm.perspectiveModifierLocations_ = PositionsOf(lm.pms_);
         },
         &LevelManager::RestorePerspectiveModifierLocations},
        {[](LevelManager& lm) {
             lm.pathMovements_ = NumberKind<PathMovement, PathMovementSort>(TakeAll<PathMovement>);
             for (const Ref<PathMovement>& mover : lm.pathMovements_) {
                 // Keyed by the scene object, so if one object carries two movers, the one with
                 // the higher number is the one kept.
                 lm.pathMovementDict_[Ref<SceneObject>(&mover->Object())] = mover;
             }
         },
         nullptr},
        {[](LevelManager& lm) {
             // Controllers are neither sorted nor numbered, since no stored id refers to them.
             // They are kept so the save can tell which movers a controller drives.
             lm.pmControllers_.clear();
             for (PathMovementController* c :
                  Engine::Current().FindObjectsOfType<PathMovementController>(true)) {
                 lm.pmControllers_.emplace_back(c);
             }
         },
         nullptr},
        {[](LevelManager& lm) {
             lm.cfms_ =
                 NumberKind<CameraFixedModifier, CameraFixedModifierSort>(TakeAll<CameraFixedModifier>);
             lm.cameraFixedModifierLocations_ = PositionsOf(lm.cfms_);
         },
         &LevelManager::RestoreCameraFixedModifierLocations},
        {[](LevelManager& lm) {
             lm.simpleTranslations_ =
                 NumberKind<SimpleTranslation, SimpleTranslationSort>(TakeAll<SimpleTranslation>);
         },
         nullptr},
        {[](LevelManager& lm) {
             lm.autoRotations_ = NumberKind<AutoRotate, AutoRotateSort>(TakeAll<AutoRotate>);
         },
         nullptr},
        {[](LevelManager& lm) { lm.lasers_ = NumberKind<Laser, LaserSort>(TakeAll<Laser>); }, nullptr},
        {[](LevelManager& lm) {
             lm.lightLinkPorts_ = NumberKind<LightLinkPort, LightLinkPortSort>(IsNumberedPort);
         },
         nullptr},
        {[](LevelManager& lm) {
             lm.waterBoxSigns_ = NumberKind<WaterBoxSign, WaterBoxSignSort>(TakeAll<WaterBoxSign>);
         },
         nullptr},
        {[](LevelManager& lm) { lm.levelZones_ = NumberKind<LevelZone, LevelZoneSort>(TakeAll<LevelZone>); },
         nullptr},
    };
    for (const KindEntry& kind : kKinds) {
        kind.number(*this);
        // Numbering happens even when the store is ignored; only the stored state is skipped.
        if (kind.restore && !PrefsIgnored()) (this->*kind.restore)();
    }
}

void LevelManager::RestoreCheckPoints() {
    PrefStore& store = Prefs();
    if (!checkpoints_.empty() && store.HasKey("CheckPointId")) {
        const int stored = store.GetInt("CheckPointId");
        // An index past the end falls back to the first checkpoint: with five checkpoints a stored
        // 4 is kept and a stored 5 becomes 0.
        currentCheckPointIndex_ = stored >= static_cast<int>(checkpoints_.size()) ? 0 : stored;
    }
    for (int id : PrefListEncoding::ParseIds(store.GetString("CheckPointList")))
        checkPointsChecked_.insert(id);
}

// Only marks the triggers as used and disables them. What they did to their targets is replayed
// later by RestoreTriggeredObjects from a list of its own.
void LevelManager::RestoreTriggers() {
    if (triggers_.empty()) return;
    for (int id : PrefListEncoding::ParseIds(Prefs().GetString("TriggerList"))) {
        if (id < 0 || id >= static_cast<int>(triggers_.size())) continue;
        Trigger* trigger = triggers_[static_cast<std::size_t>(id)].Get();
        // A negative TriggerCount exempts a trigger from being restored as used, so it stays
        // enabled; RestoreTriggeredObjects makes the same test.
        if (!trigger || trigger->TriggerCount < 0) continue;
        AddTriggerdTrigger(id);
        trigger->SetEnabled(false);
    }
}

void LevelManager::RestoreFragments() {
    // Read at wake, so a save before the spawn routine refills the pack keeps the list.
    for (int id : PrefListEncoding::ParseIds(Prefs().GetString("FragmentList"))) fragmentIds_.insert(id);
}

// Moves pickups to their stored places by number. The loop reads one parsed entry for each pickup,
// which is why the expected count goes to the parser; if no list comes back, the scene's positions
// stand.
template <class T>
void LevelManager::RestoreLocations(const char* key, const std::vector<Ref<T>>& pickups,
                                    void (LevelManager::*record)(int, Vec3)) {
    if (pickups.empty()) return;
    const auto stored = PrefListEncoding::ParseVectors(Prefs().GetString(key), pickups.size());
    if (!stored) return;
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        T* pickup = pickups[i].Get();
        const std::optional<Vec3>& position = (*stored)[i];
        // A pickup that is gone, is fixed in place or has no usable entry is passed over without
        // affecting the others.
        if (!pickup || pickup->FixedLocation || !position) continue;
        Transform& transform = pickup->GetTransform();
        // A pickup already at its stored place keeps its scene scale too: the respawn scale is
        // meant for one that has moved.
        if (ApproxEqual(transform.Position(), *position)) continue;
        transform.SetPosition(*position);
        transform.SetLocalScale(pickup->RespawnScale);
        (this->*record)(static_cast<int>(i), *position);
    }
}

void LevelManager::RestorePerspectiveModifierLocations() {
    RestoreLocations("PerspectiveModifierLocations", pms_, &LevelManager::UpdatePerspectiveModifierLocation);
}

void LevelManager::RestoreCameraFixedModifierLocations() {
    RestoreLocations("CameraFixedModifierLocations", cfms_, &LevelManager::UpdateCameraFixedModifierLocation);
}

}  // namespace sl
