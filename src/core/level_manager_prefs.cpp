// The level state in the preference store: save, clear, and the restores at wake and at start.

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/auto_rotate.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_list_encoding.h"
#include "level/check_point.h"
#include "level/coin.h"
#include "level/coin_sprite.h"
#include "level/level_zone.h"
#include "level/trigger.h"
#include "mechanisms/boat/boat_chapter2.h"
#include "mechanisms/light/laser.h"
#include "mechanisms/light/light_link_port.h"
#include "mechanisms/path/path_movement.h"
#include "mechanisms/path/path_movement_controller.h"
#include "mechanisms/water/water_box_sign.h"
#include "perspective/items/camera_pickups.h"
#include "perspective/items/inventory.h"
#include "platform/math/json_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "story/dialogue_trigger.h"
#include "world/simple_translation.h"

namespace sl {

namespace {

/// Restored one-shot movers run out their course at this rate (a running translation only counts
/// its length at it, its velocity being fixed already).
constexpr float kRestoredSpeed = 200.0f;
// Models() searches for this tag and keeps the object it finds.
constexpr std::string_view kModelsTag = "Models";

/// The keys the clear deletes, in order. "PlayerKilledCount", "SceneName", "CurrBgMusicVolume" and
/// the game's progress keys stay.
constexpr std::string_view kClearedKeys[] = {"LevelScore",
                                             "CheckPointId",
                                             "CheckPointList",
                                             "TriggerList",
                                             "TriggeredGoList",
                                             "CoinEnabledList",
                                             "CoinList",
                                             "FragmentList",
                                             "PerspectiveModifierLocations",
                                             "PerspectiveModifierList",
                                             "PerspectiveModifierDestroyed",
                                             "PathMovementList",
                                             "CheckPointPosition",
                                             "CheckPointCamDir",
                                             "CheckPointPlayerOrientation",
                                             "CamFarPlane",
                                             "CullingFarDistance",
                                             "CheckPointCamDistance",
                                             "CurrBgMusic",
                                             "CurrBgAmbience0",
                                             "CurrBgAmbience0Volume",
                                             "CurrBgAmbience1",
                                             "CurrBgAmbience1Volume",
                                             "SkyBoxGlobalScale",
                                             "CameraFixedModifierLocations",
                                             "CameraFixedModifierList",
                                             "CameraFixedModifierDestroyed",
                                             "SimpleTranslationList",
                                             "AutoRotationList",
                                             "CamRealFarPlane",
                                             "ExtraLayerDistances",
                                             "LaserActivateList",
                                             "LaserDeactivateList",
                                             "LinkPortLightenedList",
                                             "LinkPortDarkenedList",
                                             "HeadLightStatus",
                                             "Boat_Name",
                                             "Boat_Location",
                                             "OrionStars",
                                             "TOD",
                                             "PerspectiveModifierShow",
                                             "CameraFixedModifierShow",
                                             "WaterLevel",
                                             "WaterBoxSignFullList",
                                             "RainCloud",
                                             "WaterPosition",
                                             "Target_Bird",
                                             "Rotation_Bird",
                                             "CupPosition",
                                             "CupFull",
                                             "CupMass",
                                             "CupScale",
                                             "LandMarkClrScale",
                                             "SunShaftIntensity",
                                             "ScaleOfModels",
                                             "PositionOfModels",
                                             "LevelZoneDestroyed"};
// Adding or removing a key without adjusting this number stops the build, so the list cannot
// change unnoticed.
static_assert(std::size(kClearedKeys) == 57);

/// An empty text deletes its key.
void WriteList(PrefStore& store, std::string_view key, const std::string& text) {
    // Deleting matters beyond saving space: ForStored takes a missing key to mean there is nothing
    // to visit, and an old list must not survive once its set is empty.
    if (text.empty()) {
        store.DeleteKey(key);
    } else {
        store.SetString(key, text);
    }
}

template <class Ids>
void WriteIds(PrefStore& store, std::string_view key, const Ids& ids) {
    WriteList(store, key, PrefListEncoding::FormatIds(ids));
}

/// Ids of the numbered objects that are gone, or active and enabled.
template <class T>
std::vector<int> RunningIds(const std::vector<Ref<T>>& numbered) {
    std::vector<int> ids;
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        const T* object = numbered[i].Get();
        // An object that is gone counts as running, since it may have finished and been removed.
        // With 0 active, 1 disabled and 2 gone, the result is 0 and 2.
        if (!object || object->IsActiveAndEnabled()) ids.push_back(static_cast<int>(i));
    }
    return ids;
}

// The search goes up through the parents, so a mover placed below the boat counts as the boat's as
// well.
bool CarriesBoat(const SceneObject& object) {
    return object.GetComponentInParent<BoatChapter2>() != nullptr;
}

/// The stored ids of `key` that number an object of `numbered`, with that object.
template <class T, class Visit>
void ForStored(const PrefStore& store, std::string_view key, const std::vector<Ref<T>>& numbered,
               Visit visit) {
    // A missing key means no visits at all, which differs from a present key holding an empty list
    // only for code that tests the key itself.
    if (!store.HasKey(key)) return;
    for (int id : PrefListEncoding::ParseIds(store.GetString(key))) {
        // Stored ids may come from a scene with more objects; with three numbered, 3 and above are
        // skipped, as are negative ids.
        if (id < 0 || id >= static_cast<int>(numbered.size())) continue;
        if (T* object = numbered[static_cast<std::size_t>(id)].Get()) visit(id, *object);
    }
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Guards the reading side. Without a GameManager the store is still used, and only its
// DeletePlayerPrefs flag turns reading off. The save and the clear do not ask this; they only need
// a store to exist.
bool LevelManager::PrefsIgnored() const {
    if (!HasPrefs()) return true;
    const GameManager* game = GameManager::Instance();
    return game && game->DeletePlayerPrefs;
}

/// One level key written by the save, in the save's order.
struct LevelManager::SavedKey {
    // The key is passed to the writer, so each entry spells it once. It must match the text used
    // by the restore and by kClearedKeys, as nothing links the three.
    std::string_view key;
    void (*write)(LevelManager&, PrefStore&, std::string_view key);
};

// Writes the checkpoint's camera first, then the table, then flushes the store and tells the
// listeners. With a GameManager present it works only while a level is running; without one it
// goes ahead.
void LevelManager::SaveAllLevelPrefs() {
    const GameManager* game = GameManager::Instance();
    if (game && !game->InLevelRunning) return;
    if (!HasPrefs()) return;
    PrefStore& store = Prefs();
    SaveCheckPointCamera(store);

    using LM = LevelManager;
    using Store = PrefStore;
    using Key = std::string_view;
    // Built once and shared by all calls, so the writers hold no state and reach the level through
    // their argument. Keys such as "CheckPointId" and "LevelScore" are cleared and restored in
    // this file but are not written by this table.
    static const SavedKey kSaved[] = {
        {"CheckPointList", [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.checkPointsChecked_); }},
        {"CoinList", [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.coinsIds_); }},
        {"PerspectiveModifierLocations",
         [](LM& lm, Store& s, Key k) {
             WriteList(s, k, PrefListEncoding::FormatVectors(lm.perspectiveModifierLocations_));
         }},
        {"PerspectiveModifierList",
         [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.perspectiveModifierIds_); }},
        {"PerspectiveModifierDestroyed",
         [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.perspectiveModifierDestroyed_); }},
        {"PerspectiveModifierShow",
         [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.perspectiveModifierShow_); }},
        {"FragmentList", [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.fragmentIds_); }},
        {"TriggerList", [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.triggersIds_); }},
        {"TriggeredGoList", [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.TriggeredGoIds()); }},
        {"PathMovementList",
         [](LM& lm, Store& s, Key k) {
             // A level without movers leaves the key as it was, whereas movers with none running
             // go through WriteIds. The two lists of translations and rotators below follow the
             // same rule.
             if (!lm.pathMovements_.empty()) WriteIds(s, k, lm.RunningPathMovementIds());
         }},
        {"CameraFixedModifierLocations",
         [](LM& lm, Store& s, Key k) {
             WriteList(s, k, PrefListEncoding::FormatVectors(lm.cameraFixedModifierLocations_));
         }},
        {"CameraFixedModifierList",
         [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.cameraFixedModifierIds_); }},
        {"CameraFixedModifierDestroyed",
         [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.cameraFixedModifierDestroyed_); }},
        {"CameraFixedModifierShow",
         [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.cameraFixedModifierShow_); }},
        {"SimpleTranslationList",
         [](LM& lm, Store& s, Key k) {
             if (!lm.simpleTranslations_.empty()) WriteIds(s, k, RunningIds(lm.simpleTranslations_));
         }},
        {"AutoRotationList",
         [](LM& lm, Store& s, Key k) {
             if (!lm.autoRotations_.empty()) WriteIds(s, k, RunningIds(lm.autoRotations_));
         }},
        {"LaserActivateList", [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.laserActivateIds_); }},
        {"LaserDeactivateList", [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.laserDeactivateIds_); }},
        {"LinkPortLightenedList",
         [](LM& lm, Store& s, Key k) {
             WriteList(s, k, PrefListEncoding::FormatPortStates(lm.linkPortLightenedIds_));
         }},
        {"LinkPortDarkenedList",
         [](LM& lm, Store& s, Key k) {
             WriteList(s, k, PrefListEncoding::FormatPortStates(lm.linkPortDarkenedIds_));
         }},
        {"WaterBoxSignFullList",
         [](LM& lm, Store& s, Key k) {
             // Written even when empty while signs exist, so a drained tank stays drained.
             if (lm.waterBoxSigns_.empty()) {
                 // Without signs the key goes away; with signs, the key's presence says that the
                 // state of the signs was recorded, even when none was full.
                 s.DeleteKey(k);
             } else {
                 s.SetString(k, PrefListEncoding::FormatIds(lm.FullWaterBoxSignIds()));
             }
         }},
        {"ScaleOfModels",
         [](LM& lm, Store& s, Key k) {
             // The object can be missing from a scene, in which case the key is deleted so that no
             // earlier scale gets applied to a later one.
             if (SceneObject* models = lm.Models()) {
                 s.SetString(k, ToJsonText(models->GetTransform().LocalScale()));
             } else {
                 s.DeleteKey(k);
             }
         }},
        {"PositionOfModels",
         [](LM& lm, Store& s, Key k) {
             if (SceneObject* models = lm.Models()) {
                 s.SetString(k, ToJsonText(models->GetTransform().Position()));
             } else {
                 s.DeleteKey(k);
             }
         }},
        {"LevelZoneDestroyed", [](LM& lm, Store& s, Key k) { WriteIds(s, k, lm.levelZonesDestroyed_); }},
    };
    for (const SavedKey& saved : kSaved) saved.write(*this, store, saved.key);
    // Flushed before the event, so listeners run when the level's keys have already been handed to
    // storage.
    store.Save();
    OnPrefsSave.Invoke();
}

