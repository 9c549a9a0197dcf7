// Writes the game's short music, ambience and effect clips into content/Audio/ as WAVE files.
// Every clip is made from tones and seeded noise, so a run gives the same files each time.
//
//     sightline-sound-clips CONTENT_DIR

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "loop_score.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_file.h"
#include "platform/math/random.h"
#include "platform/storage/files.h"

namespace {

// Small generators fill mono float buffers at kRate, and main passes each result to Write, which
// encodes it and saves it. AddNote, Noise and Glide make the raw sound; Melody, Rain, Taps and the
// others place, shape or layer it, and Mix sums two finished buffers. Clips meant to repeat go
// through LoopEdges last, so that the fade also covers whatever was laid over the ends. The
// chapter music and three ambience beds come from the clips namespace instead, at the lower
// kLoopRate, which has to be handed both to the generator and to Write.
constexpr int kRate = 22050;
// The long loops (chapter music, ambience beds) are soft and low: half the rate keeps them small.
constexpr int kLoopRate = 11025;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

// Equal temperament counted from A4, so 0 gives 440 Hz, -12 gives 220 Hz and 3 gives about 523 Hz.
// LoopScore::Note counts in MIDI numbers instead, where A4 is 69; the two kinds of number must not
// be mixed.
float NoteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f);
}

/// Adds a tone with a soft attack and an exponential decay, starting at `start` seconds.
void AddNote(Samples& out, float start, float seconds, float hz, float amplitude, bool triangle) {
    const int first = int(start * kRate);
    const int count = int(seconds * kRate);
    constexpr float kAttack = 0.02f;
    // Only the upper end is checked: a note running past the buffer is cut there, while `start`
    // must not be negative.
    for (int i = 0; i < count && first + i < int(out.size()); ++i) {
        const float t = float(i) / kRate;
        const float phase = std::fmod(t * hz, 1.0f);
        // The triangle runs from 1 at phase 0 down to -1 at phase 0.5 and back. It starts at full
        // height, so it relies on the attack, which is zero at the first sample, to begin without
        // a click.
        const float wave = triangle ? 4 * std::abs(phase - 0.5f) - 1 : std::sin(kTwoPi * phase);
        // The decay is scaled to the note's length: whatever `seconds` is, the level falls to
        // exp(-3), about 5%, by the end. The attack is a fixed 0.02 s.
        const float envelope = std::min(1.0f, t / kAttack) * std::exp(-3.0f * t / seconds);
        const int index = first + i;
        out[std::size_t(index)] += amplitude * envelope * wave;
    }
}

/// Smoothed noise: `smoothing` near 1 keeps only the low rumble (wind), near 0 the hiss (rain).
Samples Noise(float seconds, float smoothing, float amplitude, std::uint64_t seed) {
    sl::Random random(seed);
    Samples out(std::size_t(seconds * kRate));
    float held = 0;
    for (float& s : out) {
        // A running average that also weakens the noise as `smoothing` rises: 0.2 leaves roughly
        // 80% of its average strength, 0.97 only about 12%. That is why Wind asks for an amplitude
        // of 1.6 and Rain for just 0.12.
        held = smoothing * held + (1 - smoothing) * (random.Value() * 2 - 1);
        s = held * amplitude;
    }
    return out;
}

/// Fades both ends so that the clip loops without a click.
void LoopEdges(Samples& out, float seconds) {
    // Capping at half the clip keeps the two ramps from overlapping. An empty clip gives n = 0, so
    // the loop below neither divides by n nor touches a sample.
    const int n = std::min(int(seconds * kRate), int(out.size()) / 2);
    for (int i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        out[std::size_t(i)] *= g;
        out[out.size() - 1 - std::size_t(i)] *= g;
    }
}

