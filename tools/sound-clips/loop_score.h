#pragma once
/// Chapter music and ambience beds: loops written as notes on a fixed length, whose tails wrap
/// round to the start, so the last sample leads into the first as any two neighbours do.

#include <cstdint>
#include <vector>

namespace clips {

using Samples = std::vector<float>;

/// The timbres the loops are played with.
enum class Voice {
    Pluck,  ///< a plucked string: bright attack, quick decay
    Pad,    ///< slow swell of two detuned sines, held to the end
    Flute,  ///< a breathy sine with a late vibrato
    Bell,   ///< inharmonic partials ringing out
    Glass,  ///< a bowed glass: slow attack, beating partials
    Bass,   ///< a round low tone
    Step,   ///< a soft footfall thud (pitch ignored)
};

/// A loop of `seconds` at `rate`, filled note by note.
class LoopScore {
public:
    LoopScore(int rate, float seconds);

    /// Lays a note of MIDI pitch `note` (69 is A4) sounding `seconds` from `start`.
    void Note(Voice voice, float start, float seconds, int note, float gain);
    void Chord(Voice voice, float start, float seconds, const std::vector<int>& notes, float gain);
    /// A swell of smoothed seeded noise (wind, breath, hiss) with a raised-sine envelope; swells
    /// laid half their length apart add up to an even bed.
    void Breath(float start, float seconds, float smoothing, float gain, std::uint64_t seed);
    /// A gliding chirp, as a bird or a glint.
    void Chirp(float start, float seconds, float fromHz, float toHz, float gain);
    /// A pulsed high tone, as a cricket's trill.
    void Trill(float start, float seconds, float hz, float pulsesPerSecond, float gain);

    /// The loop scaled so that its loudest sample reaches `peak`.
    Samples Mixed(float peak) const;
    float Seconds() const;
    int Rate() const { return rate_; }

private:
    void Lay(float start, const Samples& sound);

    int rate_;
    Samples out_;
};

Samples ChapterMusic(int chapter, int rate);
Samples MeadowAmbience(int rate);
Samples NightAmbience(int rate);
Samples GlassAmbience(int rate);

}  // namespace clips
