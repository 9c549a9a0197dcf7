/*
 * Turns the JSON text of an animator controller into parameters, layers, states and transitions in
 * which names have been replaced by indices, and answers name lookups on the result. Reader fills
 * the controller in a fixed order: parameters, then the states of every layer, then the
 * transitions, because each step looks up names gathered by the ones before it. A problem found on
 * the way is thrown as ReadError and ends the whole read. AnimatorController::Read catches it,
 * logs it with the file label and the reader's current place, and returns null, so a half-filled
 * controller is never handed out.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/animation/state_behaviour.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

/// Thrown inside the reader with the problem; caught once at the top, where the place is added.
struct ReadError {
    std::string message;
};

// Names are matched exactly, letter case included, and their order here is the order in which
// Member lists them in its error.
constexpr std::pair<std::string_view, ParameterType> kParameterTypes[] = {
    {"Float", ParameterType::Float},
    {"Int", ParameterType::Int},
    {"Bool", ParameterType::Bool},
    {"Trigger", ParameterType::Trigger}};
constexpr std::pair<std::string_view, ConditionMode> kConditionModes[] = {
    {"If", ConditionMode::If},     {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
    {"Less", ConditionMode::Less}, {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};

// Searches a name table for the text and returns the value paired with it. A value that is not a
// text skips the search and ends in the same error as an unknown name, for example "type: expected
// one of Float, Int, Bool, Trigger". The list is built from the table, so a new entry shows up in
// the message by itself.
template <class E, std::size_t N>
E Member(const Value& v, const std::pair<std::string_view, E> (&names)[N], const char* what) {
    if (v.IsString()) {
        for (const auto& [name, value] : names) {
            if (name == v.AsString()) return value;
        }
    }
    std::string list;
    for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    throw ReadError{std::string(what) + ": expected one of " + list};
}

const Value& Required(const Value& object, const char* key) {
    const Value* v = object.Find(key);
    if (!v) throw ReadError{std::string("missing \"") + key + "\""};
    return *v;
}

// An empty text is refused like a missing one, so names read through here have at least one
// character.
std::string Text(const Value& object, const char* key) {
    const Value& v = Required(object, key);
    if (!v.IsString() || v.AsString().empty()) throw ReadError{std::string(key) + ": expected a text"};
    return v.AsString();
}

// Only a missing key gives the fallback. A key that is present with a wrong type or a non-finite
// number is an error, so a slip in the file does not turn into the default.
float Number(const Value& object, const char* key, float fallback) {
    const Value* v = object.Find(key);
    if (!v) return fallback;
    if (!v->IsNumber() || !std::isfinite(v->AsNumber()))
        throw ReadError{std::string(key) + ": expected a number"};
    return float(v->AsNumber());
}

bool Flag(const Value& object, const char* key, bool fallback) {
    const Value* v = object.Find(key);
    if (!v) return fallback;
    if (!v->IsBool()) throw ReadError{std::string(key) + ": expected true or false"};
    return v->AsBool();
}

const Value::Array& List(const Value& object, const char* key) {
    // The function returns a reference, so an absent key needs an array that outlives the call.
    // Callers can loop over the result at once, and those that need entries test for empty, which
    // covers the absent key too.
    static const Value::Array none;
    const Value* v = object.Find(key);
    if (!v) return none;
    if (!v->IsArray()) throw ReadError{std::string(key) + ": expected a list"};
    return v->AsArray();
}

/// An object whose keys are all among `known`, so a misspelt key is found rather than ignored.
void RequireObject(const Value& v, std::initializer_list<std::string_view> known) {
    if (!v.IsObject()) throw ReadError{"expected an object"};
    for (const auto& [key, value] : v.AsObject()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw ReadError{"unknown key \"" + key + "\""};
    }
}

// Works for one read of one controller. It keeps references to the controller, the label and the
// clip finder, so all three must outlive it.
class Reader {
public:
    Reader(AnimatorController& c, const std::string& label, const AnimatorController::ClipFinder& clips)
        : c_(c), label_(label), clips_(clips) {}

    void Read(const Value& root) {
        RequireObject(root, {"parameters", "layers"});
        // Parameters must be in the controller before any state is read: speed parameters and
        // conditions are turned into indices as they are met, and a name not yet listed would be
        // refused.
        for (const Value& p : List(root, "parameters")) ReadParameter(p);
        const Value::Array& layers = List(root, "layers");
        if (layers.empty()) throw ReadError{"layers: a controller needs at least one layer"};
        // States first, so transitions may name any state of their layer.
        for (const Value& l : layers) ReadLayerStates(l);
        // Entry i of the file belongs to c_.layers[i], because ReadLayerStates either appends
        // exactly one layer or throws.
        for (std::size_t i = 0; i < layers.size(); ++i) ReadLayerTransitions(layers[i], c_.layers[i]);
    }

    // Where the reader is now, written to stand directly before an error message, hence the
    // closing colon and space. It stays empty while parameters are read and keeps its last value
    // after a throw, which is when AnimatorController::Read uses it.
    std::string place;

private:
    void ReadParameter(const Value& v) {
        RequireObject(v, {"name", "type", "default"});
        AnimatorParameter p;
        p.name = Text(v, "name");
        // Lookup returns the first match, so a second parameter of the same name could never be
        // reached by name.
        if (c_.ParameterIndex(p.name) >= 0) throw ReadError{"two parameters are named \"" + p.name + "\""};
        p.type = Member(Required(v, "type"), kParameterTypes, "type");
        // A default may be written as a flag or a number, whatever the parameter's type: true is
        // stored as 1 and false as 0. Without the key, Number supplies 0.
        if (const Value* d = v.Find("default"); d && d->IsBool()) {
            p.defaultValue = d->AsBool() ? 1.0f : 0.0f;
        } else {
            p.defaultValue = Number(v, "default", 0);
        }
        c_.parameters.push_back(std::move(p));
    }

    // Builds the layer aside and appends it once all its states are read. The "any" and
    // "transitions" keys are accepted here but left for ReadLayerTransitions, when all targets are
    // known.
    void ReadLayerStates(const Value& v) {
        RequireObject(v, {"name", "weight", "default", "states", "any"});
        AnimatorLayerDef layer;
        layer.name = Text(v, "name");
        place = "layer \"" + layer.name + "\": ";
        if (c_.LayerIndex(layer.name) >= 0) throw ReadError{"two layers have this name"};
        // c_.layers is still empty only while the first layer is read, so that one defaults to
        // full weight and later ones to 0. Values outside the range are pulled in: 1.5 becomes 1.
        layer.defaultWeight = std::clamp(Number(v, "weight", c_.layers.empty() ? 1.0f : 0.0f), 0.0f, 1.0f);
        const Value::Array& states = List(v, "states");
        if (states.empty()) throw ReadError{"states: a layer needs at least one state"};
        for (const Value& s : states) {
            // The name is read before the keys are checked, so that an unknown key is reported
            // with the state it stands in. Reading a name needs an object, hence this separate
            // test.
            if (!s.IsObject()) throw ReadError{"expected an object"};
            AnimatorStateDef state;
            state.name = Text(s, "name");
            place = "layer \"" + layer.name + "\", state \"" + state.name + "\": ";
            RequireObject(s, {"name", "clip", "speed", "speedParameter", "transitions", "behaviours"});
            // Names need to be unique only within a layer; the same name in another layer still
            // has a different full path.
            for (const AnimatorStateDef& other : layer.states) {
                if (other.name == state.name) throw ReadError{"two states have this name"};
            }
            state.fullPath = layer.name + "." + state.name;
            state.speed = Number(s, "speed", 1);
            // A state may have no clip, but a clip that is named and not found fails the whole
            // controller.
            if (s.Find("clip")) {
                state.clip = clips_(Text(s, "clip"));
                if (!state.clip) throw ReadError{"clip \"" + Text(s, "clip") + "\" cannot be had"};
            }
            if (s.Find("speedParameter"))
                state.speedParameter = ParameterOf(Text(s, "speedParameter"), ParameterType::Float);
            for (const Value& b : List(s, "behaviours")) state.behaviours.push_back(ReadBehaviour(b));
            layer.states.push_back(std::move(state));
        }
        place = "layer \"" + layer.name + "\": ";
        // Without this key the layer keeps default state 0, its first state. With it, -1 marks
        // "not found" until the search meets the name.
        if (v.Find("default")) {
            std::string name = Text(v, "default");
            layer.defaultState = -1;
            for (std::size_t i = 0; i < layer.states.size(); ++i) {
                if (layer.states[i].name == name) layer.defaultState = int(i);
            }
            if (layer.defaultState < 0) throw ReadError{"default: no state \"" + name + "\""};
        }
        c_.layers.push_back(std::move(layer));
    }

    void ReadLayerTransitions(const Value& v, AnimatorLayerDef& layer) {
        const Value::Array& states = List(v, "states");
        for (std::size_t i = 0; i < states.size(); ++i) {
            // The states of the file and of the layer run in step, since each entry was appended
            // in order or ended the read.
            place = "layer \"" + layer.name + "\", state \"" + layer.states[i].name + "\": ";
            for (const Value& t : List(states[i], "transitions"))
                layer.states[i].transitions.push_back(ReadTransition(t, layer, false));
        }
        place = "layer \"" + layer.name + "\", any state: ";
        for (const Value& t : List(v, "any")) layer.anyState.push_back(ReadTransition(t, layer, true));
    }

    // Turns one transition into a StateTransition. The target is looked up by plain state name
    // within the same layer, not by full path. With `any` set, "canTransitionToSelf" is also
    // accepted; elsewhere it is refused as an unknown key.
    StateTransition ReadTransition(const Value& v, const AnimatorLayerDef& layer, bool any) {
        if (any) {
            RequireObject(v, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        } else {
            RequireObject(v, {"to", "conditions", "exitTime", "duration", "offset"});
        }
        StateTransition t;
        std::string to = Text(v, "to");
        t.to = -1;
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == to) t.to = int(i);
        }
        if (t.to < 0) throw ReadError{"to: no state \"" + to + "\" in this layer"};
        // The presence of the key switches the wait on, so an exit time of 0 still counts as one.
        // A negative time is raised to 0, and there is no upper limit.
        t.hasExitTime = v.Find("exitTime") != nullptr;
        t.exitTime = std::max(0.0f, Number(v, "exitTime", 1));
        t.duration = std::max(0.0f, Number(v, "duration", 0));
        t.offset = Number(v, "offset", 0);
        if (any) t.canTransitionToSelf = Flag(v, "canTransitionToSelf", false);
        for (const Value& c : List(v, "conditions")) t.conditions.push_back(ReadCondition(c));
        // With neither of the two, the transition would have nothing to wait for.
        if (t.conditions.empty() && !t.hasExitTime)
            throw ReadError{"a transition to \"" + to + "\" needs conditions or an exit time"};
        return t;
    }

    TransitionCondition ReadCondition(const Value& v) {
        RequireObject(v, {"parameter", "mode", "threshold"});
        TransitionCondition c;
        std::string name = Text(v, "parameter");
        c.parameter = c_.ParameterIndex(name);
        if (c.parameter < 0) throw ReadError{"no parameter \"" + name + "\""};
        c.mode = Member(Required(v, "mode"), kConditionModes, "mode");
        c.threshold = Number(v, "threshold", 0);
        ParameterType type = c_.parameters[std::size_t(c.parameter)].type;
        bool flag = type == ParameterType::Bool || type == ParameterType::Trigger;
        // If and IfNot need a Bool or Trigger, Greater and Less a Float or Int, and Equals and
        // NotEqual an Int alone. A Float tested with Equals is therefore refused, as is a Bool
        // tested with Greater.
        bool fits = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot
                        ? flag
                        : (c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less
                               ? !flag
                               : type == ParameterType::Int);
        if (!fits) throw ReadError{"parameter \"" + name + "\" cannot be tested with this mode"};
        return c;
    }

    // Splits the entry into its type and a settings object holding every other key. No list of
    // known keys is checked here, because which settings make sense depends on the type.
    BehaviourEntry ReadBehaviour(const Value& v) {
        if (!v.IsObject()) throw ReadError{"expected an object"};
        BehaviourEntry entry;
        entry.type = Text(v, "type");
        entry.settings = Value::Object{};
        for (const auto& [key, value] : v.AsObject()) {
            if (key != "type") entry.settings.Set(key, value);
        }
        // Made once here so a wrong setting is found when the file is read, not when a state plays.
        BehaviourSettingsReader reader(label_ + ": " + place + "behaviour \"" + entry.type + "\"");
        // Only success matters; the behaviour made here is not kept. The reader already carries
        // file, layer and state in its label, so the error thrown has no text to add.
        if (!StateBehaviourTypes::Get().Create(entry.type, entry.settings, reader)) throw ReadError{""};
        return entry;
    }

    // A missing parameter and one of another type give the same error. Its wording says float
    // because the one caller asks for that type.
    int ParameterOf(const std::string& name, ParameterType type) {
        int index = c_.ParameterIndex(name);
        if (index < 0 || c_.parameters[std::size_t(index)].type != type)
            throw ReadError{"no float parameter \"" + name + "\""};
        return index;
    }

    AnimatorController& c_;
    const std::string& label_;
    const AnimatorController::ClipFinder& clips_;
};

}  // namespace

int AnimatorController::ParameterIndex(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == n) return int(i);
    }
    return -1;
}

int AnimatorController::LayerIndex(std::string_view n) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == n) return int(i);
    }
    return -1;
}

int AnimatorController::StateIndex(int layer, std::string_view nameOrPath) const {
    // A layer out of range is answered like an unknown state, so callers may pass on a -1 from
    // LayerIndex unchecked.
    if (layer < 0 || layer >= int(layers.size())) return -1;
    const auto& states = layers[std::size_t(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == nameOrPath || states[i].fullPath == nameOrPath) return int(i);
    }
    return -1;
}

ControllerRef AnimatorController::Read(std::string_view text, const std::string& fileLabel, std::string name,
                                       const ClipFinder& clips) {
    std::string parseError;
    std::optional<Value> root = Value::ParseJson(text, &parseError);
    if (!root) {
        log::Error("{}: {}", fileLabel, parseError);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    Reader reader(*controller, fileLabel, clips);
    try {
        reader.Read(*root);
    } catch (const ReadError& e) {
        // An empty message was logged where it arose, with its own place.
        if (!e.message.empty()) log::Error("{}: {}{}", fileLabel, reader.place, e.message);
        return nullptr;
    }
    // Leaves as a pointer to const, so holders can share it without changing it.
    return controller;
}

}  // namespace sl
