/*
 * Checks which debug lines the cast helpers leave behind, whatever the casts hit, since the scene
 * is empty. Lines are kept for one frame and only while showing is switched on, so the test steps
 * frames between casts to start from an empty list.
 */
#include "core/qv_debug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/render/debug_lines.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

using testing::UnorderedElementsAreArray;

class QvDebugTest : public test::GameFixture {
protected:
    void SetUp() override {
        WriteScene("Empty", R"({"version": 1, "objects": []})");
        Start("Empty");
        Frames(1);
    }
    /// This frame's lines as start and end points.
    static std::vector<std::pair<Vec3, Vec3>> Lines() {
        std::vector<std::pair<Vec3, Vec3>> out;
        for (const DebugLine& line : DebugLines::ThisFrame()) out.emplace_back(line.from, line.to);
        return out;
    }
};

TEST_F(QvDebugTest, CastsAskedToDrawLeaveTheirRaysAndSweepsForTheFrame) {
    RaycastHit hit;
    std::array<RaycastHit, 4> hits;
    const Color blue{0, 0, 1, 1};
    // Must come before the casts, because nothing is recorded while lines are hidden.
    DebugLines::SetShown(true);

    QvDebug::Raycast3D({1, 2, 3}, {0, 0, 1}, 4, LayerMask::Everything(), hit, blue, true);
    QvDebug::Raycast3DAll({1, 2, 3}, {0, 1, 0}, 4, LayerMask::Everything(), hits, blue, false);
    ASSERT_EQ(DebugLines::ThisFrame().size(), 1u) << "only the cast that asks draws";
    EXPECT_EQ(DebugLines::ThisFrame()[0].color, blue);
    // The end is origin plus direction times distance: z goes from 3 to 3 + 4 = 7.
    EXPECT_EQ(Lines()[0], std::pair(Vec3(1, 2, 3), Vec3(1, 2, 7)));

    Frames(1);
    EXPECT_TRUE(Lines().empty()) << "gone the next frame";
    QvDebug::BoxcastAll({0, 1, 0}, {0.5f, 0.5f, 0.25f}, {1, 0, 0}, 2, LayerMask::Everything(), IdentityQuat(),
                        hits, blue, true);
    // The centre and the four corners of the box's middle plane, each along the sweep.
    std::vector<std::pair<Vec3, Vec3>> sweep;
    // Half extents of 0.5 and 0.25 give corners at x ±0.5 and z ±0.25, while y stays at the
    // centre's 1.
    for (Vec3 start : {Vec3(0, 1, 0), Vec3(0.5f, 1, 0.25f), Vec3(0.5f, 1, -0.25f), Vec3(-0.5f, 1, 0.25f),
                       Vec3(-0.5f, 1, -0.25f)})
        sweep.emplace_back(start, start + Vec3(2, 0, 0));
    // The order of drawing is left open; only the set of five lines counts.
    EXPECT_THAT(Lines(), UnorderedElementsAreArray(sweep));

    // No frame runs after the box sweep, so the empty list below also shows that hiding drops the
    // lines already recorded.
    DebugLines::SetShown(false);
    QvDebug::Boxcast({0, 1, 0}, Vec3(0.5f), {1, 0, 0}, 2, LayerMask::Everything(), IdentityQuat(), hit, blue,
                     true);
    EXPECT_TRUE(Lines().empty()) << "nothing is kept while the lines are hidden";
}

}  // namespace
}  // namespace sl
