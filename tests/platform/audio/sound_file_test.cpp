/*
 * Builds small WAVE files byte by byte in memory and checks what the decoders make of them. Wav
 * lays out the header and chunks with Le, and Bytes supplies the raw samples. The tests compare
 * decoded samples, take a synthesised clip through EncodeWav and back, and check that refused
 * input comes with an error text naming the cause.
 */
#include "platform/audio/sound_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/clip_synth.h"

namespace sl::test {
namespace {

// Appends the low bytes of v, least significant first, as RIFF stores numbers: 8000 (0x1f40) in
// four bytes becomes 40 1f 00 00.
void Le(std::string& out, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(char((v >> (8 * i)) & 0xffu));
}

/// A WAVE file with one format chunk (of `fmtSize` bytes; 40 for the extensible form) and the
/// given sample bytes.
std::string Wav(std::uint16_t tag, int channels, int bits, const std::string& data,
                std::uint32_t fmtSize = 16) {
    std::string fmt;
    Le(fmt, fmtSize == 40 ? 0xfffe : tag, 2);
    Le(fmt, std::uint32_t(channels), 2);
    Le(fmt, 8000, 4);
    Le(fmt, 8000u * std::uint32_t(channels * bits / 8), 4);
    Le(fmt, std::uint32_t(channels * bits / 8), 2);
    Le(fmt, std::uint32_t(bits), 2);
    // These fields add 2 + 2 + 4 + 2 + 14 = 24 bytes to the basic 16. The real tag goes in here
    // because the leading one is 0xfffe.
    if (fmtSize == 40) {
        Le(fmt, 22, 2);
        Le(fmt, std::uint32_t(bits), 2);
        Le(fmt, 0, 4);
        Le(fmt, tag, 2);
        fmt.append(14, '\0');
    }
    std::string out = "RIFF";
    // The size leaves out the first eight bytes of the file: one 16-bit mono sample gives 4 + 8 +
    // 16 + 8 + 2 = 38.
    Le(out, std::uint32_t(4 + 8 + fmt.size() + 8 + data.size()), 4);
    out += "WAVEfmt ";
    Le(out, std::uint32_t(fmt.size()), 4);
    out += fmt;
    out += "data";
    Le(out, std::uint32_t(data.size()), 4);
    out += data;
    return out;
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(char(b));
    return s;
}

TEST(WavFiles, DecodeEverySampleFormatToSixteenBits) {
    struct Case {
        const char* what;
        std::string file;
        int channels;
        std::vector<std::int16_t> samples;
    };
    // For 8 bits 0x80 is silence, so 0xff gives 127 * 256. The 24-bit sample loses its lowest
    // byte, 0x77. The floats are 0.5, which becomes 16384, and 2.0, which is clipped. The torn
    // file has five bytes for four-byte frames, so one frame stays.
    const Case cases[] = {
        {"8-bit is unsigned", Wav(1, 1, 8, Bytes({0x80, 0xff, 0x00})), 1, {0, 127 << 8, -32768}},
        {"16-bit stereo", Wav(1, 2, 16, Bytes({0x01, 0x00, 0xff, 0xff})), 2, {1, -1}},
        {"24-bit keeps the top bytes", Wav(1, 1, 24, Bytes({0x77, 0x34, 0x12})), 1, {0x1234}},
        {"32-bit float, clipped",
         Wav(3, 1, 32, Bytes({0, 0, 0x00, 0x3f, 0, 0, 0x00, 0x40})),
         1,
         {16384, 32767}},
        {"extensible form", Wav(1, 1, 16, Bytes({0x10, 0x00}), 40), 1, {16}},
        {"a torn last frame is dropped", Wav(1, 2, 16, Bytes({1, 0, 2, 0, 3})), 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const std::optional<ClipData> data = DecodeWav(c.file, &error);
        ASSERT_TRUE(data) << error;
        EXPECT_EQ(data->sampleRate, 8000);
        EXPECT_EQ(data->channels, c.channels);
        EXPECT_EQ(data->samples, c.samples);
    }
}

TEST(WavFiles, RoundTripAClipMadeInCode) {
    ToneShape shape;
    shape.seconds = 0.01f;
    const AudioClip tone = SynthTone("Tone", shape);
    const ClipData back = DecodeWav(EncodeWav(tone), nullptr).value_or(ClipData{});
    EXPECT_EQ(back.sampleRate, tone.SampleRate());
    // The four-iterator form of std::equal also fails when the lengths differ.
    EXPECT_TRUE(
        std::equal(back.samples.begin(), back.samples.end(), tone.Samples().begin(), tone.Samples().end()));
    EXPECT_EQ(EncodeWav(AudioClip::Named("Nothing")), "");
}

TEST(SoundFiles, RefuseWhatTheyCannotPlayWithAReason) {
    const std::string pcm = Bytes({0, 0});
    struct Case {
        std::string file;
        const char* reason;
    };
    std::string noData = Wav(1, 1, 16, pcm);
    noData.replace(noData.find("data"), 4, "junk");
    // The explicit length of 12 keeps the zero bytes inside the RIFF literals. The cut at 30 falls
    // inside the format chunk, whose body runs from byte 20 to 36.
    const Case cases[] = {
        {"", "not a RIFF WAVE file"},
        {std::string("RIFF\x04\0\0\0AVI ", 12), "not a RIFF WAVE file"},
        {std::string("RIFF\x04\0\0\0WAVE", 12), "no format chunk"},
        {noData, "no data chunk"},
        {Wav(1, 3, 16, pcm), "3 channels"},
        {Wav(2, 1, 4, pcm), "unsupported sample format"},
        {Wav(1, 1, 12, pcm), "unsupported sample format"},
        {Wav(1, 1, 16, pcm).substr(0, 30), "too short"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.file, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(DecodeOgg("OggS but not really", &error));
    EXPECT_FALSE(DecodeOgg(Wav(1, 1, 16, pcm), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace sl::test
