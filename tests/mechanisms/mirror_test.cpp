/*
 * Drives the mirror mechanism through small JSON scenes run by the game fixture, checking where
 * the mirror goes, where the reflected root lands and which static events are raised. The
 * constructor writes the scene, Begin loads it and fetches the Mirror component, and Place asks
 * for a placement and runs the frame that carries it out, so Begin has to come before Place. Later
 * tests splice placer objects into the same scene and reach the same placement code by moving a
 * walker into trigger boxes or by enabling a placer. The mirror's events are static and outlive a
 * test body, so handlers that capture locals are cleared before those locals go away.
 */
#include "mechanisms/mirror/mirror.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mechanisms/mirror/mirror_placer.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// A mirror facing the camera (its front is -z), a player it can be placed in front of, a wall
// ahead, and the two roots of the level and of its reflection.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.1, -10],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
  {"name": "Player", "tag": "Player",
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "QuilloController", "enabled": false}],
   "children": [{"name": "Proxy", "layer": "ChrProxy",
                 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}]}]},
  {"name": "Models", "tag": "Models", "position": [1, 0, -2]},
  {"name": "Reflected", "tag": "CollidersMirrored"},
  {"name": "Wall", "layer": "Platforms", "position": [0, 0, 3.5],
   "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
  {"name": "MirrorGround", "layer": "PlatformsMirror"},
  {"name": "Mount", "position": [-5, 0, 0], "children": [{"name": "Back", "position": [0, 0, -1]}]},
  {"name": "Mirror", "tag": "Mirror",
   "components": [{"type": "Mirror", "RaycastMask": ["Platforms"]}],
   "children": [
     {"name": "FacingTarget", "position": [0, 0, -1]},
     {"name": "MirrorFlip"},
     {"name": "MirrorCamera", "rotation": [0, 180, 0], "components": [{"type": "Camera", "enabled": false}],
      "children": [{"name": "MirrorCameraCulling", "rotation": [0, 180, 0],
                    "components": [{"type": "Camera", "enabled": false, "orthographic": true,
                                    "orthographicSize": 3}]}]},
     {"name": "MirrorReflection", "scale": [2, 2, 0.05],
      "components": [{"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider", "isTrigger": true}]}]}]})";

// Compares component by component with an absolute tolerance. Callers pass 1e-3 where the value
// has been through rotations or Euler angles, which lose more precision than plain positions.
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Holds the scene set-up and the pointer to the mirror under test. The pointer is null until Begin
// has run, and it dangles once a test destroys the mirror object or loads another level.
class MirrorTest : public test::GameFixture {
protected:
    MirrorTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Level_1", kScene);
    }

    // Two frames let the components wake and start, so tests see the mirror already parked. The
    // method returns void because ASSERT_TRUE can only be used in such a function.
    void Begin() {
        Start("Level_1");
        Frames(2);
        mirror = Object("Mirror").GetComponent<Mirror>();
        ASSERT_TRUE(mirror);
    }
    /// Places the mirror (on `mount`, or along the view) and runs the frame that does it.
    void Place(SceneObject* mount = nullptr) {
        // Placing only gets its result checked after a frame has gone by; a null mount asks for a
        // placement along the view instead of on an object.
        mirror->Placing(mount);
        Frames(1);
    }
    Transform& Tm(std::string_view path) { return Object(path).GetTransform(); }
    Transform& Camera() { return Tm("Main Camera"); }

    Mirror* mirror = nullptr;
};