Samples Melody(const std::vector<int>& notes, float beat, int bars, int bassNote, float bassGain) {
    // Eight notes of 0.25 s over 4 bars make an 8 second clip.
    const float seconds = beat * float(notes.size() * std::size_t(bars));
    Samples out(std::size_t(seconds * kRate));
    for (int bar = 0; bar < bars; ++bar) {
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const float at = beat * float(std::size_t(bar) * notes.size() + i);
            // Notes last two beats but start one beat apart, so each rings under the next. The
            // last one is cut by the end of the buffer, and the closing fade hides that cut.
            AddNote(out, at, beat * 2, NoteHz(notes[i]), 0.18f, true);
        }
        const float barStart = beat * float(std::size_t(bar) * notes.size());
        // One sine holds under the whole bar. A `bassGain` of 0 leaves the bass silent, as the
        // bird song does.
        AddNote(out, barStart, beat * float(notes.size()), NoteHz(bassNote), bassGain, false);
    }
    LoopEdges(out, 0.05f);
    return out;
}

// Held sines without any decay, so the edge fade supplies the only swell. Levels add up: four
// notes at 0.08 can peak at 0.32.
Samples Pad(const std::vector<int>& chord, float seconds) {
    Samples out(std::size_t(seconds * kRate));
    for (int note : chord) {
        const float hz = NoteHz(note);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += 0.08f * std::sin(kTwoPi * hz * float(i) / kRate);
    }
    LoopEdges(out, 0.5f);
    return out;
}

/// Drops of a pitch between `lowHz` and `highHz`, `perSecond` of them, each `drop` long, laid at
/// random places (from `seed`) over `out`, whose ends are then faded for looping over `edge`.
void AddDrops(Samples& out, float seconds, std::uint64_t seed, float perSecond, float drop, float lowHz,
              float highHz, float amplitude, float edge) {
    sl::Random random(seed);
    for (int i = 0; i < int(seconds * perSecond); ++i) {
        // Stopping two drop lengths before the end lets the latest drop finish inside the clip, so
        // `seconds` must exceed twice `drop`. Rain lays 6 * 14 = 84 of them.
        AddNote(out, random.Range(0.0f, seconds - 2 * drop), drop, random.Range(lowHz, highHz), amplitude,
                false);
    }
    LoopEdges(out, edge);
}

// AddDrops fades the hiss together with the drops, so no separate LoopEdges call is needed here.
Samples Rain(float seconds) {
    Samples out = Noise(seconds, 0.2f, 0.12f, 7);
    AddDrops(out, seconds, 11, 14, 0.05f, 1800.0f, 3200.0f, 0.06f, 0.3f);
    return out;
}

Samples Wind(float seconds) {
    Samples out = Noise(seconds, 0.97f, 1.6f, 3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        // The gain moves between 0.2 and 1. One whole sine cycle fits the clip, so it starts and
        // ends at the same 0.6.
        out[i] *= 0.6f + 0.4f * std::sin(kTwoPi * t / seconds);  // one slow swell per loop
    }
    LoopEdges(out, 0.5f);
    return out;
}

/// Running water: a soft hiss under quick bright droplets, looped.
Samples Trickle(float seconds) {
    Samples out = Noise(seconds, 0.45f, 0.1f, 41);
    AddDrops(out, seconds, 43, 24, 0.04f, 700.0f, 1500.0f, 0.05f, 0.2f);
    return out;
}

/// Water lapping at a hull: a low swash that swells twice a second, looped.
Samples Lapping(float seconds) {
    Samples out = Noise(seconds, 0.93f, 1.1f, 73);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float swell = 0.5f + 0.5f * std::sin(kTwoPi * 2 * t);
        // Squaring narrows the crests and lengthens the lulls: a half-way swell of 0.5 gives a
        // gain of only 0.475, between limits of 0.3 and 1. The swell meets itself at the seam when
        // `seconds` is a multiple of 0.5.
        out[i] *= 0.3f + 0.7f * swell * swell;
    }
    LoopEdges(out, 0.2f);
    return out;
}

// The last note starts at 0.24 s and lasts 0.5 s, so it ends inside the 0.8 s buffer.
Samples Chime() {
    Samples out(std::size_t(0.8f * kRate));
    const int notes[] = {3, 7, 10, 15};  // C, E, G, C above A4
    for (std::size_t i = 0; i < std::size(notes); ++i)
        AddNote(out, 0.08f * float(i), 0.5f, NoteHz(notes[i]), 0.2f, false);
    return out;
}

Samples Click() {
    Samples out(std::size_t(0.04f * kRate));
    // At this length the 0.02 s attack takes up half the click, so the peak stays well below 0.4.
    AddNote(out, 0, 0.04f, 1200, 0.4f, false);
    return out;
}

