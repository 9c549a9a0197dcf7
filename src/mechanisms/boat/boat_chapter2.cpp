#include "mechanisms/boat/boat_chapter2.h"

#include "core/level_manager.h"
#include "platform/math/json_text.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {
constexpr const char* kNameKey = "Boat_Name";
constexpr const char* kLocationKey = "Boat_Location";
}  // namespace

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

void BoatChapter2::OnLevelPrefsSave() {
    const Vec3 position = GetTransform().Position();
    if (position == Vec3(0.0f) || !HasPrefs()) return;
    PrefStore& store = Prefs();
    store.SetString(kNameKey, Object().Name());
    store.SetString(kLocationKey, ToJsonText(position));
    store.Save();
}

void BoatChapter2::OnLevelPrefsClear() {
    if (!HasPrefs()) return;
    Prefs().DeleteKey(kNameKey);
    Prefs().DeleteKey(kLocationKey);
}

}  // namespace sl
