#pragma once
/// A decoded sound: 16-bit samples, mono or stereo, shared by everything that plays it.
/// Copies are cheap. An empty clip plays nothing; it may still carry the name it was asked by.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"

namespace sl {

/// The samples behind a clip, interleaved when stereo.
struct ClipData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

class AudioClip {
public:
    static constexpr int kMaxChannels = 2;

    AudioClip() = default;
    /// An empty clip that remembers the name it was asked by (a sound that could not be had).
    static AudioClip Named(std::string name);
    /// A clip made in code from interleaved samples in [-1, 1] (values outside are clipped).
    /// Empty when the rate is not positive or the channel count is not 1 or 2.
    static AudioClip FromSamples(std::string name, int sampleRate, int channels,
                                 std::span<const float> samples);
    static AudioClip FromData(std::string name, ClipData data);

    const std::string& Name() const { return name_; }
    bool Empty() const { return !data_ || data_->samples.empty(); }
    explicit operator bool() const { return !Empty(); }
    int SampleRate() const { return data_ ? data_->sampleRate : 0; }
    int Channels() const { return data_ ? data_->channels : 0; }
    /// Sample frames (one sample per channel).
    std::int64_t Frames() const;
    /// Seconds at pitch 1.
    float Length() const;
    std::span<const std::int16_t> Samples() const;
    /// Who shares these samples; the mixer keys its buffers on it.
    const std::shared_ptr<const ClipData>& Data() const { return data_; }

    /// Same samples under the same name.
    friend bool operator==(const AudioClip& a, const AudioClip& b) {
        return a.data_ == b.data_ && a.name_ == b.name_;
    }

private:
    std::string name_;
    std::shared_ptr<const ClipData> data_;
};

/// In level data a clip is its name under the content's Audio folder; "" is none.
template <>
struct FieldCodec<AudioClip> {
    static bool Read(const Value& v, AudioClip& out, FieldReader& r);
    static Value Write(const AudioClip& clip) { return clip.Name(); }
    static void Remap(AudioClip&, const RefRemap&) {}
};

}  // namespace sl
