/*
 * Passes events, switches, states and parameters by name to the SoundEvents of the current
 * AudioSystem, which is looked up anew on each call. Without an audio system the actions do
 * nothing and the calls with a result return 0, so game code needs no check of its own.
 */
#include "platform/audio/sound_refs.h"

#include "platform/audio/audio_system.h"

namespace sl {
namespace {

SoundEvents* Events() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? &audio->Events() : nullptr;
}

}  // namespace

std::uint32_t SoundNameId(std::string_view name) {
    if (name.empty()) return 0;
    // FNV-1a over the bytes: the same name gives the same number on every run and machine.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // Where char is signed, a byte such as 0xE9 would widen to a negative number and flip the
        // upper bits of the hash; the cast keeps the result the same on each platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

PlayingId SoundEvent::Post(SceneObject& on) const {
    SoundEvents* events = Events();
    return events && !Empty() ? events->Post(name, &on) : 0;
}

void SoundEvent::Stop(SceneObject& on, float fadeSeconds) const {
    if (SoundEvents* events = Events(); events && !Empty()) events->StopEvent(name, &on, fadeSeconds);
}

void SoundSwitch::Set(SceneObject& on) const {
    if (SoundEvents* events = Events(); events && !Empty()) events->SetSwitch(group, value, on);
}

void SoundState::Set() const {
    if (SoundEvents* events = Events(); events && !Empty()) events->SetState(group, value);
}

void SetSoundParameter(std::string_view name, float value, const SceneObject* on) {
    if (SoundEvents* events = Events()) events->SetParameter(name, value, on);
}

void ResetSoundParameter(std::string_view name, const SceneObject* on) {
    if (SoundEvents* events = Events()) events->ResetParameter(name, on);
}

float SoundParameter(std::string_view name, const SceneObject* on) {
    SoundEvents* events = Events();
    return events ? events->Parameter(name, on) : 0.0f;
}

}  // namespace sl
