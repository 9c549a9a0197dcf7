/*
 * Moves the sound clock and all that follows it. With a loopback output each engine frame mixes
 * its own share of sound and the clock advances by the frames mixed; otherwise it advances by
 * unscaled frame time. Each update takes one listener pose and hands it to the tracked sources,
 * then to the events, so both are heard from the same place.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/clock.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {

// The mixer, clips and clock are declared before events_, which is built from them; keep that
// order. Without a readable, valid events file no bank is set.
AudioSystem::AudioSystem(const AudioOptions& options)
    : mixer_(options.output, options.deviceName, options.loopbackRate),
      clips_(options.content),
      events_(mixer_, clips_, now_) {
    if (options.content.empty()) return;
    const std::filesystem::path file = options.content / kEventsFile;
    if (!FileExists(file)) return;
    if (std::optional<std::string> text = ReadTextFile(file)) {
        if (std::optional<SoundBank> bank = SoundBank::Parse(*text, std::string(kEventsFile)))
            events_.SetBank(std::move(*bank));
    }
}

// Sources can outlive the system, and their voice numbers belong to this mixer, so they are
// cleared here.
AudioSystem::~AudioSystem() {
    for (const Ref<AudioSource>& s : sources_) {
        if (AudioSource* source = s.Get()) source->ReleaseVoices(mixer_);
    }
}

AudioSystem* AudioSystem::Current() {
    return Engine::Exists() ? Engine::Current().System<AudioSystem>() : nullptr;
}

ListenerPose AudioSystem::Listener() const {
    ListenerPose pose;
    if (const AudioListener* listener = AudioListener::Current()) {
        pose.position = listener->GetTransform().Position();
        pose.rotation = listener->GetTransform().Rotation();
    }
    return pose;
}

void AudioSystem::Track(AudioSource& source) {
    const Ref<AudioSource> ref(&source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioSystem::Update() {
    const ListenerPose listener = Listener();
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (AudioSource* source = sources_[i].Get()) source->Refresh(*this, listener);
    }
    events_.Update(listener);
}

double AudioSystem::NextStart() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Ref<AudioSource>& s : sources_) {
        if (const AudioSource* source = s.Get()) next = std::min(next, source->ScheduledStart());
    }
    return next;
}

void AudioSystem::RenderInto(std::span<float> out) {
    const int rate = std::max(1, SampleRate());
    const std::size_t frames = out.size() / Mixer::kLoopbackChannels;
    std::size_t done = 0;
    while (done < frames) {
        Update();
        std::size_t n = std::min<std::size_t>(frames - done, kRenderChunk);
        // Stop the chunk where a delayed start falls, so it begins on its own sample.
        const double wait = NextStart() - now_;
        // At 48000 a start 0.001 s away cuts the chunk from 256 frames to 48. Rounding up lets the
        // clock reach the due time, and the minimum of 1 keeps the loop moving.
        if (wait > 0 && wait * rate < double(n))
            n = std::max<std::size_t>(1, std::size_t(std::ceil(wait * rate)));
        mixer_.Render(out.subspan(done * Mixer::kLoopbackChannels, n * Mixer::kLoopbackChannels));
        done += n;
        now_ += double(n) / rate;
    }
    // Brings the voices up to the clock's final position, also when no frames were asked for.
    Update();
}

std::vector<float> AudioSystem::Render(int frames) {
    std::vector<float> out(std::size_t(std::max(frames, 0)) * Mixer::kLoopbackChannels);
    RenderInto(out);
    return out;
}

void AudioSystem::Draw() {
    const double dt = Time::UnscaledDeltaTime();
    if (Output() == AudioOutput::Loopback) {
        // If a step comes to 801.6 frames, 801 are mixed and 0.6 is carried; the next such step
        // makes 802.2, so 802 are mixed.
        const double frames = dt * SampleRate() + renderCarry_;
        const double whole = std::floor(frames);
        renderCarry_ = frames - whole;
        scratch_.resize(std::size_t(whole) * Mixer::kLoopbackChannels);
        RenderInto(scratch_);
    } else {
        now_ += dt;
        Update();
    }
    mixer_.PruneBuffers();
}

void AudioSystem::Forget(const EngineObject& object) {
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
        // Compared by raw handle, so an entry is found even when its reference no longer resolves.
        // Track keeps out duplicates, so the first match is the only one.
        if (it->RawHandle() == object.Handle()) {
            if (AudioSource* source = it->Get()) source->ReleaseVoices(mixer_);
            sources_.erase(it);
            break;
        }
    }
    events_.Forget(object);
}

}  // namespace sl