TEST_F(MirrorTest, StartParksTheMirrorAndItsReflectionAndPlacingAlongTheViewStopsShortOfTheWall) {
    Begin();
    // No placement has been asked for yet, so both the mirror and the reflected root must stand at
    // the shared parking position.
    ExpectVec(mirror->GetTransform().Position(), Mirror::kParkedPosition);
    ExpectVec(Tm("Reflected").Position(), Mirror::kParkedPosition);
    EXPECT_FALSE(mirror->IsPlaced());
    EXPECT_GT(std::abs(mirror->MirrorPlane().GetDistanceToPoint(Vec3(0))), 1000)
        << "the parked plane is far off";

    // The ray stops 0.05 short of the wall 3 away; the box, as deep as a hundredth of its width, a little
    // sooner.
    for (auto [box, expectedZ] : {std::pair{false, 2.95f}, std::pair{true, 2.94f}}) {
        // The wall is centred at z 3.5 and is 1 deep, so its near face is at z 3 and the ray gives
        // 3 - 0.05 = 2.95. The reflection surface is 2 wide, which makes the box 0.02 deep; its
        // leading half of 0.01 touches first and gives 2.94.
        mirror->UseBoxCast = box;
        Place();
        ExpectVec(mirror->GetTransform().Position(), Vec3(0, 0.1f, expectedZ));
        EXPECT_EQ(mirror->Object().Name(), "Mirror_Placed");
    }
    // The set-up is called directly here, with no frame after it, so that the flag can be read
    // before the end of the frame clears it.
    mirror->SetupMirrorWorld();
    EXPECT_TRUE(mirror->JustPlaced());
    Frames(1);
    EXPECT_FALSE(mirror->JustPlaced()) << "only until the end of the frame of the set-up";
    // With the wall gone the cast meets nothing, and the mirror stands at the end of the cast, 10
    // ahead of the player at z 0.
    Object("Wall").SetActive(false);
    Place();
    EXPECT_NEAR(mirror->GetTransform().Position().z, 10, 1e-4f) << "no hit: the full cast length";

    // Taken down, it parks again under its unplaced name and hides the reflection.
    mirror->Object().SetActive(false);
    // No frame runs between switching the object off and these checks, so parking, renaming and
    // hiding the reflection have to happen during the deactivation itself.
    ExpectVec(mirror->GetTransform().Position(), Mirror::kParkedPosition);
    EXPECT_EQ(mirror->Object().Name(), "Mirror");
    EXPECT_FALSE(GetEngine().Find("Reflected"));
}

// Sets up the reflection once for a nearly axis-aligned front and once for an oblique one, and
// compares the reflected root with an independently built plane. Exactly one of the two placing
// events must be raised in each case.
TEST_F(MirrorTest, TheReflectedRootIsTheModelRootsMirrorImage) {
    Begin();
    Object("Wall").SetActive(false);
    struct Case {
        Vec3 facing;  // the direction of "FacingTarget" from the mirror
        Vec3 plane;   // the normal the set-up reflects through, after snapping
        bool axisAligned;
    };
    // The first direction leans about 0.29 degrees off -z (0.005 sideways), close enough to be
    // snapped to exactly (0, 0, -1). The second, (0.6, 0, -0.8), is also of unit length but far
    // from an axis, so it is used as it is.
    for (const Case& c :
         {Case{{-0.005f, 0, -0.99995f}, {0, 0, -1}, true}, Case{{0.6f, 0, -0.8f}, {0.6f, 0, -0.8f}, false}}) {
        Place();
        SceneObject& facing = *mirror->Object().FindChild("FacingTarget");
        // The forward axis points away from the front, hence the minus sign. Turning the mirror
        // also moves its child, so the target's world position is set afterwards; in the other
        // order the turn would carry the target off the wanted direction.
        mirror->GetTransform().SetForward(-c.facing);
        facing.GetTransform().SetPosition(mirror->GetTransform().Position() + c.facing);
        int aligned = 0;
        int oblique = 0;
        Vec3 sign(0);
        // The handlers write to locals of this loop pass through references. They are removed
        // right after the set-up, or the next pass would call them with those locals gone.
        Mirror::onMirrorPlacingAxisAligned().Add([&](Vec3 s) { ++aligned, sign = s; });
        Mirror::onMirrorPlacingNoneAxisAligned().Add([&] { ++oblique; });
        mirror->SetupMirrorWorld();
        Mirror::onMirrorPlacingAxisAligned().Clear();
        Mirror::onMirrorPlacingNoneAxisAligned().Clear();

        EXPECT_EQ(aligned, c.axisAligned ? 1 : 0);
        EXPECT_EQ(oblique, c.axisAligned ? 0 : 1);
        // In the snapped case the mirror stands at z 10 facing -z. The model root at (1, 0, -2) is
        // 12 in front, so its image belongs 12 behind, at (1, 0, 22).
        const Plane plane(c.plane, mirror->GetTransform().Position());
        const Vec3 models = Tm("Models").Position();
        const Vec3 image = Tm("Reflected").Position();
        // The image lies as far behind the plane as the model root in front, straight across.
        EXPECT_NEAR(plane.GetDistanceToPoint(image), -plane.GetDistanceToPoint(models), 1e-3f);
        // Equal distances alone would accept a point shifted sideways along the plane. Requiring
        // the line between the two roots to run along the normal leaves a single possible image.
        ExpectVec(glm::normalize(image - models), -plane.Normal(), 1e-3f);
        // A reflection across an axis plane shows as a sign on one scale component: z is negated,
        // x and y stay. An oblique one also involves rotation, so there the test looks at the sign
        // of the determinant instead, which is negative for any left-handed frame.
        if (c.axisAligned) {
            ExpectVec(sign, Vec3(1, 1, -1));
            ExpectVec(Tm("Reflected").LocalScale(), Vec3(1, 1, -1));
        } else {
            // Mirrored through the pivot: the root's world frame turns left-handed.
            EXPECT_LT(glm::determinant(Mat3(Tm("Reflected").LocalToWorld())), 0);
        }
        EXPECT_EQ(Object("Reflected").Parent(), nullptr) << "the reflection stays a root of its own";
    }
}