void LevelManager::SaveCheckPointCamera(PrefStore& store) {
    const CheckPoint* checkPoint = checkPoint_.Get();
    // A fixed checkpoint always takes its view from the scene, so nothing is written for it and
    // keys from an earlier checkpoint stay in the store. RestoreCheckPointCamera skips fixed
    // checkpoints to match.
    if (!checkPoint || checkPoint->fixedPosition) return;
    store.SetString("CheckPointPosition", ToJsonText(checkPoint->GetTransform().Position()));
    store.SetString("CheckPointCamDir", ToJsonText(checkPoint->cameraDir));
    store.SetFloat("CheckPointPlayerOrientation", checkPoint->playerOrientation);
    store.SetFloat("CamFarPlane", checkPoint->cameraFarPlane);
    store.SetFloat("CullingFarDistance", checkPoint->cullingFarDistance);
    store.SetFloat("CamRealFarPlane", checkPoint->realFarPlane);
    store.SetString("ExtraLayerDistances", PrefListEncoding::FormatFloats(checkPoint->extraLayerDistances));
    store.SetFloat("CheckPointCamDistance", checkPoint->cameraDistance);
}

// Both maps go from object to trigger id, and only the ids are stored. Whether an object was
// switched on or off is not saved; the restore gets it back by running the trigger again.
std::vector<int> LevelManager::TriggeredGoIds() const {
    std::vector<int> ids;
    for (const auto& [object, id] : triggeredActiveObjects_) ids.push_back(id);
    for (const auto& [object, id] : triggeredInactiveObjects_) ids.push_back(id);
    return ids;
}

