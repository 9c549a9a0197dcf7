/*
 * Converts numbers to and from text with the standard to_chars and from_chars, which ignore the
 * locale. FormatFloat takes the shortest scientific digits and Layout rearranges them into plain
 * or exponent notation. ParseFloat trims, checks the notation itself and only then converts, with
 * a second pass through double to tell underflow from overflow. ParseInt shares the trimming and
 * the handling of "+" but leaves the checking to from_chars.
 */
#include "platform/math/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace sl {
namespace {

/// Decimal exponents written out in plain digits: [kPlainMinExponent, kPlainMaxExponent).
constexpr int kPlainMinExponent = -4;
// The upper end is exclusive: 1e14 is written as 100000000000000, 1e15 as "1E+15".
constexpr int kPlainMaxExponent = 15;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

/// Strips one leading "+" unless it comes before another sign, which would be garbage.
std::string_view SkipPlus(std::string_view text) {
    // from_chars accepts no leading "+", so it has to go first. In "+-5" it stays, which makes the
    // later parse fail instead of reading -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Moves `i` past a run of digits and tells how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& i) {
    std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
}

/// Plain decimal notation only: from_chars would also take "inf", "nan" and hexadecimal forms.
bool IsDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = SkipDigits(text, i);
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." alone does
    // not.
    if (i < text.size() && text[i] == '.') digits += SkipDigits(text, ++i);
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (SkipDigits(text, i) == 0) return false;
    }
    return i == text.size();
}

/// For texts beyond even a double: tiny ones carry a large negative exponent.
bool HasNegativeExponent(std::string_view text) {
    // Looks at the exponent's sign alone; ParseFloat has checked the notation by the time it asks.
    std::size_t e = text.find_first_of("eE");
    return e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
}

std::optional<float> ParseNonFinite(std::string_view text) {
    if (text == "NaN") return std::nanf("");
    if (text == "Infinity") return INFINITY;
    if (text == "-Infinity") return -INFINITY;
    return std::nullopt;
}

/// Lays out the shortest digits of `value` (from its scientific form "d.ddde+XX").
std::string Layout(std::string_view scientific) {
    // Collects the digits without their point, then places the point by the exponent. "1.2345e+03"
    // becomes digits 12345 with exponent 3, so four of them are whole: "1234.5".
    std::string out;
    if (scientific.front() == '-') {
        out += '-';
        scientific.remove_prefix(1);
    }
    std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.') digits += c;
    // The exponent comes as "+03", and from_chars would stop at the plus sign.
    std::string_view exponentText = SkipPlus(scientific.substr(e + 1));
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (exponent < kPlainMinExponent || exponent >= kPlainMaxExponent) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = std::abs(exponent);
        // Exponents have at least two digits: 1e-5 becomes "1E-05".
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    if (exponent < 0) {
        // For "1.2e-04" three zeros go between the point and the digits: "0.00012".
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        return out;
    }
    auto whole = static_cast<std::size_t>(exponent) + 1;
    // Too few digits for the whole part are padded with zeros: "1.2e+03" becomes "1200", with no
    // point.
    if (digits.size() <= whole) {
        out += digits + std::string(whole - digits.size(), '0');
    } else {
        out += digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    return out;
}

}  // namespace

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // Given no precision, to_chars writes the fewest digits that read back as the same float.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc()) return "NaN";  // cannot happen: the buffer fits any float
    return Layout(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

std::string FormatInt(std::int64_t value) {
    // The longest 64-bit value takes 20 characters including its sign.
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, error == std::errc() ? end : buffer};
}

std::optional<float> ParseFloat(std::string_view text, NonFinite nonFinite) {
    text = Trim(text);
    // Tried before the plus sign is stripped, so "+Infinity" is not accepted. The spelling must
    // match exactly, including case.
    if (nonFinite == NonFinite::Accept) {
        if (auto special = ParseNonFinite(text)) return special;
    }
    text = SkipPlus(text);
    if (!IsDecimalNumber(text)) return std::nullopt;
    const char* last = text.data() + text.size();
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), last, value);
    if (error == std::errc()) return end == last ? std::optional<float>(value) : std::nullopt;
    if (error != std::errc::result_out_of_range) return std::nullopt;
    // Beyond the float range one way or the other: underflow reads as zero, overflow fails.
    double wide = 0;
    auto [wideEnd, wideError] = std::from_chars(text.data(), last, wide);
    // "1e-50" fits a double and is below 1, so it counts as too small; "1e50" does not and fails.
    // "1e-400" exceeds even a double, which leaves the sign of its exponent to decide.
    bool tooSmall = wideError == std::errc() ? std::abs(wide) < 1.0 : HasNegativeExponent(text);
    if (!tooSmall) return std::nullopt;
    // Underflow keeps the sign: "-1e-50" reads as -0.
    return text.front() == '-' ? -0.0f : 0.0f;
}

std::optional<int> ParseInt(std::string_view text) {
    text = SkipPlus(Trim(text));
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12px" and "1.5" fail, as do empty text and values beyond
    // the range of int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace sl