// Covers the two ways a mirror is held in place: as a child of a mount, and by FixedPosition,
// which keeps both placing and taking down from moving it.
TEST_F(MirrorTest, AMountHoldsTheMirrorAndFixedPositionKeepsItWhereItStands) {
    Begin();
    // The mount's marker lies behind it: it faces the other way, which is the mirror's own front.
    SceneObject& mount = Object("Mount");
    Place(&mount);
    EXPECT_EQ(mirror->Object().Parent(), &mount);
    ExpectVec(mirror->GetTransform().Position(), Vec3(-5, 0, 0));
    // A half turn about y with unit scale sends z to -z and also x to -x, so the reflection camera
    // stays right-handed in this case.
    ExpectVec(mirror->MirrorCam()->LocalEulerAngles(), Vec3(0, 180, 0), 1e-3f);
    ExpectVec(mirror->MirrorCam()->LocalScale(), Vec3(1));
    EXPECT_TRUE(mirror->IsPlaced());

    // A mirror whose front is the mount's facing gets its reflection camera mirrored instead of turned.
    mirror->Object().FindChild("FacingTarget")->GetTransform().SetLocalPosition(Vec3(0, 0, 1));
    Place(&mount);
    // Here the camera keeps its rotation and has z negated by scale. It looks the same way as with
    // the half turn, but x is not reversed and the handedness changes, which is why rotation and
    // scale are checked together.
    ExpectVec(mirror->MirrorCam()->LocalEulerAngles(), Vec3(0), 1e-3f);
    ExpectVec(mirror->MirrorCam()->LocalScale(), Vec3(1, 1, -1));

    // The mirror is taken down before FixedPosition is set, and moved after it has been detached.
    // The position given below is then a world position, and the one the next placement must leave
    // alone.
    mirror->Object().SetActive(false);
    mirror->FixedPosition = true;
    mirror->Object().SetParent(nullptr);
    mirror->GetTransform().SetPosition(Vec3(7, 0, 0));
    Place();
    ExpectVec(mirror->GetTransform().Position(), Vec3(7, 0, 0));
    EXPECT_TRUE(mirror->IsPlaced()) << "the reflection is still set up";
    // The mirror plane is z = 0 here, so the model root at (1, 0, -2) maps to (1, 0, 2). The
    // mirror's x of 7 plays no part, because sliding along the plane does not change a reflection.
    ExpectVec(Tm("Reflected").Position(), Vec3(1, 0, 2));
    mirror->Object().SetActive(false);
    SCOPED_TRACE("nor parked when taken down");
    ExpectVec(mirror->GetTransform().Position(), Vec3(7, 0, 0));
}

