/*
 * Lays a text out at the canvas's pixel size and emits one quad for each coloured run that has a
 * bitmap, plus the caret. Measuring and line breaking work in pixels; results are divided by the
 * scale to return to canvas units. `Populate` takes its lines from `Lines`, which reuses the last
 * layout, and its bitmaps from `Bitmap`, which reuses those of the previous draw.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect_transform.h"

namespace sl {

int Text::PixelSize(float scale) const {
    return std::max(1, int(std::lround(float(FontSize) * scale)));
}

float Text::LineHeight(float scale) const {
    return FontLibrary::Get().LineHeight(Font, PixelSize(scale)) / scale * LineSpacing;
}

std::vector<TextLine> Text::Lines(float scale) const {
    int pixels = PixelSize(scale);
    // `BreakLines` reads 0 as unbounded, so 0 is passed only for overflowing text.
    float maxWidth = HorizontalOverflow == HorizontalWrap::Wrap ? RectOf(Object()).width * scale : 0;
    // A rectangle too thin for anything would break after every glyph; keep at least a pixel.
    if (HorizontalOverflow == HorizontalWrap::Wrap) maxWidth = std::max(maxWidth, 1.0f);
    Layout& l = layout_;
    // Whatever affects the breaking must be compared here, or a stale layout is returned. Colour
    // counts because the cached runs carry it. Only one layout is kept, so calls that alternate
    // between pixel sizes rebuild it each time.
    if (l.text != text_ || l.font != Font || l.pixelSize != pixels || l.maxWidth != maxWidth ||
        l.rich != RichText || l.color != GetColor()) {
        std::vector<TextSpan> spans =
            RichText ? ParseRichText(text_, GetColor()) : std::vector<TextSpan>{{text_, GetColor()}};
        auto width = [&](std::string_view s) { return FontLibrary::Get().Width(Font, pixels, s); };
        l = {text_, Font, pixels, maxWidth, RichText, GetColor(), BreakLines(spans, maxWidth, width)};
    }
    // Works on a copy: the cached widths must stay in pixels, and dividing them in place would
    // shrink them on every call.
    std::vector<TextLine> lines = l.lines;
    for (TextLine& line : lines) line.width /= scale;
    return lines;
}

// Measures at scale 1, where a pixel equals a canvas unit. A maximum width of 0 leaves only
// explicit line feeds to break lines, so the width does not depend on the current rectangle, while
// the height does.
Vec2 Text::PreferredSize() const {
    std::vector<TextSpan> spans =
        RichText ? ParseRichText(text_, GetColor()) : std::vector<TextSpan>{{text_, GetColor()}};
    auto width = [&](std::string_view s) { return FontLibrary::Get().Width(Font, PixelSize(1), s); };
    float widest = 0;
    for (const TextLine& line : BreakLines(spans, 0, width)) widest = std::max(widest, line.width);
    return {widest, LineHeight() * float(Lines().size())};
}

std::shared_ptr<const UiBitmap> Text::Bitmap(const std::string& text, int pixelSize) {
    // Searches the runs of the previous draw. Found or new, the entry goes into `drawn_`, which is
    // how it survives into the next draw.
    for (const Cached& c : cache_) {
        if (c.pixelSize == pixelSize && c.text == text) {
            drawn_.push_back(c);
            return c.bitmap;
        }
    }
    Cached made{text, pixelSize, FontLibrary::Get().Rasterise(Font, pixelSize, text)};
    drawn_.push_back(made);
    return made.bitmap;
}

void Text::Populate(UiDrawList& list, const UiDrawContext& context) {
    // An empty text still goes on when it has a caret, so an empty field shows one.
    if (text_.empty() && caret_ < 0) return;
    UiRect rect = RectOf(Object());
    float scale = context.scale;
    std::vector<TextLine> lines = Lines(scale);
    float lineHeight = LineHeight(scale);
    // Only whole lines that fit; the first always shows. Lines with no height (a spacing of 0 or
    // less) take no room below the first, so all of them fit.
    if (VerticalOverflow == VerticalWrap::Truncate && lineHeight > 0) {
        // The small addition keeps a line that fits exactly from being lost to float error. A
        // height of 50 with lines of 20 gives 2 lines.
        float fit = std::floor(rect.height / lineHeight + 1e-3f);
        if (float(lines.size()) > fit) lines.resize(std::size_t(std::max(fit, 1.0f)));
    }
    // Relies on `TextAnchor` listing its values row by row, three to a row: `MiddleRight` is 5, so
    // column 2 and row 1.
    int column = int(Alignment) % 3, row = int(Alignment) / 3;
    float total = lineHeight * float(lines.size());
    // Y grows upwards and `top` is the upper edge of the first line. With y 0, height 100 and a
    // total of 40, the three rows give 100, 70 and 40.
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + (rect.height + total) * 0.5f
                           : rect.y + total;
    int pixels = PixelSize(scale);
    drawn_.clear();
    std::vector<float> lineStarts;
    float lineTop = top;
    for (const TextLine& line : lines) {
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                : rect.x + rect.width - line.width;
        // Runs are placed on whole pixels so glyphs are not resampled.
        x = std::round(x * scale) / scale;
        lineStarts.push_back(x);
        // Only the drawn position is rounded; `lineTop` stays exact, so rounding errors do not add
        // up down the lines.
        float snappedTop = std::round(lineTop * scale) / scale;
        for (const TextSpan& run : line.runs) {
            auto bitmap = Bitmap(run.text, pixels);
            if (!bitmap) continue;
            float w = float(bitmap->width) / scale, h = float(bitmap->height) / scale;
            // Span colours replace the base colour; the selectable's tint still applies.
            Color c{run.color.r * Tint.r, run.color.g * Tint.g, run.color.b * Tint.b, run.color.a * Tint.a};
            list.AddQuad(context, {x, snappedTop - h, w, h}, c, {}, bitmap);
            x += FontLibrary::Get().Width(Font, pixels, run.text) / scale;
        }
        lineTop -= lineHeight;
    }
    if (caret_ >= 0) AddCaret(list, context, lines, lineStarts, top, lineHeight);
    // Runs not drawn this time drop out of the cache here; their bitmaps are released at the next
    // `clear`.
    cache_.swap(drawn_);
}

void Text::AddCaret(UiDrawList& list, const UiDrawContext& context, const std::vector<TextLine>& lines,
                    const std::vector<float>& lineStarts, float top, float lineHeight) {
    // Within each full second of unscaled time the caret shows for the first half: at 1.3 it is
    // drawn, at 1.7 it is not.
    if (std::fmod(Time::UnscaledSeconds(), 2 * kCaretBlink) >= kCaretBlink) return;
    float scale = context.scale;
    int pixels = PixelSize(scale);
    // The line holding the caret, counting characters line by line.
    int left = caret_;
    std::size_t row = 0;
    std::string before;
    for (; row < lines.size(); ++row) {
        std::string plain = lines[row].Plain();
        std::size_t i = 0;
        int count = 0;
        // Steps by code points, so `i` stays on a character boundary and `substr` cannot split
        // one.
        while (i < plain.size() && count < left) {
            NextCodePoint(plain, i);
            ++count;
        }
        // An index on a boundary stays at the end of the earlier line, and the last line takes any
        // index past the end. With "abcde" wrapped as "abc" and "de", 3 lands after "c" and 4
        // after "d".
        if (count == left || row + 1 == lines.size()) {
            before = plain.substr(0, i);
            break;
        }
        left -= count;
    }
    UiRect rect = RectOf(Object());
    float x = row < lineStarts.size() ? lineStarts[row] : rect.x;
    x += FontLibrary::Get().Width(Font, pixels, before) / scale;
    float y = top - lineHeight * float(std::min(row, lines.empty() ? 0 : lines.size() - 1));
    list.AddQuad(context, {x, y - lineHeight, kCaretWidth / scale, lineHeight}, DrawColor());
}

}  // namespace sl
