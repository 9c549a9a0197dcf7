/*
 * Follows text from its tagged source to what is drawn: tags are split into coloured spans, spans
 * are broken into lines, and lines become batches of glyphs. The first two steps are tested as
 * plain functions with tables of input and result. The later tests put a Text on the canvas, so
 * the real fonts, the rectangle and the canvas scale all play a part. There, sizes are compared
 * with measured ones or with each other instead of fixed glyph widths.
 */
#include "platform/ui/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/font_library.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_walk.h"
#include "ui_fixture.h"

namespace sl {
namespace {

using test::UiTest;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The colour of text outside the tags. It matches none of the colours named in the cases, so a
// span that wrongly falls back to it is noticed.
constexpr Color kBase{0.1f, 0.2f, 0.3f, 1};
constexpr Color kRed{1, 0, 0, 1};

TEST(RichText, ColourTagsSplitTheTextIntoSpans) {
    struct Case {
        std::string_view text;
        std::vector<TextSpan> spans;
    };
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"a<color=#FF0000>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
        {"<color=red>x<color=#00FF0080>y</color>z</color>",
         {{"x", kRed}, {"y", Color(0, 1, 0, 128.0f / 255)}, {"z", kRed}}},
        {"<color=\"#FF0000\">中文</color>", {{"中文", kRed}}},
        // Anything that is not a colour tag stays text, and so do closings with nothing open.
        {"<b>x</b> <color=nope>y</color> 1<2", {{"<b>x</b> <color=nope>y</color> 1<2", kBase}}},
        {"<color=red>open", {{"open", kRed}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TextSpan> spans = ParseRichText(c.text, kBase);
        // The counts must match before the loop, which uses one index for both lists.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            // Colours are compared with a small tolerance, since a hex pair such as 80 becomes the
            // fraction 128 / 255.
            Vec4 got = spans[i].color.ToVec4(), want = c.spans[i].color.ToVec4();
            EXPECT_LT(glm::distance(got, want), 1e-3f) << i;
        }
    }
}

std::vector<std::string> Break(std::string_view text, float width) {
    // Ten pixels a character, whatever it is, so the breaks are easy to tell.
    auto mono = [](std::string_view s) {
        float n = 0;
        // NextCodePoint moves `i` past one whole character, which is why the loop has no step of
        // its own. "中文" measures 20, although it takes six bytes.
        for (std::size_t i = 0; i < s.size();) {
            NextCodePoint(s, i);
            n += 10;
        }
        return n;
    };
    std::vector<std::string> out;
    for (const TextLine& line : BreakLines({{std::string(text), kBase}}, width, mono))
        out.push_back(line.Plain());
    return out;
}

TEST(LineBreaking, WrapsAtSpacesOrBetweenCjkCharactersKeepingPunctuationInPlace) {
    struct Case {
        std::string_view text;
        float width;
        std::vector<std::string> lines;
    };
    // A line may fill the width exactly: "alpha beta" is 10 characters, 100 wide. Spaces at a wrap
    // vanish, even two of them, while a word too long for a line is cut where it must be. Width 0
    // means no wrapping, so only newlines break, and one at the end leaves an empty last line. An
    // opening bracket never ends a line: in the 40 wide case 「 would fit as the fourth character
    // but goes down with what it opens.
    const Case cases[] = {
        {"alpha beta gamma", 100, {"alpha beta", "gamma"}},
        {"alpha  beta", 60, {"alpha", "beta"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"one\ntwo\n", 0, {"one", "two", ""}},
        {"一二三四五六七", 30, {"一二三", "四五六", "七"}},
        // A comma never starts a line: the character before it comes down with it.
        {"一二三四五，六七八", 50, {"一二三四", "五，六七八"}},
        {"一二三「四五」", 40, {"一二三", "「四五」"}},
        {"Hello世界", 50, {"Hello", "世界"}},
        {"wide", 0, {"wide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THAT(Break(c.text, c.width), ElementsAreArray(c.lines));
    }
}

TEST_F(UiTest, ChineseTextWrapsInsideItsRectangleWithTheSystemFont) {
    auto& text = Place("Text", {0, 0, 200, 400}).AddComponent<Text>();
    text.FontSize = 20;
    const std::string sentence = "这是一个很长的中文句子，用来测试自动换行是否正确。Mixed words too.";
    text.SetText(sentence);
    float glyph = FontLibrary::Get().Width("", 20, "中");
    ASSERT_GT(glyph, 10) << "the CJK font measures Chinese without a window";
    std::vector<TextLine> lines = text.Lines();
    ASSERT_GT(lines.size(), 3u);
    std::string joined;
    for (const TextLine& line : lines) {
        EXPECT_LE(line.width, 200) << line.Plain();
        EXPECT_FALSE(line.Plain().starts_with("，") || line.Plain().starts_with("。")) << line.Plain();
        joined += line.Plain();
    }
    // Wrapping drops spaces at the line ends, so they are taken out of both texts before
    // comparing. Any other lost or doubled character still shows.
    auto withoutSpaces = [](std::string s) {
        std::erase(s, ' ');
        return s;
    };
    EXPECT_EQ(withoutSpaces(joined), withoutSpaces(sentence)) << "nothing but spaces where it wraps is lost";
}

TEST_F(UiTest, TextDrawsOneRunPerColourAndOnlyTheLinesThatFit) {
    canvas->ReferenceResolution = {640, 360};  // two pixels a unit
    auto& text = Place("Text", {10, 10, 300, 20}).AddComponent<Text>();
    text.SetColor(Color(1, 1, 1, 1));
    text.FontSize = 12;
    text.SetText("A<color=#00FF00>B</color>\nsecond line");
    UiDrawList list;
    BuildDrawList(list);
    // "A" and "B" differ in colour and make one batch each. The rectangle is 20 units high, which
    // is 40 pixels here.
    ASSERT_EQ(list.Batches().size(), 2u) << "the second line does not fit 20 units";
    std::vector<Color> colors;
    for (const UiBatch& b : list.Batches()) {
        ASSERT_TRUE(b.bitmap);
        colors.push_back(list.Vertices()[b.firstVertex].color);
        // Glyphs are drawn at the canvas's pixel size, one texel a pixel.
        Vec2 extent = list.Vertices()[b.firstVertex + 2].position - list.Vertices()[b.firstVertex].position;
        // Vertices 0 and 2 are opposite corners of a quad, so their difference is its size in
        // pixels. If it differed from the bitmap, the glyphs would be stretched and blurred.
        EXPECT_FLOAT_EQ(extent.x, float(b.bitmap->width));
        EXPECT_FLOAT_EQ(extent.y, float(b.bitmap->height));
    }
    EXPECT_THAT(colors, ElementsAre(Color(1, 1, 1, 1), Color(0, 1, 0, 1)));
    EXPECT_FLOAT_EQ(list.Vertices()[0].position.x, 20) << "left aligned at x 10 units";
}

TEST_F(UiTest, LinesWithNoSpacingAreAllDrawnOnTheFirst) {
    auto& text = Place("Text", {10, 10, 300, 20}).AddComponent<Text>();
    text.LineSpacing = 0;
    text.SetText("one\ntwo\nthree");
    for (float height : {20.0f, 0.0f}) {
        SCOPED_TRACE(height);
        // Both anchors sit at one point, so the size delta is the height itself. A height of 0
        // checks that a line of no height still counts as fitting.
        text.GetComponent<RectTransform>()->SizeDelta.y = height;
        UiDrawList list;
        BuildDrawList(list);
        ASSERT_EQ(list.Batches().size(), 3u) << "lines without height all fit";
        std::vector<float> tops;
        for (const UiBatch& b : list.Batches()) tops.push_back(list.Vertices()[b.firstVertex + 2].position.y);
        // The heights are compared with the first line's own, since the exact place depends on the
        // font.
        EXPECT_THAT(tops, ElementsAre(tops[0], tops[0], tops[0]));
    }
}

}  // namespace
}  // namespace sl
