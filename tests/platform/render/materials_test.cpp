/*
 * Loads materials and textures by name from a test content folder, then checks the values read and
 * the pixels they produce in a small window. SetUp names that folder before each test, so the
 * loads that follow look there. The drawing tests put a quad in front of a camera, change or
 * replace its material, and sample frames from DrawFrame. The last test chains two cameras: one
 * fills a named texture, and a material using the same name shows it to the other.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/assets.h"
#include "platform/render/material_list.h"
#include "platform/render/render_targets.h"
#include "platform/scene/scene_object.h"
#include "render_fixture.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

class MaterialsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RenderAssets::SetContentFolder(std::filesystem::path(SL_RENDER_TEST_CONTENT));
    }
};

TEST_F(MaterialsTest, MaterialFilesGiveEveryKindOfProperty) {
    MaterialRef bricks = Material::Load("Bricks");
    ASSERT_TRUE(bricks);
    // Both loads must give the same object, so a change made through one ref is seen by whoever
    // else loads that name.
    EXPECT_EQ(bricks, Material::Load("Bricks")) << "shared by name";
    EXPECT_EQ(bricks->GetShader()->Name(), "Sightline/Lit");
    EXPECT_EQ(bricks->RenderQueue(), 2100);
    EXPECT_TRUE(bricks->IsKeywordEnabled("ALPHA_TEST"));
    EXPECT_EQ(bricks->GetColor("_Color"), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_FLOAT_EQ(bricks->GetFloat("_Glossiness"), 0.3f);
    ASSERT_TRUE(bricks->GetMainTexture());
    EXPECT_EQ(bricks->GetMainTexture()->Width(), 2);
    EXPECT_EQ(bricks->GetTextureScale("_MainTex"), Vec2(2, 3));
    EXPECT_EQ(bricks->GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
    EXPECT_EQ(bricks->GetFloatArray("_Weights"), (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(bricks->GetVectorArray("_Points"), (std::vector<Vec4>{{1, 2, 3, 4}, {5, 6, 7, 1}}));
    EXPECT_FLOAT_EQ(bricks->GetFloat("_Cutoff"), 0.5f) << "unset: the shader's default";
    EXPECT_TRUE(bricks->HasProperty("_EmissionColor"));
    EXPECT_FALSE(bricks->HasProperty("_Nothing"));

    // A bad file still gives a material: the error shader, the good values, the bad ones logged.
    ExpectErrors errors(2);
    MaterialRef odd = Material::Load("Odd");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetShader()->Name(), "Sightline/Error");
    EXPECT_EQ(odd->GetMainTexture(), nullptr);
    // A missing material gives null, unlike Odd above, which still gives a usable material with
    // the error shader.
    EXPECT_EQ(Material::Load("NoSuchMaterial"), nullptr);
}

TEST_F(MaterialsTest, TextureScaleAndOffsetMoveThePictureOnTheSurface) {
    MakeCamera({0, 0, -1}, {0, 0, 0});
    MeshRenderer& quad = MakeShape("Quad", {0, 0, 0}, Color::White(), "Sightline/Unlit/Texture");
    quad.GetTransform().SetLocalScale({4, 4, 1});  // fills the view
    // This is the quad's own material, held by its list, so the edits below show in the next frame
    // without setting it again.
    MaterialRef material = quad.Object().GetComponent<MeshMaterials>()->list.SharedMaterial();
    auto checker = Texture2D::Load("Checker");
    ASSERT_TRUE(checker);
    // Point filtering keeps the cells hard-edged, so a sample near the border between two cells is
    // not a blend of both.
    checker->SetFilter(FilterMode::Point);
    material->SetMainTexture(checker);
    // A quarter of the way in from the bottom-left corner lies in the checker's dark bottom-left
    // cell; half a repeat across moves the white one there.
    int x = kWidth / 2 - 10;
    int y = kHeight / 2 - 10;
    float plain = Brightness(At(DrawFrame(), x, y));
    material->SetTextureOffset("_MainTex", {0.5f, 0});
    float shifted = Brightness(At(DrawFrame(), x, y));
    EXPECT_NE(plain > 0.5f, shifted > 0.5f);
    // The offset has to go back first. The sample's u is just under 0.5, which a scale of 2 takes
    // to just under 1, in the other cell; a leftover offset of 0.5 would wrap it round to the
    // first cell again.
    material->SetTextureOffset("_MainTex", {0, 0});
    material->SetTextureScale("_MainTex", {2, 1});
    EXPECT_NE(plain > 0.5f, Brightness(At(DrawFrame(), x, y)) > 0.5f) << "twice the repeats";
}

TEST_F(MaterialsTest, AMaterialShowsTheLivePictureOfTheCameraThatSharesItsTextureByName) {
    // The far camera sees a yellow cube just above the middle of its view, on blue.
    Camera& far = MakeCamera({0, 20, -5}, {0, 20, 0}, "Far");
    far.SetDepth(-1);
    far.SetBackgroundColor({0, 0, 1, 1});
    MakeShape("Cube", {0, 20.8f, 0}, {1, 1, 0, 1}, "Sightline/Unlit/Color");
    far.Object().SetActive(false);
    auto& target = far.Object().AddComponent<CameraTarget>();
    target.width = 64;
    target.height = 48;
    target.textureName = "Screen";
    // The target's size and texture name are filled in while the object is inactive, so they are
    // in place when it comes on.
    far.Object().SetActive(true);

    MaterialRef screen = Material::Load("LiveScreen");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetMainTexture(), TargetTexture(far)) << "one texture, drawn and shown";
    EXPECT_EQ(screen->GetMainTexture()->Width(), 64) << "sized by the camera";

    MakeCamera({0, 0, -1}, {0, 0, 0}, "Main");
    MeshRenderer& quad = MakeShape("Quad", {0, 0, 0}, Color::White(), "Sightline/Unlit/Texture");
    quad.GetTransform().SetLocalScale({1.6f, 1.2f, 1});  // just fills the view: the picture maps whole
    quad.Object().GetComponent<MeshMaterials>()->list.SetSharedMaterial(screen);
    Image frame = DrawFrame();
    // The samples are at rows 75 and 15 of 120. The cube sits above the middle of the far view, so
    // an upside-down picture would put blue at row 75 and fail the red check.
    const Color top = At(frame, kWidth / 2, kHeight * 5 / 8);
    const Color bottom = At(frame, kWidth / 2, kHeight / 8);
    EXPECT_GT(top.r, 0.9f) << "the cube, the right way up";
    EXPECT_GT(top.g, 0.9f);
    EXPECT_GT(bottom.b, 0.9f) << "the far camera's background";
    EXPECT_LT(bottom.r, 0.1f);
}

}  // namespace
}  // namespace sl::test
