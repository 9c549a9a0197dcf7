/*
 * Swaps the level music for the dialogue's own sound at the start and back at the end. StartSound
 * and EndSound each launch a fade out and a fade in as hosted routines, which change the volume
 * frame by frame. Without a bgSound neither does anything, and the level music plays on untouched.
 */
#include "core/sound/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/dialogue_trigger.h"

namespace sl {

namespace {
constexpr std::string_view kLevelMusicTag = "BgSound";
constexpr std::string_view kMusicVolumeKey = "CurrBgMusicVolume";

float MusicScale() {
    const SoundManager* sound = SoundManager::Instance();
    return sound ? sound->BgVolumeScale() : 1.0f;
}
}  // namespace

AudioSource* DialogueTrigger::GetBgSoundSource() {
    // Kept across dialogues; a new level's music is looked up once the old one is gone.
    static RunWide<Ref<AudioSource>> levelMusic;
    // While no music is held, each call searches again by tag.
    if (!levelMusic->Get() && Engine::Exists()) {
        if (SceneObject* tagged = Engine::Current().FindWithTag(kLevelMusicTag))
            *levelMusic = tagged->GetComponent<AudioSource>();
    }
    return levelMusic->Get();
}

void DialogueTrigger::StartSound() {
    if (!bgSound) return;
    if (AudioSource* music = GetBgSoundSource(); music && music->Clip()) StartHosted(FadeOut(music));
    // The 1 has no effect here: for bgSound, FadeIn takes _bgSoundVolumeOrg as its target.
    StartHosted(FadeIn(bgSound, 1));
}

void DialogueTrigger::EndSound() {
    if (!bgSound) return;
    StartHosted(FadeOut(bgSound));
    AudioSource* music = GetBgSoundSource();
    if (BgSoundVolumeWhenFinished > 0 && music && music->Clip())
        StartHosted(FadeIn(music, BgSoundVolumeWhenFinished));
}

// The dialogue's sound is scaled by the music setting and its unscaled level remembered: 0.5 at a
// scale of 0.4 plays at 0.2 and keeps 0.5. Level music is set as given and its volume stored in
// the preferences.
void DialogueTrigger::SetFadedVolume(AudioSource& audio, float volume) {
    if (&audio == bgSound.Get()) {
        audio.SetVolume(volume * MusicScale());
        _bgSoundVolume = volume;
        return;
    }
    audio.SetVolume(volume);
    Prefs().SetFloat(kMusicVolumeKey, volume);
}

Routine DialogueTrigger::FadeIn(Ref<AudioSource> audio, float volume) {
    AudioSource* source = audio.Get();
    if (!source) co_return;
    float target = volume;
    if (source == bgSound.Get()) {
        target = _bgSoundVolumeOrg;
        // Silenced before Play, so the sound doesn't begin at its old volume.
        source->SetVolume(0);
        _bgSoundVolume = 0;
        source->SetEnabled(true);
        source->Play();
    }
    const float from = source == bgSound.Get() ? _bgSoundVolume : source->Volume();
    // One clock for both fades: a fade that begins restarts the other's too.
    _fadeTime = 0;
    // From 0 to 0.8 with a duration of 2, a clock of 0.5 gives 0.2. A zero duration skips the
    // loop, and with it the division.
    while (_fadeTime < soundFadeInDuration) {
        SetFadedVolume(*source, from + (target - from) * (_fadeTime / soundFadeInDuration));
        _fadeTime += Time::DeltaTime();
        co_await NextFrame();
        // The source may have been destroyed during the wait, so it is fetched again each frame.
        source = audio.Get();
        if (!source) co_return;
    }
    // The loop stops short of the full fraction; this sets the exact target.
    SetFadedVolume(*source, target);
}

Routine DialogueTrigger::FadeOut(Ref<AudioSource> audio) {
    AudioSource* source = audio.Get();
    if (!source) co_return;
    const float from = source->Volume();
    _fadeTime = 0;
    while (_fadeTime < soundFadeOutDuration) {
        // Set directly, not through SetFadedVolume: the starting volume already includes any
        // scale, and the stored preference must not follow the music down to 0.
        source->SetVolume(from * (1 - _fadeTime / soundFadeOutDuration));
        _fadeTime += Time::DeltaTime();
        co_await NextFrame();
        source = audio.Get();
        if (!source) co_return;
    }
    source->SetVolume(0);
    // Level music is only silenced, not stopped, because FadeIn calls Play for bgSound alone and
    // brings the music back by volume.
    if (source == bgSound.Get()) {
        source->Stop();
        source->SetEnabled(false);
    }
}

}  // namespace sl
