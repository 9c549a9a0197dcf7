#include "platform/render/debug_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/scene/scene_object.h"
#include "render_fixture.h"

namespace sl::test {
namespace {

/// Adds its lines in every frame step, as a component casting rays would.
class LinePainter final : public Component {
public:
    std::vector<DebugLine> lines;

private:
    void OnStep() override {
        for (const DebugLine& line : lines) DebugLines::Add(line.from, line.to, line.color);
    }
};

using DebugLinesTest = RenderTest;

/// The greenest of a few rows around the middle, in column `x`.
float GreenNearMiddle(const Image& frame, int x) {
    float green = 0;
    for (int y = RenderTest::kHeight / 2 - 3; y <= RenderTest::kHeight / 2 + 3; ++y)
        green = std::max(green, frame.Pixel(x, y).g);
    return green;
}

TEST_F(DebugLinesTest, TheMainCameraDrawsThisFramesLinesOverItsPictureWhileShown) {
    // The main camera sees the left half, another one (drawn first) the right; both see a red box
    // between them and a green line.
    Camera& main = MakeCamera({0, 0, -5}, {0, 0, 0});
    main.SetRect({0, 0, 0.5f, 1});
    Camera& other = MakeCamera({0, 0, -5}, {0, 0, 0}, "Other");
    other.Object().SetTag("Untagged");
    other.SetRect({0.5f, 0, 0.5f, 1});
    other.SetDepth(-1);
    MakeShape("Cube", {0, 0, -2}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    auto& painter = engine.CreateObject("Painter").AddComponent<LinePainter>();
    painter.lines = {{{-10, 0, 0}, {10, 0, 0}, {0, 1, 0, 1}}};
    constexpr int kMainBox = kWidth / 4, kMainSky = 8;
    constexpr int kOtherBox = kWidth * 3 / 4, kOtherSky = kWidth - 8;

    Image frame = DrawFrame();
    EXPECT_TRUE(DebugLines::ThisFrame().empty()) << "nothing is kept while they are not shown";
    EXPECT_LT(GreenNearMiddle(frame, kMainSky), 0.05f);

    DebugLines::SetShown(true);
    frame = DrawFrame();
    EXPECT_EQ(DebugLines::ThisFrame().size(), 1u);
    EXPECT_GT(GreenNearMiddle(frame, kMainSky), 0.95f);
    EXPECT_GT(GreenNearMiddle(frame, kMainBox), 0.95f) << "over the box that stands in front of it";
    EXPECT_GT(frame.Pixel(kMainBox, kHeight / 2 + 10).r, 0.95f) << "the box is drawn";
    EXPECT_LT(GreenNearMiddle(frame, kOtherSky), 0.05f) << "only the main camera draws them";
    EXPECT_LT(GreenNearMiddle(frame, kOtherBox), 0.05f);

    painter.lines.clear();
    frame = DrawFrame();
    EXPECT_TRUE(DebugLines::ThisFrame().empty());
    EXPECT_LT(GreenNearMiddle(frame, kMainSky), 0.05f) << "a line lasts one frame";
}

}  // namespace
}  // namespace sl::test
