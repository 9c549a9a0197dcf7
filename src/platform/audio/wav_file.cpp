/*
 * Decodes WAVE bytes into 16-bit samples and encodes a clip back into such a file. Decoding walks
 * the chunks, remembers the format and the data, and converts only after the walk, so the two may
 * come in either order. ReadFormat admits just the layouts that SampleAt can convert, which is why
 * SampleAt indexes its bytes without checks. All numbers pass through little-endian helpers, so
 * the result does not depend on the host's byte order.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/audio/sound_file.h"

namespace sl {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xfffe;
constexpr std::size_t kRiffHeader = 12;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFmtMinimum = 16;
constexpr std::size_t kFmtExtensible = 26;  // up to the sub-format's tag

std::uint32_t ReadLe(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    // Goes from the last byte to the first, so the first ends up lowest: 0x44 0xAC reads as
    // 0xAC44, or 44100. The caller must make sure that all the bytes lie inside the view.
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return v;
}

void WriteLe(std::string& out, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

/// One sample at `p` as a 16-bit value.
std::int16_t SampleAt(const Format& f, const unsigned char* p) {
    if (f.tag == kFormatFloat) {
        float x = 0;
        // Assembled byte by byte, since the sample may be unaligned and the host may order bytes
        // differently.
        std::uint32_t raw = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                            std::uint32_t(p[3]) << 24;
        std::memcpy(&x, &raw, sizeof x);
        // A NaN would pass through the clamp and has no integer value to round to, so it becomes
        // silence, as do infinities.
        if (!std::isfinite(x)) x = 0;
        // Full scale is symmetric: 1 gives 32767, -1 gives -32767, and values beyond are clipped
        // instead of wrapping.
        return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    }
    switch (f.bits) {
        case 8:
            // Silence is 128 here: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
            return static_cast<std::int16_t>((int(p[0]) - 128) << 8);  // 8-bit PCM is unsigned
        case 16:
            return static_cast<std::int16_t>(std::uint16_t(p[0] | p[1] << 8));
        default:
            // Keeps the two highest bytes, bytes 1 and 2 of a 24-bit sample or 2 and 3 of a 32-bit
            // one; the lower bits are dropped without rounding.
            return static_cast<std::int16_t>(std::uint16_t(p[f.bits / 8 - 2] | p[f.bits / 8 - 1] << 8));
    }
}

bool ReadFormat(std::string_view chunk, Format& f, std::string* error) {
    // The reads below reach up to byte 15, so this length covers them.
    if (chunk.size() < kFmtMinimum) return *error = "the format chunk is too short", false;
    f.tag = static_cast<std::uint16_t>(ReadLe(chunk, 0, 2));
    f.channels = int(ReadLe(chunk, 2, 2));
    f.sampleRate = int(ReadLe(chunk, 4, 4));
    f.bits = int(ReadLe(chunk, 14, 2));
    if (f.tag == kFormatExtensible) {
        if (chunk.size() < kFmtExtensible) return *error = "the extensible format chunk is too short", false;
        // Replaces the extensible tag with the actual one, so the checks below and SampleAt only
        // have to know PCM and float.
        f.tag = static_cast<std::uint16_t>(ReadLe(chunk, 24, 2));
    }
    const bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm && !flt) {
        *error = "unsupported sample format (tag " + std::to_string(f.tag) + ", " + std::to_string(f.bits) +
                 " bits)";
        return false;
    }
    if (f.channels < 1 || f.channels > AudioClip::kMaxChannels)
        return *error = std::to_string(f.channels) + " channels (only mono and stereo)", false;
    // Also catches rates of 2^31 and above, which turn negative in the conversion to int.
    if (f.sampleRate <= 0) return *error = "no sample rate", false;
    return true;
}

}  // namespace

std::optional<ClipData> DecodeWav(std::string_view bytes, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (bytes.size() < kRiffHeader || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        *error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    std::string_view data;
    bool haveData = false;
    // The condition guarantees a whole chunk header, so the subtraction that limits the size
    // cannot wrap below zero.
    for (std::size_t at = kRiffHeader; at + kChunkHeader <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        // Streaming writers leave sizes too large; the chunk ends at the end of the file then.
        const std::size_t size =
            std::min<std::size_t>(ReadLe(bytes, at + 4, 4), bytes.size() - at - kChunkHeader);
        const std::string_view body = bytes.substr(at + kChunkHeader, size);
        if (id == "fmt ") {
            Format f;
            // A bad format chunk ends decoding at once, with the reason already set by ReadFormat.
            if (!ReadFormat(body, f, error)) return std::nullopt;
            format = f;
        } else if (id == "data") {
            data = body;
            // Kept apart from the view because an empty data chunk is valid and gives a clip
            // without samples, while a missing one is an error.
            haveData = true;
        }
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. Unknown chunks are skipped the same way.
        at += kChunkHeader + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!format) return *error = "no format chunk", std::nullopt;
    if (!haveData) return *error = "no data chunk", std::nullopt;

    const std::size_t frameBytes = std::size_t(format->bits / 8) * std::size_t(format->channels);
    // The divisor is at least 1 because ReadFormat has checked bits and channels. A partial last
    // frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames.
    const std::size_t frames = data.size() / frameBytes;
    ClipData out;
    out.sampleRate = format->sampleRate;
    out.channels = format->channels;
    out.samples.resize(frames * std::size_t(format->channels));
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = SampleAt(*format, p + i * std::size_t(format->bits / 8));
    return out;
}

std::string EncodeWav(const AudioClip& clip) {
    if (clip.Empty()) return {};
    constexpr int kBits = 16;
    const auto samples = clip.Samples();
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * sizeof(std::int16_t));
    const std::uint32_t blockAlign = std::uint32_t(clip.Channels()) * (kBits / 8);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after this field, which is the 44 header bytes less the first 8, plus the
    // data: 400 data bytes give 436.
    WriteLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    WriteLe(out, 16, 4);
    WriteLe(out, kFormatPcm, 2);
    WriteLe(out, std::uint32_t(clip.Channels()), 2);
    WriteLe(out, std::uint32_t(clip.SampleRate()), 4);
    // Bytes per second: 48000 Hz in 16-bit stereo gives 48000 * 4 = 192000.
    WriteLe(out, std::uint32_t(clip.SampleRate()) * blockAlign, 4);
    WriteLe(out, blockAlign, 2);
    WriteLe(out, kBits, 2);
    out += "data";
    WriteLe(out, dataBytes, 4);
    // Two bytes a sample keep the chunk even, so no padding byte follows.
    for (std::int16_t s : samples) WriteLe(out, std::uint16_t(s), 2);
    return out;
}

}  // namespace sl
