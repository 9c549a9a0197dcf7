/*
 * Adds the boat's collider to the water's floating bodies on entry and removes it on exit.
 * Separately, it can move the water's parent to a stored position on wake and write that position
 * back on level saves and on quitting. All storing and loading depends on SaveWaterPosition, on a
 * store being present and on the water having a parent.
 */
#include "mechanisms/boat/water_volume.h"

#include <optional>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/math/json_text.h"
#include "platform/physics/collider.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

void WaterVolume::Describe(TypeInfo<WaterVolume>& type) {
    type.Field("Water", &WaterVolume::Water)
        .Field("Boat", &WaterVolume::Boat)
        .Field("SaveWaterPosition", &WaterVolume::SaveWaterPosition)
        .Operation("OnLevelPrefsSave", &WaterVolume::OnLevelPrefsSave)
        .Operation("OnLevelPrefsClear", &WaterVolume::OnLevelPrefsClear);
}

Transform* WaterVolume::WaterParent() const {
    const WaterSurface* water = Water.Get();
    return water ? water->GetTransform().Parent() : nullptr;
}

void WaterVolume::OnWake() {
    const GameManager* game = GameManager::Instance();
    if (!SaveWaterPosition || (game && game->DeletePlayerPrefs) || !HasPrefs()) return;
    Transform* parent = WaterParent();
    if (!parent) return;
    // Snapshot files can bring any text: empty or unreadable text reads as no vector.
    const std::optional<Vec3> position = Vec3FromJsonText(Prefs().GetString(kPositionKey));
    // The parent is moved rather than the water itself, matching what OnLevelPrefsSave writes.
    if (position) parent->SetPosition(*position);
}

void WaterVolume::OnEnable() {
    LevelManager* level = LevelManager::Instance();
    if (!SaveWaterPosition || !level) return;
    level->OnPrefsClear.Add(this, &WaterVolume::OnLevelPrefsClear);
    level->OnPrefsSave.Add(this, &WaterVolume::OnLevelPrefsSave);
}

void WaterVolume::OnDisable() {
    // The removal does not ask SaveWaterPosition, so turning the flag off while enabled cannot
    // leave a subscription behind.
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnPrefsClear.RemoveAll(*this);
        level->OnPrefsSave.RemoveAll(*this);
    }
}

void WaterVolume::OnLevelPrefsSave() {
    const Transform* parent = WaterParent();
    // The flag is tested again here because OnApplicationQuit calls this directly, whether or not
    // OnEnable subscribed.
    if (!SaveWaterPosition || !parent || !HasPrefs()) return;
    Prefs().SetString(kPositionKey, ToJsonText(parent->Position()));
    Prefs().Save();
}

void WaterVolume::OnLevelPrefsClear() {
    if (HasPrefs()) Prefs().DeleteKey(kPositionKey);
}

void WaterVolume::OnApplicationQuit() {
    OnLevelPrefsSave();
}

void WaterVolume::OnTriggerEnter(Collider& other) {
    WaterSurface* water = Water.Get();
    // Other objects that enter are ignored, so only the collider on the Boat object is given to
    // the water.
    if (water && &other.Object() == Boat.Get()) water->AddFloatingBody(other);
}

void WaterVolume::OnTriggerExit(Collider& other) {
    WaterSurface* water = Water.Get();
    if (water && &other.Object() == Boat.Get()) water->RemoveFloatingBody(other);
}

}  // namespace sl