/// A tone gliding from one pitch to another, with a fast decay.
Samples Glide(float seconds, float fromHz, float toHz, float amplitude) {
    Samples out(std::size_t(seconds * kRate));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(out.size());
        // Phase is summed in cycles, sample by sample, so the wave stays continuous while the
        // pitch moves. Multiplying the current pitch by elapsed time would overshoot: a glide from
        // 300 to 700 Hz would end near 1100.
        phase += (fromHz + (toHz - fromHz) * t) / kRate;
        // Here t is a fraction of the clip, not seconds: the attack takes the first 5%, then the
        // level falls in a straight line to almost zero, so no end fade is needed.
        const float envelope = std::min(1.0f, t * 20) * (1 - t);
        out[i] = amplitude * envelope * std::sin(kTwoPi * phase);
    }
    return out;
}

/// Short noise bursts at the given times: steps, knocks and thuds.
Samples Taps(float seconds, const std::vector<float>& at, float smoothing, float amplitude,
             std::uint64_t seed) {
    Samples out(std::size_t(seconds * kRate));
    // One burst is made and reused, so all taps in a clip sound alike. Taps closer than its 0.06 s
    // overlap and add up.
    const Samples burst = Noise(0.06f, smoothing, amplitude, seed);
    for (float start : at) {
        const std::size_t first = std::size_t(start * kRate);
        // A burst is cut at the end of the clip, and one starting beyond it adds nothing. Times
        // must not be negative.
        for (std::size_t i = 0; i < burst.size() && first + i < out.size(); ++i) {
            const float decay = 1 - float(i) / float(burst.size());
            out[first + i] += burst[i] * decay * decay;
        }
    }
    return out;
}

