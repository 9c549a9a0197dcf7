/*
 * Converts level state to separator-terminated text and back. Each writer puts a separator after
 * every entry, the last included, so Split returns one empty part more than there are entries, and
 * each reader has to allow for it. Ids, floats and port states tolerate bad parts, while vectors
 * also demand an exact count.
 */
#include "core/pref_list_encoding.h"

#include "platform/math/json_text.h"
#include "platform/math/number_text.h"

namespace sl {

namespace {

/// The parts of `text` between separators, the empty text after a final separator included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // The parts are views into the given text, which must outlive them. "3,0," gives "3", "0" and
    // an empty part; empty text gives one empty part.
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

}  // namespace

void PrefListEncoding::AppendId(std::string& text, int id) {
    text += FormatInt(id);
    text += ',';
}

void PrefListEncoding::AppendPortState(std::string& text, int id, int status) {
    text += FormatInt(id);
    text += ':';
    text += FormatInt(status);
    text += ',';
}

// Order and duplicates are kept; a caller that needs unique ids must remove repeats itself.
std::vector<int> PrefListEncoding::ParseIds(std::string_view text) {
    std::vector<int> ids;
    for (std::string_view part : Split(text, ',')) {
        if (std::optional<int> id = ParseInt(part)) ids.push_back(*id);
    }
    return ids;
}

std::string PrefListEncoding::FormatVectors(const std::vector<Vec3>& vectors) {
    std::string text;
    for (Vec3 v : vectors) {
        text += ToJsonText(v);
        // The separator is "|" because the JSON text of a vector contains commas itself.
        text += '|';
    }
    return text;
}

std::optional<std::vector<std::optional<Vec3>>> PrefListEncoding::ParseVectors(std::string_view text,
                                                                               std::size_t count) {
    const std::vector<std::string_view> parts = Split(text, '|');
    // The extra part is the empty one after the final "|": two vectors give three parts. Empty
    // text with a count of 0 passes and yields an empty list.
    if (parts.size() != count + 1) return std::nullopt;
    std::vector<std::optional<Vec3>> vectors;
    for (std::size_t i = 0; i < count; ++i) vectors.push_back(Vec3FromJsonText(parts[i]));
    return vectors;
}

std::string PrefListEncoding::FormatFloats(const std::vector<float>& values) {
    std::string text;
    for (float value : values) {
        text += FormatFloat(value);
        text += ',';
    }
    return text;
}

// Position matters here, so a bad part leaves its entry at the old value instead of shifting later
// ones. "5,x,7" over {1, 2, 3} gives {5, 2, 7}.
void PrefListEncoding::ParseFloatsInto(std::string_view text, std::vector<float>& values) {
    const std::vector<std::string_view> parts = Split(text, ',');
    for (std::size_t i = 0; i < parts.size() && i < values.size(); ++i) {
        if (std::optional<float> value = ParseFloat(parts[i])) values[i] = *value;
    }
}

std::vector<std::pair<int, int>> PrefListEncoding::ParsePortStates(std::string_view text) {
    std::vector<std::pair<int, int>> states;
    for (std::string_view part : Split(text, ',')) {
        const std::size_t colon = part.find(':');
        if (colon == std::string_view::npos) continue;
        std::optional<int> id = ParseInt(part.substr(0, colon));
        std::optional<int> status = ParseInt(part.substr(colon + 1));
        if (id && status) states.emplace_back(*id, *status);
    }
    return states;
}

}  // namespace sl
