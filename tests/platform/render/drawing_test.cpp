/*
 * Builds small scenes from cameras and unlit or transparent shapes, draws a frame and checks
 * single pixels of the picture that comes back. Pixels are picked where just one thing can account
 * for their colour, such as the middle of a camera's rect or a corner that shows its background.
 * Several tests then change a camera, transform or shape and draw again, so later checks depend on
 * the scene built up before them.
 */
#include <gtest/gtest.h>

#include "platform/render/material_list.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_targets.h"
#include "platform/scene/scene_object.h"
#include "render_fixture.h"

namespace sl::test {
namespace {

constexpr int kCx = RenderTest::kWidth / 2;
constexpr int kCy = RenderTest::kHeight / 2;

using DrawingTest = RenderTest;

TEST_F(DrawingTest, UnlitShapeShowsItsColourAndNothingElseIsDrawn) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeShape("Cube", {0, 0, 0}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    Image frame = DrawFrame();
    Color centre = At(frame, kCx, kCy);
    EXPECT_NEAR(centre.r, 1, 0.01);
    EXPECT_NEAR(centre.g, 0, 0.01);
    EXPECT_NEAR(Brightness(At(frame, 2, 2)), 0, 0.01) << "the corner shows the background";
}

TEST_F(DrawingTest, MirroredObjectsAndInvertedCullingStillShowTheirFrontFaces) {
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer& cube = MakeShape("Cube", {0, 0, 0}, {0, 1, 0, 1}, "Sightline/Unlit/Color");
    // A scale of -1 along x mirrors the cube and so reverses the winding of its triangles on
    // screen; culling has to take that into account to keep the outer faces.
    cube.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_GT(At(DrawFrame(), kCx, kCy).g, 0.9f) << "negative scale";
    // Inverted culling alone shows the inside: the far faces, still green but drawn.
    cube.GetTransform().SetLocalScale({1, 1, 1});
    camera.SetInvertCulling(true);
    EXPECT_GT(At(DrawFrame(), kCx, kCy).g, 0.9f) << "inverted culling";
}

TEST_F(DrawingTest, ViewportCullingMaskAndClearFlagsDecideWhatEachCameraShows) {
    Camera& left = MakeCamera({0, 0, -5}, {0, 0, 0}, "Left");
    left.SetRect({0, 0, 0.5f, 1});
    left.SetBackgroundColor({0, 0, 1, 1});
    Camera& right = MakeCamera({0, 0, -5}, {0, 0, 0}, "Right");
    right.SetRect({0.5f, 0, 0.5f, 1});
    right.SetBackgroundColor({0, 1, 0, 1});
    MeshRenderer& cube = MakeShape("Cube", {0, 0, 0}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    cube.Object().SetLayer(3);
    right.SetCullingMask({~(1u << 3)});

    Image frame = DrawFrame();
    EXPECT_GT(At(frame, kCx / 2, kCy).r, 0.9f) << "the left camera sees the cube in its half";
    EXPECT_GT(At(frame, 2, 2).b, 0.9f) << "left background";
    EXPECT_GT(At(frame, kCx + kCx / 2, kCy).g, 0.9f) << "the right camera leaves layer 3 out";

    // A later camera that clears only depth draws over the earlier picture.
    Camera& overlay = MakeCamera({0, 0, -5}, {0, 0, 0}, "Overlay");
    overlay.SetDepth(5);
    // The picture underneath keeps its colours, yet the cube is not hidden by depths the earlier
    // cameras left. The overlay's rect is the full screen, so its cube stands at kCx, on the seam
    // between the halves.
    overlay.SetClearFlags(CameraClearFlags::Depth);
    frame = DrawFrame();
    EXPECT_GT(At(frame, kCx + kCx / 2, kCy).g, 0.9f) << "right background kept outside the cube";
    EXPECT_GT(At(frame, kCx, kCy).r, 0.9f) << "the overlay draws the cube over both halves";
}

TEST_F(DrawingTest, CameraWithATargetTextureDrawsIntoItAndGoesBackToTheScreenWhenItIsTaken) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, "Main");
    Camera& texCam = MakeCamera({0, 20, -5}, {0, 20, 0}, "TexCam");
    texCam.SetDepth(-1);
    texCam.SetBackgroundColor({0, 0, 1, 1});
    MakeShape("Cube", {0, 20, 0}, {1, 1, 0, 1}, "Sightline/Unlit/Color");
    auto target = std::make_shared<RenderTexture>(32, 64);
    SetTargetTexture(texCam, target);

