/*
 * Checks that scenery hiding the player is cut away by moving the near plane out, or, when that
 * option is on, answered by shortening the follow distance. Both tests start from a clear view
 * along +z, activate one piece of scenery, let the handler run for one frame and compare the
 * camera's values. They then deactivate it and expect the resting values back.
 */
#include "perspective/camera/camera_occlusion.h"

#include <gtest/gtest.h>

#include "perspective/camera/follow_target.h"
#include "platform/scene/camera.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The camera looks along +z at the player from 10 behind. Each case switches on one piece of
// scenery on "Platforms".
constexpr std::string_view kOcclusionScene = R"({"version": 1, "objects": [
  {"name": "Player", "tag": "Player"},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "nearClipPlane": 0.3},
    {"type": "FollowTarget", "distance": 10},
    {"type": "CameraOcclusionHandler", "OcclusionLayerMask": ["Platforms"]}]},
  {"name": "Lone", "active": false, "layer": "Platforms", "position": [0, 0, -5],
   "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]},
  {"name": "AroundCamera", "active": false, "layer": "Platforms", "position": [0, 0, -9],
   "components": [{"type": "BoxCollider", "size": [4, 4, 4]}]},
  {"name": "CloseAroundCamera", "active": false, "layer": "Platforms", "position": [0, 0, -7.5],
   "components": [{"type": "BoxCollider", "size": [4, 4, 7]}]},
  {"name": "WallAroundCamera", "active": false, "layer": "Platforms", "tag": "Wall", "position": [0, 0, -9],
   "components": [{"type": "BoxCollider", "size": [4, 4, 4]}]},
  {"name": "MustFacing", "active": false, "layer": "Platforms", "tag": "MustOccludeCam", "position": [0, 0, -5],
   "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]},
  {"name": "MustAway", "active": false, "layer": "Platforms", "tag": "MustOccludeCam", "position": [0, 0, -5],
   "rotation": [0, 180, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]}]})";

class CameraOcclusionTest : public test::GameFixture {
protected:
    CameraOcclusionTest() { WriteScene("Occlusion", kOcclusionScene); }

    /// A root object, inactive ones included.
    SceneObject* Scenery(std::string_view name) {
        // Goes through the roots because the scenery starts inactive and has to be reached before
        // it is switched on. An unknown name gives null.
        Scene* scene = GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == name) return &scene->Root(i);
        }
        return nullptr;
    }
};

TEST_F(CameraOcclusionTest, TheNearPlaneCutsAwayOnlyWhatLiesBetween) {
    Start("Occlusion");
    Camera* camera = Object("Cam").GetComponent<Camera>();
    auto* handler = Object("Cam").GetComponent<CameraOcclusionHandler>();
    ASSERT_TRUE(camera && handler);
    struct Case {
        const char* scenery;
        // The expected plane is the depth of the far face plus a compensation of 1. The box of
        // "MustFacing" spans z from -5.5 to -4.5, so seen from z = -10 its far face is at depth
        // 5.5 and the plane goes to 6.5. A value of 0.3 is the plane the scene gives the camera,
        // meaning nothing was cut.
        float nearPlane;
        // Tag and rotation decide this beside the position: "WallAroundCamera" has the same box as
        // "AroundCamera" but the tag "Wall" and does not count, and "MustAway" differs from
        // "MustFacing" only by its half turn.
        bool occludes;
    };
    // A lone box seen from both sides does not count; one the camera sits in does: the plane goes
    // past its face at depth 3, plus the compensation.
    const Case cases[] = {
        {"Lone", 0.3f, false},      {"AroundCamera", 4.0f, true}, {"WallAroundCamera", 0.3f, false},
        {"MustFacing", 6.5f, true}, {"MustAway", 0.3f, false},
    };
    for (const Case& c : cases) {
        SceneObject* scenery = Scenery(c.scenery);
        ASSERT_TRUE(scenery) << c.scenery;
        scenery->SetActive(true);
        Frames(1);
        EXPECT_NEAR(camera->NearClipPlane(), c.nearPlane, 1e-3) << c.scenery;
        // Written as a comparison of two truth values, so it also fails when the handler names an
        // occluder in a case that should have none.
        EXPECT_EQ(handler->Occluder() == scenery, c.occludes) << c.scenery;
        // Switched off before the next case so that one piece stands in the view at a time. The
        // frame after it must bring the plane back to 0.3, or the next case would start from a
        // moved plane.
        scenery->SetActive(false);
        Frames(1);
        EXPECT_NEAR(camera->NearClipPlane(), 0.3f, 1e-4) << "after " << c.scenery;
    }
}

TEST_F(CameraOcclusionTest, PullingTheCameraInStopsAtTheClosestDistance) {
    Start("Occlusion");
    auto* handler = Object("Cam").GetComponent<CameraOcclusionHandler>();
    auto* follow = Object("Cam").GetComponent<FollowTarget>();
    // Has to be set before the scenery appears, since the single frame below is where the handler
    // reacts.
    handler->ChangeCameraDist = true;
    Scenery("CloseAroundCamera")->SetActive(true);
    Frames(1);
    // The face is 4 from the player: 4 - 1 would be 3, the closest allowed is 6.
    EXPECT_EQ(follow->distance, 6);
    Scenery("CloseAroundCamera")->SetActive(false);
    Frames(1);
    // The distance the scene set is remembered while the camera is pulled in, and comes back once
    // the view is clear.
    EXPECT_EQ(follow->distance, 10);
}

}  // namespace
}  // namespace sl
