/*
 * Checks what surrounds the mirror: zones that let a walker collide with the mirror world, the
 * reflection camera and its picture, and the volumes built for culling cameras. Most tests share
 * one scene, in which Begin finds the two walkers and attaches the zones by hand; others write a
 * scene of their own, and the last one tests the reflection matrices without an engine. Tests that
 * draw a reflection directly set the current camera first and reset it afterwards, as the
 * reflection is made for the camera that is current.
 */
#include "mechanisms/mirror/mirror_zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mechanisms/mirror/mirror.h"
#include "mechanisms/mirror/mirror_camera_script.h"
#include "mechanisms/mirror/mirror_culling_camera.h"
#include "mechanisms/mirror/mirror_reflection_script.h"
#include "mechanisms/mirror/mirror_script.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/planar_reflection.h"
#include "platform/render/render_targets.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/quillo_controller.h"
#include "support/expect_errors.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Two walkers with their proxies and a zone box for each, a floor mirror with its reflection
// camera, and the two shapes of culling camera.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
   "components": [{"type": "Camera", "fieldOfView": 40}]},
  {"name": "Player", "tag": "Player", "position": [30, 0, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "QuilloController", "enabled": false}],
   "children": [{"name": "Proxy", "layer": "ChrProxy",
                 "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Crab", "position": [30, 0, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "QuilloController", "enabled": false}],
   "children": [{"name": "Proxy", "layer": "ChrProxy",
                 "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Zones", "children": [
    {"name": "Player", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]},
    {"name": "Crab", "position": [10, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}]}]},
  {"name": "Floor", "components": [{"type": "MirrorScript", "NormalIsForward": false}], "children": [
    {"name": "Surface", "rotation": [18.19, 0, 0], "scale": [4, 0.02, 4],
     "components": [{"type": "MeshRenderer", "mesh": "Cube"},
                    {"type": "MeshMaterials", "materials": ["MirrorMaterial"]},
                    {"type": "MirrorReflectionScript", "stayFrameCounter": 5}]},
    {"name": "Camera", "components": [{"type": "Camera", "enabled": false},
                                      {"type": "MirrorCameraScript", "MirrorObject": "../Surface"}]}]},
  {"name": "Box", "position": [0, 50, 0],
   "components": [{"type": "Camera", "enabled": false, "orthographic": true, "orthographicSize": 5,
                   "aspect": 2, "farClipPlane": 40}, {"type": "MirrorCullingCamera"}]},
  {"name": "Pyramid", "position": [0, 80, 0],
   "components": [{"type": "Camera", "enabled": false, "aspect": 1, "fieldOfView": 90, "farClipPlane": 10},
                  {"type": "MirrorCullingCamera"}]},
  {"name": "Target", "position": [2, 3, 4], "children": [{"name": "Image", "components": [{"type": "MirroredTarget",
    "TargetObject": "..", "MirrorObject": "Floor"}]}]}]})";

void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Keeps the two walkers: the one tagged Player and the other, called crab. Both pointers are null
// until Begin has run.
class MirrorWorldTest : public test::GameFixture {
protected:
    MirrorWorldTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Materials"})
            UseShipped(file);
        WriteScene("Level_1", kScene);
    }
    void Begin() {
        Start("Level_1");
        Frames(2);
        // Controllers number their objects' names as they wake; each box bears its walker's name.
        player = GetEngine().FindWithTag("Player")->GetComponent<QuilloController>();
        // The crab has no tag to find it by, so it is whichever controller is not the player's.
        for (QuilloController* c : GetEngine().FindObjectsOfType<QuilloController>()) {
            if (c != player) crab = c;
        }
        ASSERT_TRUE(crab);
        // The renaming comes before the zones are added, because a zone goes by the name its box
        // shares with a walker. That name is settled only at run time, which is why the zones are
        // not part of the scene text.
        Object("Zones/Crab").SetName(crab->Object().Name());
        Object("Zones/Player").AddComponent<MirrorZone>();
        Object("Zones/" + crab->Object().Name()).AddComponent<MirrorZone>();
        Frames(1);
    }
    // The frame after the move is needed for physics to notice the overlap and deliver enter, stay
    // and exit to the zones.
    void Put(QuilloController* walker, Vec3 at) {
        walker->GetTransform().SetPosition(at);
        Frames(1);
    }

    QuilloController* player = nullptr;
    QuilloController* crab = nullptr;
};

