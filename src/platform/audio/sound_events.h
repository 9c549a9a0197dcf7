#pragma once
/// The running side of the sound events: instances posted on emitters (or on nothing), their
/// fades and caps, and the states, switches and real-time parameters that shape them.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"
#include "platform/math/random.h"
#include "platform/scene/ref.h"

namespace sl {

class ClipLibrary;
class SceneObject;

/// One posted event while it plays; 0 is none.
using PlayingId = std::uint32_t;

class SoundEvents {
public:
    /// `clock` is the audio time in seconds, advanced by the owner.
    SoundEvents(Mixer& mixer, ClipLibrary& clips, const double& clock);
    ~SoundEvents();
    SoundEvents(const SoundEvents&) = delete;
    SoundEvents& operator=(const SoundEvents&) = delete;

    /// Replaces the definitions; whatever plays stops first.
    void SetBank(SoundBank bank);
    const SoundBank& Bank() const { return bank_; }

    /// Plays the event on `emitter` (none: not placed, not tied to an object). 0 when it plays
    /// nothing: unknown (logged once), stop-only, at its instance cap, no clip, or no output.
    PlayingId Post(std::string_view event, SceneObject* emitter);
    /// Fades out over `fadeSeconds` (0 or less: at once).
    void Stop(PlayingId id, float fadeSeconds);
    /// Everything posted on `emitter`; with none, everything at all.
    void StopAll(const SceneObject* emitter, float fadeSeconds);
    /// The instances of one event posted on `emitter` (none: those posted on no object).
    void StopEvent(std::string_view event, const SceneObject* emitter, float fadeSeconds);
    bool IsPlaying(PlayingId id) const;
    /// Instances of the event playing, fading ones included.
    int PlayingCount(std::string_view event) const;

    /// The event of the state left fades out over the group's fade; the new state's starts.
    /// An unchanged state does nothing. Unknown groups and states are logged once and kept.
    void SetState(std::string_view group, std::string_view state);
    /// The group's current state, else its default.
    std::string State(std::string_view group) const;

    void SetSwitch(std::string_view group, std::string_view value, const SceneObject& object);
    /// The object's value for the group, else the group's default.
    std::string Switch(std::string_view group, const SceneObject* object) const;

    /// With an object: that object's own value, which its events use in place of the global one.
    /// Values are kept within the parameter's range.
    void SetParameter(std::string_view name, float value, const SceneObject* object);
    /// The object's own value, else the global one, else the default (0 for an undeclared name).
    float Parameter(std::string_view name, const SceneObject* object) const;
    /// Back to the default (global), or to following the global value (object).
    void ResetParameter(std::string_view name, const SceneObject* object);

    /// Follows emitters, parameters and fades, and lets finished instances go.
    void Update(const ListenerPose& listener);
    /// An object is going: what it emits stops and its own values are dropped.
    void Forget(const EngineObject& object);

private:
    struct Instance;
    using ObjectKey = std::uint64_t;
    static ObjectKey KeyOf(const EngineObject& object);

    float ParameterScale(const std::vector<std::string>& names, const SceneObject* emitter) const;
    /// Sets the voice's gain and place; false once the instance is done.
    bool Refresh(Instance& instance, const ListenerPose& listener);
    void Release(Instance& instance);
    void WarnOnce(const std::string& what);

    Mixer& mixer_;
    ClipLibrary& clips_;
    const double& clock_;
    SoundBank bank_;
    ListenerPose listener_;
    Random random_;
    std::vector<Instance> instances_;
    PlayingId nextId_ = 1;
    std::map<std::string, std::string, std::less<>> states_;
    std::map<std::string, PlayingId, std::less<>> stateInstances_;
    std::map<std::string, float, std::less<>> globalParameters_;
    std::unordered_map<ObjectKey, std::map<std::string, float, std::less<>>> objectParameters_;
    std::unordered_map<ObjectKey, std::map<std::string, std::string, std::less<>>> objectSwitches_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace sl
