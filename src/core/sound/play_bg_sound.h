#pragma once
/// Switches the clip of the level's plain music source (or one of its two ambience sources) when
/// enabled: the old clip fades out, the new one fades in, and the store remembers what plays.
/// The sources are those of the object tagged "BgSound" and its children 0 and 1.

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;

class PlayBgSound final : public Component {
public:
    /// None fades out and stops.
    AudioClip clip;
    /// Before the music scale.
    float clipVolume = 1;
    float fadeInDuration = 1;   // seconds
    float fadeOutDuration = 1;  // seconds
    bool loop = true;
    /// Below 0 the plain music source; 0 or 1 that ambience source; others switch nothing.
    int ambienceId = -1;

    static void Describe(TypeInfo<PlayBgSound>& type);

    /// The process-wide sources, looked up again when missing.
    static AudioSource* MusicSource();
    static AudioSource* AmbienceSource(int channel);

private:
    void OnWake() override;
    void OnEnable() override;
    static void FindSources();
    AudioSource* Target() const;
    Routine FadeOut(Ref<AudioSource> target);
    Routine FadeIn(Ref<AudioSource> target);

    float elapsed_ = 0;
};

}  // namespace sl
