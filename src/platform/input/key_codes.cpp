#include "platform/input/key_codes.h"

#include <array>

namespace sl {
namespace {

/// Keys without a character carry their scan code with this bit set.
constexpr int kScancodeBit = 1 << 30;
constexpr int Scan(int scancode) {
    return scancode | kScancodeBit;
}

struct NamedKey {
    std::string_view name;
    int code;
};

constexpr std::array<NamedKey, 40> kSpecialKeys{{
    {"Return", '\r'},
    {"Escape", 27},
    {"Backspace", '\b'},
    {"Tab", '\t'},
    {"Space", ' '},
    {"Delete", 127},
    {"CapsLock", Scan(57)},
    {"F1", Scan(58)},
    {"F2", Scan(59)},
    {"F3", Scan(60)},
    {"F4", Scan(61)},
    {"F5", Scan(62)},
    {"F6", Scan(63)},
    {"F7", Scan(64)},
    {"F8", Scan(65)},
    {"F9", Scan(66)},
    {"F10", Scan(67)},
    {"F11", Scan(68)},
    {"F12", Scan(69)},
    {"PrintScreen", Scan(70)},
    {"ScrollLock", Scan(71)},
    {"Pause", Scan(72)},
    {"Insert", Scan(73)},
    {"Home", Scan(74)},
    {"PageUp", Scan(75)},
    {"End", Scan(77)},
    {"PageDown", Scan(78)},
    {"Right", Scan(79)},
    {"Left", Scan(80)},
    {"Down", Scan(81)},
    {"Up", Scan(82)},
    {"Left Ctrl", Scan(224)},
    {"Left Shift", Scan(225)},
    {"Left Alt", Scan(226)},
    {"Left GUI", Scan(227)},
    {"Right Ctrl", Scan(228)},
    {"Right Shift", Scan(229)},
    {"Right Alt", Scan(230)},
    {"Right GUI", Scan(231)},
    {"Menu", Scan(118)},
}};

/// Printable keys are named by their character; letters by the capital.
constexpr std::string_view kCharacterKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=[]\\;',./`";

constexpr std::array<std::string_view, 15> kPadButtons{"A",
                                                       "B",
                                                       "X",
                                                       "Y",
                                                       "Back",
                                                       "Guide",
                                                       "Start",
                                                       "LeftStick",
                                                       "RightStick",
                                                       "LeftShoulder",
                                                       "RightShoulder",
                                                       "DPadUp",
                                                       "DPadDown",
                                                       "DPadLeft",
                                                       "DPadRight"};

constexpr std::array<std::string_view, 6> kPadAxes{"LeftX",  "LeftY",       "RightX",
                                                   "RightY", "LeftTrigger", "RightTrigger"};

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

template <std::size_t N>
std::optional<std::string_view> FindName(const std::array<std::string_view, N>& names,
                                         std::string_view name) {
    for (std::string_view known : names) {
        if (SameIgnoringCase(known, name)) return known;
    }
    return std::nullopt;
}

}  // namespace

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
    if (code <= 0 || code >= 128 || (code >= 'A' && code <= 'Z')) return {};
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
