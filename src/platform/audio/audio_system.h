#pragma once
/// The engine's sound: owns the output, the clips, the sound events and every voice; after the
/// late steps of each frame it follows listener, sources and emitters.
///
/// Time scale does not touch sound: at time scale 0 everything keeps playing, so a paused game's
/// music and menu sounds go on. Whoever pauses the game pauses or silences the sounds it means to
/// (sources' Pause, the volume parameters). Delays and fades run on the sound clock, which follows
/// real time (the mixed output with a loopback device).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/clip_library.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_events.h"
#include "platform/audio/spatial_sound.h"
#include "platform/scene/engine.h"

namespace sl {

class AudioSource;

struct AudioOptions {
    static constexpr int kDefaultLoopbackRate = 48000;

    AudioOutput output = AudioOutput::Device;
    /// Empty is the system's default device.
    std::string deviceName;
    int loopbackRate = kDefaultLoopbackRate;
    /// Where Audio/ (clips and events.json) is; empty: only clips made in code, no events.
    std::filesystem::path content;
};

class AudioSystem final : public EngineSystem {
public:
    static constexpr std::string_view kEventsFile = "Audio/events.json";
    /// The most frames mixed between two updates of sources and emitters.
    static constexpr int kRenderChunk = 256;

    /// Opens the output; with no device the game runs silent (one info line). Reads the content's
    /// events file when there is one.
    explicit AudioSystem(const AudioOptions& options = {});
    ~AudioSystem() override;

    /// The running engine's, or none.
    static AudioSystem* Current();

    AudioOutput Output() const { return mixer_.Output(); }
    int SampleRate() const { return mixer_.SampleRate(); }
    /// Seconds on the sound clock.
    double Now() const { return now_; }

    /// Mixes the next `frames` frames and gives them as interleaved stereo; delayed starts land on
    /// their sample. Silence unless the output is loopback. Each frame of the engine mixes (and
    /// drops) its own share of a loopback output, so sounds keep time with the game.
    std::vector<float> Render(int frames);
    /// What the last engine frame mixed, interleaved stereo (loopback output only; else empty).
    std::span<const float> LastFrameMix() const { return scratch_; }

    ClipLibrary& Clips() { return clips_; }
    SoundEvents& Events() { return events_; }
    Mixer& Voices() { return mixer_; }
    /// The current listener's pose, or the world origin when no listener is on.
    ListenerPose Listener() const;

    /// Keeps a source that holds voices updated until it is forgotten.
    void Track(AudioSource& source);

    void Draw() override;
    void Forget(const EngineObject& object) override;

private:
    void Update();
    void RenderInto(std::span<float> out);
    /// The sound clock's time of the earliest delayed start, or infinity.
    double NextStart() const;

    Mixer mixer_;
    ClipLibrary clips_;
    double now_ = 0;
    SoundEvents events_;
    std::vector<Ref<AudioSource>> sources_;
    /// The fraction of a frame not yet mixed, carried to the next engine frame.
    double renderCarry_ = 0;
    std::vector<float> scratch_;
};

}  // namespace sl