// Lists the movers that the restore should start again by itself. Movers run by something else are
// left out, because enabling them on load would make them move without their driver.
std::vector<int> LevelManager::RunningPathMovementIds() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < pathMovements_.size(); ++i) {
        const PathMovement* mover = pathMovements_[i].Get();
        if (!mover) {
            // A mover that is gone is listed without the tests below, as its settings can no
            // longer be read. The restore therefore checks RepeatableOneShot again before it
            // raises the speed.
            ids.push_back(static_cast<int>(i));
            continue;
        }
        // The boat and whatever sets IsControlled move these themselves, so they are not reported
        // as running on their own.
        if (!mover->IsActiveAndEnabled() || mover->IsControlled || CarriesBoat(mover->Object())) continue;
        // Compares by identity against each living controller; one match is enough to leave the
        // mover out.
        const bool driven = std::any_of(pmControllers_.begin(), pmControllers_.end(),
                                        [&](const auto& c) { return c && c->pathMovement.Get() == mover; });
        if (!driven && !mover->RepeatableOneShot) ids.push_back(static_cast<int>(i));
    }
    return ids;
}

std::vector<int> LevelManager::FullWaterBoxSignIds() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < waterBoxSigns_.size(); ++i) {
        const WaterBoxSign* sign = waterBoxSigns_[i].Get();
        // A sign that is gone counts as full. A living one needs its FullSign object visible in
        // the hierarchy, so a sign without that object is never listed.
        if (!sign || (sign->FullSign && sign->FullSign->ActiveInHierarchy()))
            ids.push_back(static_cast<int>(i));
    }
    return ids;
}

