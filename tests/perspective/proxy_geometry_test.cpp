// The shape of one proxy: the object's outline seen from the camera, carried to a walker's depth.

#include <gtest/gtest.h>

#include <functional>

#include "core/level_manager.h"
#include "perspective/projection_view.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "player/quillo_controller.h"
#include "projection_fixture.h"

namespace sl {
namespace {

constexpr float kDepth = PseudoPerspective::kDefaultMaxColliderDepth;

class ProxyGeometryTest : public test::ProjectionFixture {
protected:
    /// A "Platforms" object with identity transform whose box spans 2 around (0, 1, 20).
    PseudoPerspective& FarPlatform(Vec3 center = Vec3(0, 1, 20)) {
        return *MakeBox("Far", "Platforms", Vec3(0), center, Vec3(2)).GetComponent<PseudoPerspective>();
    }
    SceneObject& Walker(Vec3 position) {
        SceneObject& w = GetEngine().CreateObject("Creature");
        w.GetTransform().SetPosition(position);
        return w;
    }
    /// A walker whose controller's proxy box spans one unit around `position`.
    QuilloController& ControlledWalker(Vec3 position) {
        SceneObject& w = GetEngine().CreateObject("Creature");
        w.GetTransform().SetPosition(position);
        w.AddComponent<BoxCollider>().SetSize(Vec3(1));
        return w.AddComponent<QuilloController>();
    }
    void ExpectBox(const BoxCollider& box, Vec3 center, Vec3 size) {
        ExpectVec(box.Center(), center);
        ExpectVec(box.Size(), size);
    }
};

TEST_F(ProxyGeometryTest, OneDepthCarriesTheOutlineToTheWalker) {
    StartRig();
    PseudoPerspective& pp = FarPlatform();
    pp.CalcCollider(&Walker(Vec3(0, 0, 10)), pp.Collider());
    ExpectBox(*pp.Collider(), Vec3(0, 0.5263157894736842f, 20),
              Vec3(1.0526315789473684f, 1.0526315789473684f, kDepth));
}

TEST_F(ProxyGeometryTest, LookingFromBehindKeepsAPositiveWidth) {
    // Looking along -z from (0, 0, 40): the outline's corners swap sides on screen.
    StartRig(Vec3(0, 0, 40), 180);
    PseudoPerspective& pp = FarPlatform();
    pp.CalcCollider(&Walker(Vec3(0, 0, 30)), pp.Collider());
    ExpectBox(*pp.Collider(), Vec3(0, 0.5263157894736842f, 20),
              Vec3(1.0526315789473684f, 1.0526315789473684f, kDepth));
}

TEST_F(ProxyGeometryTest, ControllerProxyDepthsChooseTheWiderOutlineOrTheInitialBox) {
    StartRig();
    PseudoPerspective& pp = FarPlatform();
    // Spans 9.5 to 10.5: outlines at both depths, the far one is wider.
    QuilloController& nearWalker = ControlledWalker(Vec3(0, 0, 10));
    pp.CalcCollider(&nearWalker.Object(), pp.Collider(), false, false, &nearWalker);
    ExpectBox(*pp.Collider(), Vec3(0, 0.5526315789473685f, 20),
              Vec3(1.105263157894737f, 1.105263157894737f, kDepth));
    // Spans 18.5 to 19.5, overlapping the object's 19 to 21: the initial box.
    QuilloController& overlapping = ControlledWalker(Vec3(0, 0, 19));
    pp.CalcCollider(&overlapping.Object(), pp.Collider(), false, false, &overlapping);
    ExpectBox(*pp.Collider(), Vec3(0, 1, 20), Vec3(2));
}

TEST_F(ProxyGeometryTest, ObjectReachingTheNearPlaneUsesTheFarFaceUnlessClamped) {
    struct Case {
        bool clamp;
        Vec3 center, size;
    };
    // Without the clamp the left and right edges are carried from the far face at depth 1 and the
    // off-screen top keeps its far-face height; clamped, the near face sits at 0.31.
    const float clamped = 2 * 10 / 0.31f;
    for (const Case& c : {Case{false, Vec3(0, 1, 0), Vec3(20, 2, kDepth)},
                          Case{true, Vec3(0, clamped / 2, 0), Vec3(clamped, clamped, kDepth)}}) {
        SCOPED_TRACE(c.clamp ? "clamped" : "reaching the near plane");
        StartRig();
        SceneObject& near = MakeBox("Near", "Platforms", Vec3(0), Vec3(0, 1, 0), Vec3(2), false);
        PseudoPerspective& pp = near.AddComponent<PseudoPerspective>();
        pp.ClampToNearPlane = c.clamp;
        pp.CalcCollider(&Walker(Vec3(0, 0, 10)), pp.Collider());
        ExpectBox(*pp.Collider(), c.center, c.size);
        GetEngine().DestroyImmediate(near);
    }
}

TEST_F(ProxyGeometryTest, FallbacksAndHorizontalOnly) {
    StartRig();
    PseudoPerspective& pp = FarPlatform();
    SceneObject& walker = Walker(Vec3(0, 0, 10));

    // Horizontal only: the projected width, the object's own height range and depth.
    pp.CalcCollider(&walker, pp.Collider(), true);
    ExpectBox(*pp.Collider(), Vec3(0, 1, 20), Vec3(1.0526315789473684f, 2, 2));

    // A walker nearer than the near plane plus its margin: the initial box.
    SceneObject& tooNear = Walker(Vec3(0, 0, 0.3005f));
    pp.CalcCollider(&tooNear, pp.Collider());
    ExpectBox(*pp.Collider(), Vec3(0, 1, 20), Vec3(2));

    // Orthographic: the deep box along the view axis.
    mainCamera->SetOrthographic(true);
    pp.CalcCollider(&walker, pp.Collider());
    ExpectBox(*pp.Collider(), Vec3(0, 1, 20), Vec3(2, 2, 100002));

    // Wholly beyond the culling distance last applied: the initial box; reaching into it: projected.
    mainCamera->SetOrthographic(false);
    LevelManager& level = GetEngine().CreateObject("Level_9").AddComponent<LevelManager>();
    level.SetEnabled(false);
    Frames(1);  // the level manager is looked up at most once a frame
    level.SetLayerCulling(18.5f, nullptr);
    pp.CalcCollider(&walker, pp.Collider());
    ExpectBox(*pp.Collider(), Vec3(0, 1, 20), Vec3(2));
    level.SetLayerCulling(20, nullptr);
    pp.CalcCollider(&walker, pp.Collider());
    EXPECT_NEAR(pp.Collider()->Size().x, 1.0526315789473684f, 1e-5f);
}

TEST_F(ProxyGeometryTest, TheProxyIsShapedInTheObjectsOwnFrame) {
    // The same object turned a quarter and scaled: the world box must come out the same.
    StartRig();
    SceneObject& o = MakeBox("Turned", "Platforms", Vec3(0, 1, 20), Vec3(0), Vec3(0.5f, 2, 1), false);
    o.GetTransform().SetRotation(FromEuler(Vec3(0, 90, 0)));
    o.GetTransform().SetLocalScale(Vec3(4, 1, 2));
    PseudoPerspective& pp = o.AddComponent<PseudoPerspective>();
    pp.CalcCollider(&Walker(Vec3(0, 0, 10)), pp.Collider());
    const Bounds world = pp.Collider()->Bounds();
    ExpectVec(world.Center(), Vec3(0, 0.5263157894736842f, 20), 1e-4f);
    ExpectVec(world.Size(), Vec3(1.0526315789473684f, 1.0526315789473684f, kDepth), 1e-2f);
}

TEST_F(ProxyGeometryTest, AProxyFollowsItsObjectAndTheCameraWhenTheyMove) {
    // Once shaped, the same object is moved, then the camera; each time its proxy must match that
    // of an object newly made where it now is.
    StartRig();
    PseudoPerspective& pp = FarPlatform();
    SceneObject& walker = Walker(Vec3(0, 0, 10));
    pp.CalcCollider(&walker, pp.Collider());
    Transform& eye = ProjectionView::MainCamera()->GetTransform();
    const std::function<void()> moves[] = {
        [&] { pp.GetTransform().SetPosition(Vec3(3, -1, 2)); },
        [&] { eye.SetPosition(eye.Position() + Vec3(1, 0.5f, 0)); },
    };
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        moves[i]();
        pp.CalcCollider(&walker, pp.Collider());
        SceneObject& fresh =
            MakeBox("Fresh", "Platforms", pp.GetTransform().Position(), Vec3(0, 1, 20), Vec3(2));
        PseudoPerspective& reference = *fresh.GetComponent<PseudoPerspective>();
        reference.CalcCollider(&walker, reference.Collider());
        ExpectVec(pp.Collider()->Bounds().Center(), reference.Collider()->Bounds().Center());
        ExpectVec(pp.Collider()->Bounds().Size(), reference.Collider()->Bounds().Size());
    }
}

}  // namespace
}  // namespace sl