// Switching off a mount must take its mirror down for good. The mirror lets go of its parent in
// the process; were it still a child, switching the mount on again would bring it back without a
// placement.
TEST_F(MirrorTest, AMirrorSwitchedOffWithItsMountStaysOffAndHidesItsReflection) {
    Begin();
    SceneObject& mount = Object("Mount");
    Place(&mount);
    ASSERT_EQ(Mirror::Active(), mirror);
    mount.SetActive(false);
    EXPECT_EQ(Mirror::Active(), nullptr) << "taken down with its mount, the mirror rules nothing";
    // Find passes over inactive objects, so a miss here means that the reflected root has been
    // switched off.
    EXPECT_FALSE(GetEngine().Find("Reflected"));
    EXPECT_EQ(mirror->Object().Parent(), nullptr);
    EXPECT_EQ(mirror->Object().Name(), "Mirror");
    ExpectVec(mirror->GetTransform().Position(), Mirror::kParkedPosition);
    mount.SetActive(true);
    // The frames give a late reactivation the chance to show itself before the mirror is checked
    // again.
    Frames(2);
    EXPECT_EQ(Mirror::Active(), nullptr) << "nor does the mount bring it back";

    Object("Wall").SetActive(false);
    Place();
    EXPECT_EQ(Mirror::Active(), mirror) << "a placement puts it up again";
    EXPECT_TRUE(GetEngine().Find("Reflected"));
}

// The front normally runs from the mirror to FacingTarget. When the two coincide that direction
// has zero length, and normalizing it would spread NaN into the plane and the reflected root, so
// the forward axis takes over.
TEST_F(MirrorTest, AFacingTargetOnTheMirrorFallsBackToTheForwardAxis) {
    Begin();
    Object("Wall").SetActive(false);
    Place();
    Transform& facing = mirror->Object().FindChild("FacingTarget")->GetTransform();
    struct Case {
        const char* what;
        Vec3 targetLocal;
        Vec3 mirrorScale;
    };
    // The second case leaves the target at local z -1 but scales depth by 0, so its world offset
    // is -1 * 0 = 0 and it ends up on the mirror all the same.
    for (const Case& c : {Case{"target at the mirror", Vec3(0), Vec3(1)},
                          Case{"mirror flattened to zero depth", Vec3(0, 0, -1), Vec3(1, 1, 0)}}) {
        SCOPED_TRACE(c.what);
        facing.SetLocalPosition(c.targetLocal);
        mirror->GetTransform().SetLocalScale(c.mirrorScale);
        ExpectVec(mirror->Normal(), mirror->GetTransform().Forward());
        EXPECT_TRUE(std::isfinite(mirror->MirrorPlane().Distance()));
        mirror->SetupMirrorWorld();
        const Vec3 image = Tm("Reflected").Position();
        EXPECT_TRUE(std::isfinite(image.x) && std::isfinite(image.y) && std::isfinite(image.z));
    }
}