// Finds the tagged object on first use and keeps the reference; while none is held, each call
// searches again. The result is null without an engine or a tagged object, so callers have to test
// it.
SceneObject* LevelManager::Models() {
    if (!sceneModelTm_ && Engine::Exists()) sceneModelTm_ = Engine::Current().FindWithTag(kModelsTag);
    return sceneModelTm_.Get();
}

// Deletes the level's keys but does not reset the sets held by this manager, so a later save
// writes them out again unless they are emptied elsewhere.
void LevelManager::ClearAllLevelPrefs() {
    if (HasPrefs()) {
        PrefStore& store = Prefs();
        for (std::string_view key : kClearedKeys) store.DeleteKey(key);
    }
    // Outside the store check, because this list lives in memory and has to go even when there is
    // no store; the event is sent in both cases too.
    CoinSprite::ClearCoinEnabledList();
    OnPrefsClear.Invoke();
}

// Brings back the score, the kill count and the placement of the models. The counters are zeroed
// first, so an ignored store or a missing key leaves 0 and not the previous value.
void LevelManager::RestoreLevelKeys() {
    levelScore_ = 0;
    playerKilledCount_ = 0;
    if (PrefsIgnored()) return;
    PrefStore& store = Prefs();
    if (store.HasKey("LevelScore")) levelScore_ = store.GetInt("LevelScore");
    // This key is not among the cleared ones, so the count outlives a clear of the level.
    if (store.HasKey("PlayerKilledCount")) playerKilledCount_ = store.GetInt("PlayerKilledCount");
    SceneObject* models = Models();
    // Checked after the counters, so a scene without the tagged object still gets its score back.
    if (!models) return;
    if (auto scale = Vec3FromJsonText(store.GetString("ScaleOfModels")))
        models->GetTransform().SetLocalScale(*scale);
    // Scale and position are read independently: if one text gives no vector, the scene's value
    // stands for that one and the other is still applied.
    if (auto position = Vec3FromJsonText(store.GetString("PositionOfModels"))) {
        models->GetTransform().SetPosition(*position);
    }
}

