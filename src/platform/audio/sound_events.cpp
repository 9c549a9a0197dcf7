/*
 * Turns event names into mixer voices and keeps one Instance per voice until it ends. Post picks
 * the clip and takes the voice, Refresh sets gain and position before the first sample and again
 * on each Update, and Release gives the voice back. Release only marks the entry done; the caller
 * removes it once its loop is over. States start and stop their events through the same Post and
 * Stop, switches act when a clip is picked, and parameters are read at each refresh.
 */
#include "platform/audio/sound_events.h"

#include <algorithm>

#include "platform/audio/clip_library.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

/// Sound variations draw from their own sequence, so turning sounds off changes no game outcome.
constexpr std::uint64_t kVariationSeed = 0x50d5;

}  // namespace

struct SoundEvents::Instance {
    PlayingId id = 0;
    std::string event;
    // Refers to a definition in the bank, so no instance may outlive a bank change.
    const SoundEventDef* def = nullptr;
    /// Placed instances follow it and end with it.
    Ref<SceneObject> emitter;
    // Tells an instance posted on no object from one whose object has gone; the reference is null
    // in both cases, but only the second must end.
    bool hasEmitter = false;
    // Kept beside the reference so that matching by object does not depend on the reference still
    // resolving.
    ObjectKey emitterKey = 0;
    Mixer::VoiceId voice = 0;
    float volume = 1;
    double fadeStart = -1;  // audio time; below 0 while not fading
    float fadeSeconds = 0;
    // Set once the voice is given back; the entry then only waits to be erased.
    bool done = false;
};

SoundEvents::SoundEvents(Mixer& mixer, ClipLibrary& clips, const double& clock)
    : mixer_(mixer), clips_(clips), clock_(clock), random_(kVariationSeed) {}

SoundEvents::~SoundEvents() {
    for (Instance& i : instances_) Release(i);
}

// Packs the handle into one number, slot in the upper half: slot 3 with generation 2 gives
// 0x0000000300000002. Two objects that use the same slot under different generations therefore
// share no switches or parameters.
SoundEvents::ObjectKey SoundEvents::KeyOf(const EngineObject& object) {
    const ObjectTable::Handle h = object.Handle();
    return (ObjectKey(h.slot) << 32) | h.generation;
}

void SoundEvents::SetBank(SoundBank bank) {
    // Must come before the bank is replaced, since instances point at its definitions. The fade of
    // 0 matters too: a fading instance would live on and still read its old definition.
    StopAll(nullptr, 0);
    stateInstances_.clear();
    bank_ = std::move(bank);
}

void SoundEvents::WarnOnce(const std::string& what) {
    // The full text is the key, so a message is logged once in the life of this object, even
    // across bank changes.
    if (warned_.insert(what).second) log::Warn("{}", what);
}

PlayingId SoundEvents::Post(std::string_view event, SceneObject* emitter) {
    if (event.empty()) return 0;
    const SoundEventDef* def = bank_.FindEvent(event);
    if (!def) {
        WarnOnce("unknown sound event \"" + std::string(event) + "\"");
        return 0;
    }
    // Runs before the clip and cap checks, so an event without clips can serve just to stop
    // others. Instances stopped with no fade are gone before the cap is counted below; fading ones
    // still count.
    for (const std::string& stopped : def->stops) StopEvent(stopped, emitter, def->fade);

    const std::vector<std::string>& names = def->ClipsFor(Switch(def->switchGroup, emitter));
    if (names.empty()) return 0;
    // The cap spans all emitters, and 0 means no cap. With a cap of 2 and two instances playing on
    // different objects, a third post returns 0.
    if (def->maxInstances > 0 && PlayingCount(event) >= def->maxInstances) return 0;
    // The index must stay below the size, so this counts on the integer Range leaving out its
    // upper bound.
    const std::string& name = names[std::size_t(random_.Range(0, int(names.size())))];
    const AudioClip clip = clips_.Get(name);
    if (clip.Empty()) return 0;
    // Taken after the other checks, so the returns above have no voice to give back. From here on
    // Release must free it.
    const Mixer::VoiceId voice = mixer_.NewVoice();
    if (voice == 0) return 0;

    Instance instance;
    // Ids start at 1, which leaves 0 to mean none.
    instance.id = nextId_++;
    instance.event = std::string(event);
    instance.def = def;
    instance.voice = voice;
    // Drawn once and kept, so the variation stays constant while later refreshes recompute the
    // gain.
    instance.volume = random_.Range(def->volume.min, def->volume.max);
    if (emitter) {
        instance.emitter = Ref<SceneObject>(emitter);
        instance.hasEmitter = true;
        instance.emitterKey = KeyOf(*emitter);
    }
    mixer_.SetClip(voice, clip, def->spatial && emitter);
    mixer_.SetLooping(voice, def->loop);
    mixer_.SetPitch(voice, random_.Range(def->pitch.min, def->pitch.max));
    instances_.push_back(std::move(instance));
    Instance& placed = instances_.back();
    // Sets gain and position before playback starts, using the listener of the last Update. On
    // failure Refresh has already released the voice, so only the entry is left to drop.
    if (!Refresh(placed, listener_)) {
        instances_.pop_back();
        return 0;
    }
    mixer_.Play(voice);
    return placed.id;
}