// The result is as long as the longer input, with `b` laid over the start of `a`. Nothing is
// rescaled, so the levels have to be balanced by the caller.
Samples Mix(Samples a, const Samples& b) {
    if (a.size() < b.size()) a.resize(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

// `rate` only labels the samples and does not resample them; a value other than the one they were
// made at would shift both pitch and length. The name may hold a subfolder: "Music/Calm" becomes
// Audio/Music/Calm.wav, whose folder is created before the write.
bool Write(const std::filesystem::path& content, const std::string& name, const Samples& samples,
           int rate = kRate) {
    const sl::AudioClip clip = sl::AudioClip::FromSamples(name, rate, 1, samples);
    const std::filesystem::path path = content / "Audio" / (name + ".wav");
    if (!sl::CreateFolders(path.parent_path()) || !sl::WriteFileAtomic(path, sl::EncodeWav(clip)))
        return false;
    std::printf("%s\n", path.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path content = argv[1];
    // Semitones from A4: a calm major walk, a tense minor pulse.
    const bool ok =
        Write(content, "Music/Calm", Melody({-9, -5, -2, 3, -2, -5, -7, -5}, 0.25f, 4, -33, 0.15f)) &&
        Write(content, "Music/Tense", Melody({-12, -9, -5, -4, -12, -9, -5, -1}, 0.18f, 6, -36, 0.2f)) &&
        Write(content, "Music/Pause", Pad({-21, -17, -14, -9}, 6)) &&
        Write(content, "Ambience/Wind", Wind(6)) && Write(content, "Ambience/Rain", Rain(6)) &&
        Write(content, "Sfx/Save", Chime()) && Write(content, "Sfx/Click", Click()) &&
        Write(content, "Sfx/Jump", Glide(0.18f, 300, 700, 0.3f)) &&
        Write(content, "Sfx/Land", Taps(0.15f, {0}, 0.9f, 1.5f, 21)) &&
        Write(content, "Sfx/Hit", Mix(Taps(0.2f, {0}, 0.5f, 0.5f, 22), Glide(0.2f, 220, 140, 0.25f))) &&
        Write(content, "Sfx/Die", Glide(0.7f, 520, 110, 0.3f)) &&
        Write(content, "Sfx/Respawn", Glide(0.5f, 330, 990, 0.22f)) &&
        Write(content, "Sfx/Run", Taps(0.5f, {0.0f, 0.25f}, 0.8f, 0.9f, 23)) &&
        Write(content, "Sfx/BoatSplash",
              Mix(Taps(0.6f, {0.0f, 0.05f, 0.14f}, 0.55f, 1.1f, 71), Glide(0.3f, 520, 130, 0.25f))) &&
        Write(content, "Sfx/BoatMove", Lapping(3)) &&
        Write(content, "Sfx/Climb", Taps(0.8f, {0.0f, 0.4f}, 0.6f, 0.5f, 24)) &&
        Write(content, "Sfx/CrateLand",
              Mix(Taps(0.25f, {0}, 0.7f, 1.2f, 31), Glide(0.2f, 180, 120, 0.25f))) &&
        Write(content, "Sfx/CrateLandStone", Taps(0.2f, {0}, 0.3f, 1.0f, 32)) &&
        Write(content, "Sfx/BlockPlace",
              Mix(Taps(0.3f, {0.0f, 0.08f}, 0.85f, 1.3f, 33), Glide(0.3f, 140, 90, 0.3f))) &&
        Write(content, "Sfx/Lighten", Glide(0.6f, 440, 880, 0.2f)) &&
        Write(content, "Sfx/Splash",
              Mix(Taps(0.3f, {0.0f, 0.05f}, 0.35f, 0.6f, 44), Glide(0.12f, 1400, 500, 0.2f))) &&
        Write(content, "Sfx/Pass", Trickle(2)) &&
        Write(content, "Sfx/MirrorPlace",
              Mix(Taps(0.35f, {0.0f}, 0.4f, 1.1f, 61), Glide(0.35f, 1200, 1700, 0.12f))) &&
        Write(content, "Sfx/MirrorPass",
              Mix(Glide(0.8f, 700, 1400, 0.12f), Glide(0.8f, 1050, 2100, 0.06f))) &&
        Write(content, "Sfx/MirrorFlip", Mix(Glide(0.6f, 1600, 400, 0.16f), Glide(0.6f, 400, 1600, 0.1f))) &&
        Write(content, "Sfx/GatePass",
              Mix(Glide(0.9f, 880, 220, 0.15f), Taps(0.9f, {0.0f}, 0.2f, 0.4f, 51))) &&
        Write(content, "Sfx/Bark", Mix(Glide(0.18f, 520, 300, 0.35f), Taps(0.18f, {0}, 0.5f, 0.6f, 81))) &&
        Write(content, "Sfx/Eat", Taps(0.6f, {0.0f, 0.15f, 0.3f, 0.45f}, 0.6f, 0.5f, 82)) &&
        Write(content, "Sfx/Lick",
              Mix(Taps(0.4f, {0.0f, 0.2f}, 0.2f, 0.4f, 83), Glide(0.4f, 900, 600, 0.08f))) &&
        Write(content, "Sfx/BirdSong", Melody({22, 27, 24, 29}, 0.08f, 1, 10, 0.0f)) &&
        Write(content, "Sfx/Wings", Taps(0.5f, {0.0f, 0.125f, 0.25f, 0.375f}, 0.7f, 0.5f, 84)) &&
        Write(content, "Sfx/TakeOff",
              Mix(Taps(0.3f, {0.0f, 0.06f, 0.12f}, 0.6f, 0.6f, 85), Glide(0.3f, 600, 1200, 0.08f)));
    // The && chain above stops at the first clip that fails, without generating the later ones;
    // files already written stay. Starting from `ok` carries such a failure past the long loops
    // too.
    bool loops = ok;
    for (int chapter = 0; chapter < 5 && loops; ++chapter) {
        loops = Write(content, "Music/Chapter_" + std::to_string(chapter),
                      clips::ChapterMusic(chapter, kLoopRate), kLoopRate);
    }
    loops = loops && Write(content, "Ambience/Meadow", clips::MeadowAmbience(kLoopRate), kLoopRate) &&
            Write(content, "Ambience/Night", clips::NightAmbience(kLoopRate), kLoopRate) &&
            Write(content, "Ambience/Glass", clips::GlassAmbience(kLoopRate), kLoopRate);
    // 1 means a clip could not be written, as distinct from 2 for wrong arguments.
    return loops ? 0 : 1;
}
