/*
 * Brightens a landmark's material in steps when the trail object touches it, and can fade it out
 * when the component is disabled. OnTriggerEnter works out the new colour scale, stores it in the
 * preferences and sets _instenseTimer to 0; OnStep then runs Intense until the timer is back at
 * -1, its idle value. OnWake restores the stored scale, and the level's OnPrefsClear event deletes
 * it. Disappear runs on the game manager, apart from this component's own steps.
 */
#include "story/collect/land_mark.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {
constexpr std::string_view kTrailName = "Trail_Sprite";
constexpr std::string_view kSunShaftKey = "SunShaftIntensity";
constexpr std::string_view kColorScale = "_ColorScale";
constexpr std::string_view kProgress = "_Progress";
/// The sound manager's own effect volume.
constexpr float kEffectVolume = -1;
}  // namespace

void LandMark::Describe(TypeInfo<LandMark>& type) {
    type.Field("ColorStep", &LandMark::ColorStep)
        .Field("ProgressCurve", &LandMark::ProgressCurve)
        .Field("Speed", &LandMark::Speed)
        .Field("Audio", &LandMark::Audio)
        .Field("DisappearWhenDisabled", &LandMark::DisappearWhenDisabled);
}

void LandMark::Prepare() {
    // OnStep calls this too, so a material that was not there on waking is picked up later; once
    // found it is kept.
    if (_material) return;
    const Renderer* renderer = Object().GetComponentInParent<Renderer>();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    if (materials && materials->SharedMaterial()) _material = materials->Material();
}

void LandMark::OnWake() {
    Prepare();
    const GameManager* game = GameManager::Instance();
    // Without a stored scale, or when preferences are to be discarded, the material keeps its own
    // value.
    if ((game && game->DeletePlayerPrefs) || !_material || !Prefs().HasKey(kColorScaleKey)) return;
    _colorScaleOrg = Prefs().GetFloat(kColorScaleKey);
    _material->SetFloat(kColorScale, _colorScaleOrg);
}

void LandMark::OnEnable() {
    if (LevelManager* level = LevelManager::Instance())
        level->OnPrefsClear.Add(this, &LandMark::OnLevelPrefsClear);
}

void LandMark::OnDisable() {
    GameManager* game = GameManager::Instance();
    // Started on the game manager because this component is just being switched off.
    if (DisappearWhenDisabled && game) game->Start(Disappear(Ref<LandMark>(this)));
    if (LevelManager* level = LevelManager::Instance()) level->OnPrefsClear.RemoveAll(*this);
}

void LandMark::OnTriggerEnter(Collider& other) {
    if (!_material || other.Object().Name() != kTrailName) return;
    _instenseTimer = 0;
    _colorScaleOrg = _material->GetFloat(kColorScale);
    // Each touch builds on the scale shown now: from 1 with a step of 0.5 the target is 1.5, and a
    // touch after that has been applied aims for 2.
    _colorScaleTarget = _colorScaleOrg + ColorStep;
    _progressPrev = _material->GetFloat(kProgress);
    // Stored at once, so the gain is kept even if the animation does not finish.
    Prefs().SetFloat(kColorScaleKey, _colorScaleTarget);
    if (Audio) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(Audio, Object(), kEffectVolume);
    }
}

void LandMark::OnStep() {
    Prepare();
    Intense();
}

void LandMark::Intense() {
    if (!_material || _instenseTimer < 0) return;
    // Clamping lets the curve be evaluated at exactly 1 and makes the exact comparison below
    // reliable. With Speed 2 and frames of 0.25 s the timer goes 0, 0.5, 1 and then -1.
    _instenseTimer = std::min(_instenseTimer, 1.0f);
    const float progress = ProgressCurve.Evaluate(_instenseTimer);
    _material->SetFloat(kProgress, progress);
    // The brighter scale is set while the curve rises; on a falling stretch it is left alone.
    if (progress > _progressPrev) _material->SetFloat(kColorScale, _colorScaleTarget);
    // The frame that evaluates time 1 is the last one.
    if (_instenseTimer != 1.0f) {
        _instenseTimer += Time::DeltaTime() * Speed;
    } else {
        _instenseTimer = -1;
    }
    _progressPrev = progress;
}

Routine LandMark::Disappear(Ref<LandMark> self) {
    // Material, speed and starting scale are copied before the first wait, so the fade does not
    // need the landmark afterwards.
    MaterialRef material = self ? self->_material : nullptr;
    const float speed = self ? self->Speed : 1;
    const float from = material ? material->GetFloat(kColorScale) : 1;
    // A landmark that never animates fades out at once.
    for (float t = speed > 0 ? 0.0f : 2.0f; t <= 1;) {
        if (material) {
            material->SetFloat(kProgress, 1 - t);
            // Starting from a scale of 0.8, t = 0.25 gives a progress of 0.75 and a scale of 0.6.
            material->SetFloat(kColorScale, (1 - t) * from);
        }
        co_await NextFrame();
        t += Time::DeltaTime() * speed;
    }
    if (material) {
        // The last step usually jumps past t = 1, so the zeros are written explicitly.
        material->SetFloat(kProgress, 0);
        material->SetFloat(kColorScale, 0);
    }
}

void LandMark::OnLevelPrefsClear() {
    Prefs().DeleteKey(kColorScaleKey);
    // The sun shaft value is dropped with the landmark's own scale, though the methods here do not
    // write it.
    Prefs().DeleteKey(kSunShaftKey);
}

}  // namespace sl
