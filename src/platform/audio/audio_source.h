#pragma once
/// A plain sound player on a scene object: one clip with its volume, pitch and looping, started,
/// delayed, paused and stopped by code or level data, plus one-shot clips layered over it.
/// With a spatial blend above 0 a mono clip is heard from the object's position relative to the
/// listener. Switching it on plays the clip when `playOnAwake` is set; switching it off stops it.
/// Time scale does not touch it; the listener's pause holds it unless it ignores that pause.

#include <limits>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/audio/spatial_sound.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSystem;

class AudioSource final : public Component {
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.0f;

    const AudioClip& Clip() const { return clip_; }
    /// A different clip stops what plays.
    void SetClip(AudioClip clip);
    float Volume() const { return volume_; }
    /// Kept within 0 to 1.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    /// Playback speed, kept within kMinPitch to kMaxPitch: 2 plays twice as fast, an octave up.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool IgnoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
    float SpatialBlend() const { return spatialBlend_; }
    /// 0 flat, 1 fully placed; kept within 0 to 1. Takes effect at the next play.
    void SetSpatialBlend(float blend);
    RolloffMode Rolloff() const { return rolloff_; }
    void SetRolloff(RolloffMode mode) { rolloff_ = mode; }
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);

    /// Seconds into the clip; set while stopped, the next play starts there.
    float Time() const;
    void SetTime(float seconds);
    /// Playing the clip (also while the listener's pause holds it), or waiting out a delay before
    /// it; false while paused.
    bool IsPlaying() const;

    /// Plays the clip from the start (or the time set). Nothing unless the source is on.
    void Play();
    /// Plays the clip after `seconds` on the sound clock.
    void PlayDelayed(float seconds);
    /// Plays `clip` once over whatever plays, at the source's volume × `volumeScale`.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    /// Holds the clip, its delay and its one-shots where they are.
    void Pause();
    void UnPause();
    /// Stops the clip and its one-shots.
    void Stop();

    static void Describe(TypeInfo<AudioSource>& type);

private:
    friend class AudioSystem;

    void OnEnable() override;
    void OnDisable() override;

    struct OneShot {
        Mixer::VoiceId voice = 0;
        float scale = 1;
        bool positional = false;
    };

    void Start(float delaySeconds);
    /// Follows the listener's pause: holds or releases the voices when it changed.
    void FollowListenerPause(Mixer& mixer);
    /// Plays a voice, held at once while the listener's pause holds this source.
    void PlayVoice(Mixer& mixer, Mixer::VoiceId voice) const;
    void PauseVoices(Mixer& mixer) const;
    void ResumeVoices(Mixer& mixer) const;
    bool Positional(const AudioClip& clip) const;
    void Apply(Mixer& mixer, Mixer::VoiceId voice, bool positional, float scale,
               const ListenerPose& listener) const;
    /// Starts a delay that has run out and follows settings and position; called by the audio system.
    void Refresh(AudioSystem& audio, const ListenerPose& listener);
    /// The sound clock's time of a pending delayed start, or infinity.
    double ScheduledStart() const { return startAt_; }
    void ReleaseVoices(Mixer& mixer);

    AudioClip clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    float spatialBlend_ = 0;
    RolloffMode rolloff_ = RolloffMode::Logarithmic;
    float minDistance_ = 1;
    float maxDistance_ = 500;

    Mixer::VoiceId voice_ = 0;
    bool voicePositional_ = false;
    static constexpr double kNotScheduled = std::numeric_limits<double>::infinity();
    double startAt_ = kNotScheduled;
    /// While paused during a delay: what was left of it.
    double delayLeft_ = -1;
    bool paused_ = false;
    bool listenerHeld_ = false;
    float startTime_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace sl