// Sets coins, message bubbles and dialogues to their starting state, then lays the stored state
// over it. The three are tied together only by child position: coin 4 belongs to bubble 4 and
// dialogue 4, so reordering children in the scene breaks the pairing.
void LevelManager::EnableCoins() {
    Engine& engine = Engine::Current();
    SceneObject* coins = engine.FindWithTag("Coin");
    SceneObject* bubbles = engine.FindWithTag("MsgBox");
    SceneObject* dialogues = engine.FindWithTag("MsgBoxDialogue");
    if (coins) {
        for (std::size_t i = 0; i < coins->ChildCount(); ++i) {
            SceneObject& child = coins->Child(i);
            if (Coin* coin = child.GetComponent<Coin>()) {
                // The number is the child position, so a child without a Coin component still uses
                // one up: with such a child at 1, the coins are 0, 2 and so on.
                coin->SetIndex(static_cast<int>(i));
                child.SetActive(coin->ActivateInitial);
            }
        }
    }
    // Null covers a missing parent, an id outside the children and a child that has no "Bubble"
    // below it, so the callers make a single test.
    const auto bubbleOf = [&](int id) -> SceneObject* {
        if (!bubbles || id < 0 || id >= static_cast<int>(bubbles->ChildCount())) return nullptr;
        return bubbles->Child(static_cast<std::size_t>(id)).FindChild("Bubble");
    };
    const auto dialogueOf = [&](int id) -> SceneObject* {
        if (!dialogues || id < 0 || id >= static_cast<int>(dialogues->ChildCount())) return nullptr;
        return &dialogues->Child(static_cast<std::size_t>(id));
    };
    const auto coinOf = [&](int id) -> SceneObject* {
        if (!coins || id < 0 || id >= static_cast<int>(coins->ChildCount())) return nullptr;
        return &coins->Child(static_cast<std::size_t>(id));
    };
    // Everything is shown first; the bubbles of coins that were already released are hidden again
    // further down.
    if (bubbles) {
        for (std::size_t i = 0; i < bubbles->ChildCount(); ++i) {
            if (SceneObject* bubble = bubbleOf(static_cast<int>(i))) bubble->SetActive(true);
        }
    }
    if (dialogues) {
        for (std::size_t i = 0; i < dialogues->ChildCount(); ++i) dialogues->Child(i).SetActive(true);
    }
    // The reset above has to happen even when the store is ignored, so this test comes only here.
    if (PrefsIgnored()) return;
    PrefStore& store = Prefs();
    if (store.HasKey("CoinEnabledList")) {
        std::vector<int>& enabled = CoinSprite::sCoinsEnabled();
        for (int id : PrefListEncoding::ParseIds(store.GetString("CoinEnabledList"))) {
            SceneObject* coin = coinOf(id);
            if (!coin) continue;
            coin->SetActive(true);
            // The list is static and may already hold the id from earlier in the session, so the
            // id is added only if absent.
            if (std::find(enabled.begin(), enabled.end(), id) == enabled.end()) enabled.push_back(id);
        }
        // Goes over the whole list in memory, not just the ids read now. The copy keeps the loop
        // valid if switching an object changes the list.
        for (int id : std::vector<int>(enabled)) {
            if (SceneObject* bubble = bubbleOf(id)) bubble->SetActive(false);
            if (SceneObject* dialogue = dialogueOf(id)) dialogue->SetActive(false);
        }
    }
    // Applied with or without the enabled list, so taken orbs stay taken.
    for (int id : PrefListEncoding::ParseIds(store.GetString("CoinList"))) {
        // Called before the coin is looked up, so a stored id still counts as taken when the scene
        // has no such child.
        GetCoin(id);
        if (SceneObject* coin = coinOf(id)) coin->SetActive(false);
    }
}

// Shared by both kinds of camera pickup. The passes run in a fixed order: taken, destroyed, handed
// to the inventory, shown. A later pass wins, so a pickup listed as both taken and shown ends up
// active.
template <class T>
void LevelManager::RestorePickups(const PrefStore& store, const PickupKeys& keys,
                                  const std::vector<Ref<T>>& pickups, void (LevelManager::*take)(int),
                                  const std::set<int>& taken, void (LevelManager::*show)(int)) {
    if (pickups.empty()) return;
    ForStored(store, keys.taken, pickups, [&](int id, T& pickup) {
        (this->*take)(id);
        pickup.Object().SetActive(false);
    });
    ForStored(store, keys.destroyed, pickups, [](int, T& pickup) { pickup.onDestroy(); });
    // This is a reference to the manager's own set and is read only now, after the first pass, so
    // it includes whatever the take calls have added.
    if (!taken.empty()) {
        const GameManager* game = GameManager::Instance();
        const CharacterBehavior* player = game ? game->Player() : nullptr;
        // Without a game, a player or an inventory the items are not handed over, but the pass for
        // shown pickups still runs.
        if (Inventory* inventory = player ? player->Object().GetComponent<Inventory>() : nullptr) {
            // Iterates over a copy, so NewItem may lead to changes in the set without disturbing
            // the loop.
            for (int id : std::vector<int>(taken.begin(), taken.end())) {
                if (id < 0 || id >= static_cast<int>(pickups.size())) continue;
                if (T* pickup = pickups[static_cast<std::size_t>(id)].Get()) pickup->NewItem(inventory);
            }
        }
    }
    ForStored(store, keys.shown, pickups, [&](int id, T& pickup) {
        pickup.Object().SetActive(true);
        (this->*show)(id);
    });
}

