/*
 * Enabling compares this switch's clip with the one on the target source: an empty source fades
 * straight in, a clip of the same name plays on, and otherwise the old clip fades out first. The
 * sources sit in one run-wide record shared by all switches and are looked up again when missing.
 * `FadeOut` ends by running `FadeIn`, which stores the cue, swaps the clip and raises the volume.
 */
#include "core/sound/play_bg_sound.h"

#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {
namespace {

constexpr std::string_view kBgSoundTag = "BgSound";
constexpr int kAmbienceChannels = 2;

/// The keys under which each channel remembers its cue and the cue's volume.
struct ChannelKeys {
    std::string_view cue;
    std::string_view volume;
};
constexpr ChannelKeys kMusicKeys{"CurrBgMusic", "CurrBgMusicVolume"};
constexpr ChannelKeys kAmbienceKeys[kAmbienceChannels] = {{"CurrBgAmbience0", "CurrBgAmbience0Volume"},
                                                          {"CurrBgAmbience1", "CurrBgAmbience1Volume"}};

/// The level's plain music source and its two ambience sources, shared by every switch.
struct Sources {
    Ref<AudioSource> music;
    Ref<AudioSource> ambience[kAmbienceChannels];
};
RunWide<Sources> sources;

float MusicScale() {
    const SoundManager* manager = SoundManager::Instance();
    return manager ? manager->BgVolumeScale() : 1;
}

}  // namespace

void PlayBgSound::Describe(TypeInfo<PlayBgSound>& type) {
    type.Field("clip", &PlayBgSound::clip)
        .Field("clipVolume", &PlayBgSound::clipVolume)
        .Field("fadeInDuration", &PlayBgSound::fadeInDuration)
        .Field("fadeOutDuration", &PlayBgSound::fadeOutDuration)
        .Field("loop", &PlayBgSound::loop)
        .Field("ambienceId", &PlayBgSound::ambienceId);
}

void PlayBgSound::FindSources() {
    // A destroyed source tests as empty and is looked up afresh, while live ones are kept. With
    // fewer than two ambience children an entry stays empty, so the tag search then runs on each
    // call.
    if (sources->music && sources->ambience[0] && sources->ambience[1]) return;
    SceneObject* tagged = Engine::Current().FindWithTag(kBgSoundTag);
    if (!tagged) return;
    if (!sources->music) sources->music = tagged->GetComponent<AudioSource>();
    for (int i = 0; i < kAmbienceChannels; ++i) {
        if (!sources->ambience[i] && std::size_t(i) < tagged->ChildCount()) {
            sources->ambience[i] = tagged->Child(std::size_t(i)).GetComponent<AudioSource>();
        }
    }
}

AudioSource* PlayBgSound::MusicSource() {
    FindSources();
    return sources->music.Get();
}

AudioSource* PlayBgSound::AmbienceSource(int channel) {
    if (channel < 0 || channel >= kAmbienceChannels) return nullptr;
    FindSources();
    return sources->ambience[channel].Get();
}

void PlayBgSound::OnWake() {
    FindSources();
}

AudioSource* PlayBgSound::Target() const {
    if (ambienceId < 0) return MusicSource();
    return AmbienceSource(ambienceId);
}

void PlayBgSound::OnEnable() {
    AudioSource* music = MusicSource();
    if (!music) return;
    // Done for ambience targets too, since their sources sit on children of this object.
    music->Object().SetActive(true);
    AudioSource* target = Target();
    if (!target) return;
    if (target->Clip().Empty()) {
        Start(FadeIn(target));
    } else if (clip && clip.Name() == target->Clip().Name()) {
        // The same music goes on.
    } else {
        // An empty `clip` also lands here: the old clip fades out and stops, then `FadeIn` clears
        // it and ends.
        Start(FadeOut(target));
    }
}

Routine PlayBgSound::FadeOut(Ref<AudioSource> target) {
    elapsed_ = 0;
    const float start = target->Volume();
    while (elapsed_ < fadeOutDuration) {
        if (!target) co_return;
        // From 0.8, half the duration gives 0.4. The source may be destroyed between frames, hence
        // the test before each use.
        target->SetVolume(start * (1 - elapsed_ / fadeOutDuration));
        elapsed_ += Time::DeltaTime();
        co_await NextFrame();
    }
    if (!target) co_return;
    target->SetVolume(0);
    target->Stop();
    // Awaited rather than started separately, so the new clip is set only after the old one has
    // stopped; both fades use `elapsed_`.
    co_await FadeIn(target);
}

Routine PlayBgSound::FadeIn(Ref<AudioSource> target) {
    const ChannelKeys* keys = ambienceId < 0                   ? &kMusicKeys
                              : ambienceId < kAmbienceChannels ? &kAmbienceKeys[ambienceId]
                                                               : nullptr;
    // Saved before the clip test, so a switch without a clip is remembered as well. The cue is
    // this object's name, not the clip's, and the volume is stored unscaled.
    if (keys && LevelManager::Instance()) {
        Prefs().SetString(keys->cue, Object().Name());
        Prefs().SetFloat(keys->volume, clipVolume);
    }
    if (!target) co_return;
    target->SetClip(clip);
    if (!clip) co_return;
    target->SetTime(0);
    target->SetLoop(loop);
    target->SetVolume(0);
    target->Play();
    elapsed_ = 0;
    while (elapsed_ < fadeInDuration) {
        if (!target) co_return;
        // The scale is read anew each frame, so a change during the fade is heard at once. With
        // `clipVolume` 0.8 and scale 0.5, halfway gives 0.2 and the end 0.4.
        target->SetVolume((elapsed_ / fadeInDuration) * clipVolume * MusicScale());
        elapsed_ += Time::DeltaTime();
        co_await NextFrame();
    }
    if (target) target->SetVolume(clipVolume * MusicScale());
}

}  // namespace sl
