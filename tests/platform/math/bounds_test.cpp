/*
 * Checks the axis-aligned box type: the empty box, growing by points and boxes, containment and
 * overlap, and transforming by a matrix. A box is built from a centre and a full size, so
 * Bounds(Vec3(0), Vec3(2)) reaches from -1 to 1. The default box is empty, which differs from a
 * box of size zero around a point.
 */
#include "platform/math/bounds.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/rotation.h"

namespace sl {
namespace {

TEST(Bounds, EmptyHoldsNothingAndIsReplacedByTheFirstEncapsulate) {
    Bounds b;
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.Size(), Vec3(0));
    EXPECT_FALSE(b.Contains(Vec3(0)));
    EXPECT_FALSE(b.Intersects(Bounds(Vec3(0), Vec3(10))));
    EXPECT_FALSE(Bounds(Vec3(0), Vec3(10)).Intersects(b));

    // Adding an empty box changes nothing, whether the target is empty, as here, or already holds
    // something, as c does below.
    b.Encapsulate(Bounds());
    EXPECT_TRUE(b.IsEmpty());

    // The origin is not swallowed into the result.
    b.Encapsulate(Vec3(5, 5, 5));
    EXPECT_FALSE(b.IsEmpty());
    EXPECT_EQ(b.Min(), Vec3(5));
    EXPECT_EQ(b.Size(), Vec3(0));
    b.Encapsulate(Vec3(7, 3, 5));
    EXPECT_EQ(b.Min(), Vec3(5, 3, 5));
    EXPECT_EQ(b.Max(), Vec3(7, 5, 5));

    Bounds c;
    c.Encapsulate(Bounds(Vec3(10, 0, 0), Vec3(2)));
    EXPECT_EQ(c, Bounds(Vec3(10, 0, 0), Vec3(2)));
    c.Encapsulate(Bounds());
    EXPECT_EQ(c, Bounds(Vec3(10, 0, 0), Vec3(2)));
    // c spans (9, -1, -1) to (11, 1, 1) and b spans (5, 3, 5) to (7, 5, 5). The result takes the
    // smaller minimum and the larger maximum on each axis.
    c.Encapsulate(b);
    EXPECT_EQ(c.Min(), Vec3(5, -1, -1));
    EXPECT_EQ(c.Max(), Vec3(11, 5, 5));
}

TEST(Bounds, ContainsIntersectsAndClosestPointCountTheSurface) {
    Bounds b(Vec3(0, 1, 20), Vec3(2, 2, 2));
    EXPECT_EQ(b.Min(), Vec3(-1, 0, 19));
    EXPECT_EQ(b.Extents(), Vec3(1));
    EXPECT_TRUE(b.Contains(Vec3(1, 2, 21)));
    EXPECT_FALSE(b.Contains(Vec3(1.001f, 1, 20)));

    EXPECT_TRUE(b.Intersects(Bounds(Vec3(2, 1, 20), Vec3(2))));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds(Vec3(2.01f, 1, 20), Vec3(2))));
    EXPECT_TRUE(b.Intersects(Bounds(Vec3(0, 1, 20), Vec3(0.1f))));  // inside

    EXPECT_EQ(b.ClosestPoint(Vec3(0.5f, 1, 20)), Vec3(0.5f, 1, 20));
    // Each coordinate is clamped on its own: 5 drops to 1, -5 rises to 0, and 20 is already within
    // range.
    EXPECT_EQ(b.ClosestPoint(Vec3(5, -5, 20)), Vec3(1, 0, 20));

    // Swapped corners are put in order: x from 3 to 1 becomes centre 2, size 2. Negative sizes are
    // likewise made positive in the next check.
    EXPECT_EQ(Bounds::FromMinMax(Vec3(3, 0, 0), Vec3(1, 2, 2)), Bounds(Vec3(2, 1, 1), Vec3(2)));
    EXPECT_EQ(Bounds(Vec3(0), Vec3(-2, 2, -4)).Extents(), Vec3(1, 1, 2));
}

TEST(Bounds, TransformedUnderMirrorAndRotationStaysAValidBox) {
    Bounds local(Vec3(1, 0, 0), Vec3(2, 4, 6));
    // The scale applies before the move, so the centre's x goes from 1 to -1 and then to 9. The
    // extents (1, 2, 3) become (1, 4, 3), with the minus sign dropped.
    Mat4 mirror = glm::translate(Mat4(1), Vec3(10, 0, 0)) * glm::scale(Mat4(1), Vec3(-1, 2, 1));
    Bounds world = local.Transformed(mirror);
    EXPECT_EQ(world.Center(), Vec3(9, 0, 0));
    EXPECT_EQ(world.Extents(), Vec3(1, 4, 3));
    EXPECT_EQ(world.Min(), Vec3(8, -4, -3));

    // A yaw of 90 under the mirror swaps x and z extents; none may come out negative.
    Mat4 turned = mirror * glm::mat4_cast(FromEuler({0, 90, 0}));
    // The turn takes the centre (1, 0, 0) to (0, 0, -1), and the mirror then moves it to (10, 0,
    // -1).
    Bounds t = local.Transformed(turned);
    EXPECT_TRUE(ApproxEqual(t.Extents(), Vec3(3, 4, 1)));
    EXPECT_TRUE(ApproxEqual(t.Center(), Vec3(10, 0, -1)));

    // A 45 degree turn grows the box to hold the rotated corners.
    Bounds unit(Vec3(0), Vec3(2));
    Bounds diagonal = unit.Transformed(glm::mat4_cast(FromEuler({0, 45, 0})) * glm::scale(Mat4(1), Vec3(-1)));
    // A half size of 1 turned by 45 degrees reaches cos 45 + sin 45, about 1.414, along x. The
    // height is unaffected by a yaw.
    EXPECT_NEAR(diagonal.Extents().x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(diagonal.Extents().y, 1, 1e-5f);

    // Empty stays empty and does not become a point at the matrix's offset of (10, 0, 0).
    EXPECT_TRUE(Bounds().Transformed(mirror).IsEmpty());
}

}  // namespace
}  // namespace sl
