#pragma once
/// The sound output and its voices: an audio device, a loopback device that mixes only when asked
/// (tests, scripted runs), or nothing. Every call is harmless without output; voices are then 0.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/math/types.h"

namespace sl {

enum class AudioOutput { Device, Loopback, None };

template <>
struct EnumNames<AudioOutput> {
    static constexpr std::pair<std::string_view, AudioOutput> kNames[] = {
        {"Device", AudioOutput::Device},
        {"Loopback", AudioOutput::Loopback},
        {"None", AudioOutput::None},
    };
};

class Mixer {
public:
    /// 0 is no voice.
    using VoiceId = std::uint32_t;
    enum class VoiceState { Idle, Playing, Paused, Stopped };
    /// Loopback output is interleaved stereo.
    static constexpr int kLoopbackChannels = 2;

    /// Opens what `wanted` names; `deviceName` empty is the system's default device. When that
    /// fails: a missing device falls back to a loopback one nobody hears (one info line), a
    /// missing loopback is an error line; either leaves no output when nothing else works.
    Mixer(AudioOutput wanted, const std::string& deviceName, int loopbackRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    AudioOutput Output() const { return output_; }
    int SampleRate() const { return sampleRate_; }

    /// A new voice, or 0 when no more can be had (logged once).
    VoiceId NewVoice();
    void FreeVoice(VoiceId voice);
    /// Stops the voice and gives it the clip. `positional` sounds come from `SetPosition`; others
    /// play their channels straight to the speakers at the gain set.
    void SetClip(VoiceId voice, const AudioClip& clip, bool positional);
    void Play(VoiceId voice);
    void Pause(VoiceId voice);
    void Stop(VoiceId voice);
    VoiceState State(VoiceId voice) const;
    /// Seconds into the clip.
    float Offset(VoiceId voice) const;
    void SetOffset(VoiceId voice, float seconds);
    /// Gains above 1 are heard as 1.
    void SetGain(VoiceId voice, float gain);
    void SetPitch(VoiceId voice, float pitch);
    void SetLooping(VoiceId voice, bool loop);
    /// Where a positional voice is, in the listener's frame: x right, y up, z ahead.
    void SetPosition(VoiceId voice, Vec3 position);

    /// Loopback only: mixes the next `out.size() / 2` frames. Without loopback output fills silence.
    void Render(std::span<float> out);
    /// Frees the buffers of clips nobody holds any more.
    void PruneBuffers();

private:
    struct Device;
    std::unique_ptr<Device> device_;
    AudioOutput output_ = AudioOutput::None;
    int sampleRate_ = 0;
};

}  // namespace sl
