/*
 * Synthesises looping music and ambience from sines and seeded noise. Each piece creates a
 * LoopScore of fixed length, and helpers such as Harmony, Melody and Bed turn beats into seconds
 * and place sounds in it. Note renders a voice to samples, and Lay adds them to the shared buffer,
 * wrapping whatever runs past the end round to the start so that tails ring across the seam. Mixed
 * comes last and scales the sum to a given peak, so the gains inside a piece matter only relative
 * to each other.
 */
#include "loop_score.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/math/random.h"

namespace clips {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
// Partials above this share of the rate would fold back as harsh tones.
constexpr float kHighestPartial = 0.45f;
// Fade-out in seconds for plucks and bass. The bass adds it to the note's length, so its fade
// begins just where the written note ends.
constexpr float kRelease = 0.08f;

// Note 69 is 440 Hz and twelve steps double the frequency: note 60 gives 440 * 2^(-9/12), about
// 261.6 Hz.
float MidiHz(int note) {
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

/// 0 to 1 and back over a sound's length: a ramp up over `attack`, a ramp down over `release`.
float Edges(float t, float total, float attack, float release) {
    // A ramp of zero length counts as full level, which avoids dividing by zero. The two ramps are
    // multiplied, so they may overlap in a short sound and it still starts and ends at silence.
    const float in = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    const float out = release > 0 ? std::clamp((total - t) / release, 0.0f, 1.0f) : 1.0f;
    return in * out;
}

// One sine of a sound: its frequency as a multiple of the fundamental, its share of the gain, and
// its own exponential fade, where a decay of 0 holds the level.
struct Partial {
    float ratio;
    float gain;
    float decay;  // per second
};

/// Sums partials of `hz` under `envelope(t)`; partials too high for the rate are left out.
template <typename Envelope>
Samples Partials(int rate, float total, float hz, float gain, std::initializer_list<Partial> partials,
                 Envelope envelope) {
    Samples out(std::size_t(total * float(rate)));
    for (const Partial& p : partials) {
        const float f = hz * p.ratio;
        // At a rate of 22050 the limit is 9922.5 Hz, so a bell on note 88 (about 1318.5 Hz) loses
        // its 8.93 partial, which would lie near 11774 Hz.
        if (f >= kHighestPartial * float(rate)) continue;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = float(i) / float(rate);
            out[i] += gain * p.gain * std::exp(-p.decay * t) * std::sin(kTwoPi * f * t);
        }
    }
    // The envelope is common to the partials, so it is applied once to their sum; only the decays
    // differ between them.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= envelope(float(i) / float(rate));
    return out;
}

Samples Flute(int rate, float seconds, float hz, float gain) {
    constexpr float kVibratoHz = 5;
    constexpr float kVibratoDepth = 0.005f;
    constexpr float kVibratoStart = 0.25f;
    // The extra 0.12 s equals the release passed to Edges below, so the fade starts when the
    // written length is over.
    const float total = seconds + 0.12f;
    Samples out(std::size_t(total * float(rate)));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        // Vibrato waits a quarter of a second, then deepens over half a second: at 0.5 s the depth
        // is 0.0025, and from 0.75 s on it is the full 0.005.
        const float depth = t > kVibratoStart ? kVibratoDepth * std::min(1.0f, (t - kVibratoStart) * 2) : 0;
        // Phase is summed in cycles because the frequency changes from sample to sample; computing
        // it as frequency times time would make the wave jump. The overtones use the same phase
        // and so follow the vibrato exactly.
        phase += hz * (1 + depth * std::sin(kTwoPi * kVibratoHz * t)) / float(rate);
        const float wave = std::sin(kTwoPi * phase) + 0.15f * std::sin(2 * kTwoPi * phase) +
                           0.05f * std::sin(3 * kTwoPi * phase);
        out[i] = gain * Edges(t, total, 0.06f, 0.12f) * wave;
    }
    return out;
}

