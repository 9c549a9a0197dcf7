/*
 * Checks that the controller draws the up and right axes of its box as yellow debug lines, both on
 * a direct SetRaysParameters call and within a running frame. Lines picks the segments of one
 * colour out of the current frame's list, and clearing DrawRaycastsGizmos must leave that list
 * empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/render/debug_lines.h"
#include "player/controller_fixture.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

using testing::Contains;
using testing::UnorderedElementsAre;
using Segment = std::pair<Vec3, Vec3>;

class ControllerDebugLinesTest : public test::ControllerFixture {
protected:
    /// This frame's lines of `color`.
    static std::vector<Segment> Lines(const Color& color) {
        std::vector<Segment> out;
        for (const DebugLine& line : DebugLines::ThisFrame()) {
            if (line.color == color) out.emplace_back(line.from, line.to);
        }
        return out;
    }
};

TEST_F(ControllerDebugLinesTest, TheProxyBoxShowsItsUpAndRightAxesWhileTheRaysAreDrawn) {
    StartRig();
    QuilloController& c = MakeWalker("Walker", Vec3(2, 0, 0));  // a unit box from the ground up
    const Color yellow{1, 1, 0, 1};
    DebugLines::SetShown(true);

    c.SetRaysParameters();
    // The unit box at x = 2 spans 1.5 to 2.5 with its centre at height 0.5, which gives both axes.
    EXPECT_THAT(Lines(yellow), UnorderedElementsAre(Segment(Vec3(2, 0, 0), Vec3(2, 1, 0)),
                                                    Segment(Vec3(1.5f, 0.5f, 0), Vec3(2.5f, 0.5f, 0))));

    Frames(1);
    EXPECT_THAT(Lines(yellow), Contains(Segment(Vec3(2, 0, 0), Vec3(2, 1, 0)))) << "drawn in each step";
    c.Parameters().DrawRaycastsGizmos = false;
    Frames(1);
    // The list must be empty in every colour, so the previous frame's lines have to be gone too.
    EXPECT_TRUE(DebugLines::ThisFrame().empty()) << "switched off, the controller draws none of its rays";
}

}  // namespace
}  // namespace sl
