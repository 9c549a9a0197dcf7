/*
 * Checks where rectangles end up, first under anchors alone as the screen changes size, then under
 * row and column groups that place their children. Expected positions are worked out by hand from
 * the sizes, padding and shares set in each test. Groups are laid out by an explicit
 * RefreshLayout() after the setup, so no frame has to run. Rectangles are in canvas units from the
 * bottom left, turned into pixels where two screen sizes are compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/layout_group.h"
#include "platform/ui/ui_walk.h"
#include "ui_fixture.h"

namespace sl {
namespace {

using test::UiTest;

/// A rectangle in window pixels, for comparing what two screen sizes show.
UiRect OnScreen(const Canvas& canvas, const SceneObject& o) {
    UiRect r = RectOf(o);
    float s = canvas.ScaleFactor();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void ExpectRect(const UiRect& actual, const UiRect& expected, std::string_view what) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

TEST_F(UiTest, AnchoredRectanglesFollowTheScreenAt16By9And4By3) {
    canvas->ReferenceResolution = {1920, 1080};
    canvas->Match = 0.5f;
    SceneObject& corner = engine.CreateObject("Corner");
    corner.SetParent(root, false);
    auto& c = corner.AddComponent<RectTransform>();
    // Anchors and pivot all sit at the top right, so the offset of -20 is a margin from that
    // corner. The left edge is then 20 + 200 = 220 units from the right, and the bottom 20 + 100 =
    // 120 from the top.
    c.AnchorMin = c.AnchorMax = c.Pivot = {1, 1};
    c.AnchoredPosition = {-20, -20};
    c.SizeDelta = {200, 100};
    SceneObject& frame = engine.CreateObject("Frame");
    frame.SetParent(root, false);
    auto& f = frame.AddComponent<RectTransform>();
    f.AnchorMin = {0, 0};
    f.AnchorMax = {1, 1};
    f.SetOffsetMin({10, 10});
    f.SetOffsetMax({-10, -10});
    SceneObject& middle = engine.CreateObject("Middle");
    middle.SetParent(&frame, false);
    auto& m = middle.AddComponent<RectTransform>();
    m.SizeDelta = {300, 200};
    // The frame is inset by 10 on every side, so its centre is the centre of the screen. Raised by
    // 50 and 200 high, the rectangle has its bottom at 50 - 100 = -50 units from there.
    m.AnchoredPosition = {0, 50};

    struct Case {
        int width, height;
        float scale;  // pixels per canvas unit: the geometric mean of the two axis scales
    };
    for (Case k :
         {Case{1280, 720, 1280.0f / 1920}, Case{1024, 768, std::sqrt(1024.0f / 1920 * 768.0f / 1080)}}) {
        // For 1024 by 768 the axis scales are 0.533 and 0.711, and their geometric mean is about
        // 0.616. For 1280 by 720 both are 0.667, so the mean changes nothing.
        Screen::SetSize(k.width, k.height);
        SCOPED_TRACE(k.width);
        float s = k.scale;
        ASSERT_NEAR(canvas->ScaleFactor(), s, 1e-5f);
        float w = float(k.width), h = float(k.height);
        ExpectRect(OnScreen(*canvas, corner), {w - 220 * s, h - 120 * s, 200 * s, 100 * s},
                   "top right corner");
        ExpectRect(OnScreen(*canvas, frame), {10 * s, 10 * s, w - 20 * s, h - 20 * s}, "stretched frame");
        ExpectRect(OnScreen(*canvas, middle), {w / 2 - 150 * s, h / 2 + (50 - 100) * s, 300 * s, 200 * s},
                   "centred in the frame");
    }
    // The offsets belong to the anchors, not to the screen, so they read back as set after both
    // sizes.
    EXPECT_NEAR(f.OffsetMin().x, 10, 1e-5f);
    EXPECT_NEAR(f.OffsetMax().y, -10, 1e-5f);

    // Matching the width alone keeps the reference width at any height.
    canvas->Match = 0;
    // The screen is still 1024 by 768. The scale is 1024 / 1920, so the canvas is 1920 wide and
    // 768 * 1920 / 1024 = 1440 high.
    EXPECT_NEAR(canvas->CanvasRect().width, 1920, 1e-3f);
    EXPECT_NEAR(canvas->CanvasRect().height, 1920.0f * 768 / 1024, 1e-3f);
}

class LayoutTest : public UiTest {
protected:
    // Spans x 100 to 500 and y 100 to 400. It can be placed here because the base fixture has
    // already made the canvas root by the time this member is set up.
    SceneObject& group = Place("Group", {100, 100, 400, 300});

    std::vector<RectTransform*> Children(int count, Vec2 size) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(Place("Item" + std::to_string(i), {0, 0, size.x, size.y}, &group)
                              .GetComponent<RectTransform>());
        }
        return out;
    }
};

TEST_F(LayoutTest, ARowPlacesChildrenAfterEachOtherInsideItsPadding) {
    auto& row = group.AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom, as the inner box below shows: 100 + 10 and 500 - 20
    // across, 100 + 40 and 400 - 30 upwards.
    row.Pad = {10, 20, 30, 40};
    row.Spacing = 5;
    // With expansion off, the spare 210 units stay outside the items, and the alignment puts half
    // on each side. The items start at x 215, 270 and 325, and at y 225.
    row.ChildForceExpandWidth = row.ChildForceExpandHeight = false;
    row.ChildAlignment = TextAnchor::MiddleCenter;
    auto items = Children(3, {50, 60});
    // Hidden children and ignored ones take no room.
    Place("Hidden", {0, 0, 50, 50}, &group).SetActive(false);
    Place("Ignored", {0, 0, 50, 50}, &group).AddComponent<LayoutElement>().IgnoreLayout = true;
    RefreshLayout();
    // Inner box: x 110..480 (370 wide), y 140..370 (230 high). Used: 3 * 50 + 2 * 5 = 160.
    float left = 110 + (370 - 160) / 2.0f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectRect(items[i]->Rect(), {left + float(i) * 55, 140 + (230 - 60) / 2.0f, 50, 60}, "row item");
    }
}

TEST_F(LayoutTest, AColumnSharesSpareRoomByFlexibilityWhenItControlsSizes) {
    auto& column = group.AddComponent<VerticalLayoutGroup>();
    column.Spacing = 10;
    // The group now decides both sizes, so the 80 by 40 the items are created with has no effect
    // on the result.
    column.ChildControlWidth = column.ChildControlHeight = true;
    column.ChildForceExpandWidth = true;
    column.ChildForceExpandHeight = false;
    auto items = Children(3, {80, 40});
    auto& fixed = items[0]->Object().AddComponent<LayoutElement>();
    fixed.PreferredHeight = 50;
    items[1]->Object().AddComponent<LayoutElement>().FlexibleHeight = 1;
    auto& twice = items[2]->Object().AddComponent<LayoutElement>();
    twice.PreferredHeight = 20;
    // Flexible room comes on top of the preferred height: 20 + 210 * 2 / 3 = 160.
    twice.FlexibleHeight = 2;
    RefreshLayout();
    // 300 high: 50 + 0 (a plain rectangle asks for nothing) + 20 + 2 * 10 = 90 used; the spare 210
    // goes 1 : 2 to the flexible ones.
    ExpectRect(items[0]->Rect(), {100, 400 - 50, 400, 50}, "preferred height, full width");
    ExpectRect(items[1]->Rect(), {100, 400 - 50 - 10 - 70, 400, 70}, "one share");
    ExpectRect(items[2]->Rect(), {100, 100, 400, 20 + 140}, "two shares, down to the bottom");
    // Laying out again changes nothing.
    UiRect before = items[1]->Rect();
    // The first pass wrote new sizes into the children. A second one must not take those as wishes
    // and drift away from the first result.
    RefreshLayout();
    ExpectRect(items[1]->Rect(), before, "stable");
}

TEST_F(LayoutTest, ControlledSizesShrinkTowardsTheirMinimumsWhenShortOfRoom) {
    auto& row = group.AddComponent<HorizontalLayoutGroup>();
    row.ChildControlWidth = true;
    row.ChildForceExpandWidth = false;
    auto items = Children(2, {10, 10});
    for (RectTransform* item : items) {
        auto& e = item->Object().AddComponent<LayoutElement>();
        e.MinWidth = 100;
        e.PreferredWidth = 300;
    }
    // Each item gets its minimum plus the same part of the way to its preferred width: (400 - 200)
    // / (600 - 200) = 0.5, so 100 + 0.5 * 200 = 200. The second item starts at 100 + 200 = 300.
    RefreshLayout();
    // 400 wide: minimums 200, preferred 600, so each gets halfway.
    EXPECT_NEAR(items[0]->Rect().width, 200, 1e-3f);
    EXPECT_NEAR(items[1]->Rect().x, 300, 1e-3f);
}

}  // namespace
}  // namespace sl
