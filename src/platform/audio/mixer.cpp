/*
 * Plays clips through OpenAL sources, called voices here, on a real device or on a loopback device
 * that mixes when `Render` is called. The constructor picks the output; without one, `device_`
 * stays null and the voice methods return early. A voice comes from `NewVoice`, gets its sound in
 * `SetClip`, and is then driven by its id until `FreeVoice`. Sample data is uploaded once per clip
 * and form, and cached by the address of the clip's data. Voices share ownership of their clip
 * while the cache merely watches it, which is how `PruneBuffers` can tell what is no longer in
 * use.
 */
#include "platform/audio/mixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/storage/log.h"

namespace sl {
namespace {

constexpr float kMinPitch = 0.0001f;  // the library refuses a pitch of 0

/// The buffers made for one clip: as it is, and (mono clips) widened to two equal channels so that a
/// non-positional voice plays it at exactly its gain on both speakers.
struct ClipBuffers {
    // Weak, so the cache doesn't keep a clip alive; once it has expired, the two buffers below are
    // stale.
    std::weak_ptr<const ClipData> clip;
    ALuint native = 0;
    ALuint wide = 0;
};

// Gives 0 when the upload fails, and deletes the buffer it had made, so a caller has nothing to
// clean up.
ALuint Upload(const ClipData& data, bool widen) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    if (widen) {
        std::vector<std::int16_t> wide(data.samples.size() * 2);
        // Each sample is written twice, left then right: {5, 7} becomes {5, 5, 7, 7}.
        for (std::size_t i = 0; i < data.samples.size(); ++i) wide[2 * i] = wide[2 * i + 1] = data.samples[i];
        alBufferData(buffer, AL_FORMAT_STEREO16, wide.data(), ALsizei(wide.size() * sizeof(std::int16_t)),
                     data.sampleRate);
    } else {
        alBufferData(buffer, data.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.samples.data(),
                     ALsizei(data.samples.size() * sizeof(std::int16_t)), data.sampleRate);
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

// The ids go back to 0 because `BufferFor` takes 0 to mean not uploaded yet.
void DeleteBuffers(ClipBuffers& b) {
    if (b.native) alDeleteBuffers(1, &b.native);
    if (b.wide) alDeleteBuffers(1, &b.wide);
    b.native = b.wide = 0;
}

}  // namespace

struct Mixer::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unordered_map<const ClipData*, ClipBuffers> buffers;
    /// The clip each voice holds, so its buffers stay while it is bound.
    std::unordered_map<ALuint, std::shared_ptr<const ClipData>> voices;
    bool warnedVoices = false;

    // The order matters: OpenAL refuses to delete a buffer that a source still uses, so sources go
    // first, and both need the context that is torn down after them. A half-opened device also
    // ends here; its maps are empty and the null checks skip what was never made.
    ~Device() {
        for (auto& [voice, clip] : voices) {
            ALuint id = voice;
            alSourceStop(id);
            alDeleteSources(1, &id);
        }
        voices.clear();
        for (auto& [key, b] : buffers) DeleteBuffers(b);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    // Guards the voice methods, so id 0, a freed id or an unknown one does nothing instead of
    // reaching the library.
    bool Owns(VoiceId voice) const { return voice != 0 && voices.contains(voice); }

    // On failure whatever was opened stays in the members, and the destructor releases it when the
    // caller drops the `Device`.
    bool StartContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) return false;
        // Distance gain is worked out by the callers (roll-off curves of their own).
        alDistanceModel(AL_NONE);
        return true;
    }

    static std::unique_ptr<Device> OpenReal(const std::string& name) {
        auto d = std::make_unique<Device>();
        d->device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (!d->device) return nullptr;
        const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
        if (!d->StartContext(attributes)) return nullptr;
        return d;
    }

    static std::unique_ptr<Device> OpenLoopback(int rate) {
        // Loopback is an OpenAL extension, so its functions are looked up at run time instead of
        // being linked by name.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto d = std::make_unique<Device>();
        d->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !d->renderSamples) return nullptr;
        d->device = open(nullptr);
        if (!d->device) return nullptr;
        // Plain float stereo with nothing between the mix and the samples, so levels can be measured.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     rate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     0};
        if (!d->StartContext(attributes)) return nullptr;
        return d;
    }

    ALuint BufferFor(const std::shared_ptr<const ClipData>& clip, bool wide) {
        // A first request inserts an entry whose weak pointer is empty. That counts as expired
        // too, so new and reused addresses take the same path below.
        ClipBuffers& b = buffers[clip.get()];
        if (b.clip.expired()) {
            DeleteBuffers(b);  // another clip's memory at the same address
            b.clip = clip;
        }
        ALuint& slot = wide ? b.wide : b.native;
        // A failed upload leaves the slot at 0, so the next request for this clip tries again.
        if (!slot) slot = Upload(*clip, wide);
        return slot;
    }
};

