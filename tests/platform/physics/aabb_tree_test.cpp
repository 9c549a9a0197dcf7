// The tree keeps its boxes in single precision: they must still hold the double boxes they stand
// for, far from the origin where single precision is coarse, or searches and casts miss colliders.

#include "platform/physics/aabb_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sl::detail {
namespace {

TEST(AabbTreeTest, BoxesFarOutHoldWhatTheyStandFor) {
    // Single-precision numbers lie 2 apart here; the box is a hundredth wide.
    constexpr double kFar = 16777216.5;
    struct Case {
        const char* what;
        DAabb box;
    };
    const std::vector<Case> cases = {
        {"far along x", {{kFar, 0, 0}, {kFar + 0.01, 1, 1}}},
        {"far below on y", {{0, -kFar - 0.01, 0}, {1, -kFar, 1}}},
        {"near the origin", {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}}},
    };
    AabbTree tree;
    std::vector<int> leaves;
    for (std::size_t i = 0; i < cases.size(); ++i) leaves.push_back(tree.Insert(cases[i].box, int(i)));

    std::vector<int> stack;
    std::vector<AabbTree::RayStep> rayStack;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const DAabb& box = cases[i].box;
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(tree.FatBox(leaves[i]).Contains(box));

        std::vector<int> found;
        tree.QueryBox(box, stack, [&](int item) { found.push_back(item); });
        EXPECT_NE(std::find(found.begin(), found.end(), int(i)), found.end());

        // A ray along z through the box's middle.
        const DVec3 middle = (box.min + box.max) * 0.5;
        const DRay ray(DVec3(middle.x, middle.y, box.min.z - 5), DVec3(0, 0, 1));
        found.clear();
        tree.QueryRay(ray, 10, DVec3(0), AabbTree::kAllLayers, rayStack,
                      [&](int item, double&) { found.push_back(item); });
        EXPECT_NE(std::find(found.begin(), found.end(), int(i)), found.end());
    }
}

}  // namespace
}  // namespace sl::detail
