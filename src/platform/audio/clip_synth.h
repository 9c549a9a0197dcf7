#pragma once
/// Sounds made in code: plain tones and noise for tests and for content that needs no file.
/// `EncodeWav` (sound_file.h) turns them into files.

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

namespace sl {

enum class Waveform { Sine, Square, Triangle, Sawtooth };

/// A mono tone.
struct ToneShape {
    Waveform wave = Waveform::Sine;
    float frequency = 440;  // Hz
    float seconds = 1;
    float amplitude = 0.5f;  // peak, 0 to 1
    /// Linear fade in and out, so the tone starts and ends without a click.
    float fadeSeconds = 0;
    int sampleRate = 48000;
};

AudioClip SynthTone(std::string name, const ToneShape& shape);
/// Mono white noise, evenly spread in [-amplitude, amplitude]; one seed gives one sound.
AudioClip SynthNoise(std::string name, float seconds, float amplitude, std::uint64_t seed,
                     int sampleRate = 48000);

}  // namespace sl