// Applies the stored state that acts on objects, as opposed to the marking done during numbering.
// Nothing is restored here when AllowTriggerReentrance is set. It needs the numbered containers,
// so NumberAndRestoreObjects has to run first.
void LevelManager::RestoreAfterStart() {
    if (AllowTriggerReentrance || PrefsIgnored()) return;
    const PrefStore& store = Prefs();
    // Comes first because replaying a trigger can change objects that the lists below then set to
    // their own saved state.
    RestoreTriggeredObjects(store);
    RestorePickups(store,
                   {"PerspectiveModifierList", "PerspectiveModifierDestroyed", "PerspectiveModifierShow"},
                   pms_, &LevelManager::GetPerspectiveModifier, perspectiveModifierIds_,
                   &LevelManager::PerspectiveModifierShow);
    ForStored(store, "PathMovementList", pathMovements_, [](int, PathMovement& mover) {
        mover.SetEnabled(true);
        // Only a mover that runs once is hurried to its end; a looping or repeatable one is
        // enabled at its normal speed.
        if (mover.OneShot && !mover.RepeatableOneShot) mover.Speed = kRestoredSpeed;
    });
    RestorePickups(store,
                   {"CameraFixedModifierList", "CameraFixedModifierDestroyed", "CameraFixedModifierShow"},
                   cfms_, &LevelManager::GetCameraFixedModifier, cameraFixedModifierIds_,
                   &LevelManager::CameraFixedModifierShow);
    ForStored(store, "SimpleTranslationList", simpleTranslations_, [](int, SimpleTranslation& translation) {
        translation.SetEnabled(true);
        // A repeating mover would otherwise turn every 1/200 s or fly at 200 units a second.
        if (translation.IsOneShot()) translation.Speed = kRestoredSpeed;
    });
    ForStored(store, "AutoRotationList", autoRotations_,
              [](int, AutoRotate& rotator) { rotator.SetEnabled(true); });
    ForStored(store, "LaserActivateList", lasers_, [](int, Laser& laser) { laser.Spawn(); });
    // After the activations, so a laser found in both lists ends with the call to Stop.
    ForStored(store, "LaserDeactivateList", lasers_, [](int, Laser& laser) { laser.Stop(); });
    RestorePorts(store);
    // A key present with an empty list visits no sign, so none is filled.
    ForStored(store, "WaterBoxSignFullList", waterBoxSigns_, [](int, WaterBoxSign& sign) {
        sign.Object().SetActive(true);
        // An Opposite sign is made active but not filled.
        if (!sign.Opposite) sign.Full();
    });
    ForStored(store, "LevelZoneDestroyed", levelZones_, [](int, LevelZone& zone) { zone.DestorySelf(); });
}

void LevelManager::RestoreTriggeredObjects(const PrefStore& store) {
    if (triggers_.empty()) return;
    // Triggers that count as used no longer need their notice bubble, so it is hidden for those
    // that have a dialogue.
    if (store.HasKey("TriggerList")) {
        for (int id : std::vector<int>(triggersIds_.begin(), triggersIds_.end())) {
            if (id < 0 || id >= static_cast<int>(triggers_.size())) continue;
            const Trigger* trigger = triggers_[static_cast<std::size_t>(id)].Get();
            const DialogueTrigger* dialogue =
                trigger ? trigger->Object().GetComponent<DialogueTrigger>() : nullptr;
            if (dialogue) SetActive(dialogue->NoticeBubble, false);
        }
    }
    // Runs the listed triggers again to reproduce their effect on the targets. The ids come from
    // TriggeredGoIds, not from the list of used triggers, so a used trigger without a recorded
    // object is not replayed.
    for (int id : PrefListEncoding::ParseIds(store.GetString("TriggeredGoList"))) {
        if (id < 0 || id >= static_cast<int>(triggers_.size())) continue;
        Trigger* trigger = triggers_[static_cast<std::size_t>(id)].Get();
        if (trigger && trigger->TriggerCount < 0) continue;
        // The inner test applies to targets that are not the boat. A target that is itself the
        // boat skips it and is triggered like the rest.
        if (trigger && trigger->Target && !trigger->Target->GetComponent<BoatChapter2>()) {
            // A switch that carries the boat along its path is the boat's own business. Unlike the
            // mover list, this asks the objects themselves, not their parents.
            const PathMovement* mover = trigger->Target->GetComponent<PathMovement>();
            if (mover && mover->TargetObject && mover->TargetObject->GetComponent<BoatChapter2>()) continue;
        }
        TriggerObject(trigger);
    }
}