// Ownership goes by walker: a visitor neither gains anything from a box that is not its own nor
// ends the stay of the one who belongs there.
TEST_F(MirrorWorldTest, AZoneLetsOnlyItsOwnWalkerCollideWithTheMirrorWorld) {
    Begin();
    // The player's box takes the player alone; an unseen creature is not taken even by its own.
    Put(crab, Vec3(0));
    // This is the crab's own box, at x 10. The crab is out of sight, and that alone keeps the zone
    // from taking it.
    Put(crab, Vec3(10, 0, 0));
    EXPECT_FALSE(crab->CollideWithMirrorWorld());
    Put(player, Vec3(0));
    EXPECT_TRUE(player->CollideWithMirrorWorld());
    // The zone holds on to the collider of the Proxy child, not to the walker's root object.
    EXPECT_EQ(Object("Zones/Player").GetComponent<MirrorZone>()->Held(),
              player->Object().FindChild("Proxy")->GetComponent<Collider>());

    // Another walker leaving the box changes nothing; the player leaving it ends it.
    Put(crab, Vec3(0));
    // The crab enters and leaves while the player is still inside, so an exit handler that ignored
    // who was leaving would release the player here.
    Put(crab, Vec3(30, 0, 0));
    EXPECT_TRUE(player->CollideWithMirrorWorld());
    Put(player, Vec3(30, 0, 0));
    EXPECT_FALSE(player->CollideWithMirrorWorld());
}

// A zone whose box vanishes gets no exit message, so it counts frames without a stay instead.
// Frames without a physics step could not have brought a stay and must not be counted.
TEST_F(MirrorWorldTest, StaysThatStopCountOnlyFramesInWhichAPhysicsStepRan) {
    Begin();
    Put(player, Vec3(0));
    Frames(2);
    ASSERT_TRUE(player->CollideWithMirrorWorld());
    // The box goes away without an exit: stays stop.
    Object("Zones/Player").GetComponent<BoxCollider>()->SetEnabled(false);
    // Paused, frames go by without a physics step: they prove nothing.
    Time::SetTimeScale(0);
    // Twenty paused frames are far more than the three that lead to a release, so counting them
    // would show up at once.
    Frames(20);
    Time::SetTimeScale(1);
    EXPECT_TRUE(player->CollideWithMirrorWorld()) << "frames without a step prove nothing";
    // The count begins with these two stepped frames; the walker is still held after the second
    // and let go on the third.
    Frames(2);
    EXPECT_TRUE(player->CollideWithMirrorWorld());
    Frames(1);
    EXPECT_FALSE(player->CollideWithMirrorWorld()) << "released the third stepped frame after the last stay";
}

