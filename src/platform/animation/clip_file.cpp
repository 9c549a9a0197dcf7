/*
 * Reads a hand-written JSON clip into an AnimationClip whose tracks hold one curve for each number
 * of the animated value. ReadClipText parses the text and passes each track entry to ReadTrack,
 * which collects the keys as written, splits them by component, sorts them by time and fills in
 * the slopes the file leaves out. Every problem is thrown as ClipError up to ReadClipText, which
 * logs it and returns null, so a clip comes out whole or not at all.
 */
#include "platform/animation/clip_file.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "platform/scene/value.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

/// Thrown inside the reader with the text of the problem; caught once at the top.
struct ClipError {
    std::string message;
};

float Number(const Value& v, const char* what) {
    if (!v.IsNumber() || !std::isfinite(v.AsNumber()))
        throw ClipError{std::string("expected a number for ") + what};
    return float(v.AsNumber());
}

// A lone number becomes a list of one, so 5 and [5] mean the same. An empty list is refused, so
// the result has at least one number.
std::vector<float> Numbers(const Value& v, const char* what) {
    if (v.IsNumber()) return {Number(v, what)};
    if (!v.IsArray() || v.AsArray().empty())
        throw ClipError{std::string("expected a number or a list for ") + what};
    std::vector<float> out;
    for (const Value& e : v.AsArray()) out.push_back(Number(e, what));
    return out;
}

/// An object whose keys are all among `known`, so a misspelt key is found rather than ignored.
void RequireKeys(const Value& v, std::initializer_list<std::string_view> known) {
    if (!v.IsObject()) throw ClipError{"expected an object"};
    for (const auto& [key, value] : v.AsObject()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw ClipError{"unknown key \"" + key + "\""};
    }
}

// One key as written, with all components together, before it is split over the curves. An absent
// `in` or `out` leaves the slope to the interpolation, which is not the same as a given slope of
// 0.
struct KeyText {
    float time = 0;
    std::vector<float> value;
    std::optional<std::vector<float>> in, out;
};

KeyText ReadKey(const Value& v) {
    KeyText k;
    // The short form, such as [0.5, [1, 2, 3]], has no room for slopes. An array of any other
    // length falls through to the object test and is refused there.
    if (v.IsArray() && v.AsArray().size() == 2) {
        k.time = Number(v.AsArray()[0], "a key's time");
        k.value = Numbers(v.AsArray()[1], "a key's value");
        return k;
    }
    if (!v.IsObject()) throw ClipError{"a key is [time, value] or an object with time and value"};
    RequireKeys(v, {"time", "value", "in", "out"});
    const Value* time = v.Find("time");
    const Value* value = v.Find("value");
    if (!time || !value) throw ClipError{"a key needs time and value"};
    k.time = Number(*time, "a key's time");
    k.value = Numbers(*value, "a key's value");
    if (const Value* in = v.Find("in")) k.in = Numbers(*in, "a key's in slope");
    if (const Value* out = v.Find("out")) k.out = Numbers(*out, "a key's out slope");
    return k;
}

/// Slopes for keys that give none: straight segments, flat steps, or smooth curves through the keys.
void FillSlopes(std::vector<Keyframe>& keys, std::string_view interpolation) {
    // An infinite outgoing slope marks a segment that holds its value until the next key.
    const float kStep = std::numeric_limits<float>::infinity();
    // Neighbours are taken by index, so the keys must already be in time order.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        float in = 0, out = 0;
        auto slope = [&](std::size_t a, std::size_t b) {
            // Change in value per unit of time between two keys. Two keys at the same time give 0
            // instead of a division by zero.
            float span = keys[b].time - keys[a].time;
            return span > 0 ? (keys[b].value - keys[a].value) / span : 0.0f;
        };
        // For keys (0, 0), (1, 4) and (2, 2), the middle key gets slope (2 - 0) / 2 = 1 on both
        // sides when smooth. When linear it gets 4 coming in and -2 going out, the slopes of its
        // two segments.
        if (interpolation == "step") {
            out = kStep;
        } else if (interpolation == "smooth") {
            // Through the neighbours; flat at both ends.
            if (i > 0 && i + 1 < keys.size()) in = out = slope(i - 1, i + 1);
        } else {
            if (i > 0) in = slope(i - 1, i);
            if (i + 1 < keys.size()) out = slope(i, i + 1);
        }
        keys[i].inTangent = in;
        keys[i].outTangent = out;
    }
}

