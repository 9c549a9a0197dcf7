/*
 * Picks one source when enabled and runs a coroutine that moves its volume in a straight line from
 * its current level to `volume`, a step each frame. A source that has no clip is left untouched.
 */
#include "core/sound/audio_volume.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"

namespace sl {
namespace {
constexpr std::string_view kBgSoundTag = "BgSound";
}

void AudioVolume::Describe(TypeInfo<AudioVolume>& type) {
    type.Field("audio", &AudioVolume::audio)
        .Field("volume", &AudioVolume::volume)
        .Field("fadeDuration", &AudioVolume::fadeDuration);
}

void AudioVolume::OnEnable() {
    AudioSource* source = audio.Get();
    if (!source) {
        SceneObject* tagged = Engine::Current().FindWithTag(kBgSoundTag);
        source = tagged ? tagged->GetComponent<AudioSource>() : nullptr;
    }
    if (!source || source->Clip().Empty()) return;
    Start(Fade(source));
}

Routine AudioVolume::Fade(Ref<AudioSource> source) {
    const float start = source->Volume();
    // From 1 towards 0.2, half the duration gives 1 + 0.5 * -0.8 = 0.6. A duration of 0 or below
    // skips the loop, so nothing is divided by it.
    for (float elapsed = 0; elapsed < fadeDuration; elapsed += Time::DeltaTime()) {
        if (!source) co_return;
        source->SetVolume(start + (elapsed / fadeDuration) * (volume - start));
        co_await NextFrame();
    }
    if (source) source->SetVolume(volume);
}

}  // namespace sl
