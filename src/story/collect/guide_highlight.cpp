/*
 * Drives "_ColorScale" from a curve while enabled, with _time as the clock and -1 as its stopped
 * value. A preference keyed by the object's name records that the highlight was enabled; OnWake
 * reads it back, and the level's OnPrefsClear event deletes it. Objects with the same name
 * therefore share one record.
 */
#include "story/collect/guide_highlight.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

void GuideHighlight::OnWake() {
    const Renderer* renderer = GetComponent<Renderer>();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    if (materials && materials->SharedMaterial()) _material = materials->Material();
    if (InitialEnable) return;
    // Off first, then on again if the record exists and preferences are not being discarded.
    SetEnabled(false);
    const GameManager* game = GameManager::Instance();
    if (!(game && game->DeletePlayerPrefs) && Prefs().HasKey(Object().Name())) SetEnabled(true);
}

void GuideHighlight::OnEnable() {
    _time = 0;
    // Enabling is what writes the record, so a highlight that is on from the start leaves none.
    if (!InitialEnable) Prefs().SetInt(Object().Name(), 1);
    if (LevelManager* level = LevelManager::Instance())
        level->OnPrefsClear.Add(this, &GuideHighlight::OnLevelPrefsClear);
}

void GuideHighlight::OnDisable() {
    _time = -1;
    if (LevelManager* level = LevelManager::Instance()) level->OnPrefsClear.RemoveAll(*this);
}

void GuideHighlight::OnStep() {
    if (_time < 0) return;
    // Evaluated before the clock advances, so the first step shows the curve at time 0.
    if (_material) _material->SetFloat("_ColorScale", ColorScaleAnim.Evaluate(_time));
    _time += Time::DeltaTime();
}

void GuideHighlight::OnLevelPrefsClear() {
    Prefs().DeleteKey(Object().Name());
    if (LevelManager* level = LevelManager::Instance()) level->OnPrefsClear.RemoveAll(*this);
}

}  // namespace sl
