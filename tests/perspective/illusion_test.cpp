// The illusion end to end: a platform that only looks joined to the one the player stands on
// is joined at the player's depth, from whichever of the four directions the camera looks, and
// not from a view in which it does not look joined. Visibility comes from the volume's contacts.

#include <gtest/gtest.h>

#include <array>

#include "perspective/pseudo_perspective.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "projection_fixture.h"

namespace sl {
namespace {

class IllusionTest : public test::ProjectionFixture {
protected:
    /// Does a short ray straight down at `point` meet the player's proxy on `platform`?
    bool StandsOnProxyOf(Vec3 point, const SceneObject& platform) {
        std::array<RaycastHit, 16> hits;
        const int count = Physics::RaycastAll(Ray(point + Vec3(0, 0.5f, 0), -axis::kUp), hits, 1);
        for (int i = 0; i < count; ++i) {
            const SceneObject& o = hits[i].collider->Object();
            if (o.Parent() == &platform && o.CompareTag("PlayerColliderProxy")) return true;
        }
        return false;
    }
};

class IllusionFromEveryDirection : public IllusionTest, public testing::WithParamInterface<float> {};

TEST_P(IllusionFromEveryDirection, AFarPlatformThatLooksJoinedCarriesThePlayerOnlyFromThatView) {
    {
        const float yaw = GetParam();
        const Quat turn = FromEuler(Vec3(0, yaw, 0));
        const Vec3 forward = Rotate(turn, axis::kForward);
        const Vec3 right = Rotate(turn, axis::kRight);
        const Vec3 player = Vec3(5, 0, -3);
        const Vec3 camera = player - 10.0f * forward;
        StartRig(camera, yaw, true);
        MakePlayer(player);
        // The player stands on a ledge 2 wide; a second ledge lies twice as far away, beside it
        // on screen: 2 to 4 to the right of the view line, where the first ends at 1 at half the depth.
        SceneObject& near = MakeBox("Near", "Platforms", player + Vec3(0, -0.5f, 0), Vec3(0), Vec3(2, 1, 2));
        SceneObject& far =
            MakeBox("Far", "Platforms", camera + 20.0f * forward + 3.0f * right + Vec3(0, -0.5f, 0), Vec3(0),
                    Vec3(2, 1, 2));
        Frames(3);

        const Vec3 beyondTheEdge = player + 1.3f * right;
        EXPECT_TRUE(far.GetComponent<PseudoPerspective>()->Visible());
        EXPECT_TRUE(StandsOnProxyOf(beyondTheEdge, far));
        EXPECT_FALSE(StandsOnProxyOf(beyondTheEdge, near));
        EXPECT_TRUE(StandsOnProxyOf(player, near));

        // A quarter turn around the player: the far ledge no longer looks joined there.
        PlaceCamera(player - 10.0f * right, yaw + 90);
        Frames(3);
        EXPECT_FALSE(StandsOnProxyOf(beyondTheEdge, far));
        EXPECT_TRUE(StandsOnProxyOf(player, near));
    }
}

INSTANTIATE_TEST_SUITE_P(Yaw, IllusionFromEveryDirection, testing::Values(0.0f, 90.0f, 180.0f, 270.0f));

TEST_F(IllusionTest, ObjectsOutsideTheVolumeStayUnprojectedAndAreSwitchedOffWhenTheyLeave) {
    StartRig(Vec3(0), 0, true);
    MakePlayer(Vec3(0, 0, 10));
    SceneObject& inside = MakeBox("Inside", "Platforms", Vec3(0, 1, 20), Vec3(0), Vec3(2));
    SceneObject& beyond = MakeBox("Beyond", "Platforms", Vec3(0, 1, 40), Vec3(0), Vec3(2));
    Frames(3);
    PseudoPerspective& in = *inside.GetComponent<PseudoPerspective>();
    PseudoPerspective& out = *beyond.GetComponent<PseudoPerspective>();
    EXPECT_TRUE(in.Visible());
    EXPECT_NEAR(in.Collider()->Size().x, 1.0526315789473684f, 1e-5f);
    EXPECT_FALSE(out.Visible());
    ExpectVec(out.Collider()->Size(), Vec3(2));

    // Leaving the volume switches the component off and gives the proxy its initial box.
    inside.GetTransform().SetPosition(Vec3(0, 1, 60));
    Frames(3);
    EXPECT_FALSE(in.Visible());
    EXPECT_FALSE(in.Enabled());
    ExpectVec(in.Collider()->Size(), Vec3(2));
    // Coming back switches it on again.
    inside.GetTransform().SetPosition(Vec3(0, 1, 20));
    Frames(3);
    EXPECT_TRUE(in.Enabled());
    EXPECT_NEAR(in.Collider()->Size().x, 1.0526315789473684f, 1e-5f);
}

}  // namespace
}  // namespace sl