// Neither object lists a collider in the scene. The component adds one at start and shapes it
// after its camera: a box for an orthographic view, a convex pyramid for a perspective one.
TEST_F(MirrorWorldTest, CullingCamerasGetAVolumeShapedLikeTheirView) {
    Begin();
    auto* box = Object("Box").GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsTrigger());
    // The view is 5 high on each side of its axis, which makes a height of 10 and, with an aspect
    // of 2, a width of 20. The depth is the far distance of 40, so the centre lies at 20 and the
    // box begins at the camera itself.
    ExpectVec(box->Center(), Vec3(0, 0, 20));
    ExpectVec(box->Size(), Vec3(20, 10, 40));

    auto* pyramid = Object("Pyramid").GetComponent<MeshCollider>();
    ASSERT_TRUE(pyramid);
    EXPECT_TRUE(pyramid->Convex());
    EXPECT_TRUE(pyramid->IsTrigger());
    const auto& vertices = pyramid->SharedMesh()->Vertices();
    // One apex at the camera and four corners on the far plane. With a 90-degree view the half
    // height at distance 10 is 10 * tan(45) = 10, and the aspect of 1 gives the same half width.
    ASSERT_EQ(vertices.size(), 5u);
    ExpectVec(vertices[0], Vec3(0));
    SCOPED_TRACE("top-left far corner of a square 90-degree view");
    ExpectVec(vertices[2], Vec3(-10, 10, 10));
    auto* culling = Object("Pyramid").GetComponent<MirrorCullingCamera>();
    // The Pyramid object is a root of its own with no other camera above it, and the camera it
    // serves is then its own.
    EXPECT_EQ(culling->MirrorCam(), culling->OwnCamera());
    // The scene does not give this object a rigidbody either. A kinematic one lets the volume
    // follow its transform without being pushed by physics.
    EXPECT_TRUE(Object("Pyramid").GetComponent<Rigidbody>()->IsKinematic());
}

// Follows the picture from its creation to a change of size, then draws once and compares the
// reflection camera's position with a reflection worked out here by hand.
TEST_F(MirrorWorldTest, TheReflectionCameraStandsAtTheMirrorImageOfTheViewerAndOwnsTheSurfacePicture) {
    Begin();
    auto* script = Object("Floor/Camera").GetComponent<MirrorCameraScript>();
    ASSERT_TRUE(script->ReflectionTexture());
    // The scene sets no TextureSize, so 768 is what the settings start with.
    EXPECT_EQ(script->ReflectionTexture()->Width(), 768);
    EXPECT_EQ(script->MirrorMaterial()->GetMainTexture(), script->ReflectionTexture());

    // A changed size makes a new picture within a frame.
    Object("Floor").GetComponent<MirrorScript>()->TextureSize = 512;
    Frames(1);
    // The texture is fetched again after the frame, because a new size means a new picture, and
    // the material has to point to that one.
    RenderTextureRef picture = script->ReflectionTexture();
    EXPECT_EQ(picture->Width(), 512);
    EXPECT_EQ(picture->Height(), 512);
    EXPECT_EQ(picture->name, "MirrorRenderTexture_" + std::to_string(picture->InstanceId()));
    EXPECT_EQ(script->MirrorMaterial()->GetMainTexture(), picture);

    // A floor mirror (normal y 0.95): the reflected view is upside down.
    Camera* main = Camera::Main();
    // RenderMirror reflects the camera that is current, so the main camera is made current for the
    // call and cleared afterwards.
    Camera::SetCurrent(main);
    script->RenderMirror();
    Camera::SetCurrent(nullptr);
    const Transform& surface = Object("Floor/Surface").GetTransform();
    // NormalIsForward is false for this mirror, so its normal is the surface's up axis. The tilt
    // of 18.19 degrees makes the y part cos(18.19) = 0.95.
    const Vec3 n = surface.Up();
    ASSERT_NEAR(n.y, 0.95f, 1e-3f);
    const float offset = Object("Floor").GetComponent<MirrorScript>()->ClipPlaneOffset;
    // The plane is stored as a normal and a distance term, with dot(n, p) + w = 0 for points on
    // it. The clip offset goes into w, so the reflection happens slightly off the surface and the
    // expected position has to include it.
    const Vec4 plane(n, -glm::dot(n, surface.Position()) - offset);
    const Vec3 eye = main->GetTransform().Position();
    const Transform& reflected = script->ReflectionCamera()->GetTransform();
    // A point is reflected by moving it back along the normal by twice its signed distance from
    // the plane.
    ExpectVec(reflected.Position(), eye - 2 * (glm::dot(n, eye) + plane.w) * n);
    EXPECT_LT(glm::dot(reflected.Up(), main->GetTransform().Up()), 0);
    EXPECT_FALSE(
        script->ReflectionCamera()->CullingMask().Contains(MirrorCameraScript::kNeverReflectedLayer));
}

