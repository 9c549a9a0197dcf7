/*
 * Builds a looping, non-spatial source on its own object and hands it to the sound manager, which
 * sets its volume and plays it if music is on.
 */
#include "core/sound/background_music.h"

#include "core/sound/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_object.h"

namespace sl {

void BackgroundMusic::OnStart() {
    AudioSource& source = Object().AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetSpatialBlend(0);
    source.SetRolloff(RolloffMode::Logarithmic);
    source.SetLoop(true);
    source.SetClip(SoundClip);
    source_ = &source;
    if (SoundManager* manager = SoundManager::Instance()) manager->PlayBackgroundMusic(source);
}

}  // namespace sl
