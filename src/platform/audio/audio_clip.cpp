/*
 * Makes sound clips from a name, float samples or ready 16-bit data, and reads them from settings.
 * A clip may carry a name without data; it then reports zero frames, zero length and no samples.
 * The factory functions fall back to that form when the format is unusable.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"

namespace sl {

AudioClip AudioClip::Named(std::string name) {
    AudioClip clip;
    clip.name_ = std::move(name);
    return clip;
}

AudioClip AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                 std::span<const float> samples) {
    if (sampleRate <= 0 || channels < 1 || channels > kMaxChannels) return Named(std::move(name));
    ClipData data;
    data.sampleRate = sampleRate;
    data.channels = channels;
    // Whole frames only.
    const std::size_t count = samples.size() - samples.size() % std::size_t(channels);
    data.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // NaN and infinities become silence, as they have no meaningful integer value; the rest is
        // clamped so that scaling cannot overflow 16 bits.
        const float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        // Full scale is symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
        data.samples[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return FromData(std::move(name), std::move(data));
}

AudioClip AudioClip::FromData(std::string name, ClipData data) {
    AudioClip clip = Named(std::move(name));
    if (data.sampleRate <= 0 || data.channels < 1 || data.channels > kMaxChannels) return clip;
    // Held through a shared pointer to const, so copies of the clip share one sample buffer.
    clip.data_ = std::make_shared<const ClipData>(std::move(data));
    return clip;
}

std::int64_t AudioClip::Frames() const {
    // Samples of all channels are counted together, so 6 samples in 2 channels are 3 frames.
    return data_ && data_->channels > 0 ? std::int64_t(data_->samples.size()) / data_->channels : 0;
}

float AudioClip::Length() const {
    return data_ && data_->sampleRate > 0 ? float(double(Frames()) / data_->sampleRate) : 0.0f;
}

std::span<const std::int16_t> AudioClip::Samples() const {
    return data_ ? std::span<const std::int16_t>(data_->samples) : std::span<const std::int16_t>();
}

bool FieldCodec<AudioClip>::Read(const Value& v, AudioClip& out, FieldReader& r) {
    if (v.IsNull()) {
        out = {};
        return true;
    }
    if (!v.IsString()) return r.Error("expected a sound name or null"), false;
    const std::string& name = v.AsString();
    if (name.empty()) {
        out = {};
        return true;
    }
    // A sound the reader already reported as missing is not looked for again (one line per miss).
    AudioSystem* audio = AudioSystem::Current();
    if (!r.CheckAsset("sound", name) || !audio) {
        // The name is kept although no data is attached, and the read still succeeds.
        out = AudioClip::Named(name);
        return true;
    }
    out = audio->Clips().Get(name);
    return true;
}

}  // namespace sl
