#pragma once
/// A scene built in code for controller tests: a main camera looking along +z from in front of the
/// origin, plain and projection blocks, and walkers whose settings are given before they wake.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl::test {

class ControllerFixture : public GameFixture {
protected:
    ControllerFixture() { WriteScene("Empty", R"({"version": 1, "objects": [{"name": "Ground"}]})"); }

    void StartRig(Vec3 cameraPosition = Vec3(0, 1, -10)) {
        Start("Empty");
        SceneObject& cam = GetEngine().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        mainCamera = &cam.AddComponent<Camera>();
        cam.GetTransform().SetPosition(cameraPosition);
    }

    int Layer(std::string_view name) { return GetEngine().Layers().Index(name); }
    LayerMask Mask(std::string_view name) { return LayerMask{1u << Layer(name)}; }

    /// A box centred at `position`; with `projection` it also carries the projection component.
    SceneObject& MakeBlock(std::string name, Vec3 position, Vec3 size, std::string_view layer = "Platforms",
                           bool projection = false) {
        SceneObject& o = GetEngine().CreateObject(std::move(name));
        o.SetLayer(Layer(layer));
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        if (projection) o.AddComponent<PseudoPerspective>();
        return o;
    }

    /// A walker with its pivot at its feet: a unit box whose bottom is at `position`.
    QuilloController& MakeWalker(std::string name, Vec3 position,
                                 const std::function<void(QuilloController&)>& configure = {},
                                 std::string_view tag = "Untagged", std::string_view layer = "Default") {
        SceneObject& o = GetEngine().CreateObject(std::move(name));
        o.SetActive(false);
        o.SetTag(std::string(tag));
        o.SetLayer(Layer(layer));
        o.GetTransform().SetPosition(position);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetCenter(Vec3(0, 0.5f, 0));
        box.SetSize(Vec3(1));
        QuilloController& c = o.AddComponent<QuilloController>();
        c.PlatformMask = Mask("Platforms");
        if (configure) configure(c);
        o.SetActive(true);
        return c;
    }

    static void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    Camera* mainCamera = nullptr;
};

}  // namespace sl::test