/// Seeded noise through two one-pole low passes, scaled back to a steady loudness.
Samples SmoothNoise(int rate, float seconds, float smoothing, std::uint64_t seed) {
    sl::Random random(seed);
    Samples out(std::size_t(seconds * float(rate)));
    float a = 0;
    float b = 0;
    // One low pass cuts the variance of white noise by (1 - smoothing) / (1 + smoothing), so this
    // factor grows as the noise gets duller. `smoothing` must stay below 1, or the division breaks
    // down; 0.8 gives 15.3, a gain of about 3.9 after the square root.
    const float restore = 1.7f * (1 + smoothing) / (1 - smoothing);
    for (float& s : out) {
        // Turns a draw between 0 and 1 into one between -1 and 1, so the noise is centred on zero.
        a = smoothing * a + (1 - smoothing) * (random.Value() * 2 - 1);
        b = smoothing * b + (1 - smoothing) * a;
        s = std::sqrt(restore) * b;
    }
    return out;
}

Samples Step(int rate, float gain, std::uint64_t seed) {
    constexpr float kLength = 0.16f;
    // The buffer first holds the noise; the loop below reads each noise sample and overwrites it
    // with the finished sound.
    Samples out = SmoothNoise(rate, kLength, 0.8f, seed);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        // The thump falls in pitch, from 75 Hz at the start to about 55.8 Hz at 0.16 s.
        phase += (75 - 120 * t) / float(rate);
        const float decay = std::exp(-30 * t);
        out[i] = gain * decay * Edges(t, kLength, 0.003f, 0.02f) * (0.4f * out[i] + std::sin(kTwoPi * phase));
    }
    return out;
}

// `seconds` is the written length; most voices return more samples than that, to leave room for
// their tails. Voice::Step ignores both `seconds` and `hz`, and is the only voice that uses
// `seed`.
Samples Render(Voice voice, int rate, float seconds, float hz, float gain, std::uint64_t seed) {
    switch (voice) {
        case Voice::Pluck: {
            const float total = seconds + 0.3f;
            // Higher partials decay faster, so the tone grows duller as it rings. The common fade
            // is tied to the total length: short or long, a pluck has sunk to e^-5, under 1%, at
            // its end.
            return Partials(
                rate, total, hz, gain, {{1, 1, 0}, {2, 0.45f, 6}, {3, 0.22f, 12}, {4, 0.1f, 18}},
                [&](float t) { return Edges(t, total, 0.004f, kRelease) * std::exp(-5 * t / total); });
        }
        case Voice::Pad:
        case Voice::Glass: {
            const bool glass = voice == Voice::Glass;
            const float release = glass ? 0.6f : 0.8f;
            const float total = seconds + release;
            // The swell takes at most 0.4 of the written length, so short notes still reach full
            // level before their release. A pad of 2.8 s rises for 1 s, one of 1.98 s for about
            // 0.79 s.
            const float attack = std::min(glass ? 0.35f * seconds : 1.0f, 0.4f * seconds);
            auto envelope = [&](float t) {
                const float in = std::min(1.0f, t / attack);
                const float out = std::clamp((total - t) / release, 0.0f, 1.0f);
                // Each ramp x is bent to x * x * (3 - 2 * x), which is level at both ends, so the
                // sound swells without corners. A quarter of the way up gives about 0.16.
                return in * in * (3 - 2 * in) * out * out * (3 - 2 * out);
            };
            // Glass beats slowly against itself; the pad is two sines a little apart.
            if (glass) {
                // Dividing by hz makes the offset a fixed number of hertz: the second partial lies
                // 0.3 Hz above the first at any pitch, one beat in about 3.3 s.
                return Partials(
                    rate, total, hz, gain,
                    {{1, 0.7f, 0}, {1.0f + 0.3f / hz, 0.5f, 0}, {2, 0.3f, 0}, {3.0f + 0.5f / hz, 0.15f, 0}},
                    envelope);
            }
            // Here the offset is a ratio, so the beating speeds up with pitch: at 250 Hz the first
            // two sines are 1 Hz apart.
            return Partials(rate, total, hz, gain, {{1, 0.7f, 0}, {1.004f, 0.6f, 0}, {1.998f, 0.25f, 0}},
                            envelope);
        }
        case Voice::Flute:
            return Flute(rate, seconds, hz, gain);
        case Voice::Bell: {
            // A bell rings for at least 2.5 s however short its note is.
            const float total = std::max(seconds, 2.5f);
            // Longer notes slow the decays to match: a total of 5 s gives 0.5 and halves them, so
            // the fundamental has always faded to e^-3 at the end.
            const float scale = 2.5f / total;
            return Partials(rate, total, hz, gain,
                            {{1, 1, 1.2f * scale},
                             {2.76f, 0.45f, 2.2f * scale},
                             {5.4f, 0.25f, 3.5f * scale},
                             {8.93f, 0.12f, 5 * scale}},
                            [&](float t) { return Edges(t, total, 0.002f, 0.3f); });
        }
        case Voice::Bass: {
            const float total = seconds + kRelease;
            return Partials(rate, total, hz, gain, {{1, 1, 0}, {2, 0.25f, 3}}, [&](float t) {
                return Edges(t, total, 0.01f, kRelease) * std::exp(-2 * t / total);
            });
        }
        case Voice::Step:
            return Step(rate, gain, seed);
    }
    // Reached when the voice matches no case; Lay adds nothing for an empty sound.
    return {};
}