// A surface out of view switches off both its own script and the camera's, and the picture is
// released. Turning back must restore all of it, including the link from the material to the new
// picture.
TEST_F(MirrorWorldTest, TheReflectionRestsWhileTheSurfaceIsUnseenAndALoneSurfaceSaysWhatItLacks) {
    Begin();
    auto* script = Object("Floor/Camera").GetComponent<MirrorCameraScript>();
    auto* driver = Object("Floor/Surface").GetComponent<MirrorReflectionScript>();
    Transform& eye = Camera::Main()->GetTransform();
    // The camera stands at z -10 and the surface at the origin, so looking along -z turns its back
    // on the mirror.
    eye.SetForward(Vec3(0, 0, -1));
    Frames(1);
    EXPECT_FALSE(driver->Enabled());
    EXPECT_FALSE(script->Enabled());
    EXPECT_FALSE(script->ReflectionTexture()) << "its picture goes with it";
    // Back in view it draws before its next step, and still into its own picture.
    script->SetEnabled(true);
    // No frame has run since the script was enabled again, so the picture has to be made during
    // the drawing itself. A reflection camera without a target would draw to the screen.
    Camera::SetCurrent(Camera::Main());
    script->RenderMirror();
    Camera::SetCurrent(nullptr);
    ASSERT_TRUE(script->ReflectionTexture());
    EXPECT_EQ(TargetTexture(*script->ReflectionCamera()), script->ReflectionTexture());
    eye.SetForward(Vec3(0, 0, 1));
    // The surface has to be noticed and the scripts enabled before the material is joined to its
    // picture again, so the check comes two frames after the turn.
    Frames(2);
    EXPECT_TRUE(driver->Enabled());
    ASSERT_TRUE(script->ReflectionTexture());
    EXPECT_EQ(script->MirrorMaterial()->GetMainTexture(), script->ReflectionTexture());

    // The expectation is set up first, because the error may be logged at any point from adding
    // the component to the end of the frame below.
    test::ExpectErrors one(1);
    GetEngine().CreateObject("Lone").AddComponent<MirrorReflectionScript>();
    Frames(1);
}

TEST_F(MirrorWorldTest, AReflectionMissingWhatItNeedsDrawsNothing) {
    // Each rig lacks one thing: its settings, its surface's renderer, a usable picture size. Only
    // one whose settings give a size has a picture; none moves its camera to draw.
    struct Rig {
        const char* name;
        const char* settings;
        bool renderer;
        bool picture;
    };
    const Rig rigs[] = {{"NoSettings", "", true, false},
                        {"NoRenderer", R"({"type": "MirrorScript"})", false, true},
                        {"NoSize", R"({"type": "MirrorScript", "TextureSize": 0})", true, false},
                        {"NegativeSize", R"({"type": "MirrorScript", "TextureSize": -4})", true, false}};
    // The text is left open on purpose: each rig adds itself with a leading comma, and the closing
    // brackets follow after the loop.
    std::string scene = R"({"version": 1, "objects": [
      {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10], "components": [{"type": "Camera"}]})";
    for (const Rig& rig : rigs) {
        scene += std::string(R"(, {"name": ")") + rig.name + R"(", "components": [)" + rig.settings +
                 R"(], "children": [{"name": "Surface", "components": [)" +
                 (rig.renderer ? R"({"type": "MeshRenderer", "mesh": "Cube"},
                                {"type": "MeshMaterials", "materials": ["MirrorMaterial"]})"
                               : "") +
                 R"(]}, {"name": "Camera", "components": [{"type": "Camera", "enabled": false},
                     {"type": "MirrorCameraScript", "MirrorObject": "../Surface"}]}]})";
    }
    WriteScene("Rigs", scene + "]}");
    Start("Rigs");
    Frames(2);
    for (const Rig& rig : rigs) {
        SCOPED_TRACE(rig.name);
        // Every rig has a child called Camera, so the path starts with the rig's name to pick the
        // right one.
        auto* script = Object(std::string(rig.name) + "/Camera").GetComponent<MirrorCameraScript>();
        Camera::SetCurrent(Camera::Main());
        script->RenderMirror();
        Camera::SetCurrent(nullptr);
        EXPECT_EQ(bool(script->ReflectionTexture()), rig.picture);
        // The camera's target has to match the picture: set when there is one and empty when there
        // is none.
        EXPECT_EQ(bool(TargetTexture(*script->ReflectionCamera())), rig.picture)
            << "else it draws over the screen";
        // The reflection cameras start at the origin and drawing would move them to the mirrored
        // viewpoint, so a position of zero shows that RenderMirror stopped before posing the
        // camera. That holds for NoRenderer too, although it does have a picture.
        ExpectVec(script->ReflectionCamera()->GetTransform().Position(), Vec3(0));
    }
}