// Walks the camera across the plane in small steps. What a crossing does depends on where the
// player stands: in the real world the mirror alone turns, in the mirror world the model root and
// the reflected root trade places and both flip events are raised.
TEST_F(MirrorTest, CrossingBehindThePlaneSwapsTheWorldsOnlyWhenThePlayerStandsInTheMirrorWorld) {
    Begin();
    Object("Wall").SetActive(false);
    auto* controller = GetEngine().FindWithTag("Player")->GetComponent<QuilloController>();
    int before = 0;
    int after = 0;
    Mirror::onMirrorBeforeFlip().Add([&] { ++before; });
    Mirror::onMirrorFlipped().Add([&] { ++after; });
    // The camera `d` in front of the plane as it stands now (behind when negative).
    auto at = [&](float d) {
        // The plane is read again on each call, so `d` counts from the front of the moment. After
        // a turn the same `d` puts the camera on the other side in world space.
        const Plane plane = mirror->MirrorPlane();
        Camera().SetPosition(mirror->GetTransform().Position() + plane.Normal() * d);
        Frames(1);
    };
    // A turn shows as a negative z scale on the mirror, so two turns cancel out and this reads
    // false again.
    auto turned = [&] { return mirror->GetTransform().LocalScale().z < 0; };

    // Behind it when it goes up, the camera comes round to the front: no flip.
    Camera().SetPosition(Vec3(0, 0.1f, 12));
    // The mirror goes up at z 10 with its front towards -z, so a camera at z 12 starts 2 behind
    // it.
    Frames(1);
    Place();
    at(0.3f);
    EXPECT_FALSE(turned());

    // In the real world only the mirror turns round, so that its front faces the camera again.
    at(-0.2f);
    EXPECT_TRUE(turned());
    // The camera did not move again; the plane turned under it, and what was -0.2 now measures
    // 0.2.
    EXPECT_GT(mirror->MirrorPlane().GetDistanceToPoint(Camera().Position()), 0);
    EXPECT_EQ(before + after, 0);

    // From exactly on the plane there is no crossing; and one flip a frame.
    at(0);
    // The camera goes from 0 to -0.2. A crossing has to start strictly in front, so the mirror
    // remains turned as it was.
    at(-0.2f);
    EXPECT_TRUE(turned());
    // A new frame makes room for one flip. Of the two calls below the first undoes the turn and
    // the second is ignored; if both counted, the mirror would read as turned again.
    Frames(1);
    mirror->Flip(true);
    mirror->Flip(true);
    EXPECT_FALSE(turned());

    // Standing in the mirror world, the two roots swap.
    controller->SetStandingOn(&Object("MirrorGround"));
    ASSERT_TRUE(controller->InMirrorSpace());
    at(0.3f);
    // Both poses are recorded before the crossing, since afterwards each root is compared with
    // what the other one held.
    const Vec3 models = Tm("Models").Position();
    const Vec3 reflected = Tm("Reflected").Position();
    const Vec3 reflectedScale = Tm("Reflected").LocalScale();
    at(-0.2f);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(turned());
    ExpectVec(Tm("Models").Position(), reflected);
    ExpectVec(Tm("Reflected").Position(), models);
    ExpectVec(Tm("Models").LocalScale(), reflectedScale);
    ExpectVec(Tm("Reflected").LocalScale(), Vec3(1));
    Mirror::onMirrorBeforeFlip().Clear();
    Mirror::onMirrorFlipped().Clear();
}

