/*
 * Checks lighting, shadows, fog, sky, highlights and surface tints by drawing small scenes and
 * reading single pixels back. A case sets up a camera, shapes and lights through the RenderTest
 * fixture, calls DrawFrame, projects a world point through the camera and looks up the pixel it
 * lands on. Expected values come from light angles, distances and blend shares worked out by hand.
 * RenderSettings, the shader globals and the log observer are set through static calls rather than
 * on a scene object, and a change to a scene shows only in an image drawn after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material_list.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_targets.h"
#include "platform/scene/builtin_meshes.h"
#include "platform/scene/mesh.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "render_fixture.h"

namespace sl::test {
namespace {

using LightingTest = RenderTest;

TEST_F(LightingTest, LitBoxShowsEachFaceByItsAngleToTheSun) {
    // Seen from above and to the front-left: top, front (-z) and left (-x) faces in view.
    MakeCamera({-3, 4, -4}, {0, 0, 0});
    MakeShape("Cube", {0, 0, 0}, Color::White());
    // The vector is the way the light travels, with length 1.204 before it is normalized. A face
    // gets the cosine between its normal and the way back to the sun: 1 / 1.204 = 0.83 on top, 0.6
    // / 1.204 = 0.5 in front and 0.3 / 1.204 = 0.25 on the left.
    MakeSun(glm::normalize(Vec3(0.3f, -1, 0.6f)));
    Image frame = DrawFrame();
    // Sample the faces by projecting their centres.
    Camera& camera = *Camera::Main();
    auto face = [&](Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p);
        return Brightness(At(frame, int(s.x), int(s.y)));
    };
    float top = face({0, 0.5f, 0});
    float front = face({0, 0, -0.5f});
    float left = face({-0.5f, 0, 0});
    // Towards the sun: top 0.83, front 0.5, left 0.25 of its light.
    EXPECT_GT(top, front + 0.15f);
    // The two cosines lie 0.25 apart, so a margin of 0.15 proves the order without fixing the
    // exact shading.
    EXPECT_GT(front, left + 0.15f);
    EXPECT_GT(left, 0.1f);
}

TEST_F(LightingTest, AmbientColoursLightByFacing) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeShape("Sphere", {0, 0, 0}, Color::White());
    RenderSettings::SetAmbientSkyColor({0, 0, 1, 1});
    RenderSettings::SetAmbientEquatorColor({0, 1, 0, 1});
    RenderSettings::SetAmbientGroundColor({1, 0, 0, 1});
    Image frame = DrawFrame();
    Camera& camera = *Camera::Main();
    // The points lie on the side of the sphere towards the camera, just under its surface of
    // radius 0.5: 0.45 up and 0.2 forward is 0.49 from the centre. The normals there lean partly
    // sideways and mix in some equator green, hence the looser bound of 0.5 for top and bottom
    // than for the middle.
    Vec3 top = camera.WorldToScreenPoint({0, 0.45f, -0.2f});
    Vec3 middle = camera.WorldToScreenPoint({0, 0, -0.5f});
    Vec3 bottom = camera.WorldToScreenPoint({0, -0.45f, -0.2f});
    EXPECT_GT(At(frame, int(top.x), int(top.y)).b, 0.5f);
    EXPECT_GT(At(frame, int(middle.x), int(middle.y)).g, 0.8f);
    EXPECT_GT(At(frame, int(bottom.x), int(bottom.y)).r, 0.5f);
}

TEST_F(LightingTest, PointAndSpotLightsLightOnlyWithinTheirReach) {
    // Looks almost straight down. The small offset in z keeps the view direction from being
    // parallel to the up axis, which would leave the camera's roll undefined.
    MakeCamera({0, 10, -0.01f}, {0, 0, 0});
    MakeShape("Plane", {0, 0, 0}, Color::White());
    SceneObject& lamp = engine.CreateObject("Lamp");
    lamp.GetTransform().SetPosition({-3, 1, 0});
    Light& point = lamp.AddComponent<Light>();
    point.type = LightType::Point;
    // The lamp hangs 1 above the floor, so the spot beneath it is within reach, while the floor
    // 3.5 to the side is sqrt(1 + 12.25) = 3.64 away and gets nothing.
    point.range = 2;
    point.intensity = 2;
    SceneObject& torch = engine.CreateObject("Torch");
    torch.GetTransform().SetPosition({3, 2, 0});
    torch.GetTransform().SetForward({0, -1, 0});
    Light& spot = torch.AddComponent<Light>();
    spot.type = LightType::Spot;
    spot.range = 5;
    // The torch is 2 above the floor. The sample 2.5 to the side is 3.2 away, inside the range of
    // 5, but 51 degrees off the axis, so only the cone can keep it dark.
    spot.spotAngle = 40;
    spot.intensity = 2;
    spot.color = {1, 0, 0, 1};

    Image frame = DrawFrame();
    Camera& camera = *Camera::Main();
    auto at = [&](Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p);
        return At(frame, int(s.x), int(s.y));
    };
    EXPECT_GT(Brightness(at({-3, 0, 0})), 0.3f) << "under the lamp";
    EXPECT_LT(Brightness(at({-3, 0, 3.5f})), 0.01f) << "past the lamp's range";
    EXPECT_GT(at({3, 0, 0}).r, 0.3f) << "inside the spot's cone";
    // The lamp is about 6 away from here, beyond its range of 2, so any green would have to come
    // from the red spot itself.
    EXPECT_LT(at({3, 0, 0}).g, 0.01f) << "the spot's colour";
    EXPECT_LT(Brightness(at({3, 0, 2.5f})), 0.01f) << "outside the cone, within range";
}

TEST_F(LightingTest, TheSunsShadowDarkensTheFloorUnderABox) {
    MakeCamera({0, 8, -8}, {0, 0, 0});
    MeshRenderer& floor = MakeShape("Plane", {0, 0, 0}, Color::White());
    MakeShape("Cube", {0, 1.5f, 0}, Color::White());
    Light& sun = MakeSun({0, -1, 0}, LightShadows::Soft);
    Camera& camera = *Camera::Main();
    // Takes the frame as a parameter because the scene is drawn again after each change, while the
    // camera stays put.
    auto floorAt = [&](const Image& frame, Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p);
        return Brightness(At(frame, int(s.x), int(s.y)));
    };
    // Just in front of the box's foot on the floor: under its shadow, in view past its front face.
    Vec3 shaded{0, 0, -0.4f};
    Vec3 open{3, 0, -0.4f};
    Image frame = DrawFrame();
    EXPECT_GT(floorAt(frame, open), 0.9f);
    EXPECT_LT(floorAt(frame, shaded), 0.1f);

    // The shaded spot now loses only half of the sun's light, 1 - 0.5 = 0.5. The strength stays at
    // one half for the checks below, where a remaining shadow would read about 0.5 and still miss
    // the bound of 0.9.
    sun.shadowStrength = 0.5f;
    frame = DrawFrame();
    EXPECT_NEAR(floorAt(frame, shaded), 0.5f, 0.08f) << "half strength lets half through";

    floor.SetReceiveShadows(false);
    EXPECT_GT(floorAt(DrawFrame(), shaded), 0.9f) << "a floor that takes no shadows";
    // Receiving is switched back on first, so that the last check can pass only through the
    // light's own setting.
    floor.SetReceiveShadows(true);
    sun.shadows = LightShadows::None;
    EXPECT_GT(floorAt(DrawFrame(), shaded), 0.9f) << "a sun without shadows";
}

TEST_F(LightingTest, LightsBesidesTheSunThatAskForShadowsAreWarnedOfOnce) {
    std::vector<std::string> warnings;
    log::SetObserver([&](log::Level level, std::string_view line) {
        if (level == log::Level::Warn) warnings.emplace_back(line);
    });
    MakeCamera({0, 8, -8}, {0, 0, 0});
    MakeShape("Plane", {0, 0, 0}, Color::White());
    MakeSun({0, -1, 0}, LightShadows::Soft);
    // Each light made here asks for hard shadows, so type and brightness are what set it apart
    // from the sun.
    auto light = [&](const char* name, LightType type, float intensity) -> Light& {
        Light& l = engine.CreateObject(name).AddComponent<Light>();
        l.type = type;
        l.intensity = intensity;
        l.shadows = LightShadows::Hard;
        return l;
    };
    light("Lamp", LightType::Point, 2);
    light("Moon", LightType::Directional, 0.5f);  // dimmer than the sun
    // Two frames, because a warning repeated on every frame would show up only from the second one
    // on.
    DrawFrame();
    DrawFrame();
    // Taken off before the local list it writes to goes out of scope.
    log::SetObserver(nullptr);
    const std::string tail = " are not drawn: only the sun, the main directional light, casts them";
    // Comparing the whole list checks three things at once: one line for each light, in the order
    // they were made, and no warning about the sun or anything else.
    EXPECT_EQ(warnings, (std::vector<std::string>{"the shadows of the light on Lamp" + tail,
                                                  "the shadows of the light on Moon" + tail}));
}

// The shadow picture is kept while nothing changes; anything a caster does must still show at once.
TEST_F(LightingTest, TheShadowFollowsCastersThatMoveChangeOrGo) {
    MakeCamera({0, 8, -8}, {0, 0, 0});
    MakeShape("Plane", {0, 0, 0}, Color::White());
    MeshRenderer& box = MakeShape("Cube", {0, 1.5f, 0}, Color::White());
    MakeSun({0, -1, 0}, LightShadows::Soft);
    Camera& camera = *Camera::Main();
    auto floorAt = [&](const Image& frame, Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p);
        return Brightness(At(frame, int(s.x), int(s.y)));
    };
    // Two spots 4 apart, far more than the box's width of 1, so its shadow can cover only one of
    // them at a time.
    const Vec3 left{-2, 0, -0.4f};
    const Vec3 right{2, 0, -0.4f};
    box.GetTransform().SetPosition({-2, 1.5f, 0});
    Image frame = DrawFrame();
    EXPECT_LT(floorAt(frame, left), 0.1f);
    // Nothing has changed since the last frame, so this one may use the kept shadow picture, which
    // must still be right.
    frame = DrawFrame();
    EXPECT_LT(floorAt(frame, left), 0.1f) << "a still frame keeps its shadow";
    EXPECT_GT(floorAt(frame, right), 0.9f);

    box.GetTransform().SetPosition({2, 1.5f, 0});
    frame = DrawFrame();
    EXPECT_GT(floorAt(frame, left), 0.9f) << "moved away";
    EXPECT_LT(floorAt(frame, right), 0.1f) << "moved here";

    // The same renderer with other triangles: a thin slab no longer covers the spot.
    MeshRef slab = MakeBuiltinMesh("Cube");
    // Drawn once at full width before the vertices change. After that the renderer, its placement
    // and its mesh object are the same as before, and only the mesh's contents tell that the kept
    // picture is out of date.
    box.SetSharedMesh(slab);
    EXPECT_LT(floorAt(DrawFrame(), right), 0.1f);
    std::vector<Vec3> vertices = slab->Vertices();
    for (Vec3& v : vertices) v.x *= 0.1f;
    slab->SetVertices(vertices);
    // The spot is 0.3 from the box's middle: under the full half width of 0.5, but clear of the
    // narrowed one of 0.05.
    EXPECT_GT(floorAt(DrawFrame(), right + Vec3(0.3f, 0, 0)), 0.9f) << "the mesh was made narrower";

    // The spot at the slab's middle is still right beneath it, so only the casting mode can clear
    // the shadow.
    box.SetShadowCasting(ShadowCastingMode::Off);
    EXPECT_GT(floorAt(DrawFrame(), right), 0.9f) << "no longer casting";
}

// Closed shapes cast from their faces towards the light alone; a shape cut open casts from both.
TEST_F(LightingTest, AClosedShapeCutOpenStillCastsFromTheFacesLeft) {
    MakeCamera({0, 8, -8}, {0, 0, 0});
    MakeShape("Plane", {0, 0, 0}, Color::White());
    MeshRenderer& box = MakeShape("Cube", {0, 1.5f, 0}, Color::White());
    MakeSun({0, -1, 0}, LightShadows::Soft);
    Camera& camera = *Camera::Main();
    const Vec3 shaded{0, 0, -0.4f};
    auto floorAt = [&](const Image& frame, Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p);
        return Brightness(At(frame, int(s.x), int(s.y)));
    };
    EXPECT_LT(floorAt(DrawFrame(), shaded), 0.1f);
    // A negative scale on one axis reverses the winding of the triangles. If the faces towards the
    // light were picked by winding alone, the wrong ones would be taken; the cube is symmetric, so
    // its shadow must stay the same.
    box.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_LT(floorAt(DrawFrame(), shaded), 0.1f) << "a mirrored placement";
    box.GetTransform().SetLocalScale({1, 1, 1});

    // Only the bottom face is left, which turns away from the sun above.
    MeshRef open = MakeBuiltinMesh("Cube");
    // The rest means something only if the mesh starts out closed, as the test is about losing
    // that state.
    ASSERT_TRUE(open->Closed());
    // The last six indices make two triangles, one square face of the cube.
    std::vector<std::uint32_t> indices(open->Indices().end() - 6, open->Indices().end());
    open->SetIndices(indices);
    // Closed has to follow the new indices. If it stayed true, only faces towards the light would
    // cast, and this one looks away from it.
    EXPECT_FALSE(open->Closed());
    box.SetSharedMesh(open);
    EXPECT_LT(floorAt(DrawFrame(), shaded), 0.1f);
}

TEST_F(LightingTest, FogTintsFarThingsByItsMode) {
    MakeCamera({0, 0, -20}, {0, 0, 0});
    MakeShape("Cube", {0, 0, 0}, Color::White(), "Sightline/Unlit/Color");
    RenderSettings::SetFogColor({1, 0, 0, 1});
    // Each row is worked out for the cube's front face, 20 - 0.5 = 19.5 from the camera. Linear
    // leaves (29.5 - 19.5) / (29.5 - 9.5) = 0.5, exponential exp(-0.0355 * 19.5) = 0.5, and
    // squared exp(-(0.0427 * 19.5)^2) = 0.5. Values a mode does not use are zero.
    struct Case {
        const char* name;
        FogMode mode;
        float density;
        float start;
        float end;
        float expectedWhite;  // share of the object's own colour left at 19.5 units
    };
    const Case cases[] = {
        {"linear", FogMode::Linear, 0, 9.5f, 29.5f, 0.5f},
        {"exponential", FogMode::Exponential, 0.0355f, 0, 0, 0.5f},
        {"exponential squared", FogMode::ExponentialSquared, 0.0427f, 0, 0, 0.5f},
    };
    for (const Case& c : cases) {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogMode(c.mode);
        RenderSettings::SetFogDensity(c.density);
        RenderSettings::SetFogStartDistance(c.start);
        RenderSettings::SetFogEndDistance(c.end);
        Color seen = At(DrawFrame(), kWidth / 2, kHeight / 2);
        // White and the fog's red both have full red, so red stays at 1 whatever the mix. Green
        // comes from the cube alone and therefore equals the share of its colour that is left.
        EXPECT_NEAR(seen.r, 1, 0.02f) << c.name;
        EXPECT_NEAR(seen.g, c.expectedWhite, 0.05f) << c.name;
    }
    RenderSettings::SetFog(false);
    EXPECT_GT(At(DrawFrame(), kWidth / 2, kHeight / 2).g, 0.98f) << "fog off";
}

TEST_F(LightingTest, SkyboxFillsWhatTheCameraClearsToItsSky) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    camera.SetClearFlags(CameraClearFlags::Skybox);
    MaterialRef sky = Material::Create("Sightline/Skybox");
    sky->SetColor("_Color", {0, 0, 1, 1});
    sky->SetColor("_GradientHorizonColor", {0, 1, 0, 1});
    sky->SetColor("_GroundColor", {1, 0, 0, 1});
    RenderSettings::SetSkybox(sky);
    // The camera sits at the origin, so the target is also the view direction. The tiny z keeps it
    // from lining up exactly with the up axis.
    camera.GetTransform().LookAt({0, 1, 0.001f});
    EXPECT_GT(At(DrawFrame(), kWidth / 2, kHeight / 2).b, 0.9f) << "straight up";
    camera.GetTransform().LookAt({0, -1, 0.001f});
    EXPECT_GT(At(DrawFrame(), kWidth / 2, kHeight / 2).r, 0.9f) << "straight down";
    // The clear flags still ask for a sky, so this covers the case where none is set.
    RenderSettings::SetSkybox(nullptr);
    EXPECT_LT(Brightness(At(DrawFrame(), kWidth / 2, kHeight / 2)), 0.01f) << "no sky: the background";
}

TEST_F(LightingTest, TheSkyShowsOnlyWhereNothingCoversItAndThroughWhatBlends) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    camera.SetClearFlags(CameraClearFlags::Skybox);
    MaterialRef sky = Material::Create("Sightline/Skybox");
    // All three parts of the gradient get the same blue, so the expected sky colour does not
    // depend on where a sample looks.
    for (const char* part : {"_Color", "_GradientHorizonColor", "_GroundColor"})
        sky->SetColor(part, {0, 0, 1, 1});
    sky->SetFloat("_SunSize", 0);
    RenderSettings::SetSkybox(sky);
    // An opaque-queue surface that writes no depth, as some effect surfaces are: nothing hides the
    // sky behind it, so the sky must be under it, not over it.
    ShaderSource noDepth = Shader::Find("Sightline/Unlit/Color")->Source();
    // The source is a copy, and the new name registers it as a shader of its own, leaving the one
    // it was copied from with its depth writes.
    noDepth.name = "Test/UnlitWithoutDepth";
    noDepth.depthWrite = false;
    Shader::Register(std::move(noDepth));
    // The three cubes stand side by side with gaps of 0.5 and their front faces at z = 4.5, which
    // is where the samples below are taken.
    MakeShape("Cube", {-1.5f, 0, 5}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    MakeShape("Cube", {0, 0, 5}, {0, 1, 0, 1}, "Test/UnlitWithoutDepth");
    MakeShape("Cube", {1.5f, 0, 5}, {1, 1, 1, 0.5f}, "Sightline/Transparent");
    Image frame = DrawFrame();
    auto at = [&](Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p);
        return At(frame, int(s.x), int(s.y));
    };
    struct Case {
        Vec3 where;
        Color expected;
        const char* what;
    } cases[] = {
        {{-1.5f, 0, 4.5f}, {1, 0, 0, 1}, "a solid shape hides the sky"},
        {{0, 0, 4.5f}, {0, 1, 0, 1}, "a shape without depth is drawn over the sky"},
        {{0, 2, 5}, {0, 0, 1, 1}, "the sky fills what nothing covers"},
    };
    for (const Case& c : cases) {
        Color seen = at(c.where);
        EXPECT_NEAR(seen.r, c.expected.r, 0.05f) << c.what;
        EXPECT_NEAR(seen.g, c.expected.g, 0.05f) << c.what;
        EXPECT_NEAR(seen.b, c.expected.b, 0.05f) << c.what;
    }
    // An alpha of 0.5 leaves half of the blue behind it: 0.5 * 0 + 0.5 * 1 = 0.5. Near 0 the sky
    // would be missing under the shape, and near 1 it would have been drawn over it.
    Color blended = at({1.5f, 0, 4.5f});
    // Unlit here, the half-transparent shape is black over half the sky's blue.
    EXPECT_NEAR(blended.b, 0.5f, 0.1f) << "a transparent shape shows the sky through it";
    RenderSettings::SetSkybox(nullptr);
}

// Highlights are drawn with a cheaper curve than pow(); over the glossiness range levels use it
// must stay within a few levels of 255 of the exact one, tails included.
TEST_F(LightingTest, TheHighlightFollowsTheExactCurveOverTheGlossinessRange) {
    Camera& camera = MakeCamera({0, 3, -4}, {0, 0, 0});
    // A black floor reflects no diffuse light, so what is seen on it is the highlight alone.
    MeshRenderer& floor = MakeShape("Plane", {0, 0, 0}, Color::Black());
    MaterialRef material = floor.Object().GetComponent<MeshMaterials>()->list.SharedMaterial();
    // The light travels down and towards the camera's side of the floor, so its mirror reflection
    // heads for the camera and the peak falls in view.
    const Vec3 sunForward = glm::normalize(Vec3(0, -0.6f, -1));
    Light& sun = MakeSun(sunForward);
    for (float glossiness : {0.0f, 0.1f, 0.3f, 0.6f, 0.9f}) {
        material->SetFloat("_Glossiness", glossiness);
        // A peak of 0.8, below where the picture clips.
        const float scale = 0.15f * glossiness + 0.05f;
        // Brightness is set against the material's scale so that the peak is 0.8 at each
        // glossiness: 0.8 / 0.05 = 16 at glossiness 0, and 0.8 / 0.185 = 4.3 at 0.9.
        sun.intensity = 0.8f / scale;
        const float shininess = 4 + (256 - 4) * glossiness;
        Image frame = DrawFrame();
        float worst = 0;
        float brightest = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Aims through the middle of the pixel, where the surface is shaded; aiming at its
                // corner would shift steep highlights by half a pixel and count as error.
                Ray ray = camera.ScreenPointToRay({float(x) + 0.5f, float(y) + 0.5f});
                // Rays that rise or run nearly level do not meet the floor in front of the camera,
                // and a direction with y near 0 would blow up the division below.
                if (ray.Direction().y >= -1e-3f) continue;
                // Finds where the ray crosses y = 0: from a height of 3 with a direction y of -0.6
                // that is 3 / 0.6 = 5 units along.
                Vec3 p = ray.GetPoint(-ray.Origin().y / ray.Direction().y);
                if (std::abs(p.x) > 4.5f || std::abs(p.z) > 4.5f) continue;  // the plane is 10 wide
                // The half vector between the way to the sun and the way to the eye. The floor's
                // normal is straight up, so its dot product with this vector is simply h.y.
                Vec3 h = glm::normalize(-sunForward + glm::normalize(camera.GetTransform().Position() - p));
                float expected =
                    std::min(1.0f, sun.intensity * scale * std::pow(std::max(h.y, 0.0f), shininess));
                float seen = At(frame, x, y).r;
                worst = std::max(worst, std::abs(seen - expected));
                brightest = std::max(brightest, seen);
            }
        }
        // Without this a highlight out of view would pass unnoticed, since seen and expected would
        // both be close to black.
        EXPECT_GT(brightest, 0.5f) << "the highlight is in view at glossiness " << glossiness;
        EXPECT_LT(worst, 3.0f / 255) << "glossiness " << glossiness;
    }
}

// Untextured draws skip the texture read; a texture from any place the material looks must still show.
TEST_F(LightingTest, ALitSurfaceShowsItsTextureFromTheMaterialTheRendererOrTheGlobals) {
    MakeCamera({0, 0, -1}, {0, 0, 0});
    MeshRenderer& quad = MakeShape("Quad", {0, 0, 0}, Color::White());
    quad.GetTransform().SetLocalScale({4, 4, 1});
    MakeSun({0, 0, 1});
    MaterialList& list = quad.Object().GetComponent<MeshMaterials>()->list;
    TextureRef red = Texture2D::Solid({1, 0, 0, 1});
    // Draws a new frame on each call, so a reading reflects the texture settings in force at that
    // moment.
    auto middle = [&] { return At(DrawFrame(), kWidth / 2, kHeight / 2); };
    // Red texture, white colour: green is the highlight alone.
    constexpr float kRedOnly = 0.2f;
    EXPECT_GT(middle().g, 0.9f) << "no texture: plain white";
    // A global counts only while the material has no value of its own, so it goes first.
    Shader::SetGlobalTexture("_MainTex", red);
    EXPECT_LT(middle().g, kRedOnly) << "a global";
    // Cleared before the material gets the texture, so the next reading cannot owe its red to the
    // global.
    Shader::SetGlobalTexture("_MainTex", nullptr);
    list.SharedMaterial()->SetMainTexture(red);
    EXPECT_LT(middle().g, kRedOnly) << "the material's";
    list.SharedMaterial()->SetMainTexture(nullptr);
    // Shows that the material's texture is really gone before the renderer's own values are tried.
    EXPECT_GT(middle().g, 0.9f) << "white again";
    list.RendererValues().Slot("_MainTex").texture = red;
    EXPECT_LT(middle().g, kRedOnly) << "the renderer's own";
}

// A mesh without colours of its own is drawn as if every vertex were white, with nothing to interpolate;
// one with colours is tinted by them, the same material drawing both.
TEST_F(LightingTest, VertexColoursTintALitSurfaceOnlyWhereTheMeshHasThem) {
    MakeCamera({0, 0, -3}, {0, 0, 0});
    MeshRenderer& plain = MakeShape("Quad", {-1, 0, 0}, Color::White());
    MeshRenderer& tinted = MakeShape("Quad", {1, 0, 0}, Color::White());
    // Both quads share one material, so a difference in colour can come only from their meshes.
    tinted.Object().GetComponent<MeshMaterials>()->list.SetSharedMaterial(
        plain.Object().GetComponent<MeshMaterials>()->list.SharedMaterial());
    // Works on a copy, so the colours do not end up in the built-in quad that other shapes may
    // use.
    auto red = std::make_shared<Mesh>(*BuiltinMesh("Quad"));
    red->SetColors(std::vector<Vec4>(red->Vertices().size(), Vec4(1, 0, 0, 1)));
    tinted.SetSharedMesh(red);
    // With a width of 1.9 around x = -1 and x = 1 the quads stop 0.05 short of the middle and do
    // not overlap.
    for (MeshRenderer* quad : {&plain, &tinted}) quad->GetTransform().SetLocalScale({1.9f, 4, 1});
    MakeSun({0, 0, 1});
    Image frame = DrawFrame();
    Camera& camera = *Camera::Main();
    auto seen = [&](Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p);
        return At(frame, int(s.x), int(s.y));
    };
    // Green is the highlight alone under red.
    EXPECT_GT(seen({-1, 0, 0}).g, 0.9f) << "no colours: white";
    EXPECT_GT(seen({1, 0, 0}).r, 0.9f);
    EXPECT_LT(seen({1, 0, 0}).g, 0.2f) << "red vertices";
}

// Casters outside the light's box are left out of the shadow picture; those that reach into it from
// out of the camera's view must still throw their shadows: one far up towards the sun, and a long bar
// whose middle lies far beside the box.
TEST_F(LightingTest, CastersReachingIntoTheLightsBoxFromOutOfViewStillShadowTheFloor) {
    Camera& camera = MakeCamera({0, 8, -8}, {0, 0, 0});
    MakeShape("Plane", {0, 0, 0}, Color::White());
    const Vec3 sunForward = glm::normalize(Vec3(0.3f, -1, 0.4f));
    MakeSun(sunForward, LightShadows::Soft);
    const Vec3 shaded{0, 0, 0};
    // Stepping back from the spot against the light puts the cube on the very ray that reaches the
    // spot, about 27 units up.
    MeshRenderer& caster = MakeShape("Cube", shaded - sunForward * 30.0f, Color::White());
    caster.GetTransform().SetLocalScale({2, 2, 2});
    Vec3 viewport = camera.WorldToViewportPoint(caster.GetTransform().Position());
    // A viewport x or y outside 0 to 1, or a negative z, means out of view. The test proves
    // nothing if the camera can see the caster, so it stops there.
    ASSERT_TRUE(viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1 || viewport.z < 0)
        << "the caster is out of view";
    const Vec3 underBar{0, 0, 2.5f};
    // The bar is 400 long and its middle is moved 190 along x, so it still reaches about 11 units
    // past the spot on the other side. Leaving it out by its centre rather than its extent would
    // lose this shadow.
    MeshRenderer& bar = MakeShape("Cube", underBar - sunForward * 5.0f + Vec3(190, 0, 0), Color::White());
    bar.GetTransform().SetLocalScale({400, 0.5f, 0.5f});
    Image frame = DrawFrame();
    auto floorAt = [&](Vec3 p) {
        Vec3 s = camera.WorldToScreenPoint(p);
        return Brightness(At(frame, int(s.x), int(s.y)));
    };
    EXPECT_LT(floorAt(shaded), 0.1f) << "under the caster up high";
    EXPECT_LT(floorAt(underBar), 0.1f) << "under the bar";
    // Makes sure the dark readings above come from the two casters and not from a floor that is
    // dark all over.
    EXPECT_GT(floorAt({3, 0, -2}), 0.5f) << "open floor";
}
}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

TEST_F(LightingTest, DefaultLookReadsDepthThroughShadingAndSoftShadows) {
    // The engine's own ambient, sky and a soft sun, as a level without lighting settings gets.
    RenderSettings::ResetValues();
    RenderSettings::SetSkybox(Material::Create("Sightline/Skybox"));
    Camera& camera = MakeCamera({-4, 4, -7}, {0, 0.5f, 0});
    camera.SetClearFlags(CameraClearFlags::Skybox);
    // A picture of fixed size, apart from the fixture's frame, which is why the pixels are read
    // from the target and not from what DrawFrame returns.
    auto target = std::make_shared<RenderTexture>(480, 270);
    SetTargetTexture(camera, target);
    MakeShape("Plane", {0, 0, 0}, {0.8f, 0.8f, 0.78f, 1});
    MakeShape("Cube", {0, 0.5f, 0}, {0.9f, 0.5f, 0.3f, 1});
    MakeShape("Sphere", {1.6f, 0.5f, -0.8f}, {0.3f, 0.6f, 0.9f, 1});
    MakeShape("Capsule", {-1.8f, 1, 0.8f}, {0.5f, 0.8f, 0.4f, 1});
    MakeShape("Cylinder", {2.2f, 1, 1.8f}, {0.9f, 0.85f, 0.4f, 1});
    Light& sun = MakeSun({0, 0, 1}, LightShadows::Soft);
    // Replaces the direction given to MakeSun. The light now travels by about (-0.32, -0.77,
    // 0.56): down, away from the camera and towards -x.
    sun.GetTransform().SetEulerAngles({50, -30, 0});

    DrawFrame();
    Image picture = target->ReadPixels();
    // Saving the picture is optional and happens only when the variable names a folder; the checks
    // below do not depend on it.
    if (const char* folder = std::getenv("SL_RENDER_SHOTS"))
        picture.Save(std::filesystem::path(folder) / "default_look.png");
    auto at = [&](Vec3 world) {
        // Viewport coordinates run from 0 to 1, so multiplying by 480 and 270 gives pixels of the
        // target.
        Vec3 s = camera.WorldToViewportPoint(world);
        return Brightness(picture.Pixel(int(s.x * 480), int(s.y * 270)));
    };
    float top = at({0, 1, 0});
    float front = at({0, 0.5f, -0.5f});
    // This face looks towards -x, the way the light is heading, so the sun does not reach it and
    // its brightness comes from the ambient light.
    float side = at({-0.5f, 0.5f, 0});
    EXPECT_GT(std::abs(top - front), 0.05f) << "faces read apart";
    EXPECT_GT(std::abs(front - side), 0.05f);
    EXPECT_GT(side, 0.1f) << "faces away from the sun still show in the ambient light";
    // Behind the cube from the sun, on the floor, against open floor beside it.
    Vec3 sunDirection = sun.GetTransform().Forward();
    Vec3 shadowed = Vec3(0, 0, 0) + Vec3(sunDirection.x, 0, sunDirection.z) * 1.2f;
    EXPECT_LT(at(shadowed), at({-2.5f, 0, -2.5f}) - 0.1f) << "the cube's shadow on the floor";
    EXPECT_GT(at(shadowed), 0.1f) << "shadows are soft, not black";
}

}  // namespace
}  // namespace sl::test
