#pragma once
/// Plays its object's audio source at the effects volume when enabled, with an optional delay,
/// fade in and fade out, and, with `loop`, again after a random pause.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;

class PlaySound final : public Component {
public:
    float delay = 0;  // seconds
    float volume = 1;
    /// Replays after a pause drawn from `loopInterval` (seconds).
    bool loop = false;
    Vec2 loopInterval{3, 6};
    float fadeInDuration = -1;   // seconds; 0 or below: none
    float fadeOutDuration = -1;  // seconds; 0 or below: none

    static void Describe(TypeInfo<PlaySound>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    /// `volume` times the effects scale (just `volume` without a sound manager).
    float ScaledVolume() const;
    static Routine FadeIn(Ref<AudioSource> source, float duration, float target);
    static Routine FadeOut(Ref<AudioSource> source, float duration);

    Ref<AudioSource> source_;
    float targetVolume_ = 1;
};

}  // namespace sl
