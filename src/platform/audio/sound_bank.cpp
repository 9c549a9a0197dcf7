/*
 * Turns the JSON text of the sound events into a `SoundBank` and checks it as a whole. `Parse`
 * reads each section with its own function, all of them reporting through one `BankReader` that
 * logs and counts problems. Reading goes on after a problem, with a fallback in place of the bad
 * value, so one run can report many mistakes. Once every section is in, `CheckLinks` tests the
 * names that definitions give for each other. A single error anywhere means no bank is returned,
 * so the fallbacks put in for bad values never reach a caller.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/scene/value.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

// The maps compare with `std::less<>`, so a `string_view` key is looked up without building a
// string. The pointer refers into the map and holds until that entry is removed or the map goes
// away.
template <class Map>
auto FindIn(const Map& map, std::string_view key) -> const typename Map::mapped_type* {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

/// Walks the file, logging each problem with the key path where it sits.
class BankReader {
public:
    explicit BankReader(const std::string& label) : label_(label) {}

    int Errors() const { return errors_; }

    // Logging doesn't stop the reading; the count is what makes `Parse` give nothing in the end.
    void Error(const std::string& where, std::string_view message) {
        log::Error("{}: {}: {}", label_, where, message);
        ++errors_;
    }

    /// Calls `read` for each member of an object, refusing keys outside `allowed` when it is given.
    void Members(const Value& v, const std::string& where,
                 const std::function<void(const std::string&, const Value&, const std::string&)>& read) {
        // Anything but an object gives one error and no calls to `read`. The path grows with each
        // level, such as "buses.music" for a member "music" of "buses".
        if (!v.IsObject()) return Error(where, "expected an object");
        for (const auto& [key, member] : v.AsObject()) read(key, member, where + "." + key);
    }

    void Keys(const Value& v, const std::string& where, std::initializer_list<std::string_view> allowed) {
        // Silent here, because the callers report a wrong type themselves and it would otherwise
        // be logged twice.
        if (!v.IsObject()) return;
        for (const auto& [key, member] : v.AsObject()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                Error(where, "unknown key \"" + key + "\"");
        }
    }

    // A null pointer means the key is absent, which is fine and gives the fallback. A value that
    // is present but isn't a finite number gives the fallback too, but counts as an error.
    float Number(const Value* v, const std::string& where, float fallback) {
        if (!v) return fallback;
        if (!v->IsNumber() || !std::isfinite(v->AsNumber()))
            return Error(where, "expected a number"), fallback;
        return float(v->AsNumber());
    }

    bool Bool(const Value* v, const std::string& where, bool fallback) {
        if (!v) return fallback;
        if (!v->IsBool()) return Error(where, "expected true or false"), fallback;
        return v->AsBool();
    }

    std::string Text(const Value* v, const std::string& where) {
        // An explicit JSON null reads as an empty text, the same as an absent key.
        if (!v || v->IsNull()) return {};
        if (!v->IsString()) return Error(where, "expected a text"), std::string();
        return v->AsString();
    }

    std::vector<std::string> Texts(const Value* v, const std::string& where) {
        std::vector<std::string> out;
        if (!v) return out;
        if (!v->IsArray()) return Error(where, "expected a list of texts"), out;
        for (const Value& e : v->AsArray()) {
            // An empty text is refused along with other types, since the entries are names. The
            // list read so far is returned, but the error already rules out the bank.
            if (!e.IsString() || e.AsString().empty()) return Error(where, "expected a list of texts"), out;
            out.push_back(e.AsString());
        }
        return out;
    }

    /// A number, or a list of the two ends.
    FloatRange Range(const Value* v, const std::string& where, float low) {
        // An absent key gives 1 to 1, which leaves a volume or pitch unchanged.
        if (!v) return {};
        FloatRange r;
        if (v->IsNumber()) {
            r.min = r.max = Number(v, where, 1);
        } else if (v->IsArray() && v->AsArray().size() == 2) {
            r.min = Number(&v->AsArray()[0], where, 1);
            r.max = Number(&v->AsArray()[1], where, 1);
        } else {
            Error(where, "expected a number or a list of two numbers");
        }
        // The ends may come in either order: [1.2, 0.8] becomes 0.8 to 1.2. Swapping first also
        // means the check against `low` tests the smaller end.
        if (r.min > r.max) std::swap(r.min, r.max);
        if (r.min < low) Error(where, "below " + std::to_string(low));
        return r;
    }

private:
    // A reference, so the label passed in must outlive the reader; in `Parse` it is the caller's
    // argument.
    const std::string& label_;
    int errors_ = 0;
};

// Absent keys keep the defaults of `SoundParameterDef`, and the checks run on the combined result.
// An entry with just "max": 0.5 therefore fails, because its default is still 1.
void ReadParameters(BankReader& in, const Value& v, SoundBank& bank) {
    in.Members(v, "parameters", [&](const std::string& name, const Value& p, const std::string& where) {
        in.Keys(p, where, {"default", "min", "max"});
        if (!p.IsObject()) return in.Error(where, "expected an object");
        SoundParameterDef def;
        def.min = in.Number(p.Find("min"), where + ".min", def.min);
        def.max = in.Number(p.Find("max"), where + ".max", def.max);
        def.defaultValue = in.Number(p.Find("default"), where + ".default", def.defaultValue);
        if (def.min > def.max)
            in.Error(where, "min is above max");
        else if (def.defaultValue < def.min || def.defaultValue > def.max)
            in.Error(where, "default is outside min to max");
        // Stored even after a range error, so that `CheckLinks` doesn't also call the name unknown
        // wherever it is used.
        bank.parameters[name] = def;
    });
}

void ReadBuses(BankReader& in, const Value& v, SoundBank& bank) {
    in.Members(v, "buses", [&](const std::string& name, const Value& b, const std::string& where) {
        in.Keys(b, where, {"volume", "parameters"});
        if (!b.IsObject()) return in.Error(where, "expected an object");
        SoundBusDef def;
        def.volume = in.Number(b.Find("volume"), where + ".volume", 1);
        // There is no upper limit here: a bus volume of 2 is accepted.
        if (def.volume < 0) in.Error(where + ".volume", "below 0");
        def.parameters = in.Texts(b.Find("parameters"), where + ".parameters");
        bank.buses[name] = def;
    });
}

void ReadSwitches(BankReader& in, const Value& v, SoundBank& bank) {
    in.Members(v, "switches", [&](const std::string& name, const Value& s, const std::string& where) {
        in.Keys(s, where, {"default", "values"});
        if (!s.IsObject()) return in.Error(where, "expected an object");
        SoundSwitchDef def;
        def.values = in.Texts(s.Find("values"), where + ".values");
        // Without a "default" key the first listed value is used, so ["grass", "stone"] starts as
        // "grass". With no values either, the default stays empty and the check below is skipped.
        def.defaultValue = s.Find("default") ? in.Text(s.Find("default"), where + ".default")
                                             : (def.values.empty() ? std::string() : def.values.front());
        if (!def.defaultValue.empty() &&
            std::find(def.values.begin(), def.values.end(), def.defaultValue) == def.values.end())
            in.Error(where + ".default", "\"" + def.defaultValue + "\" is not among the values");
        bank.switches[name] = def;
    });
}

void ReadStates(BankReader& in, const Value& v, SoundBank& bank) {
    in.Members(v, "states", [&](const std::string& name, const Value& s, const std::string& where) {
        in.Keys(s, where, {"default", "fade", "values"});
        if (!s.IsObject()) return in.Error(where, "expected an object");
        SoundStateDef def;
        def.fade = in.Number(s.Find("fade"), where + ".fade", 0);
        if (const Value* values = s.Find("values")) {
            in.Members(*values, where + ".values",
                       [&](const std::string& state, const Value& e, const std::string& at) {
                           // A null or empty text is kept as a state that starts no event.
                           def.events[state] = in.Text(&e, at);
                       });
        }
        // Read after the values so it can be checked against them. Unlike a switch group, a state
        // group without a default doesn't take its first value; the default stays empty.
        def.defaultValue = in.Text(s.Find("default"), where + ".default");
        if (!def.defaultValue.empty() && !def.events.contains(def.defaultValue))
            in.Error(where + ".default", "\"" + def.defaultValue + "\" is not among the values");
        bank.states[name] = def;
    });
}

// Fills `def` in place, and the caller has already inserted it into the bank. Even an event of the
// wrong type thus exists by name, and links to it raise no further errors.
void ReadEvent(BankReader& in, const Value& e, const std::string& where, SoundEventDef& def) {
    in.Keys(e, where,
            {"clips", "switch", "variants", "volume", "pitch", "loop", "spatial", "rolloff", "minDistance",
             "maxDistance", "maxInstances", "bus", "parameters", "stop", "fade"});
    if (!e.IsObject()) return in.Error(where, "expected an object");
    def.clips = in.Texts(e.Find("clips"), where + ".clips");
    def.switchGroup = in.Text(e.Find("switch"), where + ".switch");
    if (const Value* variants = e.Find("variants")) {
        in.Members(*variants, where + ".variants",
                   [&](const std::string& value, const Value& clips, const std::string& at) {
                       def.variants[value] = in.Texts(&clips, at);
                   });
    }
    def.volume = in.Range(e.Find("volume"), where + ".volume", 0);
    // The lower limit is above 0, so a pitch of 0 is an error here, while a volume of 0 is
    // allowed.
    def.pitch = in.Range(e.Find("pitch"), where + ".pitch", 0.01f);
    def.loop = in.Bool(e.Find("loop"), where + ".loop", false);
    def.spatial = in.Bool(e.Find("spatial"), where + ".spatial", false);
    // An absent key keeps the logarithmic default; naming "Logarithmic" is accepted and changes
    // nothing.
    if (const Value* rolloff = e.Find("rolloff")) {
        const std::string mode = in.Text(rolloff, where + ".rolloff");
        if (mode == "Linear")
            def.rolloff = RolloffMode::Linear;
        else if (mode != "Logarithmic")
            in.Error(where + ".rolloff", "expected \"Logarithmic\" or \"Linear\"");
    }
    def.minDistance = in.Number(e.Find("minDistance"), where + ".minDistance", def.minDistance);
    def.maxDistance = in.Number(e.Find("maxDistance"), where + ".maxDistance", def.maxDistance);
    // Tested with defaults filled in: a "minDistance" of 60 alone fails, because "maxDistance" is
    // then still 50.
    if (def.minDistance < 0 || def.maxDistance < def.minDistance)
        in.Error(where, "needs 0 <= minDistance <= maxDistance");
    const float cap = in.Number(e.Find("maxInstances"), where + ".maxInstances", 0);
    // Numbers arrive as floats, so a fraction such as 2.5 has to be caught before the conversion
    // would cut it to 2.
    if (cap < 0 || cap != std::floor(cap))
        in.Error(where + ".maxInstances", "expected a whole number of 0 or more");
    def.maxInstances = int(cap);
    def.bus = in.Text(e.Find("bus"), where + ".bus");
    def.parameters = in.Texts(e.Find("parameters"), where + ".parameters");
    def.stops = in.Texts(e.Find("stop"), where + ".stop");
    def.fade = in.Number(e.Find("fade"), where + ".fade", 0);
    if (def.fade < 0) in.Error(where + ".fade", "below 0");
}

/// Every name one definition gives for another must be defined.
void CheckLinks(BankReader& in, const SoundBank& bank) {
    // Shared by buses and events, the two kinds of definition that list parameters.
    auto needParameters = [&](const std::vector<std::string>& names, const std::string& where) {
        for (const std::string& p : names) {
            if (!bank.FindParameter(p)) in.Error(where, "unknown parameter \"" + p + "\"");
        }
    };
    for (const auto& [name, bus] : bank.buses)
        needParameters(bus.parameters, "buses." + name + ".parameters");
    for (const auto& [group, state] : bank.states) {
        for (const auto& [value, event] : state.events) {
            // An empty name is a state without an event, not a broken link.
            if (!event.empty() && !bank.FindEvent(event))
                in.Error("states." + group + ".values." + value, "unknown event \"" + event + "\"");
        }
    }
    for (const auto& [name, e] : bank.events) {
        const std::string where = "events." + name;
        needParameters(e.parameters, where + ".parameters");
        if (!e.bus.empty() && !bank.FindBus(e.bus)) in.Error(where + ".bus", "unknown bus \"" + e.bus + "\"");
        for (const std::string& s : e.stops) {
            if (!bank.FindEvent(s)) in.Error(where + ".stop", "unknown event \"" + s + "\"");
        }
        // Null both when the event names no group and when the group is unknown; the next two
        // checks tell these apart.
        const SoundSwitchDef* group = e.switchGroup.empty() ? nullptr : bank.FindSwitch(e.switchGroup);
        if (!e.switchGroup.empty() && !group)
            in.Error(where + ".switch", "unknown switch group \"" + e.switchGroup + "\"");
        if (!e.variants.empty() && e.switchGroup.empty())
            in.Error(where + ".variants", "needs a switch group");
        for (const auto& [value, clips] : e.variants) {
            // Skipped without a known group, as that is already reported and each variant would
            // only repeat it. Values of the group that have no variant are no error, because
            // `ClipsFor` falls back to `clips`.
            if (group && std::find(group->values.begin(), group->values.end(), value) == group->values.end())
                in.Error(where + ".variants", "\"" + value + "\" is not a value of " + e.switchGroup);
        }
    }
}

}  // namespace

// A variant that is found wins even if its list is empty. With variants for "stone" alone, "grass"
// gets `clips`. The result refers into this definition, so it must not outlive it.
const std::vector<std::string>& SoundEventDef::ClipsFor(std::string_view switchValue) const {
    if (auto it = variants.find(switchValue); it != variants.end()) return it->second;
    return clips;
}

std::optional<SoundBank> SoundBank::Parse(std::string_view text, const std::string& fileLabel) {
    std::string parseError;
    const std::optional<Value> root = Value::ParseJson(text, &parseError);
    // Without a parsed root there is nothing to walk, so this and the object check below return at
    // once, while later problems are collected.
    if (!root) {
        log::Error("{}: {}", fileLabel, parseError);
        return std::nullopt;
    }
    BankReader in(fileLabel);
    if (!root->IsObject()) {
        in.Error("top level", "expected an object");
        return std::nullopt;
    }
    in.Keys(*root, "top level", {"version", "parameters", "buses", "switches", "states", "events"});
    const Value* version = root->Find("version");
    // A wrong version is logged like any other problem and the sections are still read.
    if (!version || !version->IsNumber() || version->AsNumber() != kVersion)
        in.Error("version", "expected " + std::to_string(kVersion));
    SoundBank bank;
    // Each section is optional; one left out leaves its map empty.
    if (const Value* v = root->Find("parameters")) ReadParameters(in, *v, bank);
    if (const Value* v = root->Find("buses")) ReadBuses(in, *v, bank);
    if (const Value* v = root->Find("switches")) ReadSwitches(in, *v, bank);
    if (const Value* v = root->Find("states")) ReadStates(in, *v, bank);
    if (const Value* v = root->Find("events")) {
        in.Members(*v, "events", [&](const std::string& name, const Value& e, const std::string& where) {
            ReadEvent(in, e, where, bank.events[name]);
        });
    }
    // Must come after all sections are read, since an event may stop one defined later and states
    // name events.
    CheckLinks(in, bank);
    if (in.Errors() > 0) return std::nullopt;
    return bank;
}

// This and the lookups below give null for an unknown name, which `CheckLinks` relies on to find
// broken links.
const SoundEventDef* SoundBank::FindEvent(std::string_view name) const {
    return FindIn(events, name);
}
const SoundBusDef* SoundBank::FindBus(std::string_view name) const {
    return FindIn(buses, name);
}
const SoundParameterDef* SoundBank::FindParameter(std::string_view name) const {
    return FindIn(parameters, name);
}
const SoundSwitchDef* SoundBank::FindSwitch(std::string_view group) const {
    return FindIn(switches, group);
}
const SoundStateDef* SoundBank::FindState(std::string_view group) const {
    return FindIn(states, group);
}

}  // namespace sl
