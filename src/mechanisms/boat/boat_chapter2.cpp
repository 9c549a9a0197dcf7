/*
 * Loads, tracks and stores the resting place of a boat that a path mover carries. Starting reads
 * the stored place once. After that, the mover's reports fill two positions in memory, and the
 * level's save event writes the later resting one to the store. The name stored beside it decides
 * which boat may use the place, since the keys are the same for every boat.
 */
#include "mechanisms/boat/boat_chapter2.h"

#include <optional>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/math/json_text.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

void BoatChapter2::Describe(TypeInfo<BoatChapter2>& type) {
    type.Operation("MoveAlongThePath", &BoatChapter2::MoveAlongThePath)
        .Operation("OnLevelPrefsSave", &BoatChapter2::OnLevelPrefsSave)
        .Operation("OnLevelPrefsClear", &BoatChapter2::OnLevelPrefsClear);
}

void BoatChapter2::OnStart() {
    const GameManager* game = GameManager::Instance();
    if ((game && game->DeletePlayerPrefs) || !HasPrefs()) return;
    const PrefStore& store = Prefs();
    // With "RaftA" stored, a boat named "RaftB" stays where the scene put it. A missing name key
    // does not stop the boat from reading the location.
    if (store.HasKey(kNameKey) && store.GetString(kNameKey) != Object().Name()) return;
    // Snapshot files can bring any text: empty or unreadable text reads as no place.
    if (const std::optional<Vec3> place = Vec3FromJsonText(store.GetString(kLocationKey)))
        GetTransform().SetPosition(*place);
}

void BoatChapter2::OnEnable() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnPrefsSave.Add(this, &BoatChapter2::OnLevelPrefsSave);
        level->OnPrefsClear.Add(this, &BoatChapter2::OnLevelPrefsClear);
    }
}

void BoatChapter2::OnDisable() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnPrefsSave.RemoveAll(*this);
        level->OnPrefsClear.RemoveAll(*this);
    }
}

void BoatChapter2::MoveAlongThePath() {
    currPos_ = GetTransform().Position();
}

void BoatChapter2::RestAtPathEnd() {
    restPos_ = GetTransform().Position();
}

void BoatChapter2::OnLevelPrefsSave() {
    // Zero in either position means not recorded yet, so both a step and an arrival at a path end
    // must have been reported before anything is written.
    if (ApproxEqual(currPos_, Vec3(0.0f)) || ApproxEqual(restPos_, Vec3(0.0f)) || !HasPrefs()) return;
    PrefStore& store = Prefs();
    store.SetString(kNameKey, Object().Name());
    store.SetString(kLocationKey, ToJsonText(restPos_));
    store.Save();
}

void BoatChapter2::OnLevelPrefsClear() {
    if (!HasPrefs()) return;
    Prefs().DeleteKey(kNameKey);
    Prefs().DeleteKey(kLocationKey);
}

}  // namespace sl