void SoundEvents::Stop(PlayingId id, float fadeSeconds) {
    for (Instance& i : instances_) {
        if (i.id != id || i.done) continue;
        if (fadeSeconds <= 0) {
            Release(i);
        } else if (i.fadeStart < 0 || clock_ + fadeSeconds < i.fadeStart + i.fadeSeconds) {
            // Reached when no fade runs or the new one would end sooner. With a fade begun at 9
            // over 4 seconds and the clock at 10, a stop over 2 seconds ends at 12 and replaces
            // it; one over 5 seconds is ignored.
            i.fadeStart = clock_;
            i.fadeSeconds = fadeSeconds;
        }
    }
    std::erase_if(instances_, [](const Instance& i) { return i.done; });
}

void SoundEvents::StopAll(const SceneObject* emitter, float fadeSeconds) {
    // Ids are collected first because Stop erases from instances_, which would invalidate a loop
    // still running over it.
    std::vector<PlayingId> ids;
    for (const Instance& i : instances_) {
        if (!emitter || (i.hasEmitter && i.emitterKey == KeyOf(*emitter))) ids.push_back(i.id);
    }
    for (PlayingId id : ids) Stop(id, fadeSeconds);
}

void SoundEvents::StopEvent(std::string_view event, const SceneObject* emitter, float fadeSeconds) {
    std::vector<PlayingId> ids;
    for (const Instance& i : instances_) {
        // Without an emitter this matches only instances posted on no object, unlike StopAll,
        // where none means everything.
        const bool sameEmitter = emitter ? i.hasEmitter && i.emitterKey == KeyOf(*emitter) : !i.hasEmitter;
        if (i.event == event && sameEmitter) ids.push_back(i.id);
    }
    for (PlayingId id : ids) Stop(id, fadeSeconds);
}

// Presence is enough: each method that releases instances also erases them before it returns.
bool SoundEvents::IsPlaying(PlayingId id) const {
    return id != 0 &&
           std::any_of(instances_.begin(), instances_.end(), [&](const Instance& i) { return i.id == id; });
}

int SoundEvents::PlayingCount(std::string_view event) const {
    return int(std::count_if(instances_.begin(), instances_.end(),
                             [&](const Instance& i) { return i.event == event; }));
}

void SoundEvents::SetState(std::string_view group, std::string_view state) {
    const SoundStateDef* def = bank_.FindState(group);
    if (!def)
        WarnOnce("unknown sound state group \"" + std::string(group) + "\"");
    else if (!def->events.contains(state))
        WarnOnce("unknown sound state \"" + std::string(state) + "\" of group \"" + std::string(group) +
                 "\"");
    // State falls back to the default, so the second test lets a group that was never set through.
    // Setting it to its default for the first time thus still starts that state's event.
    if (State(group) == state && states_.contains(group)) return;
    states_[std::string(group)] = std::string(state);
    if (!def) return;
    if (auto it = stateInstances_.find(group); it != stateInstances_.end()) {
        // If that sound has already ended, Stop finds no such id and does nothing.
        Stop(it->second, def->fade);
        stateInstances_.erase(it);
    }
    auto event = def->events.find(state);
    if (event != def->events.end() && !event->second.empty()) {
        // State events are posted on no object. The id is kept only when something plays, so that
        // leaving the state can stop it.
        if (PlayingId id = Post(event->second, nullptr)) stateInstances_[std::string(group)] = id;
    }
}

std::string SoundEvents::State(std::string_view group) const {
    if (auto it = states_.find(group); it != states_.end()) return it->second;
    const SoundStateDef* def = bank_.FindState(group);
    return def ? def->defaultValue : std::string();
}

void SoundEvents::SetSwitch(std::string_view group, std::string_view value, const SceneObject& object) {
    const SoundSwitchDef* def = bank_.FindSwitch(group);
    if (!def)
        WarnOnce("unknown sound switch group \"" + std::string(group) + "\"");
    else if (std::find(def->values.begin(), def->values.end(), value) == def->values.end())
        WarnOnce("unknown sound switch value \"" + std::string(value) + "\" of group \"" +
                 std::string(group) + "\"");
    // Stored even after a warning. Sounds already playing keep their clip; the value counts from
    // the object's next post.
    objectSwitches_[KeyOf(object)][std::string(group)] = std::string(value);
}

