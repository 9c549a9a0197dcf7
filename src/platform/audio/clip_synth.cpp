/*
 * Builds mono clips sample by sample, either a periodic wave under a linear fade envelope or
 * seeded random values, with a zero or negative length or rate giving an empty buffer.
 */
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/math/random.h"

namespace sl {
namespace {

// Rounds to the nearest frame, working in double: 0.5 s at 48000 gives 24000.
std::size_t FrameCount(float seconds, int sampleRate) {
    return seconds > 0 && sampleRate > 0 ? std::size_t(std::lround(double(seconds) * sampleRate)) : 0;
}

/// One period's shape at phase [0, 1).
float Wave(Waveform wave, double phase) {
    switch (wave) {
        case Waveform::Sine:
            return float(std::sin(2 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Waveform::Sawtooth:
            return float(2 * phase - 1);
    }
    return 0;
}

}  // namespace

AudioClip SynthTone(std::string name, const ToneShape& shape) {
    const std::size_t frames = FrameCount(shape.seconds, shape.sampleRate);
    // Capping each ramp at half the clip keeps the two from overlapping: a 1 s tone at 48000 with
    // a 0.8 s fade asks for 38400 frames and gets 24000.
    const std::size_t fade = std::min(FrameCount(shape.fadeSeconds, shape.sampleRate), frames / 2);
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Worked out from the index, not summed per frame, so rounding errors don't build up.
        const double t = double(i) * shape.frequency / shape.sampleRate;
        float envelope = 1;
        // Skipping a zero fade avoids dividing by it.
        if (fade > 0)
            envelope = std::min({1.0f, float(i) / float(fade), float(frames - 1 - i) / float(fade)});
        samples[i] = shape.amplitude * envelope * Wave(shape.wave, t - std::floor(t));
    }
    return AudioClip::FromSamples(std::move(name), shape.sampleRate, 1, samples);
}

AudioClip SynthNoise(std::string name, float seconds, float amplitude, std::uint64_t seed, int sampleRate) {
    Random random(seed);
    std::vector<float> samples(FrameCount(seconds, sampleRate));
    for (float& s : samples) s = random.Range(-amplitude, amplitude);
    return AudioClip::FromSamples(std::move(name), sampleRate, 1, samples);
}

}  // namespace sl