/// Times in beats, pitches as MIDI notes.
struct Line {
    float beat;
    float beats;
    int note;
};

/// One bar's harmony: the bass root and the chord tones, low to high.
struct Bar {
    int root;
    std::vector<int> chord;
};

/// Lays the bars' pads and bass, and plucks the chord's tones (and the lowest an octave up) in
/// eighths in the order of `pattern`.
void Harmony(LoopScore& score, float beat, int beatsPerBar, std::initializer_list<Bar> bars, float padGain,
             float bassGain, std::initializer_list<int> pattern, float pluckGain) {
    int index = 0;
    for (const Bar& bar : bars) {
        // Bars are numbered from 0 and the count moves on here, so a bar with an empty chord still
        // takes up its time.
        const float start = beat * float(beatsPerBar * index++);
        const float length = beat * float(beatsPerBar);
        score.Chord(Voice::Pad, start, length, bar.chord, padGain);
        // The bass stops a little before the bar does, which separates it from the next root.
        score.Note(Voice::Bass, start, length * 0.9f, bar.root, bassGain);
        std::vector<int> tones = bar.chord;
        // Without tones, front() and the remainder below would both be invalid.
        if (tones.empty()) continue;
        // A triad thus has four tones, and index 3 is its lowest an octave up; in a chord of four,
        // index 3 is the chord's own top tone and the octave is index 4.
        tones.push_back(tones.front() + 12);
        int step = 0;
        for (int which : pattern) {
            // The remainder wraps pattern numbers beyond the chord. Eight entries fill a bar of
            // four beats, six a bar of three, and an empty pattern plucks nothing.
            score.Note(Voice::Pluck, start + beat * 0.5f * float(step++), beat * 0.8f,
                       tones[std::size_t(which) % tones.size()], pluckGain);
        }
    }
}

void Melody(LoopScore& score, Voice voice, float beat, std::initializer_list<Line> lines, float gain) {
    for (const Line& line : lines) score.Note(voice, beat * line.beat, beat * line.beats, line.note, gain);
}

/// `count` notes drawn from `scale` at random eighths of the loop.
void Scatter(LoopScore& score, Voice voice, float beat, int count, std::initializer_list<int> scale,
             float seconds, float gain, std::uint64_t seed) {
    sl::Random random(seed);
    // The last place to start is the loop's final eighth; a note there simply rings on into the
    // start.
    const int eighths = int(score.Seconds() / (beat * 0.5f));
    const std::vector<int> notes(scale);
    for (int i = 0; i < count; ++i) {
        const float at = beat * 0.5f * float(random.Range(0, eighths));
        score.Note(voice, at, seconds, notes[std::size_t(random.Range(0, int(notes.size())))],
                   gain * random.Range(0.6f, 1.0f));
    }
}

