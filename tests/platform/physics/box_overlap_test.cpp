// The quick test for two boxes must agree with the general polytope test, which it stands in for
// in every trigger search: random boxes, turned, sheared, flattened and touching.

#include <gtest/gtest.h>

#include <random>

#include "platform/physics/polytope.h"
#include "platform/physics/world_shape.h"

namespace sl::detail {
namespace {

WorldShape RandomBox(std::mt19937& random) {
    std::uniform_real_distribution<double> place(-2.0, 2.0);
    std::uniform_real_distribution<double> size(0.0, 1.5);
    std::uniform_int_distribution<int> kind(0, 4);
    WorldShape box;
    box.kind = ShapeKind::Box;
    box.center = DVec3(place(random), place(random), place(random));
    box.half = DVec3(size(random), size(random), size(random));
    switch (kind(random)) {
        case 0:  // axis-aligned, as most level geometry is
            box.basis = DMat3(1);
            break;
        case 1:  // flattened along one axis
            box.basis = DMat3(1);
            box.basis[1] = DVec3(0);
            break;
        default: {  // turned and sheared by a parent's uneven scale
            for (int c = 0; c < 3; ++c) box.basis[c] = DVec3(place(random), place(random), place(random));
            break;
        }
    }
    return box;
}

TEST(BoxOverlap, AgreesWithThePolytopeTestOnRandomBoxes) {
    std::mt19937 random(7);
    int overlapping = 0;
    for (int i = 0; i < 20000; ++i) {
        const WorldShape a = RandomBox(random);
        const WorldShape b = RandomBox(random);
        SmallPolytope pa, pb;
        BoxPolytope(a, pa);
        BoxPolytope(b, pb);
        const bool expected = PolytopesOverlap(pa.View(), pb.View());
        overlapping += expected;
        ASSERT_EQ(BoxesOverlap(a, b), expected) << "pair " << i;
    }
    // Both answers occur often enough for the agreement to mean something.
    EXPECT_GT(overlapping, 2000);
    EXPECT_LT(overlapping, 18000);
}

TEST(BoxOverlap, FacesThatTouchOverlap) {
    WorldShape a;
    a.kind = ShapeKind::Box;
    a.half = DVec3(1);
    WorldShape b = a;
    b.center = DVec3(2, 0, 0);
    EXPECT_TRUE(BoxesOverlap(a, b));
    b.center = DVec3(2.001, 0, 0);
    EXPECT_FALSE(BoxesOverlap(a, b));
}

}  // namespace
}  // namespace sl::detail