// Two small helpers of the mirror: the surface turns a box sent to it into a zone, and a mirrored
// target keeps its object below the height of the mirror.
TEST_F(MirrorWorldTest, AProxyBoxGetsAZoneAndAMirroredTargetHangsUnderTheMirrorHeight) {
    Begin();
    SceneObject& box = GetEngine().CreateObject("Player");
    Object("Floor/Surface").SendMessage("AddProxy", &box);
    ASSERT_TRUE(box.GetComponent<MirrorZone>());
    // The 5 is the value the scene gives to the surface's own stayFrameCounter, so it must have
    // been handed to the new zone.
    EXPECT_EQ(box.GetComponent<MirrorZone>()->stayFrameCounter, 5);

    Object("Target").GetTransform().SetPosition(Vec3(2, 3, 4));
    Object("Floor").GetTransform().SetPosition(Vec3(0, 1, 0));
    Frames(1);
    // The target is at height 3 and the mirror at 1. The image lies as far below as the target is
    // above, 1 - (3 - 1) = -1, and keeps the target's x and z.
    ExpectVec(Object("Target/Image").GetTransform().Position(), Vec3(2, -1, 4));
}

// A wall mirror as levels build it, on a mount that faces away from the mirror's front, and a
// camera looking at it from in front.
constexpr std::string_view kMountedScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [1, 1, -12],
   "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"name": "Player", "tag": "Player", "position": [1, 0, 0]},
  {"name": "Models", "tag": "Models"},
  {"name": "Reflected", "tag": "CollidersMirrored"},
  {"name": "Mount", "position": [0, 1, 6], "children": [{"name": "Front", "position": [0, 0, -1]}]},
  {"name": "Second", "position": [8, 1, 6], "children": [{"name": "Front", "position": [0, 0, -1]}]},
  {"name": "Mirror", "tag": "Mirror", "components": [{"type": "Mirror"}, {"type": "MirrorScript"}],
   "children": [
     {"name": "FacingTarget", "position": [0, 0, -1]},
     {"name": "MirrorFlip"},
     {"name": "MirrorCamera", "rotation": [0, 180, 0],
      "components": [{"type": "Camera", "enabled": false},
                     {"type": "MirrorCameraScript", "MirrorObject": "../MirrorReflection"}],
      "children": [{"name": "MirrorCameraCulling", "tag": "CullingCam", "rotation": [0, 180, 0],
                    "components": [{"type": "Camera", "enabled": false, "orthographic": true,
                                    "orthographicSize": 6, "farClipPlane": 80},
                                   {"type": "MirrorCullingCamera"}]}]},
     {"name": "MirrorReflection", "scale": [7, 5, 0.04],
      "components": [{"type": "MeshRenderer", "mesh": "Cube"},
                     {"type": "MeshMaterials", "materials": ["MirrorMaterial"]},
                     {"type": "BoxCollider", "isTrigger": true},
                     {"type": "MirrorReflectionScript"}]}]}]})";

