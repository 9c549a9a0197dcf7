/*
 * Checks UI geometry as numbers, without reading any pixels. The fill shapes are judged by total
 * area and centre of mass, so any split into triangles passes as long as it covers the right part.
 * The fixture tests build small canvases and compare the vertices, batches and clips of the draw
 * list, and the objects found under a point, with positions worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_image.h"
#include "platform/ui/ui_walk.h"
#include "ui_fixture.h"

namespace sl {
namespace {

using test::UiTest;

// Sums half the cross product of two edges per triangle. Taking the absolute value makes winding
// irrelevant, and overlapping triangles count twice, so an overlap shows up as too much area.
float Area(const std::vector<Vec2>& triangles) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vec2 a = triangles[i + 1] - triangles[i], b = triangles[i + 2] - triangles[i];
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

// Weights each triangle's midpoint by its area, so the result does not depend on how the shape is
// cut. The total area must not be zero, as the last step divides by it; empty shapes are checked
// separately.
Vec2 Centroid(const std::vector<Vec2>& triangles) {
    Vec2 sum{0};
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vec2 a = triangles[i + 1] - triangles[i], b = triangles[i + 2] - triangles[i];
        float t = std::abs(a.x * b.y - a.y * b.x) / 2;
        sum += t * (triangles[i] + triangles[i + 1] + triangles[i + 2]) / 3.0f;
        area += t;
    }
    return sum / area;
}

TEST(FillShape, CoversTheFillAmountFromItsOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 centroid;  // where the filled part lies
    };
    // Shapes lie in the unit square, so their area equals the fill amount. A horizontal 0.3 from
    // origin 0 covers x 0 to 0.3 with its centre at 0.15; from origin 1 it covers 0.7 to 1,
    // centred at 0.85.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {0.15f, 0.5f}},
        {FillMethod::Horizontal, 1, true, 0.3f, {0.85f, 0.5f}},
        {FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.75f}},
        // A quarter clockwise from the top is the top right quadrant.
        {FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}},
        {FillMethod::Radial360, 2, false, 0.25f, {0.25f, 0.75f}},
        // Half clockwise from the bottom is the left half.
        {FillMethod::Radial360, 0, true, 0.5f, {0.25f, 0.5f}},
        // From the bottom left corner, clockwise starts along the left edge: the upper left triangle.
        {FillMethod::Radial90, 0, true, 0.5f, {1 / 3.0f, 2 / 3.0f}},
        {FillMethod::Radial90, 2, false, 0.5f, {1 / 3.0f, 2 / 3.0f}},
        // From the bottom edge's middle, clockwise starts towards the left.
        {FillMethod::Radial180, 0, true, 0.5f, {0.25f, 0.5f}},
        {FillMethod::Radial180, 1, true, 0.5f, {0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " origin " << c.origin << " cw " << c.clockwise);
        std::vector<Vec2> shape = FillShape(c.method, c.origin, c.clockwise, c.amount);
        EXPECT_NEAR(Area(shape), c.amount, 1e-4f);
        Vec2 centroid = Centroid(shape);
        EXPECT_NEAR(centroid.x, c.centroid.x, 0.02f);
        EXPECT_NEAR(centroid.y, c.centroid.y, 0.02f);
    }
    EXPECT_TRUE(FillShape(FillMethod::Radial360, 0, true, 0).empty());
    // A full turn fills the whole square, corners included, so the area is 1 and not that of a
    // circle.
    EXPECT_NEAR(Area(FillShape(FillMethod::Radial360, 3, false, 1)), 1, 1e-4f);
}

TEST_F(UiTest, TheDrawListFollowsHierarchyOrderWithGroupAlphaClipsAndScale) {
    canvas->ReferenceResolution = {640, 360};  // two pixels a unit
    auto& back = Place("Back", {0, 0, 100, 100}).AddComponent<UiImage>();
    back.Sprite = "panel";
    SceneObject& faded = Place("Faded", {10, 10, 50, 50});
    faded.AddComponent<CanvasGroup>().Alpha = 0.5f;
    auto& inner = Place("Inner", {0, 0, 20, 20}, &faded).AddComponent<UiImage>();
    inner.SetColor(Color(1, 0, 0, 0.8f));
    SceneObject& masked = Place("Masked", {200, 0, 40, 40});
    masked.AddComponent<RectMask>();
    auto& clipped = Place("Clipped", {-10, -10, 100, 100}, &masked).AddComponent<UiImage>();
    clipped.Type = ImageType::Filled;
    clipped.SetFillAmount(0.5f);
    // A disabled image must add nothing, which leaves three batches: Back, Inner and Clipped.
    Place("Hidden", {0, 0, 10, 10}).AddComponent<UiImage>().SetEnabled(false);

    UiDrawList list;
    BuildDrawList(list);
    const auto& batches = list.Batches();
    // Stops the test here on a wrong count, since the lines below index the batches directly.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].texture, "panel");
    EXPECT_EQ(list.Vertices()[batches[0].firstVertex + 2].position, Vec2(200, 200));
    EXPECT_FALSE(batches[0].clipped);
    EXPECT_FLOAT_EQ(list.Vertices()[batches[1].firstVertex].color.a, 0.4f) << "its alpha times the group's";
    // Inner sits at the corner of Faded, at 10, 10 units, which is 20, 20 in pixels.
    EXPECT_EQ(list.Vertices()[batches[1].firstVertex].position, Vec2(20, 20));
    ASSERT_TRUE(batches[2].clipped);
    EXPECT_EQ(batches[2].clip, (UiRect{400, 0, 80, 80})) << "the mask's rectangle in pixels";
    EXPECT_EQ(batches[2].vertexCount, 6u) << "half of it, cut along x";
    // Clipped starts at 200 - 10 = 190 units and half its width of 100 is 50, so the cut is at 240
    // units or 480 pixels. The clip rectangle is kept apart and does not trim the vertices.
    EXPECT_FLOAT_EQ(list.Vertices()[batches[2].firstVertex + 1].position.x, (190 + 50) * 2.0f);
}

TEST_F(UiTest, AnObjectsScaleShowsItAndItsChildrenScaledAboutItsPivotAndMovesItsHits) {
    SceneObject& pad = Place("Pad", {100, 100, 100, 100});
    pad.GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
    // With the pivot in the middle, the position names the centre, so 150, 150 keeps the box at
    // 100 to 200.
    pad.GetComponent<RectTransform>()->AnchoredPosition = {150, 150};
    pad.AddComponent<UiImage>();
    Place("Knob", {0, 0, 50, 50}, &pad).AddComponent<UiImage>();
    pad.GetTransform().SetLocalScale({2, 2, 1});

    UiDrawList list;
    BuildDrawList(list);
    ASSERT_EQ(list.Vertices().size(), 12u);
    // Scaling doubles distances from the pivot at 150: the corner at 100 moves to 150 - 2 * 50 =
    // 50, and the one at 200 to 250.
    EXPECT_EQ(list.Vertices()[0].position, Vec2(50, 50));
    EXPECT_EQ(list.Vertices()[2].position, Vec2(250, 250));
    // Index 8 is the third vertex of the second quad, after the six of the pad. The knob's far
    // corner lies on the pivot, so scaling leaves it at 150.
    EXPECT_EQ(list.Vertices()[8].position, Vec2(150, 150))
        << "the child's far corner, from 50 units off the pivot";
    // Shown at 50..250, the knob over it at 50..150.
    EXPECT_EQ(HitObject({200, 200}), &pad);
    // Both boxes contain this point, and the child drawn on top wins.
    EXPECT_EQ(HitObject({60, 60}), pad.FindChild("Knob"));
    EXPECT_EQ(HitObject({40, 40}), nullptr);
    // Scripts press a widget where it shows.
    EXPECT_EQ(WindowPointOf(*pad.FindChild("Knob")), Window({100, 100}));
    EXPECT_EQ(WindowPointOf(engine.CreateObject("Loose")), std::nullopt) << "on no canvas";
}

}  // namespace
}  // namespace sl
