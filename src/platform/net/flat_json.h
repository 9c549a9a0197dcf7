#pragma once
/// A reader for flat JSON objects (members of strings, numbers, booleans or null), the shape of
/// the account server's records. Keeps JSON parsing out of game code.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

struct FlatJsonValue {
    enum class Kind { Null, String, Number, Bool, Nested };
    Kind kind = Kind::Null;
    std::string text;   // a string's value
    double number = 0;  // a number's value, or 1 / 0 for a boolean
};

/// Members by name; nullopt (with `error` set) for text that is not one JSON object. Nested
/// arrays and objects are kept as `Nested` for the caller to refuse.
std::optional<std::map<std::string, FlatJsonValue>> ParseFlatJson(std::string_view text,
                                                                  std::string* error = nullptr);

}  // namespace sl
