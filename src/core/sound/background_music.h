#pragma once
/// Hands a looping clip to the sound manager as the background music. The first one to wake
/// lives for the whole run; a later copy goes with its whole object, so give it one of its own.

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;

class BackgroundMusic final : public PersistentSingleton<BackgroundMusic> {
public:
    AudioClip SoundClip;

    static void Describe(TypeInfo<BackgroundMusic>& type) {
        type.Field("SoundClip", &BackgroundMusic::SoundClip);
    }

private:
    void OnStart() override;

    Ref<AudioSource> source_;
};

}  // namespace sl
