#pragma once
/// Key and pad names. Key numbers are the ones level data and dialogue files store: a printable
/// key is its character (letters in lower case), Return 13, Space 32, keypad Enter 271, the
/// arrows 273 to 276; the window layer translates its own codes to these.

#include <array>
#include <optional>
#include <string_view>

namespace sl {

/// The key number of a key name ("Right", "A", "Space", "Left Ctrl"), ignoring case.
std::optional<int> KeyCodeOf(std::string_view name);
/// The name of a key number; empty for a number without a name.
std::string_view KeyNameOf(int code);

/// Pad buttons and axes in the order controllers number them.
inline constexpr std::array<std::string_view, 15> kPadButtons{"A",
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
inline constexpr std::array<std::string_view, 6> kPadAxes{"LeftX",  "LeftY",       "RightX",
                                                          "RightY", "LeftTrigger", "RightTrigger"};

/// The canonical spelling of a pad button name ("A", "Start", "DPadUp"), ignoring case.
std::optional<std::string_view> PadButtonName(std::string_view name);
/// The canonical spelling of a pad axis name ("LeftX", "RightTrigger"), ignoring case.
std::optional<std::string_view> PadAxisName(std::string_view name);

}  // namespace sl
