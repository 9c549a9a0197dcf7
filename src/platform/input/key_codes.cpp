/*
 * Translates between key names and the key numbers the game stores, and normalises pad names.
 * Single printable characters are computed from their character value, while the other keys come
 * from a table searched in both directions. Lookups by name ignore ASCII case and return nothing
 * for an unknown name, leaving the caller to report it. Returned names are views into constants,
 * so they stay valid after the argument is gone.
 */
#include "platform/input/key_codes.h"

#include <array>

namespace sl {
namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

// The size is written out and must grow with the table. A size larger than the list would add
// entries with an empty name and code 0, and an empty name would then match one. Codes are unique
// here, so a number leads back to the name it came from.
constexpr std::array<NamedKey, 67> kSpecialKeys{{
    {"Backspace", 8},     {"Tab", 9},          {"Clear", 12},       {"Return", 13},
    {"Pause", 19},        {"Escape", 27},      {"Space", 32},       {"Delete", 127},
    {"Keypad 0", 256},    {"Keypad 1", 257},   {"Keypad 2", 258},   {"Keypad 3", 259},
    {"Keypad 4", 260},    {"Keypad 5", 261},   {"Keypad 6", 262},   {"Keypad 7", 263},
    {"Keypad 8", 264},    {"Keypad 9", 265},   {"Keypad .", 266},   {"Keypad /", 267},
    {"Keypad *", 268},    {"Keypad -", 269},   {"Keypad +", 270},   {"Keypad Enter", 271},
    {"Keypad =", 272},    {"Up", 273},         {"Down", 274},       {"Right", 275},
    {"Left", 276},        {"Insert", 277},     {"Home", 278},       {"End", 279},
    {"PageUp", 280},      {"PageDown", 281},   {"F1", 282},         {"F2", 283},
    {"F3", 284},          {"F4", 285},         {"F5", 286},         {"F6", 287},
    {"F7", 288},          {"F8", 289},         {"F9", 290},         {"F10", 291},
    {"F11", 292},         {"F12", 293},        {"F13", 294},        {"F14", 295},
    {"F15", 296},         {"NumLock", 300},    {"CapsLock", 301},   {"ScrollLock", 302},
    {"Right Shift", 303}, {"Left Shift", 304}, {"Right Ctrl", 305}, {"Left Ctrl", 306},
    {"Right Alt", 307},   {"Left Alt", 308},   {"Right Meta", 309}, {"Left Meta", 310},
    {"Left GUI", 311},    {"Right GUI", 312},  {"AltGr", 313},      {"Help", 315},
    {"PrintScreen", 316}, {"SysReq", 317},     {"Menu", 319},
}};

/// Printable keys are named by their character; letters by the capital.
constexpr std::string_view kCharacterKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=[]\\;',./`";

// Converts ASCII letters by hand, so the result doesn't depend on the locale; other bytes pass
// through unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Returns the table's spelling rather than the caller's: "dpadup" gives "DPadUp".
template <std::size_t N>
std::optional<std::string_view> FindName(const std::array<std::string_view, N>& names,
                                         std::string_view name) {
    for (std::string_view known : names) {
        if (SameIgnoringCase(known, name)) return known;
    }
    return std::nullopt;
}

}  // namespace

// Both "A" and "a" give 97, and "5" gives 53. Longer names such as "Keypad 5" go to the table, so
// the keypad keeps numbers of its own.
std::optional<int> KeyCodeOf(std::string_view name) {
    // A character key's number is its character, letters in lower case.
    if (name.size() == 1 && kCharacterKeys.find(Upper(name[0])) != std::string_view::npos)
        return Lower(name[0]);
    for (const NamedKey& key : kSpecialKeys) {
        if (SameIgnoringCase(key.name, name)) return key.code;
    }
    return std::nullopt;
}

std::string_view KeyNameOf(int code) {
    for (const NamedKey& key : kSpecialKeys) {
        if (key.code == code) return key.name;
    }
    // The range is checked before the cast to char, which could otherwise wrap: 353 would become
    // 97 and be named "A". Numbers 65 to 90 have no name because letter keys are numbered by their
    // lower-case character.
    if (code <= 0 || code >= 128 || (code >= 'A' && code <= 'Z')) return {};
    // Letters are listed as capitals, so 97 is raised to 'A' before the search and the result is
    // "A".
    std::size_t at = kCharacterKeys.find(Upper(char(code)));
    return at == std::string_view::npos ? std::string_view{} : kCharacterKeys.substr(at, 1);
}

std::optional<std::string_view> PadButtonName(std::string_view name) {
    return FindName(kPadButtons, name);
}

std::optional<std::string_view> PadAxisName(std::string_view name) {
    return FindName(kPadAxes, name);
}

}  // namespace sl