/// An even bed of swells, each `length` long and laid half a length apart over the whole loop.
void Bed(LoopScore& score, float length, float smoothing, float gain, std::uint64_t seed) {
    const int swells = std::max(2, int(std::round(2 * score.Seconds() / length)));
    // The count is rounded first so that the spacing divides the loop exactly and the last swell
    // overlaps the first across the seam. A 12 s loop with a length of 4 gets 6 swells, 2 s apart
    // and 4 s long. Breath shapes each by a squared sine, and two of these half a length apart add
    // up to a constant level.
    const float spacing = score.Seconds() / float(swells);
    for (int i = 0; i < swells; ++i)
        score.Breath(spacing * float(i), 2 * spacing, smoothing, gain, seed + std::uint64_t(i));
}

// Peaks chosen so the loops sit at the loudness of the older clips, under the effects.
constexpr float kMusicPeak = 0.4f;
constexpr float kAmbiencePeak = 0.3f;

/// First steps: a walking C major, plucked, with a soft footfall on the off-beats.
Samples FirstSteps(int rate) {
    constexpr float kBeat = 0.7f;
    // Eight bars of four beats; the number here must match the bars given to Harmony, or the loop
    // gains a hole or the bars overlap at the seam.
    LoopScore score(rate, 32 * kBeat);
    Harmony(score, kBeat, 4,
            {{48, {60, 64, 67}},
             {45, {60, 64, 69}},
             {41, {60, 65, 69}},
             {43, {59, 62, 67}},
             {48, {60, 64, 67}},
             {40, {59, 64, 67}},
             {41, {60, 65, 69}},
             {43, {59, 62, 67}}},
            0.07f, 0.3f, {0, 1, 2, 3, 2, 1, 2, 1}, 0.16f);
    Melody(score, Voice::Flute, kBeat,
           {{0, 2, 76},  {2, 1, 79},  {3, 1, 76},  {4, 3, 72},  {7, 1, 76},  {8, 1, 77},
            {9, 1, 76},  {10, 1, 74}, {11, 1, 72}, {12, 3, 74}, {16, 2, 76}, {18, 1, 79},
            {19, 1, 84}, {20, 2, 83}, {22, 2, 79}, {24, 1, 81}, {25, 1, 79}, {26, 1, 77},
            {27, 1, 76}, {28, 2, 74}, {30, 1, 67}, {31, 1, 71}},
           0.16f);
    // Odd beats are the second and fourth of each bar. The length and the note 0 have no effect on
    // this voice.
    for (int b = 1; b < 32; b += 2) score.Note(Voice::Step, kBeat * float(b), 0.2f, 0, 0.12f);
    return score.Mixed(kMusicPeak);
}

/// Wind and gates: a flute over a lifting Lydian D in three, with gusts blowing through.
Samples OpenAir(int rate) {
    constexpr float kBeat = 0.66f;
    LoopScore score(rate, 36 * kBeat);
    Harmony(score, kBeat, 3,
            {{50, {62, 66, 69}},
             {50, {64, 68, 71}},
             {50, {62, 66, 69}},
             {52, {64, 68, 71}},
             {47, {62, 66, 71}},
             {45, {61, 64, 69}},
             {43, {62, 67, 71}},
             {45, {61, 64, 69}},
             {50, {62, 66, 69}},
             {52, {64, 68, 71}},
             {43, {62, 67, 71}},
             {45, {61, 64, 69}}},
            0.08f, 0.26f, {0, 1, 2, 3, 2, 1}, 0.11f);
    Melody(score, Voice::Flute, kBeat,
           {{0, 2, 74},  {2, 1, 76},  {3, 2, 80},  {5, 1, 78},  {6, 3, 76},  {9, 1, 71},
            {10, 1, 76}, {11, 1, 80}, {12, 2, 78}, {14, 1, 74}, {15, 3, 76}, {18, 1, 74},
            {19, 1, 79}, {20, 1, 83}, {21, 2, 81}, {23, 1, 76}, {24, 2, 78}, {26, 1, 81},
            {27, 3, 80}, {30, 1, 79}, {31, 1, 78}, {32, 1, 74}, {33, 2, 76}, {35, 1, 73}},
           0.17f);
    // The loop of 23.76 s gets seven swells with seeds 101 to 107, clear of the gusts' seeds from
    // 112 to 121, so gusts and bed do not repeat the same noise.
    Bed(score, 6.75f, 0.96f, 0.035f, 101);
    for (int bar : {1, 4, 7, 10})
        score.Breath(float(3 * bar) * kBeat, 4, 0.9f, 0.05f, 111 + std::uint64_t(bar));
    return score.Mixed(kMusicPeak);
}

