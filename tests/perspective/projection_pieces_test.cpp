// The second projection form and the shape-scale and anamorphic pieces.

#include <gtest/gtest.h>

#include "level/mass_modifier.h"
#include "perspective/anamorph_object.h"
#include "perspective/occlusion_hidden.h"
#include "perspective/pseudo_perspective_v2.h"
#include "perspective/shape_scale_modifier.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "player/quillo_controller.h"
#include "projection_fixture.h"

namespace sl {
namespace {

// Builds its objects in code on top of the rig. StartRig comes first in each test, as it loads the
// scene in which they are created.
class ProjectionPiecesTest : public test::ProjectionFixture {
protected:
    /// A drawn cube of `size` at `position` on `layer`, with its own box.
    SceneObject& DrawnBox(Vec3 position, float size, std::string_view layer) {
        SceneObject& o = GetEngine().CreateObject("Drawn");
        o.SetLayer(GetEngine().Layers().Index(layer));
        o.GetTransform().SetPosition(position);
        // The size comes from the scale alone; the cube and the box keep their defaults. A size of
        // 2 gives world bounds 2 wide, while the box's own centre and size are in units of 2.
        o.GetTransform().SetLocalScale(Vec3(size));
        o.AddComponent<MeshRenderer>().SetSharedMesh(BuiltinMesh("Cube"));
        o.AddComponent<BoxCollider>();
        return o;
    }
    /// What the culling camera's about-to-draw notice would tell the component.
    void RenderedByCullingCamera(Component& component) {
        // Stands in for a real draw: a short-lived camera with the expected name is made current
        // just for the call.
        SceneObject& cull = GetEngine().CreateObject("CullingCam");
        Camera& camera = cull.AddComponent<Camera>();
        Camera::SetCurrent(&camera);
        component.OnWillRenderObject();
        // Cleared before the camera is destroyed, so that the current camera never points at a
        // dead object.
        Camera::SetCurrent(nullptr);
        // Destroyed at once, so the extra camera takes no part in the next frame.
        GetEngine().DestroyImmediate(cull);
    }
};

TEST_F(ProjectionPiecesTest, TheSecondFormCentresItsProxyAtThePlayersDepth) {
    StartRig();
    mainCamera->SetFarClipPlane(100);
    SceneObject& player = MakePlayer(Vec3(0, 0, 10));
    SceneObject& ledge = DrawnBox(Vec3(0, 1, 20), 2, "Platforms");
    auto& v2 = ledge.AddComponent<PseudoPerspective_V2>();
    // The component hands out a general collider; the checks below need the centre and size of a
    // box.
    auto* proxy = dynamic_cast<BoxCollider*>(v2.Collider());
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->Object().Tag(), "ColliderProxy");
    EXPECT_EQ(proxy->Object().Layer(), GetEngine().Layers().Index("PlatformsProxy"));
    EXPECT_TRUE(proxy->IsTrigger());

    Frames(1);
    // One notice is good for one projected frame, as the frame without a notice further down
    // shows.
    RenderedByCullingCamera(v2);
    Frames(1);
    // Read in the ledge's own frame (scale 2 around (0, 1, 20)): world bounds 100000 long carry
    // too little float precision for five decimals.
    ExpectVec(proxy->Center(), (Vec3(0, 0.5263157894736842f, 10) - Vec3(0, 1, 20)) / 2.0f);
    // The ledge spans depths 19 to 21 and the player is at 10, so the near face gives a ratio of
    // 10 / 19. Width and height become 2 * 10 / 19 = 1.0526, and the centre's height of 1 becomes
    // 0.5263, placed at depth 10. The huge depth lets the proxy reach far in front of and behind
    // the player.
    ExpectVec(proxy->Size(), Vec3(1.0526315789473684f, 1.0526315789473684f, 100000) / 2.0f);

    // Not rendered since: back to the initial shape.
    Frames(1);
    ExpectVec(proxy->Bounds().Size(), Vec3(2), 1e-5f);

