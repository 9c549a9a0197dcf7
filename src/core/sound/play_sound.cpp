/*
 * Controls the audio source on its own object. Enabling either sets the volume and schedules the
 * play or starts a fade in; after that, each step refreshes the volume of a looping source or
 * schedules the next replay of a finished one. Fades run on the game manager instead of this
 * component, so a fade out can go on after the disabling that began it.
 */
#include "core/sound/play_sound.h"

#include "core/game_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/math/random.h"
#include "platform/scene/clock.h"

namespace sl {

void PlaySound::Describe(TypeInfo<PlaySound>& type) {
    type.Field("delay", &PlaySound::delay)
        .Field("volume", &PlaySound::volume)
        .Field("loop", &PlaySound::loop)
        .Field("loopInterval", &PlaySound::loopInterval)
        .Field("fadeInDuration", &PlaySound::fadeInDuration)
        .Field("fadeOutDuration", &PlaySound::fadeOutDuration);
}

float PlaySound::ScaledVolume() const {
    const SoundManager* manager = SoundManager::Instance();
    return manager ? volume * manager->SFXVolumeScale() : volume;
}

void PlaySound::OnEnable() {
    source_ = GetComponent<AudioSource>();
    AudioSource* source = source_.Get();
    if (!source) return;
    // `delay` counts only on this path, without a fade in.
    if (fadeInDuration <= 0) {
        source->SetVolume(ScaledVolume());
        source->PlayDelayed(delay);
        return;
    }
    // The source's own play-when-enabled setting starts it; the fade only shapes it.
    targetVolume_ = ScaledVolume();
    // The routine is static and takes its values by copy, so it does not depend on this component
    // while it runs.
    if (GameManager* game = GameManager::Instance())
        game->Start(FadeIn(source_, fadeInDuration, targetVolume_));
}

void PlaySound::OnDisable() {
    if (!source_ || fadeOutDuration <= 0) return;
    if (GameManager* game = GameManager::Instance()) game->Start(FadeOut(source_, fadeOutDuration));
}

void PlaySound::OnStep() {
    AudioSource* source = source_.Get();
    if (!source) return;
    if (source->Loop()) {
        // Refreshed each step so that a changed effects scale, such as the 0 set during a pause,
        // reaches a loop already playing.
        source->SetVolume(ScaledVolume());
    } else if (loop && !source->IsPlaying()) {
        source->SetVolume(ScaledVolume());
        // A delayed play counts as playing, so the next pause is drawn only after this one ends.
        source->PlayDelayed(Random::Default().Range(loopInterval.x, loopInterval.y));
    }
}

Routine PlaySound::FadeIn(Ref<AudioSource> source, float duration, float target) {
    for (float elapsed = 0; elapsed < duration; elapsed += Time::DeltaTime()) {
        if (!source) co_return;
        // With duration 2 and target 0.6, 0.5 seconds in gives 0.25 * 0.6 = 0.15.
        source->SetVolume((elapsed / duration) * target);
        co_await NextFrame();
    }
    if (source) source->SetVolume(target);
}

Routine PlaySound::FadeOut(Ref<AudioSource> source, float duration) {
    const float start = source->Volume();
    for (float elapsed = 0; elapsed < duration; elapsed += Time::DeltaTime()) {
        if (!source) co_return;
        source->SetVolume(start * (1 - elapsed / duration));
        co_await NextFrame();
    }
    if (!source) co_return;
    source->SetVolume(0);
    // Stopped only once silent, so the sound is not cut off at an audible level.
    source->Stop();
}

}  // namespace sl
