/*
 * Checks a plane held as a unit normal and a distance, where dot(normal, point) + distance is the
 * signed distance of a point. For y = 3 facing up the distance is therefore -3, and a point at y =
 * 5 gives 5 - 3 = 2. Ray hits are tested through both the returned flag and the distance written
 * out.
 */
#include "platform/math/plane.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(Plane, SignedDistanceSideAndClosestPoint) {
    Plane p(Vec3(0, 2, 0), Vec3(0, 3, 0));  // y = 3, facing up; the normal is normalised
    EXPECT_EQ(p.Normal(), axis::kUp);
    EXPECT_EQ(p.Distance(), -3);
    EXPECT_EQ(p.GetDistanceToPoint(Vec3(5, 5, 5)), 2);
    EXPECT_EQ(p.GetDistanceToPoint(Vec3(0, 1, 0)), -2);
    EXPECT_TRUE(p.GetSide(Vec3(0, 4, 0)));
    // A point exactly on the plane is not on its positive side.
    EXPECT_FALSE(p.GetSide(Vec3(0, 3, 0)));
    EXPECT_FALSE(p.GetSide(Vec3(0, 2, 0)));
    EXPECT_EQ(p.ClosestPointOnPlane(Vec3(1, 9, 2)), Vec3(1, 3, 2));

    Plane f = p.Flipped();
    EXPECT_EQ(f.Normal(), -axis::kUp);
    EXPECT_EQ(f.GetDistanceToPoint(Vec3(5, 5, 5)), -2);
    EXPECT_EQ(Plane(axis::kUp, -3.0f).ClosestPointOnPlane(Vec3(0)), Vec3(0, 3, 0));
}

TEST(Plane, FromThreePointsFacesAlongTheirCross) {
    // The edges from the first point are (0,1,0) and (1,0,0); their cross is (0,0,-1), so swapping
    // two points would flip the normal.
    Plane p(Vec3(0, 0, 5), Vec3(0, 1, 5), Vec3(1, 0, 5));
    EXPECT_EQ(p.Normal(), -axis::kForward);
    EXPECT_EQ(p.GetDistanceToPoint(Vec3(0, 0, 0)), 5);
}

struct RaycastCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool hit;
    // Also checked on a miss: negative when the plane lies behind, zero when the ray is parallel.
    float enter;
};

TEST(Plane, RaycastReportsDistanceAheadBehindAndParallel) {
    Plane ground(axis::kUp, Vec3(0));
    const RaycastCase cases[] = {
        {"down onto it", {0, 10, 0}, {0, -1, 0}, true, 10},
        {"slanted, unnormalised", {0, 3, 0}, {0, -2, 2}, true, 3 * std::sqrt(2.0f)},
        {"from below, up", {0, -4, 0}, {0, 1, 0}, true, 4},
        {"pointing away", {0, 10, 0}, {0, 1, 0}, false, -10},
        {"parallel", {0, 10, 0}, {1, 0, 0}, false, 0},
        {"parallel on the plane", {0, 0, 0}, {0, 0, 1}, false, 0},
        {"origin on the plane", {0, 0, 0}, {0, -1, 0}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Matches no expected value, so a Raycast that left it unwritten would fail.
        float enter = 123;
        EXPECT_EQ(ground.Raycast(Ray(c.origin, c.direction), enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }
    float enter = 0;
    Ray ray(Vec3(1, 5, 1), Vec3(0, -1, 1));
    ASSERT_TRUE(ground.Raycast(ray, enter));
    EXPECT_TRUE(ApproxEqual(ray.GetPoint(enter), Vec3(1, 0, 6)));
}

}  // namespace
}  // namespace sl