/// Water and rain: a slow Dorian E, falling arpeggios and scattered drops over a soft hiss.
Samples Rainfall(int rate) {
    // 76 beats a minute.
    constexpr float kBeat = 60.0f / 76.0f;
    LoopScore score(rate, 32 * kBeat);
    Harmony(score, kBeat, 4,
            {{40, {55, 59, 62, 64}},
             {45, {57, 61, 64}},
             {40, {55, 59, 62, 64}},
             {48, {55, 59, 60, 64}},
             {45, {57, 60, 64, 67}},
             {50, {57, 62, 66}},
             {40, {55, 59, 64}},
             {47, {59, 64, 66}}},
            0.08f, 0.28f, {3, 2, 1, 0, 2, 1, 0, 1}, 0.13f);
    Scatter(score, Voice::Pluck, kBeat, 22, {76, 79, 81, 83, 86, 88}, 0.25f, 0.09f, 201);
    Bed(score, 4, 0.3f, 0.008f, 211);
    return score.Mixed(kMusicPeak);
}

/// Light and night: a minor nocturne of bells over a held drone, with stars glinting high.
Samples Nocturne(int rate) {
    constexpr float kBeat = 0.72f;
    LoopScore score(rate, 32 * kBeat);
    // The empty pattern leaves out the plucks, so only pads and bass sound beneath the bells.
    Harmony(score, kBeat, 4,
            {{45, {57, 60, 64}},
             {41, {57, 60, 65}},
             {48, {55, 60, 64}},
             {43, {55, 59, 62}},
             {45, {57, 60, 64}},
             {41, {57, 60, 65}},
             {50, {57, 62, 65}},
             {40, {56, 59, 64}}},
            0.09f, 0.22f, {}, 0);
    Melody(score, Voice::Bell, kBeat,
           {{0, 2, 76},
            {2, 2, 72},
            {4, 4, 81},
            {8, 2, 79},
            {10, 2, 76},
            {12, 4, 74},
            {16, 2, 76},
            {18, 2, 81},
            {20, 3, 84},
            {23, 1, 81},
            {24, 2, 77},
            {26, 2, 74},
            {28, 2, 80},
            {30, 2, 76}},
           0.15f);
    Scatter(score, Voice::Bell, kBeat, 10, {88, 91, 93, 96}, 2.5f, 0.035f, 301);
    return score.Mixed(kMusicPeak);
}