std::string SoundEvents::Switch(std::string_view group, const SceneObject* object) const {
    if (group.empty()) return {};
    if (object) {
        if (auto o = objectSwitches_.find(KeyOf(*object)); o != objectSwitches_.end()) {
            if (auto it = o->second.find(group); it != o->second.end()) return it->second;
        }
    }
    const SoundSwitchDef* def = bank_.FindSwitch(group);
    return def ? def->defaultValue : std::string();
}

void SoundEvents::SetParameter(std::string_view name, float value, const SceneObject* object) {
    // Only declared parameters have a range: with 0 to 1, a value of 1.5 is stored as 1, while an
    // undeclared name keeps the value as given.
    if (const SoundParameterDef* def = bank_.FindParameter(name))
        value = std::clamp(value, def->min, def->max);
    if (object)
        objectParameters_[KeyOf(*object)][std::string(name)] = value;
    else
        globalParameters_[std::string(name)] = value;
}

float SoundEvents::Parameter(std::string_view name, const SceneObject* object) const {
    if (object) {
        if (auto o = objectParameters_.find(KeyOf(*object)); o != objectParameters_.end()) {
            if (auto it = o->second.find(name); it != o->second.end()) return it->second;
        }
    }
    if (auto it = globalParameters_.find(name); it != globalParameters_.end()) return it->second;
    const SoundParameterDef* def = bank_.FindParameter(name);
    return def ? def->defaultValue : 0.0f;
}

void SoundEvents::ResetParameter(std::string_view name, const SceneObject* object) {
    if (!object) {
        if (auto it = globalParameters_.find(name); it != globalParameters_.end())
            globalParameters_.erase(it);
        return;
    }
    if (auto o = objectParameters_.find(KeyOf(*object)); o != objectParameters_.end()) {
        if (auto it = o->second.find(name); it != o->second.end()) o->second.erase(it);
    }
}

float SoundEvents::ParameterScale(const std::vector<std::string>& names, const SceneObject* emitter) const {
    float scale = 1;
    // Each factor is held at 0 or above, since two negative values would otherwise multiply into
    // an audible gain. Values 0.5 and 0.8 give 0.4; an empty list leaves 1.
    for (const std::string& name : names) scale *= std::max(0.0f, Parameter(name, emitter));
    return scale;
}

bool SoundEvents::Refresh(Instance& i, const ListenerPose& listener) {
    if (i.done) return false;
    SceneObject* emitter = i.emitter.Get();
    if (i.hasEmitter && !emitter) return Release(i), false;
    float fade = 1;
    if (i.fadeStart >= 0) {
        // A fade begun at 10 over 2 seconds gives 0.25 at 11.5 and ends the instance at 12. The
        // divisor is not zero because Stop begins a fade only for a length above 0.
        fade = 1.0f - float((clock_ - i.fadeStart) / i.fadeSeconds);
        if (fade <= 0) return Release(i), false;
    }
    const SoundEventDef& def = *i.def;
    // Built afresh from its factors each time, so nothing accumulates: volume 0.8, fade 0.25 and a
    // parameter at 0.5 give 0.1. The bus then scales that, reading its parameters through the same
    // emitter, so an object's own values apply there too.
    float gain = i.volume * fade * ParameterScale(def.parameters, emitter);
    if (const SoundBusDef* bus = def.bus.empty() ? nullptr : bank_.FindBus(def.bus))
        gain *= bus->volume * ParameterScale(bus->parameters, emitter);
    if (def.spatial && emitter) {
        const SpatialMix mix = Spatialize(listener, emitter->GetTransform().Position(), 1, def.rolloff,
                                          def.minDistance, def.maxDistance);
        gain *= mix.gain;
        mixer_.SetPosition(i.voice, mix.position);
    }
    mixer_.SetGain(i.voice, gain);
    return true;
}

void SoundEvents::Release(Instance& i) {
    // Makes a second call harmless, so a voice is not freed twice.
    if (i.done) return;
    i.done = true;
    mixer_.FreeVoice(i.voice);
    i.voice = 0;
}

void SoundEvents::Update(const ListenerPose& listener) {
    // Kept for Post, which places new sounds between updates.
    listener_ = listener;
    for (Instance& i : instances_) {
        // Must precede the voice query: when Refresh returns false, the voice has been given back
        // and its id is 0.
        if (!Refresh(i, listener_)) continue;
        if (mixer_.State(i.voice) == Mixer::VoiceState::Stopped) Release(i);
    }
    std::erase_if(instances_, [](const Instance& i) { return i.done; });
}

void SoundEvents::Forget(const EngineObject& object) {
    const ObjectKey key = KeyOf(object);
    for (Instance& i : instances_) {
        // Ends at once, without a fade, because there will be no object left to follow.
        if (i.hasEmitter && i.emitterKey == key) Release(i);
    }
    std::erase_if(instances_, [](const Instance& i) { return i.done; });
    objectParameters_.erase(key);
    objectSwitches_.erase(key);
}

}  // namespace sl