// Replays the lit ports and then the dark ones, so a port in both lists ends dark. A pair with an
// unknown port or status is dropped whole, leaving that port as the scene has it.
void LevelManager::RestorePorts(const PrefStore& store) {
    if (lightLinkPorts_.empty()) return;
    const auto portOf = [&](int id) -> LightLinkPort* {
        if (id < 0 || id >= static_cast<int>(lightLinkPorts_.size())) return nullptr;
        return lightLinkPorts_[static_cast<std::size_t>(id)].Get();
    };
    const auto statusOf = [](int stored) -> std::optional<ePortStatus> {
        // Checked before the cast so that a stored number outside the enum never becomes a status.
        // The test relies on EPS_UNLINK being the lowest value and EPS_LINKED the highest.
        if (stored < EPS_UNLINK || stored > EPS_LINKED) return std::nullopt;
        return static_cast<ePortStatus>(stored);
    };
    for (const auto& [id, stored] :
         PrefListEncoding::ParsePortStates(store.GetString("LinkPortLightenedList"))) {
        LightLinkPort* port = portOf(id);
        const std::optional<ePortStatus> status = statusOf(stored);
        if (!port || !status) continue;
        // Cleared first so that Lighten meets a port marked unlit, whatever the scene set.
        port->bLighten = false;
        port->Lighten(false, false, false, true);
        port->ForceLighten(false);
        // Set after the lighting calls, so the stored status is the one that remains; the next
        // call passes the same status on to the manager.
        port->SetStatus(*status);
        LightingLinkPort(id, *status);
    }
    for (const auto& [id, stored] :
         PrefListEncoding::ParsePortStates(store.GetString("LinkPortDarkenedList"))) {
        LightLinkPort* port = portOf(id);
        const std::optional<ePortStatus> status = statusOf(stored);
        if (!port || !status) continue;
        // Darkening comes before the status for the same reason as above: the stored status has
        // the last word.
        port->Darken(true, true);
        port->SetStatus(*status);
        DarkingLinkPort(id, *status);
    }
}

// The counterpart of SaveCheckPointCamera: it overwrites the checkpoint's view settings with the
// stored ones and turns the player. Each value is handled separately, so one missing key does not
// hold back the others.
void LevelManager::RestoreCheckPointCamera(CheckPoint& checkPoint) {
    if (checkPoint.fixedPosition || PrefsIgnored()) return;
    const PrefStore& store = Prefs();
    if (auto position = Vec3FromJsonText(store.GetString("CheckPointPosition"))) {
        checkPoint.GetTransform().SetPosition(*position);
    }
    if (auto dir = Vec3FromJsonText(store.GetString("CheckPointCamDir"))) checkPoint.cameraDir = *dir;
    // Testing the type rather than just the key matters because this value also turns the player:
    // without a stored float, neither the player nor the checkpoint changes.
    if (store.TypeOf("CheckPointPlayerOrientation") == PrefType::Float) {
        const float yaw = store.GetFloat("CheckPointPlayerOrientation");
        if (CharacterBehavior* player = player_.Get()) {
            Transform& transform = player->GetTransform();
            Vec3 euler = transform.LocalEulerAngles();
            // Only the turn about the vertical axis is replaced; the player's other two angles are
            // read and written back unchanged.
            euler.y = yaw;
            transform.SetLocalEulerAngles(euler);
        }
        // Outside the player test, so the checkpoint keeps the stored orientation even when no
        // player is present yet.
        checkPoint.playerOrientation = yaw;
    }
    // A key of another type keeps the scene's value.
    checkPoint.cameraFarPlane = store.GetFloat("CamFarPlane", checkPoint.cameraFarPlane);
    // The current value doubles as the default, so a missing key changes nothing.
    checkPoint.cullingFarDistance = store.GetFloat("CullingFarDistance", checkPoint.cullingFarDistance);
    checkPoint.realFarPlane = store.GetFloat("CamRealFarPlane", checkPoint.realFarPlane);
    // Without the key the parser is not called, which leaves the scene's distances untouched.
    if (store.HasKey("ExtraLayerDistances")) {
        PrefListEncoding::ParseFloatsInto(store.GetString("ExtraLayerDistances"),
                                          checkPoint.extraLayerDistances);
    }
    checkPoint.cameraDistance = store.GetFloat("CheckPointCamDistance", checkPoint.cameraDistance);
}

}  // namespace sl