/// The mirror: a C minor phrase answered by itself played backwards, a glass pad and a pulse.
Samples Reflection(int rate) {
    constexpr float kBeat = 0.7f;
    constexpr float kHalf = 16;
    LoopScore score(rate, 2 * kHalf * kBeat);
    const Bar bars[] = {{48, {60, 63, 67}}, {44, {60, 63, 68}}, {41, {60, 65, 68}}, {43, {59, 62, 67}}};
    // Each chord is laid in bar i and again in bar 7 - i, so the harmony runs 0, 1, 2, 3, 3, 2, 1,
    // 0.
    for (int i = 0; i < 4; ++i) {
        score.Chord(Voice::Glass, kBeat * 4 * float(i), kBeat * 4, bars[i].chord, 0.07f);
        score.Chord(Voice::Glass, kBeat * 4 * float(7 - i), kBeat * 4, bars[i].chord, 0.07f);
    }
    const Line phrase[] = {{0, 1, 72}, {1, 1, 75}, {2, 2, 79},  {4, 1, 80},  {5, 1, 79},  {6, 2, 75},
                           {8, 1, 77}, {9, 1, 80}, {10, 2, 84}, {12, 1, 83}, {13, 1, 79}, {14, 2, 74}};
    for (const Line& line : phrase) {
        score.Note(Voice::Flute, kBeat * line.beat, kBeat * line.beats, line.note, 0.15f);
        // The answer: the same note mirrored in time about the loop's middle.
        const float mirrored = 2 * kHalf - (line.beat + line.beats);
        // The phrase's last note (beat 14, 2 long) is answered first, at 32 - 16 = 16, and its
        // opening note last, at 31. That final bell rings past the end and wraps into the start.
        score.Note(Voice::Bell, kBeat * mirrored, kBeat * line.beats * 2, line.note, 0.13f);
    }
    for (int e = 0; e < 64; ++e) {
        // Eight eighths make a bar. The second half reads the roots backwards to match the pads:
        // eighth 40 is in bar 5 and takes the root of bars[2]. Even eighths are louder, giving the
        // pulse its accent.
        const int bar = e / 8;
        const int root = (bar < 4 ? bars[bar] : bars[7 - bar]).root;
        score.Note(Voice::Bass, kBeat * 0.5f * float(e), 0.25f, root, e % 2 ? 0.07f : 0.12f);
    }
    for (int b = 0; b < 32; b += 4) score.Note(Voice::Step, kBeat * float(b), 0.2f, 0, 0.1f);
    return score.Mixed(kMusicPeak);
}

}  // namespace

// The buffer starts silent and never changes length; a fraction of a sample is cut off.
LoopScore::LoopScore(int rate, float seconds) : rate_(rate), out_(std::size_t(seconds * float(rate))) {}

float LoopScore::Seconds() const {
    return float(out_.size()) / float(rate_);
}

// Adds to what is there, so the order of sounds does not matter beyond rounding. A negative start
// counts as 0. At 1000 samples a second in a 12 s loop, a 0.5 s sound at 11.8 s fills the last 200
// samples and then the first 300. The test for an empty buffer prevents a remainder by zero.
void LoopScore::Lay(float start, const Samples& sound) {
    if (out_.empty()) return;
    const std::size_t first = std::size_t(std::max(0.0f, start) * float(rate_));
    for (std::size_t i = 0; i < sound.size(); ++i) out_[(first + i) % out_.size()] += sound[i];
}

// The seed comes from the start in milliseconds, so footfalls at different times get different
// noise, yet each is the same on every render: a start of 0.7 s gives 701.
void LoopScore::Note(Voice voice, float start, float seconds, int note, float gain) {
    Lay(start, Render(voice, rate_, seconds, MidiHz(note), gain, std::uint64_t(start * 1000) + 1));
}

// Each note gets the full gain, so a chord with more notes is louder.
void LoopScore::Chord(Voice voice, float start, float seconds, const std::vector<int>& notes, float gain) {
    for (int note : notes) Note(voice, start, seconds, note, gain);
}

void LoopScore::Breath(float start, float seconds, float smoothing, float gain, std::uint64_t seed) {
    Samples sound = SmoothNoise(rate_, seconds, smoothing, seed);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // The squared sine starts and ends near zero, so a breath has no click at either edge.
        const float s = std::sin(kPi * float(i) / float(sound.size()));
        sound[i] *= gain * s * s;
    }
    Lay(start, sound);
}

void LoopScore::Chirp(float start, float seconds, float fromHz, float toHz, float gain) {
    Samples sound(std::size_t(seconds * float(rate_)));
    float phase = 0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const float x = float(i) / float(sound.size());
        // The pitch glides by equal ratios, not equal steps in hertz: halfway it is the geometric
        // mean of the two ends, which must both be above zero.
        phase += fromHz * std::pow(toHz / fromHz, x) / float(rate_);
        const float s = std::sin(kPi * x);
        sound[i] = gain * s * s * std::sin(kTwoPi * phase);
    }
    Lay(start, sound);
}

