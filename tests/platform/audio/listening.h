#pragma once
/// Helpers for tests that listen to the loopback output: an engine with sound, and measures of
/// what was mixed.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_synth.h"
#include "platform/scene/engine.h"

namespace sl::test {

/// Interleaved stereo as the loopback device gives it.
struct Heard {
    std::vector<float> samples;

    std::size_t Frames() const { return samples.size() / 2; }
    /// Root mean square of one channel (0 left, 1 right) or of both (-1).
    float Rms(int channel = -1) const {
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (channel >= 0 && int(i % 2) != channel) continue;
            sum += double(samples[i]) * samples[i];
            ++n;
        }
        return n ? float(std::sqrt(sum / double(n))) : 0.0f;
    }
    /// Sign changes of the left channel; a tone of f Hz gives about 2 f a second.
    int ZeroCrossings() const {
        int count = 0;
        for (std::size_t i = 2; i < samples.size(); i += 2) {
            if ((samples[i - 2] < 0) != (samples[i] < 0)) ++count;
        }
        return count;
    }
    /// Frames from the start before the first one above `level` (Frames() when none is).
    std::size_t SilentFrames(float level = 1e-3f) const {
        for (std::size_t f = 0; f < Frames(); ++f) {
            if (std::abs(samples[2 * f]) > level || std::abs(samples[2 * f + 1]) > level) return f;
        }
        return Frames();
    }
};

class ListeningTest : public testing::Test {
protected:
    static constexpr int kRate = AudioOptions::kDefaultLoopbackRate;

    ListeningTest() : audio(engine.AddSystem<AudioSystem>(LoopbackOptions())) {}

    static AudioOptions LoopbackOptions() {
        AudioOptions options;
        options.output = AudioOutput::Loopback;
        return options;
    }
    Heard Listen(float seconds) { return {audio.Render(int(std::lround(seconds * kRate)))}; }
    static AudioClip Tone(const char* name, float frequency, float seconds = 1) {
        ToneShape shape;
        shape.frequency = frequency;
        shape.seconds = seconds;
        return SynthTone(name, shape);
    }
    AudioSource& SourceWith(const AudioClip& clip, const char* name = "Speaker") {
        SceneObject& o = engine.CreateObject(name);
        o.SetActive(false);
        auto& source = o.AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(clip);
        o.SetActive(true);
        return source;
    }

    Engine engine;
    Scene& scene = engine.Scenes().CreateScene("Test");
    AudioSystem& audio;
};

}  // namespace sl::test