// Flip(true) reverses the reflection camera in a way that depends on Orientation. The mirror is
// never placed in this test; the flips work on it while it is parked.
TEST_F(MirrorTest, TurningTheReflectionCameraRoundFollowsItsOrientation) {
    Begin();
    Transform& cam = *mirror->MirrorCam();
    Transform& culling = mirror->MirrorCamCulling()->GetTransform();
    Transform& expected = GetEngine().CreateObject("Expected").GetTransform();
    auto same = [&](const Transform& tm, Vec3 euler) {
        // The engine itself turns the Euler angles into a rotation on a spare object, so both
        // sides share one axis order. A quaternion and its negative are the same rotation, hence
        // the absolute value; 0.9999 lets through a difference of about 1.6 degrees.
        expected.SetLocalEulerAngles(euler);
        return std::abs(glm::dot(tm.LocalRotation(), expected.LocalRotation())) > 0.9999f;
    };
    cam.SetLocalEulerAngles(Vec3(10, 20, 0));
    culling.SetLocalEulerAngles(Vec3(10, 0, 0));
    // Horizontal adds 180 to the pitch of both cameras, 10 becoming 190, and leaves the scale
    // alone.
    mirror->Orientation = Mirror::EORIENTATION_Horizontal;
    mirror->Flip(true);
    EXPECT_TRUE(same(cam, Vec3(190, 20, 0)));
    EXPECT_TRUE(same(culling, Vec3(190, 0, 0)));
    ExpectVec(cam.LocalScale(), Vec3(1));

    // Without a frame in between the second flip would be dropped, as the mirror takes one per
    // frame.
    Frames(1);
    mirror->Orientation = Mirror::EORIENTATION_Vertical;
    const Vec3 before = cam.LocalEulerAngles();
    mirror->Flip(true);
    // Vertical adds 180 to the yaw of the reflection camera and also negates its z scale. The
    // culling camera keeps the 190 it got from the horizontal flip.
    EXPECT_TRUE(same(cam, before + Vec3(0, 180, 0)));
    EXPECT_TRUE(same(culling, Vec3(190, 0, 0))) << "only the reflection camera turns";
    ExpectVec(cam.LocalScale(), Vec3(1, 1, -1));
}

// The range is measured from the position where the mirror was placed, not from the world origin.
// Movement ends exactly on a limit, without overshoot.
TEST_F(MirrorTest, TheSlideStopsAtTheEndsOfItsRangeAndRebuildsTheWorldWhileItMoves) {
    Begin();
    Object("Wall").SetActive(false);
    mirror->TranslateRange = Vec2(-1, 2);
    mirror->TranslateSpeed = 3;  // a tenth of a unit a frame
    Place();
    EXPECT_EQ(mirror->TranslationNow(), 0);
    const Vec3 start = mirror->GetTransform().Position();

    int setUps = 0;
    Mirror::onMirrorPlaced().Add([&] { ++setUps; });
    Key("W", true);
    // At a tenth of a unit per frame 25 frames would cover 2.5, which is more than the upper end
    // of 2, so the slide has to be held there.
    Frames(25);
    EXPECT_EQ(mirror->TranslationNow(), 2);
    ExpectVec(mirror->GetTransform().Position(), start + Vec3(0, 0, 2));
    // The count is cleared because the frames spent moving have raised the event already; what
    // follows concerns the frames at the limit.
    setUps = 0;
    Frames(2);
    EXPECT_EQ(setUps, 0) << "pushing against the end rebuilds nothing";
    Key("W", false);
    Frames(2);
    EXPECT_EQ(setUps, 2) << "otherwise a placed sliding mirror rebuilds each frame";
    Mirror::onMirrorPlaced().Clear();
    Key("S", true);
    // Going from 2 down to -1 takes 30 frames at a tenth each; the other ten push against the
    // lower end.
    Frames(40);
    Key("S", false);
    EXPECT_EQ(mirror->TranslationNow(), -1);
    ExpectVec(mirror->GetTransform().Position(), start + Vec3(0, 0, -1));
}

// The mirror here has no children, the scene has neither a model root nor a reflected root, and
// the mount has no marker. The zero x scale also leaves the mirror's matrix without an inverse.
// Placing and flipping must get through all this.
TEST_F(MirrorTest, MissingChildrenAndRootsSkipTheirSteps) {
    WriteScene("Bare", R"({"version": 1, "objects": [
      {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Player", "tag": "Player"},
      {"name": "Mirror", "tag": "Mirror", "scale": [0, 1, 1], "components": [{"type": "Mirror"}]},
      {"name": "Mount"}]})");
    Start("Bare");
    Frames(2);
    // Begin would load Level_1, so the pointer is fetched by hand for this scene.
    mirror = Object("Mirror").GetComponent<Mirror>();
    SCOPED_TRACE("without a facing target the forward axis");
    ExpectVec(mirror->Normal(), Vec3(0, 0, 1));
    Place(&Object("Mount"));
    EXPECT_TRUE(mirror->IsPlaced());
    Place();
    EXPECT_TRUE(mirror->IsPlaced());
    mirror->Flip(false);
    Frames(1);
    // Camera and player both stand at height 0 here, so the 0.1 comes from neither of them; it is
    // part of the placement along the view.
    ExpectVec(mirror->GetTransform().Position(), Vec3(0, 0.1f, 10), 1e-3f);
}

