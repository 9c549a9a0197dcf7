/*
 * Parses marked-up UTF-8 into coloured spans, and breaks spans into measured lines. The two passes
 * meet only in the span list, so plain text can skip the first. `BreakLines` flattens the spans
 * into one glyph list, which lets it choose breaks across colour borders, and `LineBuilder`
 * regroups a range of glyphs into coloured runs. Widths come from the caller's function.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace sl {
namespace {

constexpr std::string_view kColorOpen = "<color=";
constexpr std::string_view kColorClose = "</color>";

struct NamedColor {
    std::string_view name;
    Color color;
};
constexpr NamedColor kNamedColors[] = {{"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
                                       {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
                                       {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
                                       {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},
                                       {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                       {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
                                       {"purple", {0.5f, 0, 0.5f, 1}},  {"brown", {0.65f, 0.16f, 0.16f, 1}}};

// Accepts a hex value or a listed name, either one in a matching pair of quotes. Names match
// exactly, so "Red" is not found. No value means the caller keeps the tag as text.
std::optional<Color> ColorValue(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    if (text.starts_with('#')) return Color::FromHex(text);
    for (const NamedColor& named : kNamedColors) {
        if (named.name == text) return named.color;
    }
    return std::nullopt;
}

// Takes whole blocks, which also hold punctuation such as "。" (0x3002). `BreakBefore` therefore
// has to test the punctuation sets before asking this.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

bool Among(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}
// Punctuation that must not begin a line, and that must not end one.
constexpr std::u32string_view kNoLineStart = U"，。、；：？！）」』】》〉”’…·—～%,.;:!?)]}";
constexpr std::u32string_view kNoLineEnd = U"（「『【《〈“‘([{";

// One decoded code point and where its bytes lie. Offsets rather than copies are held, so the
// spans must stay unchanged while glyphs are in use.
struct Glyph {
    std::size_t begin = 0;  // bytes into the span's text
    std::size_t end = 0;
    std::size_t span = 0;
    char32_t code = 0;
};

// The space rule comes first: after a space a line may break even before closing punctuation, but
// only after the last space of a row of them. "你好" may break in the middle, "ab" and "好。" may not.
bool BreakBefore(const Glyph& prev, const Glyph& next) {
    if (prev.code == ' ') return next.code != ' ';
    if (Among(next.code, kNoLineStart) || Among(prev.code, kNoLineEnd)) return false;
    return IsCjk(prev.code) || IsCjk(next.code);
}

// Holds references only, so the spans and the width function must outlive it.
class LineBuilder {
public:
    LineBuilder(const std::vector<TextSpan>& spans, const TextWidth& width) : spans_(spans), width_(width) {}

    /// The glyphs [from, to) as a line, trailing spaces dropped.
    TextLine Make(const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to) const {
        while (to > from && glyphs[to - 1].code == ' ') --to;
        TextLine line;
        for (std::size_t i = from; i < to; ++i) {
            const Glyph& g = glyphs[i];
            std::string_view piece = std::string_view(spans_[g.span].text).substr(g.begin, g.end - g.begin);
            // A run ends only where the colour changes, so neighbouring spans of one colour become
            // one run.
            if (line.runs.empty() || line.runs.back().color != spans_[g.span].color)
                line.runs.push_back({std::string(), spans_[g.span].color});
            line.runs.back().text += piece;
        }
        // The line is measured as one string, across its colour borders and without the trailing
        // spaces.
        line.width = width_(line.Plain());
        return line;
    }

private:
    const std::vector<TextSpan>& spans_;
    const TextWidth& width_;
};

}  // namespace

std::string TextLine::Plain() const {
    std::string out;
    for (const TextSpan& run : runs) out += run.text;
    return out;
}

// `i` must be below the text's size. A malformed or cut-off sequence advances by a single byte, so
// decoding picks up again at the next byte and every call makes progress.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    constexpr char32_t kReplacement = 0xFFFD;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
        ++i;
        return kReplacement;
    }
    // The mask keeps the payload bits of the lead byte. For E4 BD A0, `extra` is 2 and the mask
    // 0x0F: 4, then 0x13D, then 0x4F60.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return code;
}

std::vector<TextSpan> ParseRichText(std::string_view text, const Color& base) {
    std::vector<TextSpan> spans;
    // The top is the current colour. The base at the bottom is never popped, so `back()` is valid
    // and a closing tag with nothing open stays text.
    std::vector<Color> stack{base};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!spans.empty() && spans.back().color == stack.back())
            spans.back().text += piece;
        else
            spans.push_back({std::string(piece), stack.back()});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t tag = text.find('<', i);
        if (tag == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, tag - i));
        std::string_view rest = text.substr(tag);
        std::size_t close = rest.find('>');
        if (rest.starts_with(kColorOpen) && close != std::string_view::npos) {
            if (auto color = ColorValue(rest.substr(kColorOpen.size(), close - kColorOpen.size()))) {
                stack.push_back(*color);
                i = tag + close + 1;
                continue;
            }
        } else if (rest.starts_with(kColorClose) && stack.size() > 1) {
            stack.pop_back();
            i = tag + kColorClose.size();
            continue;
        }
        // Reached by any "<" that is not a usable tag, including a colour that is unknown or lacks
        // its ">". Only the "<" is consumed, so tags further on are still found.
        append("<");
        i = tag + 1;
    }
    return spans;
}

// Fills each line greedily, then cuts at the last allowed break. Empty text gives one empty line,
// and a final line feed adds an empty line after it.
std::vector<TextLine> BreakLines(const std::vector<TextSpan>& spans, float maxWidth, const TextWidth& width) {
    std::vector<Glyph> glyphs;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        std::string_view text = spans[s].text;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t begin = i;
            char32_t code = NextCodePoint(text, i);
            glyphs.push_back({begin, i, s, code});
        }
    }
    LineBuilder builder(spans, width);
    std::vector<TextLine> lines;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;  // a glyph index the line may end before; 0: none yet
    bool wrappedAtEnd = false;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].code == '\n') {
            lines.push_back(builder.Make(glyphs, lineStart, i));
            lineStart = i + 1;
            lastBreak = 0;
            continue;
        }
        if (i > lineStart && BreakBefore(glyphs[i - 1], glyphs[i])) lastBreak = i;
        // Spaces never cause a wrap, since they are dropped at a line's end. The first glyph is
        // kept however wide it is; otherwise a narrow width would never advance.
        if (maxWidth <= 0 || glyphs[i].code == ' ' || i == lineStart) continue;
        if (builder.Make(glyphs, lineStart, i + 1).width <= maxWidth) continue;
        // With room for 3 characters of width 1, "ab cd" overflows at "c" and breaks before it,
        // giving "ab" and "cd". "abcd" has no break and is cut before "d".
        std::size_t end = lastBreak > lineStart ? lastBreak : i;
        lines.push_back(builder.Make(glyphs, lineStart, end));
        lineStart = end;
        while (lineStart < glyphs.size() && glyphs[lineStart].code == ' ') ++lineStart;
        lastBreak = 0;
        wrappedAtEnd = lineStart == glyphs.size();
        // Cannot underflow: the line just cut held at least one glyph, so `lineStart` is 1 or
        // more.
        i = lineStart - 1;  // the loop's step brings it back to the line's first glyph
    }
    if (!wrappedAtEnd) lines.push_back(builder.Make(glyphs, lineStart, glyphs.size()));
    return lines;
}

}  // namespace sl
