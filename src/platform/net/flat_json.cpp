/*
 * Turns JSON text into a map of tagged values, one level deep. A failed parse or a top level other
 * than an object gives nullopt and a reason.
 */
#include "platform/net/flat_json.h"

#include <nlohmann/json.hpp>

namespace sl {

std::optional<std::map<std::string, FlatJsonValue>> ParseFlatJson(std::string_view text, std::string* error) {
    // With exceptions switched off, bad text comes back as a discarded value, which the next check
    // tells apart from valid JSON.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        if (error) *error = json.is_discarded() ? "not JSON text" : "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, FlatJsonValue> members;
    for (const auto& [name, value] : json.items()) {
        FlatJsonValue v;
        if (value.is_string()) {
            v.kind = FlatJsonValue::Kind::String;
            v.text = value.get<std::string>();
        } else if (value.is_number()) {
            v.kind = FlatJsonValue::Kind::Number;
            v.number = value.get<double>();
        } else if (value.is_boolean()) {
            v.kind = FlatJsonValue::Kind::Bool;
            // Booleans share the number field.
            v.number = value.get<bool>() ? 1 : 0;
        } else if (!value.is_null()) {
            // A null matches no branch and keeps the default `Null` kind.
            v.kind = FlatJsonValue::Kind::Nested;
        }
        members.emplace(name, std::move(v));
    }
    return members;
}

}  // namespace sl
