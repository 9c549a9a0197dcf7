/*
 * Converts values to JSON text and back, and gives objects lookup and assignment by key. Writing
 * walks the value recursively and appends to one string. Parsing first scans the raw text for
 * excessive nesting, then runs the JSON library, and finally copies its tree into values. Parse
 * failures come back as an empty optional, with a message if the caller passed a place for it.
 */
#include "platform/scene/value.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace sl {
namespace {

/// Deep documents are refused rather than risking the stack.
constexpr int kMaxDepth = 64;

void AppendNumber(std::string& out, double n) {
    // JSON has no spelling for infinity or NaN, so both are written as null and read back as null,
    // not as a number.
    if (!std::isfinite(n)) {
        out += "null";
        return;
    }
    // Whole numbers print without a fraction or exponent, so 3.0 becomes "3". The bound keeps the
    // cast within range of long long; 1e15 itself goes on to the general form below.
    if (n == std::floor(n) && std::abs(n) < 1e15) {
        out += std::to_string(static_cast<long long>(n));
        return;
    }
    // Numbers that came from 32-bit game values print in their float form.
    char buf[64];
    // A float 0.1 widened to double is about 0.10000000149; it survives the round trip through
    // float, so it prints as "0.1". A double that float can't hold exactly prints with the digits
    // it needs.
    float f = static_cast<float>(n);
    auto r =
        double(f) == n ? std::to_chars(buf, buf + sizeof buf, f) : std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

void AppendString(std::string& out, const std::string& s) {
    // The library adds the quotes and escapes, for keys as well as for string values.
    out += nlohmann::json(s).dump();
}

void Append(std::string& out, const Value& v) {
    if (v.IsNull()) {
        out += "null";
    } else if (v.IsBool()) {
        out += v.AsBool() ? "true" : "false";
    } else if (v.IsNumber()) {
        AppendNumber(out, v.AsNumber());
    } else if (v.IsString()) {
        AppendString(out, v.AsString());
    } else if (v.IsArray()) {
        out += '[';
        bool first = true;
        for (const Value& e : v.AsArray()) {
            // The separator goes before each element but the first, so an empty array prints as []
            // and two numbers as [1, 2].
            if (!first) out += ", ";
            first = false;
            Append(out, e);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.AsObject()) {
            if (!first) out += ", ";
            first = false;
            AppendString(out, k);
            out += ": ";
            Append(out, e);
        }
        out += '}';
    }
}

// The root has depth 0 and each array or object adds one. A failure below ends the whole
// conversion, and the message set at the innermost point is kept.
std::optional<Value> FromJson(const nlohmann::ordered_json& j, int depth, std::string* error) {
    if (depth > kMaxDepth) {
        if (error) *error = "nesting deeper than " + std::to_string(kMaxDepth);
        return std::nullopt;
    }
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::null:
            return Value();
        case nlohmann::ordered_json::value_t::boolean:
            return Value(j.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        case nlohmann::ordered_json::value_t::number_float:
            // Integers become doubles too, so those beyond 2^53 may be rounded: 9007199254740993
            // turns into 9007199254740992.
            return Value(j.get<double>());
        case nlohmann::ordered_json::value_t::string:
            return Value(j.get<std::string>());
        case nlohmann::ordered_json::value_t::array: {
            Value::Array a;
            a.reserve(j.size());
            for (const auto& e : j) {
                auto v = FromJson(e, depth + 1, error);
                if (!v) return std::nullopt;
                a.push_back(std::move(*v));
            }
            return Value(std::move(a));
        }
        case nlohmann::ordered_json::value_t::object: {
            Value::Object o;
            o.reserve(j.size());
            for (const auto& [k, e] : j.items()) {
                auto v = FromJson(e, depth + 1, error);
                if (!v) return std::nullopt;
                o.emplace_back(k, std::move(*v));
            }
            return Value(std::move(o));
        }
        default:
            if (error) *error = "unsupported JSON value";
            return std::nullopt;
    }
}

}  // namespace

// Null means either that the key is absent or that this value isn't an object; a key present with
// a JSON null gives a pointer to a null value.
const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [k, v] : AsObject()) {
        if (k == key) return &v;
    }
    return nullptr;
}

Value& Value::Set(std::string key, Value value) {
    // Lets a default-constructed value be filled key by key without being made an object first.
    if (IsNull()) data_ = Object{};
    Object& o = AsObject();
    for (auto& [k, v] : o) {
        // An existing key keeps its place in the order; only its value is replaced.
        if (k == key) return v = std::move(value);
    }
    return o.emplace_back(std::move(key), std::move(value)).second;
}

std::string Value::ToJson() const {
    std::string out;
    Append(out, *this);
    return out;
}

std::optional<Value> Value::ParseJson(std::string_view text, std::string* error) {
    // The parser's own depth limit is guarded by a pre-scan so hostile nesting cannot recurse deeply.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside strings don't nest, so they aren't counted. The escape flag keeps the
        // quote in \" from ending the string early, and a pair of backslashes cancels out.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // The 64th open bracket passes and the 65th is refused. Balance isn't checked here;
            // the parser rejects mismatched brackets.
            if (++depth > kMaxDepth) {
                if (error) *error = "nesting deeper than " + std::to_string(kMaxDepth);
                return std::nullopt;
            }
        } else if (c == ']' || c == '}')
            --depth;
    }
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Number overflow ("1e999") is reported as out of range rather than as a parse error.
        if (error) {
            // The library's messages begin with a bracketed tag; the text after "] " is kept, or
            // the whole message if there is no tag.
            std::string_view what = e.what();
            auto tagEnd = what.find("] ");
            *error = std::string(tagEnd == std::string_view::npos ? what : what.substr(tagEnd + 2));
        }
        return std::nullopt;
    }
    return FromJson(j, 0, error);
}

}  // namespace sl
