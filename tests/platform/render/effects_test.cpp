/*
 * Draws small scenes with image effects on the camera and checks the pixels that reach the screen.
 * An effect gets the camera's picture as a source texture and must write its result to the
 * destination, which feeds the next effect in component order or the screen. One group of tests
 * uses a simple inverting effect, whose shader the fixture registers, to check the chain itself:
 * order, rects, depth and smoothed edges. The other runs the engine's effects on an orthographic
 * camera where shapes are placed by pixel. Frames are often drawn before and after a setting
 * changes, so the order of steps matters.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/builtin_shaders.h"
#include "platform/render/effects/bloom.h"
#include "platform/render/effects/edge_detection.h"
#include "platform/render/effects/effect_shaders.h"
#include "platform/render/effects/screen_ripple.h"
#include "platform/render/effects/sun_shafts.h"
#include "platform/render/effects/tonemapping.h"
#include "platform/render/graphics.h"
#include "platform/render/image_effect.h"
#include "platform/render/material_list.h"
#include "platform/render/render_targets.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "render_fixture.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

constexpr int kCx = RenderTest::kWidth / 2;
constexpr int kCy = RenderTest::kHeight / 2;

// At _Amount 1 each channel c becomes 1 - c; at 0.5 it becomes (c + 1 - c) / 2 = 0.5, whatever it
// was.
constexpr const char* kInvertFragment = R"(
uniform sampler2D _MainTex;
uniform float _Amount;
in vec2 v_Uv;
void main() {
    vec4 c = texture(_MainTex, v_Uv);
    sl_FragColor = vec4(mix(c.rgb, 1.0 - c.rgb, _Amount), 1.0);
}
)";

/// Turns colours to their opposites, by `amount`.
class InvertEffect final : public ImageEffect {
public:
    float amount = 1;
    int images = 0;

    void OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) override {
        ++images;
        // The material of the last call goes in with the shader and the result replaces it, so it
        // must be tested again on each call: a null one means there is nothing to draw with.
        material_ = CheckShaderAndCreateMaterial(Shader::Find("Test/Invert"), material_);
        if (!material_) {
            ReportAutoDisable();
            Graphics::Blit(source, destination);
            return;
        }
        material_->SetFloat("_Amount", amount);
        Graphics::Blit(source, destination, material_.get());
    }

private:
    MaterialRef material_;
};

class EffectsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ShaderSource s{.name = "Test/Invert", .vertex = kFullScreenVertexSource, .fragment = kInvertFragment};
        // A full-screen pass has to touch every pixel: no depth left in the target may reject it,
        // culling may not drop it, and it leaves the depths as they were.
        s.depthWrite = false;
        s.depthTest = DepthTest::Always;
        s.cull = CullMode::Off;
        Shader::Register(std::move(s));
    }
};

TEST_F(EffectsTest, ImageEffectsRunInComponentOrderIntoTheCamerasRect) {
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    camera.SetRect({0.5f, 0, 0.5f, 1});
    MakeShape("Cube", {0, 0, 0}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    auto& first = camera.Object().AddComponent<InvertEffect>();

    Image frame = DrawFrame();
    EXPECT_EQ(first.images, 1);
    Color cube = At(frame, kCx + kCx / 2, kCy);
    EXPECT_LT(cube.r, 0.05f) << "red turned cyan";
    EXPECT_GT(cube.g, 0.95f);
    EXPECT_GT(Brightness(At(frame, kWidth - 3, 3)), 0.95f) << "black background turned white";
    EXPECT_LT(Brightness(At(frame, 3, 3)), 0.01f) << "outside the camera's rect";

    // A second, half-strength pass acts on the first one's picture.
    auto& second = camera.Object().AddComponent<InvertEffect>();
    // The first pass turns red (1, 0, 0) into cyan (0, 1, 1); mixing that half and half with its
    // own opposite brings each channel to 0.5.
    second.amount = 0.5f;
    cube = At(DrawFrame(), kCx + kCx / 2, kCy);
    EXPECT_NEAR(cube.r, 0.5f, 0.03f);
    EXPECT_NEAR(cube.g, 0.5f, 0.03f);

    first.SetEnabled(false);
    second.SetEnabled(false);
    EXPECT_GT(At(DrawFrame(), kCx + kCx / 2, kCy).r, 0.95f) << "switched off: the plain picture";
}

TEST_F(EffectsTest, ACameraAfterAFullScreenEffectStartsFromClearedDepth) {
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    camera.Object().AddComponent<InvertEffect>();
    Camera& overlay = MakeCamera({0, 0, -5}, {0, 0, 0}, "Overlay");
    overlay.SetDepth(5);
    overlay.SetClearFlags(CameraClearFlags::Nothing);
    MeshRenderer& cube = MakeShape("Cube", {0, 0, -2}, {1, 0, 0, 1}, "Sightline/Unlit/Color");
    // The first camera's own cube comes out of the effect as cyan, so red at the centre can only
    // be the overlay's.
    EXPECT_GT(At(DrawFrame(), kCx, kCy).r, 0.95f) << "the overlay draws the cube over the inverted picture";

    // The effect's last pass writes only colour: last frame's nearer cube must not hide this one.
    cube.GetTransform().SetPosition({0, 0, 2});
    EXPECT_GT(At(DrawFrame(), kCx, kCy).r, 0.95f) << "the overlay draws the cube where it went";
}

/// A window that smooths edges, where the driver offers one.
class SmoothEffectsTest : public EffectsTest {
protected:
    // GoogleTest calls this once, before the suite's first test, so the smoothed window is open by
    // the time SetUp runs.
    static void SetUpTestSuite() { OpenWindow(true); }
};

TEST_F(SmoothEffectsTest, EdgesStaySmoothUnderImageEffects) {
    if (window_->Samples() < 2) GTEST_SKIP() << "no multisampled window on this driver";
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer& quad = MakeShape("Quad", {0, 0, 0}, Color::White(), "Sightline/Unlit/Color");
    quad.GetTransform().SetLocalScale({3, 3, 1});
    quad.GetTransform().SetEulerAngles({0, 0, 30});
    // Flat colours: anything between black and white is a partly covered edge pixel.
    auto blended = [](const Image& frame) {
        int count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                float b = Brightness(frame.Pixel(x, y));
                // Inverting keeps a value inside this range, 0.3 turning into 0.7, so the count
                // holds for the effect's picture too.
                count += b > 0.1f && b < 0.9f ? 1 : 0;
            }
        }
        return count;
    };
    // The screen's own readback of a smoothed window is not reliable on every driver; the effect's
    // picture is what is checked. About 250 pixels of slanted edge lie around the quad.
    camera.Object().AddComponent<InvertEffect>();
    EXPECT_GT(blended(DrawFrame()), 100) << "drawn off screen for the effect, edges stay smooth";
}

/// Draws a second camera into a texture whenever the main camera is about to draw this object.
class OnDemandView final : public Component {
public:
    Ref<Camera> view;
    int renders = 0;
    void OnWillRenderObject() override {
        // The notice can come from any camera about to draw this object. Going on only for the
        // main one keeps the view from starting itself again should it see the object too, and
        // makes `renders` count main passes.
        if (Camera::Current() != Camera::Main() || !view) return;
        ++renders;
        // This draws a whole other camera in the middle of the main one's pass, so the main
        // camera's target and state must be back in place on return.
        RenderCamera(*view);
    }
};

TEST_F(EffectsTest, CamerasDrawnOnDemandFromAboutToDrawNoticesLeaveTheMainPassIntact) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, "Main");
    MeshRenderer& surface = MakeShape("Quad", {0, 0, 0}, Color::White(), "Sightline/Unlit/Texture");
    surface.GetTransform().SetLocalScale({2, 2, 1});
    MakeShape("Cube", {0, 30, 0}, {0, 1, 0, 1}, "Sightline/Unlit/Color");

    Camera& view = MakeCamera({0, 30, -5}, {0, 30, 0}, "View");
    // Without the tag and switched off, the view is neither taken for Camera::Main() nor drawn
    // with the frame's cameras; only OnDemandView draws it.
    view.Object().SetTag("Untagged");
    view.SetEnabled(false);
    // Seen through a mirroring matrix, as reflections are: faces must be drawn the other way round.
    Mat4 flip(1);
    flip[0][0] = -1;
    // Multiplied on the left, the flip negates x after the move into camera space, so the view's
    // picture is mirrored while its position and direction stay.
    view.SetWorldToCameraMatrix(flip * view.WorldToCameraMatrix());
    view.SetInvertCulling(true);
    auto target = std::make_shared<RenderTexture>(64, 64);
    SetTargetTexture(view, target);
    surface.Object().GetComponent<MeshMaterials>()->list.SharedMaterial()->SetMainTexture(target);
    auto& driver = surface.Object().AddComponent<OnDemandView>();
    driver.view = Ref<Camera>(view);

    Image frame = DrawFrame();
    EXPECT_EQ(driver.renders, 1);
    EXPECT_GT(target->ReadPixels().Pixel(32, 32).g, 0.9f) << "the view saw its cube";
    EXPECT_GT(At(frame, kCx, kCy).g, 0.9f) << "the main camera shows the texture on the surface";
    EXPECT_LT(Brightness(At(frame, 3, 3)), 0.01f) << "with its own background";
}

/// The engine's own effects, on an orthographic camera that shows 10 pixels per world unit with
/// the screen's centre at the origin, so that shapes can be placed by pixel.
class CameraEffectsTest : public RenderTest {
protected:
    static constexpr float kPixelsPerUnit = 10;

    Camera& MakeView(const Color& background = Color::Black()) {
        Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
        camera.SetOrthographic(true);
        // The orthographic size is half the height of the view in world units: a screen of 120
        // pixels would need 120 / 10 / 2 = 6.
        camera.SetOrthographicSize(float(kHeight) / kPixelsPerUnit / 2);
        camera.SetBackgroundColor(background.ToVec4());
        return camera;
    }

    /// An unlit box covering pixels [x, x + w) x [y, y + h).
    MeshRenderer& Box(int x, int y, int w, int h, const Color& color) {
        // Takes the box's middle in pixels, measures it from the screen's centre and divides by
        // the scale: Box(kCx + 10, kCy - 2, 4, 4) has its middle 12 pixels right of the centre, at
        // x = 1.2, y = 0. All boxes lie at the same z, so tests should keep them from overlapping.
        Vec3 centre((float(x) + float(w) / 2 - kCx) / kPixelsPerUnit,
                    (float(y) + float(h) / 2 - kCy) / kPixelsPerUnit, 0);
        MeshRenderer& box = MakeShape("Cube", centre, color, "Sightline/Unlit/Color");
        box.GetTransform().SetLocalScale({float(w) / kPixelsPerUnit, float(h) / kPixelsPerUnit, 1});
        return box;
    }

    static Vec3 WorldAt(int x, int y) {
        // Gives the point at a corner of the pixel, with no half pixel added, so the middle of
        // Box(100, 70, 6, 6) is WorldAt(103, 73).
        return {(float(x) - kCx) / kPixelsPerUnit, (float(y) - kCy) / kPixelsPerUnit, 0};
    }
};

void ExpectColor(const Color& actual, const Color& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST_F(CameraEffectsTest, BloomSpreadsBrightPixelsAndLeavesDimOnesAlone) {
    Camera& camera = MakeView();
    Box(kCx - 2, kCy - 2, 4, 4, Color::White());
    Box(20, kCy - 2, 4, 4, Color(0.5f, 0.5f, 0.5f, 1));
    Image plain = DrawFrame();
    // The spot ends at pixel kCx + 1, so any light found later at kCx + 3 and kCx + 6 must come
    // from the glow.
    ASSERT_LT(Brightness(At(plain, kCx + 6, kCy)), 0.01f);

    auto& bloom = camera.Object().AddComponent<Bloom>();
    bloom.intensity = 2;
    bloom.blurIterations = 1;
    Image glowing = DrawFrame();
    float near = Brightness(At(glowing, kCx + 3, kCy));
    float farther = Brightness(At(glowing, kCx + 6, kCy));
    EXPECT_GT(farther, 0.02f) << "the glow reaches beyond the spot";
    EXPECT_GT(near, farther) << "and fades with distance";
    EXPECT_LT(Brightness(At(glowing, kCx + 40, kCy)), 0.01f) << "but not across the picture";
    EXPECT_LT(Brightness(At(glowing, 24, kCy)), 0.01f) << "grey lies below the threshold";
    EXPECT_GT(At(glowing, kCx, kCy).r, 0.99f);

    // No pixel of the picture is brighter than white: from a threshold of 1 nothing glows.
    bloom.threshold = 1;
    Image unlit = DrawFrame();
    EXPECT_LT(Brightness(At(unlit, kCx + 3, kCy)), 0.01f) << "white itself stays in its square";
    EXPECT_GT(At(unlit, kCx, kCy).r, 0.99f);
}

/// The picture of a colour table of `n` slices that swaps red and blue, or maps each colour to itself.
Image TablePicture(int n, bool swapRedBlue) {
    // The slices stand side by side, one for each level of blue, with red running across a slice
    // and green up it. For n = 16 the picture is 256 x 16, and the entry for r = 15, g = 0, b = 2
    // is at x = 2 * 16 + 15 = 47, y = 0.
    Image image(n * n, n);
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            for (int r = 0; r < n; ++r) {
                // Spreads the indices over 0 to 1 with both ends included, so n must be at least
                // 2: with 16 slices, index 15 gives 1 and index 3 gives 0.2.
                auto f = [n](int i) { return float(i) / float(n - 1); };
                image.SetPixel(b * n + r, g,
                               swapRedBlue ? Color(f(b), f(g), f(r), 1) : Color(f(r), f(g), f(b), 1));
            }
        }
    }
    return image;
}

/// A colour table of `n` slices that swaps red and blue.
TextureRef SwapRedBlueTable(int n) {
    auto table = std::make_shared<Texture2D>(TablePicture(n, true), false);
    table->name = "swap";
    return table;
}

TEST_F(CameraEffectsTest, ColourTablesMapColoursByTheirWeightInBloomAndTonemapping) {
    // Between entries of a 16-slice table the lookup has to blend: green 0.3 * 15 = 4.5 lies
    // halfway between entries 4 and 5, and blue 0.5 * 15 = 7.5 between slices 7 and 8.
    const Color original(0.8f, 0.3f, 0.5f, 1);
    const Color swapped(0.5f, 0.3f, 0.8f, 1);
    // A weight between 0 and 1 mixes the mapped colour with the one that came in: at 0.5, red and
    // blue both end at (0.8 + 0.5) / 2 = 0.65.
    struct Case {
        const char* effect;
        float weight;
        Color expected;
    } cases[] = {
        {"Bloom", 1, swapped},        {"Bloom", 0.5f, Color(0.65f, 0.3f, 0.65f, 1)},
        {"Bloom", 0, original},       {"Tonemapping", 1, swapped},
        {"Tonemapping", 0, original},
    };
    Camera& camera = MakeView();
    Box(0, 0, kWidth, kHeight, original);
    TextureRef table = SwapRedBlueTable(16);
    for (const Case& c : cases) {
        std::string what = std::string(c.effect) + " at weight " + std::to_string(c.weight);
        if (std::string_view(c.effect) == "Bloom") {
            auto& bloom = camera.Object().AddComponent<Bloom>();
            bloom.intensity = 0;
            bloom.lutTexture = table;
            bloom.lutContribute = c.weight;
        } else {
            auto& grading = camera.Object().AddComponent<Tonemapping>();
            grading.lutTexture = table;
            grading.lutContribute = c.weight;
        }
        ExpectColor(At(DrawFrame(), kCx, kCy), c.expected, 0.02f, what);
        // Each case must start with a bare camera: an effect left over would act on the picture as
        // well, and two swapping tables in a row would cancel out.
        for (ImageEffect* effect : ImageEffect::On(camera)) engine.DestroyImmediate(*effect);
    }

    // A table with smaller levels, as content pictures have, rewritten in place: read as it is now.
    auto levelled = std::make_shared<Texture2D>(TablePicture(16, true));
    auto& live = camera.Object().AddComponent<Bloom>();
    live.intensity = 0;
    live.lutTexture = levelled;
    live.lutContribute = 1;
    ExpectColor(At(DrawFrame(), kCx, kCy), swapped, 0.02f, "a table with smaller levels");
    // The same texture object gets new pixels, so an effect that went by the object alone would
    // still show the swapped colours.
    levelled->SetPixels(TablePicture(16, false));
    ExpectColor(At(DrawFrame(), kCx, kCy), original, 0.02f, "the table rewritten");
    engine.DestroyImmediate(live);

    // A picture of the wrong shape is no table: the colours stay as they are.
    auto& bloom = camera.Object().AddComponent<Bloom>();
    bloom.intensity = 0;
    // A table 16 high has to be 16 * 16 = 256 wide.
    bloom.lutTexture = std::make_shared<Texture2D>(64, 16, false);
    bloom.lutContribute = 1;
    ExpectColor(At(DrawFrame(), kCx, kCy), original, 0.02f, "a 64 x 16 table");
}

TEST_F(CameraEffectsTest, TonemappingBendsExposedBrightnessAboveOneInsteadOfClipping) {
    Camera& camera = MakeView();
    const float greys[] = {0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 3; ++i) Box(20 + 40 * i, 40, 30, 40, Color(greys[i], greys[i], greys[i], 1));
    auto& tonemap = camera.Object().AddComponent<Tonemapping>();
    tonemap.exposure = 4;

    Image clipped = DrawFrame();
    for (int i = 0; i < 3; ++i) EXPECT_GT(At(clipped, 35 + 40 * i, kCy).g, 0.99f) << "white point 1 clips";

    tonemap.whitePoint = 4;
    Image bent = DrawFrame();
    for (int i = 0; i < 3; ++i) {
        float exposed = greys[i] * 4;
        // 16 is the white point squared. For the greys 0.5, 0.75 and 1 this gives 2 * 1.125 / 3 =
        // 0.75, 3 * 1.1875 / 4 = 0.89 and 4 * 1.25 / 5 = 1: the white point itself lands on white.
        // With a white point of 1 the same curve changes nothing, hence the clipping above.
        float expected = exposed * (1 + exposed / 16) / (1 + exposed);
        EXPECT_NEAR(At(bent, 35 + 40 * i, kCy).g, expected, 0.02f) << "grey " << greys[i];
    }
    EXPECT_LT(At(bent, 35, kCy).g, At(bent, 75, kCy).g);
    EXPECT_LT(Brightness(At(bent, 5, 5)), 0.01f) << "black stays black";

    // Exposure 1 and white point 1 leave brightness alone, so only the saturation acts and red
    // shrinks to its share of luminance, 0.2126.
    tonemap.exposure = 1;
    tonemap.whitePoint = 1;
    tonemap.saturation = 0;
    Box(0, 0, 20, 20, Color(1, 0, 0, 1));
    ExpectColor(At(DrawFrame(), 10, 10), Color(0.2126f, 0.2126f, 0.2126f, 1), 0.02f,
                "red without saturation");
}

TEST_F(CameraEffectsTest, EdgeDetectionOutlinesABox) {
    const Color grey(0.5f, 0.5f, 0.5f, 1);
    Camera& camera = MakeView(grey);
    Box(60, 40, 40, 40, Color::White());
    auto& edges = camera.Object().AddComponent<EdgeDetection>();
    edges.edgeColor = Color(0, 0, 1, 1);

    Image outlined = DrawFrame();
    // The box spans 60 to 99 across and 40 to 79 up, so these are its own outermost pixels, one on
    // each side.
    for (auto [x, y] : {std::pair{60, kCy}, std::pair{99, kCy}, std::pair{kCx, 40}, std::pair{kCx, 79}}) {
        ExpectColor(At(outlined, x, y), Color(0, 0, 1, 1), 0.05f, fmt::format("edge at {}, {}", x, y));
    }
    ExpectColor(At(outlined, kCx, kCy), Color::White(), 0.02f, "inside");
    ExpectColor(At(outlined, 20, kCy), grey, 0.02f, "outside");
    ExpectColor(At(outlined, 56, kCy), grey, 0.02f, "a few pixels off the edge");

    edges.edgesOnly = 1;
    edges.edgesOnlyBackground = Color::Black();
    Image linesOnly = DrawFrame();
    EXPECT_LT(Brightness(At(linesOnly, kCx, kCy)), 0.01f);
    EXPECT_GT(At(linesOnly, 60, kCy).b, 0.95f);
}

TEST_F(CameraEffectsTest, SunShaftsBrightenTowardTheSun) {
    Camera& camera = MakeView();
    MeshRenderer& disc = Box(100, 70, 6, 6, Color::White());
    SceneObject& spot = engine.CreateObject("SunSpot");
    spot.GetTransform().SetPosition(WorldAt(103, 73));
    auto& shafts = camera.Object().AddComponent<SunShafts>();
    shafts.sunColor = Color::White();
    shafts.sun = Ref<SceneObject>(spot);

    auto expectShafts = [&](int sx, int sy, const char* what) {
        Image lit = DrawFrame();
        // Points 5, 10, 15 and 40 pixels out from the sun.
        float close = Brightness(At(lit, sx - 4, sy - 3));
        float middle = Brightness(At(lit, sx - 8, sy - 6));
        float far = Brightness(At(lit, sx - 12, sy - 9));
        EXPECT_GT(far, 0.02f) << what << ": shafts stream out from the sun";
        EXPECT_GT(middle, far + 0.05f) << what << ": brighter toward the sun";
        EXPECT_GT(close, middle + 0.05f) << what << ": brighter toward the sun";
        EXPECT_LT(Brightness(At(lit, sx - 32, sy - 24)), 0.01f) << what << ": and fading out";
        EXPECT_GT(At(lit, sx, sy).r, 0.99f) << what;
    };
    expectShafts(103, 73, "a sun object");

    // Without one, the first directional light: shining straight at the camera, its sun is in the
    // middle of the picture.
    shafts.sun = {};
    disc.GetTransform().SetPosition(WorldAt(kCx, kCy));
    MakeSun({0, 0, -1});
    expectShafts(kCx, kCy, "a directional light");

    shafts.sun = Ref<SceneObject>(spot);
    // The camera stands at z = -5 and looks toward +z. The directional light is still in the
    // scene, so darkness here also shows that the effect does not fall back on it while an object
    // is set.
    spot.GetTransform().SetPosition({0, 0, -20});
    EXPECT_LT(Brightness(At(DrawFrame(), kCx - 8, kCy - 6)), 0.01f) << "a sun behind the camera throws none";
}

TEST_F(CameraEffectsTest, ScreenRippleDisplacesThePictureOnceThenSwitchesItselfOff) {
    Camera& camera = MakeView();
    // Upright stripes: a push along x moves their edges.
    for (int x = 0; x < kWidth; x += 16) Box(x, 0, 8, kHeight, Color::White());
    Image plain = DrawFrame();

    auto& ripple = camera.Object().AddComponent<ScreenRipple>();
    ripple.duration = 0.5f;
    ripple.amplitude = 0.03f;
    // The wave plays out in real time, also while the game stands still.
    Time::SetTimeScale(0);
    auto changedPixels = [&](const Image& frame) {
        int changed = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (std::abs(At(frame, x, y).r - At(plain, x, y).r) > 0.25f) ++changed;
            }
        }
        return changed;
    };
    int most = 0;
    int frames = 0;
    // The limit of 30 frames ends the loop even if the effect stays on; the expectations below
    // then fail rather than the test hanging.
    while (ripple.Enabled() && frames < 30) {
        most = std::max(most, changedPixels(DrawFrame()));
        ++frames;
    }
    EXPECT_GT(most, 200) << "the wave moved the stripes' edges";
    EXPECT_FALSE(ripple.Enabled());
    EXPECT_NEAR(frames, 15, 1) << "half a second at 30 frames a second";
    EXPECT_EQ(changedPixels(DrawFrame()), 0) << "the picture is plain again";

    ripple.SetEnabled(true);
    EXPECT_FLOAT_EQ(ripple.Progress(), 0) << "switching it on again starts a new wave";
    // The time scale is global state, set back so that it does not stay at 0 after this test.
    Time::SetTimeScale(1);
}

TEST_F(CameraEffectsTest, AnEffectWhoseShaderCannotRunHereLetsThePictureThroughAndSwitchesOff) {
    Camera& camera = MakeView();
    Box(60, 40, 40, 40, Color::White());
    auto& edges = camera.Object().AddComponent<EdgeDetection>();
    edges.edgeColor = Color(0, 0, 1, 1);
    // The real shaders go in first, so that the broken one registered below under the same name is
    // the one found when the effect draws.
    RegisterEffectShaders();
    {
        ExpectErrors errors(1);
        ShaderSource broken{.name = std::string(effect_shader::kEdgeDetection),
                            .vertex = "void main() { gl_Position = vec4(0.0); }",
                            .fragment = "void main() { sl_FragColor = undefinedName; }"};
        Shader::Register(std::move(broken));
        Image frame = DrawFrame();
        ExpectColor(At(frame, 60, kCy), Color::White(), 0.02f, "no outline, the box as drawn");
        EXPECT_LT(Brightness(At(frame, 20, kCy)), 0.01f);
        EXPECT_FALSE(edges.Enabled());
    }
    RegisterEffectShaders();
    // The effect switched itself off when its shader failed, so it has to be enabled by hand once
    // the shader is back.
    edges.SetEnabled(true);
    EXPECT_GT(At(DrawFrame(), 60, kCy).b, 0.95f) << "with its shader back it draws again";
}

/// Lets the picture through. Not one of the engine's effects, it keeps those after it from sharing
/// the final pass.
class PassThrough final : public ImageEffect {
public:
    void OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) override {
        Graphics::Blit(source, destination);
    }
};

TEST_F(CameraEffectsTest, EffectsSharingTheFinalPassLookAsTheyDoOneByOne) {
    Camera& camera = MakeView(Color(0.3f, 0.35f, 0.4f, 1));
    Box(20, 20, 40, 30, Color::White());
    Box(70, 30, 30, 50, Color(0.8f, 0.3f, 0.5f, 1));
    Box(110, 60, 30, 40, Color(0.2f, 0.7f, 0.3f, 1));
    // Added before the others, since it only affects the effects that come after it in component
    // order.
    auto& apart = camera.Object().AddComponent<PassThrough>();
    auto& bloom = camera.Object().AddComponent<Bloom>();
    bloom.lutTexture = SwapRedBlueTable(16);
    bloom.lutContribute = 0.5f;
    auto& tonemap = camera.Object().AddComponent<Tonemapping>();
    tonemap.exposure = 1.5f;
    tonemap.whitePoint = 2;
    tonemap.saturation = 1.3f;
    tonemap.lutContribute = 0;
    auto& edges = camera.Object().AddComponent<EdgeDetection>();
    edges.edgeColor = Color(0, 0, 0.5f, 1);

    struct Case {
        const char* what;
        bool bloom, tonemap;
        float sampleDistance;
    } cases[] = {{"bloom and outlines", true, false, 1},
                 {"bloom, tonemapping and outlines", true, true, 1},
                 {"tonemapping and wider outlines", false, true, 2},
                 {"outlines between samples", false, false, 1.5f}};
    for (const Case& c : cases) {
        bloom.SetEnabled(c.bloom);
        tonemap.SetEnabled(c.tonemap);
        edges.sampleDistance = c.sampleDistance;
        apart.SetEnabled(true);
        Image separate = DrawFrame();
        apart.SetEnabled(false);
        Image shared = DrawFrame();
        int differing = 0;
        float worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                Color a = At(separate, x, y), b = At(shared, x, y);
                // The largest gap in any one channel, so a shift of hue counts even where
                // brightness stays the same.
                float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                differing += d > 0.02f ? 1 : 0;
            }
        }
        // Outlines are found before the glow and the table: a few line pixels may shift a little.
        EXPECT_LT(differing, kWidth * kHeight / 100) << c.what << ", worst " << worst;
        // (40, 35) is the middle of the first box, away from outlines; (70, 55) lies on the left
        // edge of the second.
        ExpectColor(At(shared, 40, 35), At(separate, 40, 35), 0.02f, std::string(c.what) + ": inside");
        ExpectColor(At(shared, 70, 55), At(separate, 70, 55), 0.1f, std::string(c.what) + ": on a line");
    }
}

/// A window whose cameras smooth their edges with the filter.
class FilteredEdgesTest : public EffectsTest {
protected:
    // The first argument leaves multisampling off and the second turns on the filter, so smoothing
    // seen here is the filter's.
    static void SetUpTestSuite() { OpenWindow(false, true); }
};

TEST_F(FilteredEdgesTest, TheFilterSmoothsSlantedEdgesAndLeavesFlatAreasAlone) {
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer& quad = MakeShape("Quad", {0, 0, 0}, Color(0.8f, 0.4f, 0.2f, 1), "Sightline/Unlit/Color");
    quad.GetTransform().SetLocalScale({3, 3, 1});
    quad.GetTransform().SetEulerAngles({0, 0, 30});
    // Between the black ground and the quad's colour: a partly covered edge pixel.
    auto blended = [](const Image& frame) {
        int count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                float r = frame.Pixel(x, y).r;
                // The quad's red is 0.8 and the ground's 0, so in the plain picture both flat
                // areas fall outside this range.
                count += r > 0.1f && r < 0.7f ? 1 : 0;
            }
        }
        return count;
    };
    // About 250 pixels of slanted edge lie around the quad; unsmoothed, none is in between.
    Image plain = DrawFrame();
    EXPECT_GT(blended(plain), 100) << "filtered on the way to the screen";
    ExpectColor(At(plain, kCx, kCy), Color(0.8f, 0.4f, 0.2f, 1), 0.01f, "inside the quad");
    ExpectColor(At(plain, 2, 2), Color::Black(), 0.01f, "the ground");

    auto& invert = camera.Object().AddComponent<InvertEffect>();
    Image inverted = DrawFrame();
    EXPECT_EQ(invert.images, 1);
    EXPECT_GT(blended(inverted), 100) << "under an effect, which sees the smoothed picture";
    ExpectColor(At(inverted, kCx, kCy), Color(0.2f, 0.6f, 0.8f, 1), 0.01f, "inside, inverted");

    // A camera that draws over what is there is left unfiltered: the picture under it must stay.
    invert.SetEnabled(false);
    camera.SetClearFlags(CameraClearFlags::Depth);
    EXPECT_EQ(blended(DrawFrame()), 0) << "drawn straight over the screen, unfiltered";
}

}  // namespace
}  // namespace sl::test
