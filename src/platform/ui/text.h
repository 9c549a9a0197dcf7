#pragma once
/// A UTF-8 text in its rectangle: wrapped or overflowing, aligned on both axes, with `<color=...>`
/// spans when rich text is on. Glyphs are laid out at the canvas's pixel size, so text stays sharp
/// at any window size.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace sl {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<std::string_view, TextAnchor> kNames[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};
template <>
struct EnumNames<HorizontalWrap> {
    static constexpr std::pair<std::string_view, HorizontalWrap> kNames[] = {
        {"Wrap", HorizontalWrap::Wrap}, {"Overflow", HorizontalWrap::Overflow}};
};
template <>
struct EnumNames<VerticalWrap> {
    static constexpr std::pair<std::string_view, VerticalWrap> kNames[] = {
        {"Truncate", VerticalWrap::Truncate}, {"Overflow", VerticalWrap::Overflow}};
};

class Text final : public Graphic {
public:
    /// A font family known to the system; empty takes the CJK-capable default.
    std::string Font;
    int FontSize = 14;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    HorizontalWrap HorizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap VerticalOverflow = VerticalWrap::Truncate;
    float LineSpacing = 1;
    bool RichText = true;

    static void Describe(TypeInfo<Text>& type) {
        type.Base<Graphic>()
            .Property("text", &Text::GetText, &Text::SetText)
            .Field("font", &Text::Font)
            .Field("fontSize", &Text::FontSize)
            .Field("alignment", &Text::Alignment)
            .Field("horizontalOverflow", &Text::HorizontalOverflow)
            .Field("verticalOverflow", &Text::VerticalOverflow)
            .Field("lineSpacing", &Text::LineSpacing)
            .Field("richText", &Text::RichText);
    }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    /// The lines as they are drawn at `scale` pixels per canvas unit; widths in canvas units.
    std::vector<TextLine> Lines(float scale = 1) const;
    /// Height of one line in canvas units.
    float LineHeight(float scale = 1) const;
    /// The size it asks of a layout: its widest line unwrapped, and the height of its lines as
    /// wrapped at its width now.
    Vec2 PreferredSize() const;

    /// A blinking caret before the `index`-th character (an input field being edited); -1 hides it.
    void SetCaret(int index) { caret_ = index; }
    int Caret() const { return caret_; }

    void Populate(UiDrawList& list, const UiDrawContext& context) override;

private:
    /// Seconds the caret shows, then hides.
    static constexpr double kCaretBlink = 0.5;
    /// Its width in pixels.
    static constexpr float kCaretWidth = 2;

    void AddCaret(UiDrawList& list, const UiDrawContext& context, const std::vector<TextLine>& lines,
                  const std::vector<float>& lineStarts, float top, float lineHeight);

    struct Cached {
        std::string text;
        int pixelSize = 0;
        std::shared_ptr<const UiBitmap> bitmap;
    };
    int PixelSize(float scale) const;
    std::shared_ptr<const UiBitmap> Bitmap(const std::string& text, int pixelSize);

    /// The last layout, kept while nothing it depends on changes.
    struct Layout {
        std::string text;
        std::string font;
        int pixelSize = 0;
        float maxWidth = 0;
        bool rich = false;
        Color color;
        std::vector<TextLine> lines;  // widths in pixels
    };

    std::string text_;
    int caret_ = -1;
    mutable Layout layout_;
    std::vector<Cached> cache_;  // the runs of the last frame drawn
    std::vector<Cached> drawn_;
};

}  // namespace sl
