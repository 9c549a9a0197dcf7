#pragma once
/// Colours as four floats (red, green, blue, alpha), usually 0 to 1. Level data writes them as hex
/// text "#RRGGBB" or "#RRGGBBAA", or as a list of three or four numbers.

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/types.h"

namespace sl {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}
    explicit constexpr Color(Vec4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    constexpr Vec4 ToVec4() const { return {r, g, b, a}; }
    constexpr Vec3 Rgb() const { return {r, g, b}; }

    /// "#RRGGBB" (opaque) or "#RRGGBBAA"; none for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    /// "#RRGGBBAA", each channel clamped to 0..1 and rounded.
    std::string ToHex() const;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

/// Channel by channel, `t` clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t);

}  // namespace sl