// Placers.

constexpr std::string_view kPlacers = R"(,
  {"name": "Walker", "layer": "ChrProxy", "position": [-50, -50, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Up", "position": [20, 0, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                  {"type": "MirrorPlacer", "Placers": ["Mount", "../Side/Mount"], "TranslateRange": [1, 2]}],
   "children": [{"name": "Facing", "position": [0, 0.5, 0]}]},
  {"name": "Side", "position": [40, 0, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                  {"type": "MirrorPlacer", "Placers": ["./Mount"], "BiDirectional": false, "Delay": 1.5}],
   "children": [{"name": "Facing", "position": [0, 0, 1]}, {"name": "Mount", "position": [0, 2, 0]}]},
  {"name": "Plain", "components": [{"type": "MirrorPlacer", "mirror": "Mirror", "TranslateRange": [-1, 2]}]},
  {"name": "PlainWithMount", "components": [{"type": "MirrorPlacer", "Placers": ["Mount"]}]}]})";

// The base constructor has already written Level_1; this one writes it again with the placers
// added, before any test calls Begin.
class MirrorPlacerTest : public MirrorTest {
protected:
    MirrorPlacerTest() {
        std::string scene(kScene);
        // The last "]}" closes the object list and the document. The added text starts with a
        // comma and brings its own closing pair, so the result stays valid JSON only while the
        // base scene ends that way.
        scene.replace(scene.rfind("]}"), 2, kPlacers);
        WriteScene("Level_1", scene);
    }
    // Moves the trigger body on the ChrProxy layer and runs frames so that the overlap reaches the
    // placers. Calling it with the walker's current position just lets more frames of staying
    // pass.
    void WalkTo(Vec3 at, int frames = 2) {
        Tm("Walker").SetPosition(at);
        Frames(frames);
    }
};

// Follows one placer that faces up and mounts at once, and one that faces sideways, waits for its
// delay and also asks for the right view direction.
TEST_F(MirrorPlacerTest, ATriggerPlacerMountsWhileAWalkerStaysAndTheCameraLooksAlongItsFacing) {
    Begin();
    EXPECT_FALSE(Object("Up").GetComponent<MirrorPlacer>()->Enabled()) << "it works switched off";

    // Facing up: whatever the view, the first mount; every stay then finds it mounted there.
    WalkTo(Vec3(20, 0, 0), 3);
    EXPECT_EQ(mirror->Object().Parent(), &Object("Mount"));
    EXPECT_TRUE(mirror->IsPlaced());
    // The placer's own range in the scene is [1, 2], so a zero here shows that it was not passed
    // on.
    EXPECT_EQ(mirror->TranslateRange, Vec2(0)) << "a trigger placer hands over no slide range";

    // Facing sideways along the view, after its delay.
    WalkTo(Vec3(40, 0, 0), 1);
    // The delay of 1.5 seconds is 45 frames at 30 a second. With the frame inside WalkTo, 45 have
    // gone by at the next check and the mirror is not there yet; three more are enough.
    Frames(int(1.5 * 30) - 1);
    EXPECT_NE(mirror->Object().Parent(), &Object("Side/Mount"));
    Frames(3);
    EXPECT_EQ(mirror->Object().Parent(), &Object("Side/Mount"));
    // The stay of the frame before the mount took hold started one more delayed mounting.
    Frames(60);

    // Looking back along the facing does not count when the placer is one-way; nor does a short marker.
    auto* side = Object("Side").GetComponent<MirrorPlacer>();
    // The walker leaves first and the mirror goes back to the other mount, so that a wrong
    // mounting would show as a change of parent.
    WalkTo(Vec3(0, 50, 0));
    Place(&Object("Mount"));
    Camera().SetForward(Vec3(0, 0, -1));
    // Sixty frames are well beyond the 45 of the delay, so a mounting that had been started would
    // have been completed by now.
    WalkTo(Vec3(40, 0, 0), 60);
    EXPECT_EQ(mirror->Object().Parent(), &Object("Mount"));
    EXPECT_FALSE(side->IsPlacing());
    Camera().SetForward(Vec3(0, 0, 1));
    // The marker was 1 long before and is 0.98 now, which is too short. The upward placer worked
    // with a marker of only 0.5, so the length matters for the sideways case.
    Tm("Side/Facing").SetLocalPosition(Vec3(0, 0, 0.98f));
    WalkTo(Vec3(40, 0, 0), 60);
    EXPECT_EQ(mirror->Object().Parent(), &Object("Mount"));
}

