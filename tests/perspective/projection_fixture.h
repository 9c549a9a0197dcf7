#pragma once
/// A game with a camera rig built in code: the main camera, its goal pose and (on request) the
/// visibility volume, plus helpers that place projection objects and walkers.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "perspective/culling_camera.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "support/game_fixture.h"

namespace sl::test {

class ProjectionFixture : public GameFixture {
protected:
    ProjectionFixture() { WriteScene("Empty", R"({"version": 1, "objects": [{"name": "Ground"}]})"); }

    /// Loads an empty scene and places the main camera and its goal pose at `position`, turned
    /// `yaw` degrees, with the near plane at 0.3.
    void StartRig(Vec3 position = Vec3(0), float yaw = 0, bool withVolume = false,
                  float cullingDistance = 32) {
        Start("Empty");
        SceneObject& cam = GetEngine().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        mainCamera = &cam.AddComponent<Camera>();
        mainCamera->SetNearClipPlane(0.3f);
        mainCamera->SetAspect(16.0f / 9.0f);
        goal = &GetEngine().CreateObject("Goal");
        goal->SetTag("FollowTargetProxy");
        PlaceCamera(position, yaw);
        if (withVolume) {
            SceneObject& volume = GetEngine().CreateObject("CullingCam");
            volume.SetTag("CullingCam");
            volume.SetParent(&cam, false);
            Camera& c = volume.AddComponent<Camera>();
            c.SetAspect(16.0f / 9.0f);
            c.SetFarClipPlane(cullingDistance);
            culling = &volume.AddComponent<CullingCamera>();
        }
    }

    void PlaceCamera(Vec3 position, float yaw) {
        const Quat rotation = FromEuler(Vec3(0, yaw, 0));
        mainCamera->GetTransform().SetPositionAndRotation(position, rotation);
        goal->GetTransform().SetPositionAndRotation(position, rotation);
    }

    /// An object carrying a box collider, then (when `withProjection`) the projection component.
    SceneObject& MakeBox(std::string name, std::string_view layer, Vec3 position, Vec3 boxCenter,
                         Vec3 boxSize, bool withProjection = true) {
        SceneObject& o = GetEngine().CreateObject(std::move(name));
        o.SetLayer(GetEngine().Layers().Index(layer));
        o.GetTransform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetCenter(boxCenter);
        box.SetSize(boxSize);
        if (withProjection) o.AddComponent<PseudoPerspective>();
        return o;
    }

    SceneObject& MakePlayer(Vec3 position) {
        SceneObject& p = GetEngine().CreateObject("Player");
        p.SetTag("Player");
        p.GetTransform().SetPosition(position);
        return p;
    }

    static void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    Camera* mainCamera = nullptr;
    SceneObject* goal = nullptr;
    CullingCamera* culling = nullptr;
};

}  // namespace sl::test