    // Inside the platform's depth span: the initial shape.
    player.GetTransform().SetPosition(Vec3(0, 0, 20.5f));
    // The notice is sent here too, so that the initial shape can only come from the player's depth
    // of 20.5 lying between 19 and 21.
    RenderedByCullingCamera(v2);
    Frames(1);
    ExpectVec(proxy->Bounds().Size(), Vec3(2), 1e-5f);
}

class ShapeScaleTest : public ProjectionPiecesTest {
protected:
    // Steps a single component without an engine frame. Nothing else runs in between, so the
    // ground the controller stands on and the one before it change only when the test sets them.
    void Step(Component& c) { c.OnStep(); }
};

TEST_F(ShapeScaleTest, ALandingAtTwiceTheDepthDoublesTheBodyOnceAndRecordsTheNewDepth) {
    StartRig();
    MakePlayer(Vec3(0, 0, 10));
    SceneObject& first = GetEngine().CreateObject("First");
    SceneObject& second = GetEngine().CreateObject("Second");
    SceneObject& crate = GetEngine().CreateObject("Crate");
    // The camera is at the origin and looks along +z, so an object's z is its depth.
    crate.GetTransform().SetPosition(Vec3(0, 0, 10));
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>().SetMass(3);
    QuilloController& controller = crate.AddComponent<QuilloController>();
    ShapeScaleModifier& modifier = crate.AddComponent<ShapeScaleModifier>();
    controller.State().IsCollidingBelow = true;
    controller.SetStandingOn(&first);
    // The same ground now and before means no landing, so the first step just records depth 10 and
    // mass 3 as the values to compare with later.
    controller.SetStandingOnPrev(&first);
    // Kept before the landing, because the modifier scales both ray settings in place.
    const float below = controller.CheckBelowRayLength;
    const float sides = controller.CheckSidesRayOffset;

    Step(modifier);
    EXPECT_FLOAT_EQ(modifier.CurrDepth(), 10);
    EXPECT_FLOAT_EQ(modifier.CurrMass(), 3);

    // It falls and lands on another object twice as deep.
    crate.GetComponent<Rigidbody>()->SetMass(5);
    crate.GetTransform().SetPosition(Vec3(0, 0, 20));
    // Ground that differs from the previous one is what counts as a landing; the depth ratio is
    // then 20 / 10 = 2.
    controller.SetStandingOn(&second);
    Step(modifier);
    ExpectVec(crate.GetTransform().LocalScale(), Vec3(2));
    EXPECT_FLOAT_EQ(controller.CheckBelowRayLength, 2 * below);
    EXPECT_FLOAT_EQ(controller.CheckSidesRayOffset, 2 * sides);
    // The mass returns to the recorded 3. Neither the 5 set during the fall nor the doubled size
    // shows in it.
    EXPECT_FLOAT_EQ(crate.GetComponent<Rigidbody>()->Mass(), 3);
    EXPECT_FLOAT_EQ(modifier.CurrDepth(), 20);

    // A frame before the ground change is recorded (a pause, an orbit step) does not rescale again.
    Step(modifier);
    ExpectVec(crate.GetTransform().LocalScale(), Vec3(2));
    EXPECT_FLOAT_EQ(controller.CheckBelowRayLength, 2 * below);

    // Landing back on the same object only records.
    controller.SetStandingOnPrev(&second);
    Step(modifier);
    ExpectVec(crate.GetTransform().LocalScale(), Vec3(2));
}

TEST_F(ShapeScaleTest, TheMassReferenceCountsRatiosNearPointNineNineAsOne) {
    struct Case {
        float playerDepth;
        // The recorded mass of 3 divided by the square of the depth ratio. For 10 / 20 = 0.5 that
        // is 3 / 0.25 = 12. A ratio of 0.985 counts as 1 and leaves 3, while 1.005 is taken as it
        // is and gives about 2.97.
        float massOrg;
    };
    // Player depth over the body's new depth of 20: 0.5, 0.985 (inside 0.98 to 1.00), 1.005 (outside).
    for (const Case& c : {Case{10, 3 / 0.25f}, Case{19.7f, 3}, Case{20.1f, 3 / (1.005f * 1.005f)}}) {
        SCOPED_TRACE(c.playerDepth);
        // Each case gets its own rig and crate. The modifier remembers the last depth, so a reused
        // crate would start at 20 instead of 10.
        StartRig();
        MakePlayer(Vec3(0, 0, c.playerDepth));
        SceneObject& first = GetEngine().CreateObject("First");
        SceneObject& second = GetEngine().CreateObject("Second");
        SceneObject& crate = GetEngine().CreateObject("Crate");
        crate.GetTransform().SetPosition(Vec3(0, 0, 10));
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<Rigidbody>().SetMass(3);
        crate.AddComponent<MassModifier>();
        QuilloController& controller = crate.AddComponent<QuilloController>();
        ShapeScaleModifier& modifier = crate.AddComponent<ShapeScaleModifier>();
        controller.State().IsCollidingBelow = true;
        controller.SetStandingOn(&first);
        controller.SetStandingOnPrev(&first);
        Step(modifier);
        // The body always moves from 10 to 20; only the player's depth varies, and the mass
        // reference is computed from that.
        crate.GetTransform().SetPosition(Vec3(0, 0, 20));
        controller.SetStandingOn(&second);
        Step(modifier);
        EXPECT_NEAR(crate.GetComponent<MassModifier>()->MassOrg(), c.massOrg, 1e-4f);
    }
}

TEST_F(ShapeScaleTest, ABodilessCrateLeavesTheMassReferenceAlone) {
    StartRig();
    MakePlayer(Vec3(0, 0, 10));
    SceneObject& first = GetEngine().CreateObject("First");
    SceneObject& second = GetEngine().CreateObject("Second");
    SceneObject& crate = GetEngine().CreateObject("Crate");
    crate.GetTransform().SetPosition(Vec3(0, 0, 10));
    crate.AddComponent<BoxCollider>();
    MassModifier& mass = crate.AddComponent<MassModifier>();
    // Set by hand, as there is no body to supply a mass. With one, these depths would give 12, so
    // a 3 at the end shows that the reference was skipped.
    mass.SetMassOrg(3);
    QuilloController& controller = crate.AddComponent<QuilloController>();
    ShapeScaleModifier& modifier = crate.AddComponent<ShapeScaleModifier>();
    controller.State().IsCollidingBelow = true;
    controller.SetStandingOn(&first);
    controller.SetStandingOnPrev(&first);
    Step(modifier);
    crate.GetTransform().SetPosition(Vec3(0, 0, 20));
    controller.SetStandingOn(&second);
    Step(modifier);
    // The missing body stops only the mass part; the crate is still scaled by 20 / 10.
    ExpectVec(crate.GetTransform().LocalScale(), Vec3(2));
    EXPECT_FLOAT_EQ(mass.MassOrg(), 3);
}

TEST_F(ProjectionPiecesTest, MissingPartsAreSkipped) {
    StartRig();
    MakePlayer(Vec3(0, 0, 10));
    // A crate without a body or a mass reference, a fading wall without a material, an anamorphic
    // piece without a renderer and a target piece without a model root.
    SceneObject& crate = GetEngine().CreateObject("Crate");
    crate.AddComponent<BoxCollider>();
    QuilloController& controller = crate.AddComponent<QuilloController>();
    crate.AddComponent<ShapeScaleModifier>();
    controller.State().IsCollidingBelow = true;
    SceneObject& wall = GetEngine().CreateObject("Wall");
    wall.AddComponent<OcclusionHidden>().Dir = Vec3(0, 0, 1);
    SceneObject& target = GetEngine().CreateObject("Target");
    SceneObject& drawn = GetEngine().CreateObject("Anamorph");
    drawn.AddComponent<AnamorphObject>().TargetObject = target;
    SceneObject& piece = GetEngine().CreateObject("Piece");
    piece.AddComponent<AnamorphTarget>();
    // Much of this test is that these frames run through without a crash while the parts are
    // missing.
    Frames(2);
    // Puts the crate on new ground, which starts the modifier's landing without a body, and makes
    // that ground the fading wall without a material.
    controller.SetStandingOn(&wall);
    Frames(2);
    EXPECT_FALSE(wall.GetComponent<OcclusionHidden>()->Hidden());
    // No object carries the "Models" tag here, so the piece has no flip to follow and keeps its
    // scale.
    EXPECT_EQ(piece.GetTransform().LocalScale().x, 1);

    // A destroyed walker and a destroyed listed object leave the registries harmless.
    SceneObject& ledge = MakeBox("Ledge", "Platforms", Vec3(0, 0, 20), Vec3(0), Vec3(2), false);
    // Kept inactive while it is set up, so that OnlyPlayer is already false when the component
    // first becomes active.
    ledge.SetActive(false);
    ledge.AddComponent<PseudoPerspective>().OnlyPlayer = false;
    ledge.SetActive(true);
    // This rig has no visibility volume, so the test makes the ledge visible itself.
    ledge.GetComponent<PseudoPerspective>()->SetVisible(true);
    SceneObject& walker = GetEngine().CreateObject("Walker");
    PseudoPerspective::AddMonster(&walker);
    // Destroyed while still registered as a monster; the frames that follow must cope with the
    // entry.
    GetEngine().Destroy(walker);
    Frames(2);
    SceneObject& gone = MakeBox("Gone", "Platforms", Vec3(4, 0, 20), Vec3(0), Vec3(2), false);
    gone.SetActive(false);
    gone.AddComponent<PseudoPerspective>().OnlyPlayer = false;
    gone.SetActive(true);
    // The same for a listed projection object, destroyed before it has seen a single frame.
    GetEngine().Destroy(gone);
    Frames(2);
    SceneObject& another = GetEngine().CreateObject("Another");
    PseudoPerspective::AddMonster(&another);
    // Added and removed with no frame in between, so the ledge never gets to work with this
    // monster.
    PseudoPerspective::RemoveMonster(&another);
    PseudoPerspective::RestoreAllMirrored();
    Frames(2);
    // The surviving ledge must still have its two colliders after the others have come and gone.
    EXPECT_EQ(ledge.GetComponent<PseudoPerspective>()->Colliders().size(), 2u);
}

TEST_F(ProjectionPiecesTest, AnamorphicPiecesFollowTheFlippedWorld) {
    StartRig();
    SceneObject& models = GetEngine().CreateObject("Models");
    models.SetTag("Models");
    models.GetTransform().SetLocalScale(Vec3(1, 1, -1));

    SceneObject& target = GetEngine().CreateObject("Target");
    target.GetTransform().SetPosition(Vec3(1, 2, 3));
    SceneObject& drawn = GetEngine().CreateObject("Anamorph");
    // Inactive until the mesh, the material and the target are in place, so the component finds
    // them when it starts.
    drawn.SetActive(false);
    drawn.AddComponent<MeshRenderer>().SetSharedMesh(BuiltinMesh("Cube"));
    MaterialRef shared = Material::Create("Sightline/Transparent");
    shared->SetVector(AnamorphObject::kRangeParams, Vec4(0, 0, 0, 4));
    MeshMaterials& materials = drawn.AddComponent<MeshMaterials>();
    materials.list.SetSharedMaterial(shared);
    drawn.AddComponent<AnamorphObject>().TargetObject = target;
    drawn.SetActive(true);

    SceneObject& piece = GetEngine().CreateObject("Piece");
    piece.AddComponent<AnamorphTarget>();
    Frames(1);
    const Vec4 written = materials.list.Material()->GetVector(AnamorphObject::kRangeParams);
    // The first three numbers are the target's position. The fourth is the shared 4 with its sign
    // turned, because the models root is mirrored along z.
    EXPECT_EQ(written, Vec4(1, 2, 3, -4));
    // The values go into the object's own material, so other users of the shared one see no
    // change.
    EXPECT_EQ(shared->GetVector(AnamorphObject::kRangeParams), Vec4(0, 0, 0, 4));

    // One flip negates the target's x scale; two flips cancel.
    struct Case {
        Vec3 models;
        float x;
    };
    // The sign is that of the x and z scales multiplied: -1 * 1 = -1, 1 * 1 = 1 and -1 * -1 = 1.
    // One piece goes through the cases in turn, so its scale must follow the current flip and not
    // be negated again on each frame.
    for (const Case& c : {Case{Vec3(-1, 1, 1), -1}, Case{Vec3(1, 1, 1), 1}, Case{Vec3(-1, 1, -1), 1}}) {
        models.GetTransform().SetLocalScale(c.models);
        Frames(1);
        EXPECT_EQ(piece.GetTransform().LocalScale().x, c.x) << c.models.x << " " << c.models.z;
    }
}

}  // namespace
}  // namespace sl