ClipTrack ReadTrack(const Value& v) {
    RequireKeys(v, {"path", "property", "interpolation", "keys"});
    ClipTrack track;
    // The path may be left out; PoseBinding takes an empty path as the root object itself.
    if (const Value* path = v.Find("path")) {
        if (!path->IsString()) throw ClipError{"path: expected a text"};
        track.target.path = path->AsString();
    }
    const Value* property = v.Find("property");
    if (!property || !property->IsString()) throw ClipError{"property: expected a text"};
    if (!AnimatedProperty::Parse(property->AsString(), track.target))
        throw ClipError{"unknown property \"" + property->AsString() + "\""};
    std::string interpolation = "linear";
    if (const Value* i = v.Find("interpolation")) {
        if (!i->IsString() ||
            (i->AsString() != "linear" && i->AsString() != "step" && i->AsString() != "smooth"))
            throw ClipError{"interpolation: expected \"linear\", \"step\" or \"smooth\""};
        interpolation = i->AsString();
    }
    const Value* keysValue = v.Find("keys");
    if (!keysValue || !keysValue->IsArray() || keysValue->AsArray().empty())
        throw ClipError{"keys: expected a list of keys"};
    std::vector<KeyText> keys;
    for (const Value& k : keysValue->AsArray()) keys.push_back(ReadKey(k));

    // The first key sets the width that all other keys, and any slopes they give, must match.
    // There is a first key because an empty list was refused above.
    const std::size_t width = keys.front().value.size();
    // A fixed width of 0 means the property sets none, and then one to four numbers are allowed.
    // Four is also the room PoseBinding has for a value.
    const int fixed = FixedWidth(track.target.kind);
    if ((fixed != 0 && width != std::size_t(fixed)) || width > 4)
        throw ClipError{"values of " + property->AsString() + " have " +
                        std::to_string(fixed != 0 ? fixed : 4) + (fixed != 0 ? "" : " or fewer") +
                        " numbers"};
    // Slopes are checked as well as values, because the loop below indexes all three by component.
    for (const KeyText& k : keys) {
        if (k.value.size() != width || (k.in && k.in->size() != width) || (k.out && k.out->size() != width))
            throw ClipError{"every key needs the same number of values"};
    }
    // Each component becomes a curve of its own, and the key times are repeated in each. A key (2,
    // [7, 8, 9]) gives (2, 7), (2, 8) and (2, 9) to three curves.
    for (std::size_t c = 0; c < width; ++c) {
        std::vector<Keyframe> curve;
        for (const KeyText& k : keys) curve.push_back({k.time, k.value[c], 0, 0});
        // This curve exists only to put the keys in time order, as the file may list them in any
        // order and FillSlopes looks at neighbours. Its keys are then copied out, since their
        // slopes still have to be set.
        AnimationCurve sorted(std::move(curve));
        std::vector<Keyframe> ordered(sorted.Keys().begin(), sorted.Keys().end());
        FillSlopes(ordered, interpolation);
        // Given slopes win over the interpolation's; keys are matched by time after sorting.
        for (const KeyText& k : keys) {
            for (Keyframe& key : ordered) {
                // Exact comparison works here because the time in the curve was copied from this
                // same key.
                if (key.time != k.time) continue;
                if (k.in) key.inTangent = (*k.in)[c];
                if (k.out) key.outTangent = (*k.out)[c];
            }
        }
        track.curves.emplace_back(std::move(ordered));
    }
    return track;
}

}  // namespace

ClipRef ReadClipText(std::string_view text, const std::string& fileLabel, std::string name) {
    std::string parseError;
    std::optional<Value> root = Value::ParseJson(text, &parseError);
    if (!root) {
        log::Error("{}: {}", fileLabel, parseError);
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // Stays empty until the first track, so a problem with the loop or the length is logged
    // without a track. Tracks are counted from 0.
    std::string where;
    try {
        RequireKeys(*root, {"length", "loop", "tracks"});
        if (const Value* loop = root->Find("loop")) {
            if (!loop->IsBool()) throw ClipError{"loop: expected true or false"};
            clip->loop = loop->AsBool();
        }
        if (const Value* length = root->Find("length")) clip->length = Number(*length, "length");
        const Value* tracks = root->Find("tracks");
        // The list must be there, but it may be empty; the clip then has no tracks.
        if (!tracks || !tracks->IsArray()) throw ClipError{"tracks: expected a list"};
        for (std::size_t i = 0; i < tracks->AsArray().size(); ++i) {
            where = "track " + std::to_string(i) + ": ";
            clip->tracks.push_back(ReadTrack(tracks->AsArray()[i]));
        }
    } catch (const ClipError& e) {
        log::Error("{}: {}{}", fileLabel, where, e.message);
        return nullptr;
    }
    // Runs after the loop, when all the tracks are in the clip.
    clip->FitLength();
    return clip;
}

}  // namespace sl
