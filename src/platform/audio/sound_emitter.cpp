/*
 * Posts and stops one sound event on the component's own object and remembers the ids that posting
 * returned. IsPlaying looks only at those ids, while Stop goes by event name and object, so it
 * also ends instances of the same event that other code posted there.
 */
#include "platform/audio/sound_emitter.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace sl {

PlayingId SoundEmitter::Post() {
    const PlayingId id = event.Post(Object());
    if (id == 0) return 0;
    if (AudioSystem* audio = AudioSystem::Current()) {
        // Ended ids are dropped at the next post, so the list does not grow with each sound ever
        // played.
        std::erase_if(posted_, [&](PlayingId p) { return !audio->Events().IsPlaying(p); });
    }
    posted_.push_back(id);
    return id;
}

void SoundEmitter::Stop(float fadeSeconds) {
    event.Stop(Object(), fadeSeconds);
}

bool SoundEmitter::IsPlaying() const {
    AudioSystem* audio = AudioSystem::Current();
    return audio && std::any_of(posted_.begin(), posted_.end(),
                                [&](PlayingId p) { return audio->Events().IsPlaying(p); });
}

void SoundEmitter::HandleEvent(SceneObject&) {
    Post();
}

void SoundEmitter::Trigger(SoundTriggerKind kind, SceneObject& from) {
    // Stopping comes first: a kind in both lists ends the old sound and then starts a new one.
    if (std::find(stopOn.begin(), stopOn.end(), kind) != stopOn.end()) Stop(fadeOut);
    SoundTrigger::Trigger(kind, from);
}

void SoundEmitter::Describe(TypeInfo<SoundEmitter>& type) {
    type.Base<SoundTrigger>()
        .Field("event", &SoundEmitter::event)
        .Field("stopOn", &SoundEmitter::stopOn)
        .Field("fadeOut", &SoundEmitter::fadeOut)
        .Operation("Post", &SoundEmitter::Post)
        .Operation("Stop", &SoundEmitter::Stop);
}

}  // namespace sl
