// The decoder itself comes from the system's stb library.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cstdlib>
#include <limits>

#include "platform/audio/sound_file.h"

namespace sl {

std::optional<ClipData> DecodeOgg(std::string_view bytes, std::string* error) {
    std::string ignored;
    // Lets the failure paths below write a reason without testing for null.
    if (!error) error = &ignored;
    // The decoder takes the length as an int, so a larger size would not survive the conversion.
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max()))
        return *error = "the file is too large", std::nullopt;
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                int(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || !samples) {
        std::free(samples);
        *error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    ClipData out;
    out.sampleRate = rate;
    out.channels = channels;
    // The frame count is per channel: 100 stereo frames are 200 samples. Nothing is copied for a
    // layout that is rejected below.
    if (channels >= 1 && channels <= AudioClip::kMaxChannels && rate > 0)
        out.samples.assign(samples, samples + std::size_t(frames) * std::size_t(channels));
    // The decoder allocated this buffer with malloc and leaves it to the caller. Freeing it before
    // the checks below means their early returns do not leak it.
    std::free(samples);
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        return *error = std::to_string(channels) + " channels (only mono and stereo)", std::nullopt;
    if (rate <= 0) return *error = "no sample rate", std::nullopt;
    return out;
}

}  // namespace sl
