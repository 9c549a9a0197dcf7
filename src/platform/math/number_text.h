#pragma once
/// Number texts that ignore the locale: "." is always the decimal point and no digits are grouped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

/// Whether "NaN", "Infinity" and "-Infinity" are numbers to a parser.
enum class NonFinite { Reject, Accept };

/// The shortest text that reads back as exactly `value`: "1", "0.5", "-0.1", "100000".
/// Magnitudes from 1e-4 up to 1e15 are written without an exponent; others as "1E+15", "1.5E-05".
/// Non-finite values are "NaN", "Infinity" and "-Infinity".
std::string FormatFloat(float value);
std::string FormatInt(std::int64_t value);

/// The number a whole text spells, blanks around it allowed: an optional sign, digits with an
/// optional "." and an optional exponent. Anything else in the text, or a value beyond the float
/// range, gives nullopt; values too small for a float read as zero.
std::optional<float> ParseFloat(std::string_view text, NonFinite nonFinite = NonFinite::Reject);
/// The int a whole text spells in decimal, blanks around it allowed; nullopt for anything else,
/// including values beyond the int range.
std::optional<int> ParseInt(std::string_view text);

}  // namespace sl