    Image frame = DrawFrame();
    Image picture = target->ReadPixels();
    Color centre = picture.Pixel(16, 32);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_GT(centre.g, 0.9f);
    EXPECT_GT(picture.Pixel(1, 1).b, 0.9f) << "the texture camera's own background";
    // The texture is tall: the cube, square in the world, stays square in it.
    int across = 0;
    int down = 0;
    // Counts bright green along the middle row and column: the yellow cube has green 1 and the
    // blue background 0, so the two sums are the cube's width and height in pixels.
    for (int i = 0; i < 32; ++i) across += picture.Pixel(i, 32).g > 0.9f ? 1 : 0;
    for (int i = 0; i < 64; ++i) down += picture.Pixel(16, i).g > 0.9f ? 1 : 0;
    EXPECT_GT(across, 4);
    EXPECT_NEAR(across, down, 1);
    EXPECT_LT(Brightness(At(frame, kCx, kCy)), 0.01f) << "the main camera sees nothing there";

    SetTargetTexture(texCam, nullptr);
    // Depth 5 makes it draw after the main camera, whose clearing would otherwise wipe the cube
    // from the screen.
    texCam.SetDepth(5);
    EXPECT_GT(At(DrawFrame(), kCx, kCy).g, 0.9f) << "back on the screen";
}

TEST_F(DrawingTest, TransparentShapesBlendOverOpaqueOnesBackToFront) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeShape("Cube", {0, 0, 2}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    MakeShape("Quad", {0, 0, 0}, {0, 0, 1, 0.5f}, "Sightline/Transparent");
    // The quad's blue has to enter the blend at full strength for the numbers below: 0.5 * blue +
    // 0.5 * red gives 0.5 of each.
    RenderSettings::SetAmbientSkyColor(Color::White());
    RenderSettings::SetAmbientEquatorColor(Color::White());
    RenderSettings::SetAmbientGroundColor(Color::White());
    Color mixed = At(DrawFrame(), kCx, kCy);
    EXPECT_NEAR(mixed.r, 0.5f, 0.05f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.05f);

    // A nearer transparent quad made first must still draw last.
    MeshRenderer& front = MakeShape("Quad", {0, 0, -1}, {0, 1, 0, 0.5f}, "Sightline/Transparent");
    front.Object().SetName("Front");
    Color layered = At(DrawFrame(), kCx, kCy);
    // Green covers half of the earlier mix: 0.5 * 1 for green and 0.5 * 0.5 = 0.25 for blue and
    // red. Drawn the other way round, blue would come out at 0.5 and green at 0.25.
    EXPECT_NEAR(layered.g, 0.5f, 0.05f);
    EXPECT_NEAR(layered.b, 0.25f, 0.05f);
    EXPECT_NEAR(layered.r, 0.25f, 0.05f);
}

TEST_F(DrawingTest, ARenderersOwnMaterialCopyLeavesTheSharedOneAlone) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer& left = MakeShape("Cube", {-1.5f, 0, 0}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    MeshRenderer& right = MakeShape("Cube", {1.5f, 0, 0}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    MaterialList& rightList = right.Object().GetComponent<MeshMaterials>()->list;
    rightList.SetSharedMaterial(left.Object().GetComponent<MeshMaterials>()->list.SharedMaterial());
    MaterialRef shared = rightList.SharedMaterial();
    // Asking for Material() is what gives this renderer its own copy; until then both cubes draw
    // with the left one's material, and the pointer taken before lets the test see that it stayed
    // red.
    rightList.Material()->SetMainColor({0, 1, 0, 1});

    EXPECT_NE(rightList.SharedMaterial(), shared) << "the renderer now draws with its copy";
    EXPECT_EQ(shared->GetMainColor(), Color(1, 0, 0, 1));
    Image frame = DrawFrame();
    EXPECT_GT(At(frame, kCx - 30, kCy).r, 0.9f);
    EXPECT_GT(At(frame, kCx + 30, kCy).g, 0.9f);
    EXPECT_LT(At(frame, kCx + 30, kCy).r, 0.1f);
}

}  // namespace
}  // namespace sl::test