TEST_F(MirrorPlacerTest, ATriggerPlacerMountsAlsoWhileTheGameManagerIsSwitchedOff) {
    Begin();
    Object("Game").SetActive(false);
    WalkTo(Vec3(20, 0, 0), 3);
    EXPECT_EQ(mirror->Object().Parent(), &Object("Mount"));
    EXPECT_TRUE(mirror->IsPlaced());
}

// Each pass loads the level anew, which restores what the previous pass destroyed, and then
// removes one object that the upward placer depends on.
TEST_F(MirrorPlacerTest, ATriggerPlacerMissingWhatItNeedsPlacesNothing) {
    for (const char* gone : {"Mirror", "Up/Facing", "Models", "Mount"}) {
        SCOPED_TRACE(gone);
        Begin();
        GetEngine().Destroy(Object(gone));
        Frames(1);
        WalkTo(Vec3(20, 0, 0), 3);
        // When the mirror itself is the missing object, the pointer kept by the fixture no longer
        // leads anywhere. The current instance is asked for instead, and the mirror checks are
        // left out if there is none.
        if (Mirror* left = Mirror::Instance()) {
            EXPECT_FALSE(left->IsPlaced());
            ExpectVec(left->GetTransform().Position(), Mirror::kParkedPosition);
        }
        EXPECT_FALSE(Object("Up").GetComponent<MirrorPlacer>()->IsPlacing());
    }
}

// A placer without a trigger acts on being enabled. It first takes the mirror down from wherever
// it hangs; a placer without mounts then puts it up along the view, detached from the old mount.
TEST_F(MirrorPlacerTest, APlainPlacerTakesTheMirrorDownAndPutsItUpInFrontOfThePlayerWithItsRange) {
    Begin();
    Object("Wall").SetActive(false);
    Place(&Object("Mount"));

    Object("PlainWithMount").GetComponent<MirrorPlacer>()->SetEnabled(true);
    Frames(3);
    EXPECT_FALSE(mirror->Object().ActiveSelf()) << "with mounts it only takes the mirror down";

    Object("Plain").GetComponent<MirrorPlacer>()->SetEnabled(true);
    // Checked without a frame in between: enabling does not put the mirror up at once, that takes
    // some of the frames below.
    EXPECT_FALSE(mirror->Object().ActiveSelf());
    Frames(3);
    ASSERT_TRUE(mirror->Object().ActiveSelf());
    EXPECT_TRUE(mirror->IsPlaced());
    EXPECT_EQ(mirror->Object().Parent(), nullptr);
    ExpectVec(mirror->GetTransform().Position(), Vec3(0, 0.1f, 10));
    // Unlike the trigger placers, this one passes its slide range on, and the slide starts from 0
    // within it.
    EXPECT_EQ(mirror->TranslateRange, Vec2(-1, 2));
    EXPECT_EQ(mirror->TranslationNow(), 0);
}

}  // namespace
}  // namespace sl
