/*
 * Keeps the music and effects switches and scales in step between the manager's fields, the sound
 * parameters and the store. A switch that is off sends 0 as its parameter while the scale stays
 * stored, so switching on brings it back. `ReInitialize` loads the settings and applies them
 * through the same public setters the settings screen uses. Effects play on one child per holder,
 * with the unscaled volume kept in a run-wide map.
 */
#include "core/sound/sound_manager.h"

#include <map>

#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_refs.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {
namespace {

constexpr std::string_view kBgSoundTag = "BgSound";
/// Cue volumes written with the defaults when a sound manager is created.
constexpr std::string_view kCueVolumeKeys[] = {"CurrBgMusicVolume", "CurrBgAmbience0Volume",
                                               "CurrBgAmbience1Volume"};
constexpr int kAmbienceChannels = 2;

/// The volume last asked of each "TempAudio" source before scaling: a play without a volume
/// repeats it, so repeated plays do not shrink by the scale each time.
RunWide<std::map<Ref<AudioSource>, float>> askedVolumes;

// When true, `ReInitialize` ignores the stored settings and applies on and 1 throughout.
bool WipesStore() {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->DeletePlayerPrefs;
}

/// A stored switch: absent or above 0 is on.
bool StoredSwitch(std::string_view key) {
    return !Prefs().HasKey(key) || Prefs().GetInt(key) > 0;
}

void WriteIntIfAbsent(std::string_view key, int value) {
    if (!Prefs().HasKey(key)) Prefs().SetInt(key, value);
}
void WriteFloatIfAbsent(std::string_view key, float value) {
    if (!Prefs().HasKey(key)) Prefs().SetFloat(key, value);
}

/// The sources of `music`'s first two children, where they have one.
template <class F>
void ForEachAmbience(SceneObject& music, F&& visit) {
    for (std::size_t i = 0; i < music.ChildCount() && i < std::size_t(kAmbienceChannels); ++i) {
        if (AudioSource* source = music.Child(i).GetComponent<AudioSource>()) visit(*source);
    }
}

}  // namespace

void SoundManager::Describe(TypeInfo<SoundManager>& type) {
    type.Field("BgMusic", &SoundManager::BgMusic)
        .Field("MusicOn", &SoundManager::MusicOn)
        .Field("SfxOn", &SoundManager::SfxOn)
        .Field("MusicVolumeScale", &SoundManager::MusicVolumeScale)
        .Field("SfxVolume", &SoundManager::SfxVolume)
        .Field("ForceOn", &SoundManager::ForceOn)
        .Operation("ToggleBackGroundMusic", &SoundManager::ToggleBackGroundMusic)
        .Operation("ToggleSFX", &SoundManager::ToggleSFX)
        .Operation("AdjustBGMusicVolume", &SoundManager::AdjustBGMusicVolume)
        .Operation("AdjustSFXVolume", &SoundManager::AdjustSFXVolume)
        .Operation("ReInitialize", &SoundManager::ReInitialize)
        .Operation("SetPause", &SoundManager::SetPause);
}

AudioSource* SoundManager::BackgroundMusicSource() const {
    return bgMusicSource_.Get();
}

// The base wake step is not called, so this object is neither registered nor marked to survive
// scene loads here, and a second copy is not destroyed. `Instance()` finds it by searching for an
// active one.
void SoundManager::OnWake() {
    // Only absent keys: the player's own settings and the saved cue volumes must survive.
    WriteIntIfAbsent(kMusicKey, 1);
    WriteIntIfAbsent(kSfxKey, 1);
    for (std::string_view key : kCueVolumeKeys) WriteFloatIfAbsent(key, 1);
    WriteFloatIfAbsent(kMusicScaleKey, 1);
}

float SoundManager::StoredMusicScale() {
    return Prefs().GetFloat(kMusicScaleKey, 1);
}
// Waking writes no default for this key, so a fresh store gives the fallback of 1.
float SoundManager::StoredSfxScale() {
    return Prefs().GetFloat(kSfxScaleKey, 1);
}

void SoundManager::ToggleBackGroundMusic(bool on) {
    MusicOn = on;
    // With 0.4 stored, off sends 0 and on sends 0.4 again.
    SetSoundParameter(kMusicParameter, on ? StoredMusicScale() : 0);
    Prefs().SetInt(kMusicKey, on ? 1 : 0);
}

void SoundManager::ToggleSFX(bool on) {
    SfxOn = on;
    SetSoundParameter(kSfxParameter, on ? StoredSfxScale() : 0);
    Prefs().SetInt(kSfxKey, on ? 1 : 0);
}

void SoundManager::AdjustBGMusicVolume(float scale) {
    bgVolumeScale_ = scale;
    Prefs().SetFloat(kMusicScaleKey, scale);
    // The scale is stored even while music is off, but the parameter stays at 0 until it is
    // switched on.
    SetSoundParameter(kMusicParameter, MusicOn ? scale : 0);
}

void SoundManager::AdjustSFXVolume(float scale) {
    sfxVolumeScale_ = scale;
    Prefs().SetFloat(kSfxScaleKey, scale);
    SetSoundParameter(kSfxParameter, SfxOn ? scale : 0);
}