TEST_F(MirrorWorldTest, TheMirrorsCullingVolumeStaysInTheMirrorWorldFrameAfterFrame) {
    // Each render poses the reflection camera afresh. Were the turn of its last reversal lost, the
    // next check would reverse it again: its handedness would swap every frame and its volume would
    // leave the mirror world every other frame, switching on what stands behind the viewer. So it
    // stays, on the first mount and on a second one after the world has flipped.
    WriteScene("Mounted", kMountedScene);
    Start("Mounted");
    Frames(2);
    auto* mirror = Object("Mirror").GetComponent<Mirror>();
    // Mounts the mirror, lets it settle for two frames and then watches six more. Problems that
    // come and go every other frame would slip through a single check.
    auto steady = [&](std::string_view mount) {
        SCOPED_TRACE(mount);
        mirror->Placing(&Object(mount));
        Frames(2);
        ASSERT_TRUE(mirror->IsPlaced());
        const Transform& cam = *mirror->MirrorCam();
        auto* volume = mirror->MirrorCamCulling()->GetComponent<BoxCollider>();
        ASSERT_TRUE(volume);
        // The sign of the z scale is the handedness. It is read once after settling, and the
        // frames below are compared with that value.
        const float handedness = cam.LocalScale().z;
        for (int frame = 0; frame < 6; ++frame) {
            SCOPED_TRACE(frame);
            // The camera drifts along the mirror, as it does following the player.
            Transform& eye = Camera::Main()->GetTransform();
            eye.SetPosition(eye.Position() + Vec3(0.25f, 0, 0));
            Frames(1);
            EXPECT_EQ(cam.LocalScale().z, handedness);
            const Vec3 reflection = mirror->MirrorCamCulling()->GetTransform().Position();
            // The vector from the culling camera to the middle of its volume tells which way the
            // volume extends. A negative product with the mirror's normal means that it points
            // into the mirror world and not back towards the viewer.
            const Vec3 reach = volume->Bounds().Center() - reflection;
            EXPECT_LT(glm::dot(reach, mirror->Normal()), 0) << "the volume reaches away from the front";
            EXPECT_LT(mirror->MirrorPlane().GetDistanceToPoint(reflection), 0);
        }
    };
    steady("Mount");
    // Flip(false) swaps the real and the mirrored root, whereas Flip(true) turns the mirror alone.
    // The negative z scale on the model root confirms that the swap took place before the second
    // mount is tried.
    mirror->Flip(false);
    ASSERT_LT(Object("Models").GetTransform().LocalScale().z, 0);
    // The mirror accepts one flip per frame, so the next placement gets a frame of its own.
    Frames(1);
    steady("Second");
}

// Works on plain matrices, without scene or engine.
TEST(PlanarReflection, TheMatrixMirrorsThroughThePlaneAndTheClipPlaneKeepsItsFront) {
    const Vec4 plane(0, 0, -1, 3);  // z = 3, front towards -z
    const Mat4 mirror = PlanarReflectionMatrix(plane);
    // The point at z 0 is 3 in front of the plane, so it moves 6 along +z and lands at z 6, with x
    // and y unchanged.
    ExpectVec(Vec3(mirror * Vec4(1, 2, 0, 1)), Vec3(1, 2, 6));
    // A reflection reverses handedness, which the negative determinant shows.
    EXPECT_LT(glm::determinant(mirror), 0);
    // Through a mirrored view the front stays the kept side.
    const Mat4 view = glm::translate(Mat4(1.0f), Vec3(0, 0, 10)) * mirror;
    // The plane goes in as a world point and normal and comes out in view space. Under this view z
    // 3 becomes 13 and the normal turns from -z to +z.
    const Vec4 clip = CameraSpacePlane(view, Vec3(0, 0, 3), Vec3(0, 0, -1));
    const Vec3 front(view * Vec4(0, 0, 1, 1));
    const Vec3 back(view * Vec4(0, 0, 5, 1));
    // In view space the point at z 1 lands at 15 and the one at z 5 at 11, either side of the
    // plane at 13. The front point therefore gets a positive distance and the back one a negative
    // distance.
    EXPECT_GT(glm::dot(Vec3(clip), front) + clip.w, 0);
    EXPECT_LT(glm::dot(Vec3(clip), back) + clip.w, 0);
}

}  // namespace
}  // namespace sl