Mixer::Mixer(AudioOutput wanted, const std::string& deviceName, int loopbackRate) {
    if (wanted == AudioOutput::Device) {
        device_ = Device::OpenReal(deviceName);
        if (device_) {
            output_ = AudioOutput::Device;
        } else {
            log::Info("no sound device{}: the game runs silent",
                      deviceName.empty() ? "" : " \"" + deviceName + "\"");
            // Keeps sounds timed as they would be heard.
            device_ = Device::OpenLoopback(loopbackRate);
            if (device_) output_ = AudioOutput::Loopback;
        }
    } else if (wanted == AudioOutput::Loopback) {
        device_ = Device::OpenLoopback(loopbackRate);
        if (device_)
            output_ = AudioOutput::Loopback;
        else
            log::Error("the loopback sound device is unavailable (ALC_SOFT_loopback): nothing can be heard");
    }
    if (!device_) {
        output_ = AudioOutput::None;
        return;
    }
    // The device may run at another rate than the one asked for, so the real one is read back;
    // `loopbackRate` stands in when the query yields nothing.
    ALCint rate = 0;
    alcGetIntegerv(device_->device, ALC_FREQUENCY, 1, &rate);
    sampleRate_ = rate > 0 ? rate : loopbackRate;
}

// Defined here because the `unique_ptr` needs the complete `Device` type to delete it.
Mixer::~Mixer() = default;

Mixer::VoiceId Mixer::NewVoice() {
    if (!device_) return 0;
    ALuint id = 0;
    // Reading the error clears it, so the check after `alGenSources` doesn't see one left by an
    // earlier call.
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        if (!device_->warnedVoices) log::Warn("out of sound voices: further sounds are dropped");
        device_->warnedVoices = true;
        return 0;
    }
    // Makes positions relative to the listener, the frame `SetPosition` takes.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    device_->voices.emplace(id, nullptr);
    return id;
}

void Mixer::FreeVoice(VoiceId voice) {
    if (!device_ || !device_->Owns(voice)) return;
    ALuint id = voice;
    alSourceStop(id);
    alDeleteSources(1, &id);
    device_->voices.erase(id);
}

void Mixer::SetClip(VoiceId voice, const AudioClip& clip, bool positional) {
    if (!device_ || !device_->Owns(voice)) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so the voice is stopped
    // first. The old buffer is then detached before `held` lets go of the old clip, since an
    // expired clip's buffers may be deleted.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    auto& held = device_->voices[voice];
    held = clip.Data();
    if (clip.Empty()) return;
    const bool mono = clip.Channels() == 1;
    // Mono clips that aren't positional use the doubled stereo form; the rest play from the native
    // one.
    const bool wide = mono && !positional;
    const ALuint buffer = device_->BufferFor(held, wide);
    alSourcei(voice, AL_BUFFER, ALint(buffer));
    // Direct channels skip the virtual speaker panning. A mono positional clip needs that panning,
    // so it alone has them off; a stereo clip plays direct even when `positional` is set.
    alSourcei(voice, AL_DIRECT_CHANNELS_SOFT, mono && positional ? AL_FALSE : AL_TRUE);
    // Clears the position left by the voice's previous sound.
    alSource3f(voice, AL_POSITION, 0, 0, 0);
}

void Mixer::Play(VoiceId voice) {
    if (device_ && device_->Owns(voice)) alSourcePlay(voice);
}

void Mixer::Pause(VoiceId voice) {
    if (device_ && device_->Owns(voice)) alSourcePause(voice);
}

void Mixer::Stop(VoiceId voice) {
    if (device_ && device_->Owns(voice)) alSourceStop(voice);
}

Mixer::VoiceState Mixer::State(VoiceId voice) const {
    if (!device_ || !device_->Owns(voice)) return VoiceState::Idle;
    ALint state = AL_INITIAL;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_PLAYING:
            return VoiceState::Playing;
        case AL_PAUSED:
            return VoiceState::Paused;
        case AL_STOPPED:
            return VoiceState::Stopped;
        default:
            return VoiceState::Idle;
    }
}

float Mixer::Offset(VoiceId voice) const {
    if (!device_ || !device_->Owns(voice)) return 0;
    ALfloat seconds = 0;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void Mixer::SetOffset(VoiceId voice, float seconds) {
    // OpenAL rejects negative offsets, so they become the start of the clip.
    if (device_ && device_->Owns(voice)) alSourcef(voice, AL_SEC_OFFSET, std::max(0.0f, seconds));
}

void Mixer::SetGain(VoiceId voice, float gain) {
    if (device_ && device_->Owns(voice)) alSourcef(voice, AL_GAIN, std::max(0.0f, gain));
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    if (device_ && device_->Owns(voice)) alSourcef(voice, AL_PITCH, std::max(kMinPitch, pitch));
}

void Mixer::SetLooping(VoiceId voice, bool loop) {
    if (device_ && device_->Owns(voice)) alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Mixer::SetPosition(VoiceId voice, Vec3 position) {
    // The library's frame is right-handed with the listener looking down -z.
    if (device_ && device_->Owns(voice)) alSource3f(voice, AL_POSITION, position.x, position.y, -position.z);
}

void Mixer::Render(std::span<float> out) {
    // Loopback may also be the fallback for a missing device, and then this mixes as usual.
    if (output_ != AudioOutput::Loopback) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    // The library counts frames, not floats: a span of 960 floats is 480 stereo frames.
    device_->renderSamples(device_->device, out.data(), ALCsizei(out.size() / kLoopbackChannels));
}

// A clip bound to a voice can't have expired, because `voices` shares ownership of it, so no
// buffer deleted here is attached to a source.
void Mixer::PruneBuffers() {
    if (!device_) return;
    for (auto it = device_->buffers.begin(); it != device_->buffers.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        DeleteBuffers(it->second);
        it = device_->buffers.erase(it);
    }
}

}  // namespace sl