void SoundManager::ReInitialize() {
    if (!BgMusic) {
        // The level's own background sound takes over from whatever played before.
        if (SceneObject* tagged = Engine::Current().FindWithTag(kBgSoundTag)) {
            BgMusic = tagged;
            bgMusicSource_ = tagged->GetComponent<AudioSource>();
        }
    } else if (!bgMusicSource_) {
        // A source that is still live, such as one handed to `PlayBackgroundMusic`, is kept.
        bgMusicSource_ = BgMusic->GetComponent<AudioSource>();
    }
    // Read before anything is written, so the stored settings are what is applied.
    const bool wipes = WipesStore();
    const bool musicOn = wipes || StoredSwitch(kMusicKey);
    const bool sfxOn = wipes || StoredSwitch(kSfxKey);
    const float musicScale = wipes ? 1 : StoredMusicScale();
    const float sfxScale = wipes ? 1 : StoredSfxScale();
    // Switches go first, because the adjusting calls read `MusicOn` and `SfxOn` to choose between
    // the scale and 0. They also replace the stored scale a toggle has just sent, which matters
    // when the store is being ignored.
    ToggleBackGroundMusic(musicOn);
    ToggleSFX(sfxOn);
    AdjustBGMusicVolume(musicScale);
    AdjustSFXVolume(sfxScale);
    // These calls go through the setters too, so the forced values overwrite the stored ones.
    if (ForceOn) {
        ToggleBackGroundMusic(true);
        ToggleSFX(true);
        AdjustBGMusicVolume(1);
        AdjustSFXVolume(1);
    }
}

void SoundManager::SetPause(bool pause) {
    SceneObject* music = BgMusic.Get();
    // Without a music object nothing is paused, the effects scale included.
    if (!music) return;
    AudioSource* source = bgMusicSource_.Get();
    if (pause) {
        if (SceneObject* active = bgObject_.Get()) active->SetActive(false);
        if (source) source->Pause();
        ForEachAmbience(*music, [](AudioSource& s) { s.Pause(); });
        // Only the field drops to 0; the store keeps the player's scale, which resuming reads
        // back. Effects played meanwhile run at volume 0, yet their unscaled volume is still
        // remembered.
        sfxVolumeScale_ = 0;
        SetSoundParameter(kMusicParameter, 0);
    } else {
        if (SceneObject* active = bgObject_.Get()) active->SetActive(true);
        if (source) source->UnPause();
        ForEachAmbience(*music, [](AudioSource& s) { s.UnPause(); });
        sfxVolumeScale_ = StoredSfxScale();
        SetSoundParameter(kMusicParameter, Prefs().GetInt(kMusicKey, 1) > 0 ? StoredMusicScale() : 0);
    }
}

void SoundManager::SetBgMusic(SceneObject* music) {
    SceneObject* active = bgObject_.Get();
    if (!music) {
        if (active) active->SetActive(true);
        return;
    }
    // Passing the object already set changes nothing, even if it is inactive; only null
    // re-activates it.
    if (music == active) return;
    if (active) active->SetActive(false);
    bgObject_ = music;
    music->SetActive(true);
}

void SoundManager::PlayBackgroundMusic(AudioSource& source) {
    // While music is off, the source is neither played nor kept as the current one.
    if (!MusicOn) return;
    if (AudioSource* current = bgMusicSource_.Get()) current->Stop();
    bgMusicSource_ = &source;
    source.SetVolume(MusicVolumeScale);
    source.SetLoop(true);
    source.Play();
}

// A holder has one "TempAudio" child, so a new effect replaces the one playing there. With scale
// 0.5, a play at 0.8 sets the source to 0.4; a following play at -1 takes 0.8 from the map and
// gives 0.4 again, where reading the source back would give 0.2.
AudioSource* SoundManager::PlaySound(const AudioClip& clip, SceneObject& holder, float volume) {
    if (!SfxOn) return nullptr;
    SceneObject* temp = holder.FindChild(kTempAudio);
    AudioSource* source = nullptr;
    float fallback = SfxVolume;
    if (!temp) {
        temp = &Engine::Current().CreateObject(std::string(kTempAudio));
        temp->SetParent(&holder, false);
        // Puts the child at the holder's own position.
        temp->GetTransform().SetLocalPosition(Vec3(0));
        source = &temp->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetVolume(SfxVolume);
    } else {
        source = temp->GetComponent<AudioSource>();
        if (!source) {
            source = &temp->AddComponent<AudioSource>();
            source->SetPlayOnAwake(false);
            source->SetVolume(SfxVolume);
        }
        auto asked = askedVolumes->find(Ref<AudioSource>(source));
        // A source with no remembered volume, for example one placed in the scene, falls back to
        // the volume it has now.
        fallback = asked != askedVolumes->end() ? asked->second : source->Volume();
    }
    const float unscaled = volume > 0 ? volume : fallback;
    // Drops entries whose source is gone, so the map does not grow with destroyed holders.
    std::erase_if(*askedVolumes, [](const auto& entry) { return !entry.first; });
    (*askedVolumes)[Ref<AudioSource>(source)] = unscaled;
    source->SetClip(clip);
    source->SetVolume(unscaled * sfxVolumeScale_);
    source->Play();
    return source;
}

void SoundManager::StopSound(SceneObject& holder) {
    if (!SfxOn) return;
    SceneObject* temp = holder.FindChild(kTempAudio);
    if (!temp) return;
    if (AudioSource* source = temp->GetComponent<AudioSource>()) {
        source->Stop();
        // The child and its remembered volume stay for the next play.
        source->SetClip({});
    }
}

Routine SoundManager::StartBgMusic() {
    co_await NextFrame();
    // Looked up after the wait, so an object set during that frame is the one activated.
    if (SceneObject* active = bgObject_.Get()) active->SetActive(true);
}

}  // namespace sl