void LoopScore::Trill(float start, float seconds, float hz, float pulsesPerSecond, float gain) {
    Samples sound(std::size_t(seconds * float(rate_)));
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const float t = float(i) / float(rate_);
        // Runs from 0 to 1 and back once per pulse, starting at silence. Squaring it below narrows
        // the pulses and leaves clearer gaps between them.
        const float pulse = 0.5f - 0.5f * std::cos(kTwoPi * pulsesPerSecond * t);
        const float whole = std::sin(kPi * float(i) / float(sound.size()));
        sound[i] = gain * whole * pulse * pulse * std::sin(kTwoPi * hz * t);
    }
    Lay(start, sound);
}

// Works on a copy, so the score itself keeps its raw sum. Quiet scores are raised as well as loud
// ones lowered: a loudest sample of 0.8 and a peak of 0.4 halve everything. A silent score is
// returned as it is, since there is nothing to divide by.
Samples LoopScore::Mixed(float peak) const {
    float loudest = 0;
    for (float s : out_) loudest = std::max(loudest, std::abs(s));
    Samples out = out_;
    if (loudest > 0)
        for (float& s : out) s *= peak / loudest;
    return out;
}

// A chapter without music yields empty samples rather than an error.
Samples ChapterMusic(int chapter, int rate) {
    switch (chapter) {
        case 0:
            return FirstSteps(rate);
        case 1:
            return OpenAir(rate);
        case 2:
            return Rainfall(rate);
        case 3:
            return Nocturne(rate);
        case 4:
            return Reflection(rate);
        default:
            return {};
    }
}

/// A light breeze with birds calling now and then.
Samples MeadowAmbience(int rate) {
    LoopScore score(rate, 12);
    Bed(score, 4, 0.985f, 0.05f, 401);
    sl::Random random(411);
    for (int call = 0; call < 6; ++call) {
        // Starting by 11 s keeps even a call of five chirps, 0.13 s apart, inside the 12 s loop.
        float at = random.Range(0.0f, 11.0f);
        const float pitch = random.Range(2300.0f, 3000.0f);
        const int chirps = random.Range(2, 5);
        for (int c = 0; c < chirps; ++c, at += 0.13f)
            score.Chirp(at, random.Range(0.07f, 0.11f), pitch, pitch * 1.35f, 0.06f);
    }
    return score.Mixed(kAmbiencePeak);
}

/// Still night air and two crickets, one near and one far.
Samples NightAmbience(int rate) {
    LoopScore score(rate, 12);
    Bed(score, 4, 0.95f, 0.02f, 501);
    // Both periods divide 12 s, so the rhythm carries on across the seam: the far cricket's last
    // trill is at 10.8 s, and the next would fall at 12.3 s, which is its first at 0.3 s.
    for (float at = 0; at < 12; at += 0.75f) score.Trill(at, 0.28f, 3900, 42, 0.04f);
    for (float at = 0.3f; at < 12; at += 1.5f) score.Trill(at, 0.5f, 3350, 36, 0.018f);
    return score.Mixed(kAmbiencePeak);
}

/// A humming glass drone with a chime rung now and then.
Samples GlassAmbience(int rate) {
    LoopScore score(rate, 12);
    for (int i = 0; i < 4; ++i) {
        // With its 0.6 s release each chord lasts 6 s, twice the spacing, so two always overlap;
        // the one begun at 9 s wraps round to 3 s.
        score.Chord(Voice::Glass, 3.0f * float(i), 5.4f, {48, 55}, 0.05f);
    }
    sl::Random random(601);
    // The draw below picks an index with the literal bound 5, which must change along with this
    // list.
    const int chimes[] = {84, 86, 88, 90, 92};
    for (int i = 0; i < 3; ++i)
        score.Note(Voice::Bell, random.Range(0.0f, 12.0f), 3, chimes[random.Range(0, 5)], 0.035f);
    return score.Mixed(kAmbiencePeak);
}

}  // namespace clips
