// The visibility volume, the mirror-world copies and the pieces that fade with the view.

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "mechanisms/mirror/mirror.h"
#include "perspective/culling_camera.h"
#include "perspective/occlusion_hidden.h"
#include "perspective/pseudo_perspective.h"
#include "perspective/pseudo_perspective_renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/mesh.h"
#include "platform/scene/renderer.h"
#include "player/quillo_controller.h"
#include "projection_fixture.h"

namespace sl {
namespace {

class VisibilityVolumeTest : public test::ProjectionFixture {
protected:
    // The volume's depth comes from this level's far distance, so tests call it before running the
    // frame that builds the volume. The component is switched off at once, before any frame could
    // start it, yet its settings can still be read.
    LevelManager& Level(float cullingDistance) {
        SceneObject& o = GetEngine().CreateObject("Level_9");
        LevelManager& level = o.AddComponent<LevelManager>();
        // Only its settings are read here; its start would look for a whole player character.
        level.SetEnabled(false);
        level.CullingFarDistance = cullingDistance;
        return level;
    }
};

// Runs the rig through one perspective frame and one orthographic frame, and checks that the
// collider matching the view is the one switched on.
TEST_F(VisibilityVolumeTest, ThePyramidFollowsTheViewAndBecomesABoxWhenOrthographic) {
    StartRig(Vec3(0), 0, true, 0);
    mainCamera->SetFieldOfView(60);
    MakePlayer(Vec3(0, 0, 10));
    Level(32);
    Frames(1);
    ASSERT_TRUE(culling->GetComponent<Rigidbody>());
    EXPECT_TRUE(culling->GetComponent<Rigidbody>()->IsKinematic());
    // With no layer bits in its mask the culling camera draws nothing. It serves through its
    // colliders and the lens values it copies.
    EXPECT_EQ(culling->Cam()->CullingMask().bits, 0u);
    MeshCollider* pyramid = culling->PyramidVolume();
    ASSERT_TRUE(pyramid);
    EXPECT_TRUE(pyramid->IsOn());
    EXPECT_TRUE(pyramid->IsTrigger());
    EXPECT_TRUE(pyramid->Convex());
    const auto& v = pyramid->SharedMesh()->Vertices();
    ASSERT_EQ(v.size(), 5u);
    // Half the far side's height at depth 32 with a 60 degree view: 32 * tan(30) is about 18.5,
    // and the 16:9 aspect makes the half width about 32.8. Vertex 0 is the apex at the camera,
    // while 1 and 3 are opposite far corners.
    const float halfHeight = 32 * std::tan(glm::radians(30.0f));
    ExpectVec(v[0], Vec3(0), 1e-4f);
    ExpectVec(v[1], Vec3(-halfHeight * 16 / 9, -halfHeight, 32), 1e-3f);
    ExpectVec(v[3], Vec3(halfHeight * 16 / 9, halfHeight, 32), 1e-3f);

    // The near plane alone does not rebuild the volume.
    const std::uint64_t version = pyramid->ShapeVersion();
    // The pyramid starts at the camera itself, so its shape does not depend on the near plane. The
    // new value must still reach the culling camera, but a rebuilt mesh would show up as a changed
    // shape version.
    mainCamera->SetNearClipPlane(1);
    Frames(1);
    EXPECT_EQ(pyramid->ShapeVersion(), version);
    EXPECT_EQ(culling->Cam()->NearClipPlane(), 1);

    mainCamera->SetOrthographic(true);
    mainCamera->SetOrthographicSize(5);
    Frames(1);
    EXPECT_FALSE(pyramid->IsOn());
    BoxCollider* box = culling->BoxVolume();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsOn());
    // The box is centred at half the depth, 32 / 2 = 16, so it reaches from the camera to the far
    // distance. An orthographic size of 5 is half the height, giving 10 high and 10 * 16 / 9,
    // about 17.8, wide.
    ExpectVec(box->Center(), Vec3(0, 0, 16), 1e-4f);
    ExpectVec(box->Size(), Vec3(2 * 5 * 16 / 9.0f, 10, 32), 1e-3f);
}

// With update culling on, leaving the volume switches the component off as well as clearing its
// visible flag, except while a creature is registered on it. The two flags are checked apart for
// that reason.
TEST_F(VisibilityVolumeTest, UpdateCullingSwitchesObjectsByTheVolumeUnlessACreatureStandsOnThem) {
    StartRig(Vec3(0), 0, true, 0);
    MakePlayer(Vec3(0, 0, 10));
    LevelManager& level = Level(32);
    level.UseUpdateCulling = true;
    SceneObject& ledge = MakeBox("Ledge", "Platforms", Vec3(0, 1, 60), Vec3(0), Vec3(2), false);
    // Kept inactive while the component is added, so OnlyPlayer is already false when it wakes. No
    // frame runs before the first check: waking outside the volume is enough to leave it disabled.
    ledge.SetActive(false);
    PseudoPerspective& pp = ledge.AddComponent<PseudoPerspective>();
    pp.OnlyPlayer = false;
    ledge.SetActive(true);
    EXPECT_FALSE(pp.Enabled());

    // The box is 2 deep, so here it spans z 19 to 21, inside the depth of 32. At z 60 it lies
    // wholly beyond.
    ledge.GetTransform().SetPosition(Vec3(0, 1, 20));
    Frames(3);
    EXPECT_TRUE(pp.Enabled());
    EXPECT_TRUE(pp.Visible());

    SceneObject& creature = GetEngine().CreateObject("Creature");
    creature.AddComponent<BoxCollider>();
    QuilloController& controller = creature.AddComponent<QuilloController>();
    // The registered creature holds the component on. After the move out, Visible drops but
    // Enabled stays.
    pp.AddChr(controller, 1);
    ledge.GetTransform().SetPosition(Vec3(0, 1, 60));
    Frames(3);
    EXPECT_FALSE(pp.Visible());
    EXPECT_TRUE(pp.Enabled());

    pp.RemoveChr(&creature);
    // Brought back inside first, so that the ledge leaves the volume once more, this time with
    // nobody registered on it.
    ledge.GetTransform().SetPosition(Vec3(0, 1, 20));
    Frames(3);
    ledge.GetTransform().SetPosition(Vec3(0, 1, 60));
    Frames(3);
    EXPECT_FALSE(pp.Enabled());
}

// The relay passes its own trigger contacts on to the component it finds on its parent. That lets
// a look that reaches further than the object's box decide visibility.
TEST_F(VisibilityVolumeTest, ARelayOnAChildRendererOnlySetsTheVisibleFlag) {
    StartRig(Vec3(0), 0, true, 32);
    MakePlayer(Vec3(0, 0, 10));
    SceneObject& ledge = MakeBox("Ledge", "Platforms", Vec3(0, 1, 200), Vec3(0), Vec3(2));
    PseudoPerspective& pp = *ledge.GetComponent<PseudoPerspective>();
    SceneObject& look = GetEngine().CreateObject("Look");
    // Parented before the relay is added, since the relay already knows its projection in the
    // check below, with no frame run in between.
    look.SetParent(&ledge, false);
    look.AddComponent<BoxCollider>().SetIsTrigger(true);
    look.AddComponent<PseudoPerspectiveRenderer>();
    EXPECT_EQ(look.GetComponent<PseudoPerspectiveRenderer>()->Projection(), &pp);
    // The child reaches into the volume while the object's own box lies beyond it.
    look.GetTransform().SetPosition(Vec3(0, 1, 20));
    Frames(3);
    EXPECT_TRUE(pp.Visible());
    look.GetTransform().SetPosition(Vec3(0, 1, 200));
    Frames(3);
    EXPECT_FALSE(pp.Visible());
}

// Builds a level tree and a reflected tree of the same shape, so that a copy in one can be matched
// with its host in the other.
class MirrorCopyTest : public test::ProjectionFixture {
protected:
    /// Under `root`: group "Platforms", a container, and the object at sibling position 0.
    SceneObject& Copy(SceneObject& root, std::string_view name, Vec3 boxCenter) {
        SceneObject& group = GetEngine().CreateObject("Platforms");
        group.SetParent(&root);
        SceneObject& container = GetEngine().CreateObject("Container");
        container.SetParent(&group);
        SceneObject& o = MakeBox(std::string(name), "Platforms", Vec3(0), boxCenter, Vec3(2), false);
        o.SetParent(&container);
        // Added last, when the object already hangs under its tagged root. The tests read
        // IsMirrored and MirrorHost without running a frame, so the place in the tree has to be
        // settled by now.
        o.AddComponent<PseudoPerspective>();
        return o;
    }
};

TEST_F(MirrorCopyTest, ACopyStraddlingThePlaneIsClippedOnceAndItsHostGetsTheMirrorImage) {
    StartRig();
    SceneObject& mirrorObject = GetEngine().CreateObject(std::string(Mirror::kPlacedName));
    mirrorObject.AddComponent<Mirror>();  // at the origin facing +z: in front means z > 0

    SceneObject& models = GetEngine().CreateObject("Models");
    models.SetTag("Models");
    SceneObject& host = Copy(models, "Host", Vec3(0, 0, -5));
    SceneObject& reflected = GetEngine().CreateObject("Reflected");
    reflected.SetTag("CollidersMirrored");
    // Group, name and sibling position equal those of the host, which is how the two are paired.
    // The box spans z -1 to 1 and so crosses the mirror's plane at z 0.
    SceneObject& straddling = Copy(reflected, "Host", Vec3(0, 0, 0));

    PseudoPerspective& copy = *straddling.GetComponent<PseudoPerspective>();
    PseudoPerspective& hostPp = *host.GetComponent<PseudoPerspective>();
    EXPECT_TRUE(copy.IsMirrored());
    EXPECT_EQ(straddling.Layer(), GetEngine().Layers().Index("PlatformsMirror"));
    EXPECT_EQ(copy.Collider()->Object().Layer(), GetEngine().Layers().Index("PlatformsProxyMirror"));
    EXPECT_EQ(copy.MirrorHost(), &hostPp);

    // Keeps the part behind the plane, z -1 to 0, hence centre -0.5 and depth 1. The host's box,
    // first centred at z -5, is overwritten with the reflection of that part, z 0 to 1, and the
    // copy enters the shared list.
    copy.CheckMirrorVisibility();
    BoxCollider* copyBox = straddling.GetComponent<BoxCollider>();
    BoxCollider* hostBox = host.GetComponent<BoxCollider>();
    ExpectVec(copyBox->Center(), Vec3(0, 0, -0.5f));
    ExpectVec(copyBox->Size(), Vec3(2, 2, 1));
    ExpectVec(hostBox->Center(), Vec3(0, 0, 0.5f));
    ExpectVec(hostBox->Size(), Vec3(2, 2, 1));
    EXPECT_EQ(PseudoPerspective::sPseudoPerspectiveInMirrors->size(), 1u);
    // Listed copies are not clipped again.
    copyBox->SetSize(Vec3(2));
    copy.SetupMirroredCollider();
    ExpectVec(copyBox->Size(), Vec3(2));

    // Placing the mirror gives both their initial boxes back.
    mirrorObject.GetComponent<Mirror>()->SetJustPlaced(true);
    ExpectVec(copyBox->Center(), Vec3(0));
    ExpectVec(hostBox->Center(), Vec3(0, 0, -5));
    ExpectVec(hostBox->Size(), Vec3(2));
    EXPECT_TRUE(PseudoPerspective::sPseudoPerspectiveInMirrors->empty());

    // Wholly in front of the plane it is not visible in the mirror: touching the volume switches
    // it off instead of on. Straddling again, the next contact switches it on and clips again.
    SceneObject& volume = GetEngine().CreateObject("CullingCam");
    volume.SetTag("CullingCam");
    BoxCollider& volumeBox = volume.AddComponent<BoxCollider>();
    // The box now spans z 2 to 4. Visible still records the contact, while Enabled follows whether
    // the mirror can show the copy.
    straddling.GetTransform().SetPosition(Vec3(0, 0, 3));
    copy.OnTriggerEnter(volumeBox);
    EXPECT_TRUE(copy.Visible());
    EXPECT_FALSE(copy.Enabled());
    EXPECT_TRUE(PseudoPerspective::sPseudoPerspectiveInMirrors->empty());
    straddling.GetTransform().SetPosition(Vec3(0));
    copy.OnTriggerStay(volumeBox);
    EXPECT_TRUE(copy.Enabled());
    EXPECT_EQ(PseudoPerspective::sPseudoPerspectiveInMirrors->size(), 1u);
    ExpectVec(copyBox->Size(), Vec3(2, 2, 1));
}

// Until it is placed the mirror waits beside the parked reflected world, which its volume touches:
// a copy there must not drag its host's box out of the level.
TEST_F(MirrorCopyTest, AMirrorNotYetPlacedClipsNoCopyAndLeavesTheHostInPlace) {
    StartRig();
    // Any name other than kPlacedName counts as not placed. The trees are the same as in the test
    // above, so the name is what makes the difference.
    SceneObject& mirrorObject = GetEngine().CreateObject("Mirror");
    mirrorObject.AddComponent<Mirror>();
    SceneObject& models = GetEngine().CreateObject("Models");
    models.SetTag("Models");
    SceneObject& host = Copy(models, "Host", Vec3(0, 0, -5));
    SceneObject& reflected = GetEngine().CreateObject("Reflected");
    reflected.SetTag("CollidersMirrored");
    SceneObject& straddling = Copy(reflected, "Host", Vec3(0));
    PseudoPerspective& copy = *straddling.GetComponent<PseudoPerspective>();
    // The pairing exists before the mirror is placed. The untouched host below is therefore due to
    // the mirror's state and not to a missing link.
    ASSERT_EQ(copy.MirrorHost(), host.GetComponent<PseudoPerspective>());

    SceneObject& volume = GetEngine().CreateObject("CullingCam");
    volume.SetTag("CullingCam");
    copy.OnTriggerEnter(volume.AddComponent<BoxCollider>());
    ExpectVec(host.GetComponent<BoxCollider>()->Center(), Vec3(0, 0, -5));
    ExpectVec(straddling.GetComponent<BoxCollider>()->Size(), Vec3(2));
    EXPECT_TRUE(PseudoPerspective::sPseudoPerspectiveInMirrors->empty());

    // Once placed, the same contact clips.
    mirrorObject.SetName(std::string(Mirror::kPlacedName));
    copy.OnTriggerStay(*volume.GetComponent<BoxCollider>());
    ExpectVec(host.GetComponent<BoxCollider>()->Center(), Vec3(0, 0, 0.5f));
}

// Dir is compared with the view direction: looking along +z hides the wall, and a view turned by
// 90 degrees brings it back. One frame takes the alpha all the way to 0 or 1.
TEST_F(VisibilityVolumeTest, OcclusionHiddenFadesWhileTheCameraLooksAlongItsAxis) {
    StartRig();
    SceneObject& wall = GetEngine().CreateObject("Wall");
    wall.AddComponent<MeshRenderer>().SetSharedMesh(BuiltinMesh("Cube"));
    MeshMaterials& materials = wall.AddComponent<MeshMaterials>();
    materials.list.SetSharedMaterial(Material::Create("Sightline/Transparent"));
    OcclusionHidden& hidden = wall.AddComponent<OcclusionHidden>();
    hidden.Dir = Vec3(0, 0, 1);
    Frames(1);
    EXPECT_TRUE(hidden.Hidden());
    EXPECT_EQ(materials.list.Material()->GetMainColor().a, 0);
    PlaceCamera(Vec3(0), 90);
    Frames(1);
    EXPECT_FALSE(hidden.Hidden());
    EXPECT_EQ(materials.list.Material()->GetMainColor().a, 1);
}

}  // namespace
}  // namespace sl
