#pragma once
/// Rich text and line breaking, apart from any font library: spans of one colour parsed from
/// `<color=...>` tags, and lines wrapped at spaces or between CJK characters, keeping closing
/// punctuation off the start of a line and opening punctuation off its end.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace sl {

struct TextSpan {
    std::string text;
    Color color;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

struct TextLine {
    std::vector<TextSpan> runs;
    float width = 0;
    /// The line's text without colours.
    std::string Plain() const;
};

/// Splits `text` at `<color=#RRGGBB>`, `<color=#RRGGBBAA>` or `<color=name>` and `</color>`; tags
/// nest. Anything that is not such a tag stays text. Adjacent spans of one colour are merged.
std::vector<TextSpan> ParseRichText(std::string_view text, const Color& base);

/// Measures a text in pixels; the layout never looks at glyphs.
using TextWidth = std::function<float(std::string_view utf8)>;

/// Breaks spans into lines no wider than `maxWidth` (unbounded when it is not positive). Explicit
/// line feeds always break; a word wider than a line is cut between characters; spaces where a
/// line wraps are dropped.
std::vector<TextLine> BreakLines(const std::vector<TextSpan>& spans, float maxWidth, const TextWidth& width);

/// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

}  // namespace sl
