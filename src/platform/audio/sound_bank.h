#pragma once
/// The sound events of the content (Audio/events.json, described in docs/level-format.md): what
/// each named event plays or stops, the buses and real-time parameters that scale it, the switch
/// groups that pick its clips per object and the state groups that start an event per state.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/spatial_sound.h"

namespace sl {

/// A value drawn evenly between two ends each time it is used.
struct FloatRange {
    float min = 1;
    float max = 1;
};

struct SoundParameterDef {
    float defaultValue = 1;
    float min = 0;
    float max = 1;
};

struct SoundBusDef {
    float volume = 1;
    std::vector<std::string> parameters;
};

struct SoundSwitchDef {
    std::string defaultValue;
    std::vector<std::string> values;
};

struct SoundStateDef {
    std::string defaultValue;
    /// Seconds over which the event of the state left fades out.
    float fade = 0;
    /// Per state, the event started while it holds ("" for none).
    std::map<std::string, std::string, std::less<>> events;
};

struct SoundEventDef {
    /// One is picked at random per post.
    std::vector<std::string> clips;
    /// A switch group: the emitter's value picks `variants[value]` in place of `clips`.
    std::string switchGroup;
    std::map<std::string, std::vector<std::string>, std::less<>> variants;
    FloatRange volume;
    FloatRange pitch;
    bool loop = false;
    bool spatial = false;
    RolloffMode rolloff = RolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 50;
    /// Playing instances allowed at once; 0 is no limit. A post beyond it plays nothing.
    int maxInstances = 0;
    std::string bus;
    /// Each multiplies the volume by its value (the emitter's own value when it has one).
    std::vector<std::string> parameters;
    /// Events stopped on the same emitter when this one is posted, over `fade` seconds.
    std::vector<std::string> stops;
    float fade = 0;

    /// The clips to pick from for an emitter whose switch holds `switchValue`.
    const std::vector<std::string>& ClipsFor(std::string_view switchValue) const;
};

class SoundBank {
public:
    static constexpr int kVersion = 1;

    /// Reads the events text; logs each problem naming `fileLabel` and the key, and gives none if
    /// there was any.
    static std::optional<SoundBank> Parse(std::string_view text, const std::string& fileLabel);

    const SoundEventDef* FindEvent(std::string_view name) const;
    const SoundBusDef* FindBus(std::string_view name) const;
    const SoundParameterDef* FindParameter(std::string_view name) const;
    const SoundSwitchDef* FindSwitch(std::string_view group) const;
    const SoundStateDef* FindState(std::string_view group) const;

    std::map<std::string, SoundParameterDef, std::less<>> parameters;
    std::map<std::string, SoundBusDef, std::less<>> buses;
    std::map<std::string, SoundSwitchDef, std::less<>> switches;
    std::map<std::string, SoundStateDef, std::less<>> states;
    std::map<std::string, SoundEventDef, std::less<>> events;
};

}  // namespace sl
