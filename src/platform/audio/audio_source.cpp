/*
 * Turns play, pause and stop calls into work on mixer voices. One voice, made at the first start
 * and then kept, plays the clip; each one-shot has its own, freed once it has stopped. Starting
 * either puts the source on the audio system's list, and from then on Refresh brings volume,
 * pitch, position and looping to the voices and fires delayed starts. The source's own pause and
 * the listener's are tracked apart, so that lifting one does not resume what the other still
 * holds.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/transform.h"

namespace sl {
namespace {

/// Rounding slack of the sound clock when a delay falls due.
constexpr double kClockSlack = 1e-9;

}  // namespace

void AudioSource::SetClip(AudioClip clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
    startTime_ = 0;
    // The kept voice lets go of the old clip here; the new one reaches it in Start.
    if (AudioSystem* audio = AudioSystem::Current(); audio && voice_)
        audio->Voices().SetClip(voice_, {}, false);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float distance) {
    minDistance_ = std::max(0.0f, distance);
}
void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = std::max(0.0f, distance);
}

bool AudioSource::Positional(const AudioClip& clip) const {
    // A stereo clip is played flat whatever the blend.
    return spatialBlend_ > 0 && clip.Channels() == 1;
}

float AudioSource::Time() const {
    AudioSystem* audio = AudioSystem::Current();
    if (audio && voice_) {
        const Mixer::VoiceState state = audio->Voices().State(voice_);
        if (state == Mixer::VoiceState::Playing || state == Mixer::VoiceState::Paused)
            return audio->Voices().Offset(voice_);
    }
    // Start uses up the stored time, so once a clip has run out this reads 0 unless SetTime was
    // called since.
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    const float t = std::clamp(seconds, 0.0f, clip_.Length());
    AudioSystem* audio = AudioSystem::Current();
    if (audio && voice_) {
        const Mixer::VoiceState state = audio->Voices().State(voice_);
        if (state == Mixer::VoiceState::Playing || state == Mixer::VoiceState::Paused) {
            audio->Voices().SetOffset(voice_, t);
            return;
        }
    }
    startTime_ = t;
}

bool AudioSource::IsPlaying() const {
    if (paused_) return false;
    if (startAt_ != kNotScheduled) return true;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !voice_) return false;
    const Mixer::VoiceState state = audio->Voices().State(voice_);
    // The source's own pause was ruled out above, so a paused voice counts only when the
    // listener's pause holds it.
    return state == Mixer::VoiceState::Playing || (listenerHeld_ && state == Mixer::VoiceState::Paused);
}

void AudioSource::Play() {
    Start(0);
}

void AudioSource::PlayDelayed(float seconds) {
    Start(seconds);
}

void AudioSource::Start(float delaySeconds) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !IsActiveAndEnabled() || clip_.Empty()) return;
    Mixer& mixer = audio->Voices();
    if (!voice_) {
        voice_ = mixer.NewVoice();
        // No voice to be had: nothing has changed yet, so a later call simply tries again.
        if (!voice_) return;
        audio->Track(*this);
    }
    // Brings listenerHeld_ up to date before PlayVoice reads it, as the listener's pause may have
    // changed since the last Refresh.
    FollowListenerPause(mixer);
    paused_ = false;
    delayLeft_ = -1;
    // Decided once per play. A new blend value still reaches a placed voice through Apply, but
    // does not turn a flat voice into a placed one.
    voicePositional_ = Positional(clip_);
    mixer.SetClip(voice_, clip_, voicePositional_);
    mixer.SetOffset(voice_, startTime_);
    // A set time serves one start; the next begins at 0 again.
    startTime_ = 0;
    if (delaySeconds > 0) {
        // The voice is only prepared; Refresh plays it when the clock gets there. At 10 s a delay
        // of 0.5 is due at 10.5.
        startAt_ = audio->Now() + delaySeconds;
        return;
    }
    startAt_ = kNotScheduled;
    // Applied before playing, so the first samples mixed already have the right gain, pitch and
    // place.
    Apply(mixer, voice_, voicePositional_, 1, audio->Listener());
    PlayVoice(mixer, voice_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !IsActiveAndEnabled() || clip.Empty()) return;
    Mixer& mixer = audio->Voices();
    // The scale has no upper limit: volume 0.5 with scale 3 gives a gain of 1.5 before distance
    // counts.
    OneShot shot{mixer.NewVoice(), std::max(0.0f, volumeScale), Positional(clip)};
    if (!shot.voice) return;
    audio->Track(*this);
    FollowListenerPause(mixer);
    mixer.SetClip(shot.voice, clip, shot.positional);
    Apply(mixer, shot.voice, shot.positional, shot.scale, audio->Listener());
    PlayVoice(mixer, shot.voice);
    oneShots_.push_back(shot);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    if (startAt_ != kNotScheduled) {
        // Keeps the wait that is left, not the due time, because the clock runs on. Due at 10.5
        // and paused at 10.2 leaves 0.3; an UnPause at 20 makes it due at 20.3.
        delayLeft_ = std::max(0.0, startAt_ - audio->Now());
        startAt_ = kNotScheduled;
    }
    PauseVoices(audio->Voices());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    // Zero is a real remainder, a delay that was due just as the pause came; -1 means there was
    // none.
    if (delayLeft_ >= 0) startAt_ = audio->Now() + delayLeft_;
    delayLeft_ = -1;
    if (!listenerHeld_) ResumeVoices(audio->Voices());
}

void AudioSource::FollowListenerPause(Mixer& mixer) {
    const bool hold = AudioListener::Paused() && !ignoreListenerPause_;
    if (hold == listenerHeld_) return;
    // Recorded even while the source itself is paused, since UnPause reads it to decide whether
    // the voices may run.
    listenerHeld_ = hold;
    if (paused_) return;  // its own pause already holds the voices
    if (hold)
        PauseVoices(mixer);
    else
        ResumeVoices(mixer);
}

void AudioSource::PlayVoice(Mixer& mixer, Mixer::VoiceId voice) const {
    mixer.Play(voice);
    // Nothing is mixed between the two calls: a held voice starts where it stands.
    if (listenerHeld_) mixer.Pause(voice);
}

void AudioSource::PauseVoices(Mixer& mixer) const {
    if (mixer.State(voice_) == Mixer::VoiceState::Playing) mixer.Pause(voice_);
    for (const OneShot& shot : oneShots_) {
        if (mixer.State(shot.voice) == Mixer::VoiceState::Playing) mixer.Pause(shot.voice);
    }
}

void AudioSource::ResumeVoices(Mixer& mixer) const {
    // Only paused voices are resumed. Playing a stopped one would start a clip that has ended.
    if (mixer.State(voice_) == Mixer::VoiceState::Paused) mixer.Play(voice_);
    for (const OneShot& shot : oneShots_) {
        if (mixer.State(shot.voice) == Mixer::VoiceState::Paused) mixer.Play(shot.voice);
    }
}

// Resets the source's own state before looking for the audio system, so that happens even without
// one. The clip's voice is kept for the next start, while one-shot voices are given back.
void AudioSource::Stop() {
    startAt_ = kNotScheduled;
    delayLeft_ = -1;
    paused_ = false;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    Mixer& mixer = audio->Voices();
    mixer.Stop(voice_);
    for (const OneShot& shot : oneShots_) mixer.FreeVoice(shot.voice);
    oneShots_.clear();
}

void AudioSource::Apply(Mixer& mixer, Mixer::VoiceId voice, bool positional, float scale,
                        const ListenerPose& listener) const {
    // Mute sends a gain of 0 and leaves the voice running, so unmuting joins the sound where it
    // has got to.
    float gain = mute_ ? 0.0f : volume_ * scale;
    if (positional) {
        const SpatialMix mix = Spatialize(listener, GetTransform().Position(), spatialBlend_, rolloff_,
                                          minDistance_, maxDistance_);
        gain *= mix.gain;
        mixer.SetPosition(voice, mix.position);
    }
    mixer.SetGain(voice, gain);
    mixer.SetPitch(voice, pitch_);
}

void AudioSource::Refresh(AudioSystem& audio, const ListenerPose& listener) {
    Mixer& mixer = audio.Voices();
    FollowListenerPause(mixer);
    if (voice_) {
        mixer.SetLooping(voice_, loop_);
        Apply(mixer, voice_, voicePositional_, 1, listener);
        // The clock is a sum of many small steps and can end a hair short of the due time; without
        // the slack the start would come an update late.
        if (startAt_ != kNotScheduled && audio.Now() + kClockSlack >= startAt_) {
            startAt_ = kNotScheduled;
            PlayVoice(mixer, voice_);
        }
    }
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        // A held one-shot is paused, not stopped, so it keeps its voice.
        if (mixer.State(shot.voice) != Mixer::VoiceState::Stopped) return false;
        mixer.FreeVoice(shot.voice);
        return true;
    });
    for (const OneShot& shot : oneShots_) Apply(mixer, shot.voice, shot.positional, shot.scale, listener);
}

// Unlike Stop, this also gives up the clip's voice. Setting it to 0 makes the next Start ask for a
// new one and track the source again.
void AudioSource::ReleaseVoices(Mixer& mixer) {
    mixer.FreeVoice(voice_);
    voice_ = 0;
    for (const OneShot& shot : oneShots_) mixer.FreeVoice(shot.voice);
    oneShots_.clear();
    startAt_ = kNotScheduled;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Values with a range, and the clip, go through their setters, so level data meets the same rules
// as code.
void AudioSource::Describe(TypeInfo<AudioSource>& type) {
    type.Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Field("loop", &AudioSource::loop_)
        .Field("mute", &AudioSource::mute_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause_)
        .Property("spatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend)
        .Field("rolloffMode", &AudioSource::rolloff_)
        .Property("minDistance", &AudioSource::MinDistance, &AudioSource::SetMinDistance)
        .Property("maxDistance", &AudioSource::MaxDistance, &AudioSource::SetMaxDistance)
        .Operation("Play", &AudioSource::Play)
        .Operation("PlayDelayed", &AudioSource::PlayDelayed)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace sl
