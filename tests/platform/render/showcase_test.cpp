#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/component_types.h"
#include "app/game_setup.h"
#include "platform/render/effects/bloom.h"
#include "platform/render/effects/screen_ripple.h"
#include "platform/render/image.h"
#include "platform/render/model_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_drawer.h"
#include "platform/ui/ui_system.h"

// The GL driver keeps blocks for the life of the process; keep it loaded so the leak check can name
// them, and leave them out (as the other drawing tests do); the whole game also brings in the
// desktop's event library, which keeps its own blocks.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libgbm\nleak:libSDL2\n"
           "leak:ld-linux-x86-64.so.2\nleak:libglib-2.0\n";
}
extern "C" const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "use_tls=0";
}

namespace sl::test {
namespace {

namespace fs = std::filesystem;

// As many frames as a scripted `wait 20`: particles and fades have settled.
constexpr int kFrames = 20;
constexpr double kFrameSeconds = 1.0 / 60;

struct WindowSize {
    int width;
    int height;
    const char* name;
};

void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

/// Mean colour and spread of brightness over a rect of a picture.
struct RegionStats {
    Color mean;
    float brightness = 0;
    float spread = 0;  // standard deviation of brightness
};

float Brightness(const Color& c) {
    return (c.r + c.g + c.b) / 3;
}

/// A pixel rect's columns and rows inside the picture: first and one past the last.
struct Span {
    int x0, y0, x1, y1;
};
Span Clip(const Image& image, ScreenRect rect) {
    return {std::max(0, int(rect.x)), std::max(0, int(rect.y)),
            std::min(image.width, int(rect.x + rect.width)),
            std::min(image.height, int(rect.y + rect.height))};
}

/// Pixel rects are bottom-left based, as pictures read from the screen are.
RegionStats Stats(const Image& image, ScreenRect rect) {
    double r = 0, g = 0, b = 0, sum = 0, squares = 0;
    int count = 0;
    Span s = Clip(image, rect);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            Color c = image.Pixel(x, y);
            r += c.r, g += c.g, b += c.b;
            float v = Brightness(c);
            sum += v, squares += double(v) * v;
            ++count;
        }
    }
    if (count == 0) return {};
    double mean = sum / count;
    return {.mean = {float(r / count), float(g / count), float(b / count), 1},
            .brightness = float(mean),
            .spread = float(std::sqrt(std::max(0.0, squares / count - mean * mean)))};
}

/// Mean of the per-channel difference of two pictures over a rect.
float MeanDifference(const Image& a, const Image& b, ScreenRect rect) {
    double sum = 0;
    int count = 0;
    Span s = Clip(a, rect);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            Color p = a.Pixel(x, y), q = b.Pixel(x, y);
            sum += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3;
            ++count;
        }
    }
    return count ? float(sum / count) : 0;
}

/// The rect shrunk by `fraction` of its size at each side, to keep clear of edges and outlines.
ScreenRect Inset(ScreenRect r, float fraction) {
    return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1 - 2 * fraction),
            r.height * (1 - 2 * fraction)};
}

// The showcase scene, started as the game starts, in a window of each shape the layout is made
// for: each widget, light and effect shows where it should, and the picture lands in the test's
// temporary folder for a look.
class Showcase : public testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0", "libgbm.so.1"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        dlopen(SL_GL_DRIVER_FOLDER "/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);

        std::string why;
        window_ = Window::Open(
            {.width = GetParam().width, .height = GetParam().height, .resizable = false, .hidden = true},
            why);
        ASSERT_TRUE(window_) << why;

        work_ = fs::path(testing::TempDir()) / "showcase";
        // A user folder of its own: the showcase's tests run side by side, and each saves its
        // settings there.
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        fs::create_directories(work_ / test);
        RegisterComponentTypes(TypeRegistry::Get());
        GameOptions options{.contentDir = fs::path(SL_SHOWCASE_CONTENT),
                            .userDir = work_ / test,
                            .scene = "Showcase",
                            .picture = true,
                            .sound = AudioOutput::None};
        game_ = CreateEngine(options);
        ASSERT_TRUE(game_);
        if (auto* ui = game_->GetEngine().System<UiSystem>()) ui->SetDrawer(MakeGlUiDrawer());
        ASSERT_TRUE(game_->LoadStartScene());
        for (int i = 0; i < kFrames; ++i) game_->GetEngine().RunFrame(kFrameSeconds);
        ASSERT_TRUE(game_->StartLoad()->IsDone());
        ASSERT_FALSE(game_->StartLoad()->Failed());
    }
    void TearDown() override {
        if (game_) game_->Quit(kFrameSeconds);
    }

    /// Runs a frame and reads the screen; with a `name`, also writes it to the temporary folder.
    Image Draw(const std::string& name = "") {
        game_->GetEngine().RunFrame(kFrameSeconds);
        Image frame = ScreenCapture::ReadScreenPixels();
        if (!name.empty()) {
            fs::path picture = work_ / (std::string(GetParam().name) + "_" + name + ".png");
            frame.Save(picture);
            std::cout << "picture: " << picture.string() << "\n";
        }
        return frame;
    }

    /// The component on the object at `path`; none, and a failure, when either is missing.
    template <typename T>
    T* ComponentAt(const std::string& path) {
        SceneObject* object = game_->GetEngine().Find(path);
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (!component) ADD_FAILURE() << "nothing of that type at " << path;
        return component;
    }

    /// A frame drawn with `component` switched off; it is switched on again after.
    Image DrawWithout(Component& component, const std::string& name) {
        component.SetEnabled(false);
        Image frame = Draw(name);
        component.SetEnabled(true);
        return frame;
    }

    /// Where a widget is drawn, in pixels from the screen's bottom left.
    ScreenRect WidgetRect(const std::string& path) {
        SceneObject* object = game_->GetEngine().Find(path);
        if (!object) {
            ADD_FAILURE() << "no object " << path;
            return {};
        }
        const Canvas* canvas = nullptr;
        for (const SceneObject* o = object; o && !canvas; o = o->Parent()) canvas = o->GetComponent<Canvas>();
        if (!canvas) {
            ADD_FAILURE() << path << " is on no canvas";
            return {};
        }
        UiRect rect = RectOf(*object);
        Vec2 min = canvas->RootCanvas().ToScreen(rect.Min());
        Vec2 max = canvas->RootCanvas().ToScreen(rect.Max());
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    /// A rect in fractions of the screen, from its bottom left.
    ScreenRect ScreenPart(float x, float y, float width, float height) const {
        auto w = float(GetParam().width), h = float(GetParam().height);
        return {x * w, y * h, width * w, height * h};
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Game> game_;
    fs::path work_;
};

TEST_P(Showcase, ShowsSkyPanelsAndBothExtraCameras) {
    Image frame = Draw("scene");
    ASSERT_EQ(frame.width, GetParam().width);
    ASSERT_EQ(frame.height, GetParam().height);

    // The sky above the objects, between the panels and under the title: bright.
    EXPECT_GT(Stats(frame, ScreenPart(0.40f, 0.72f, 0.12f, 0.12f)).brightness, 0.5f);

    // The left panel's button keeps its blue, and the panel round it is dark.
    Color button = Stats(frame, Inset(WidgetRect("Canvas/Panel/Button"), 0.3f)).mean;
    EXPECT_GT(button.b, 0.6f);
    EXPECT_GT(button.b - button.r, 0.3f);
    ScreenRect panel = WidgetRect("Canvas/Panel");
    EXPECT_LT(Stats(frame, {panel.x + 4, panel.y + 4, 10, 10}).brightness, 0.25f);

    // The texture camera's picture, shown on the right panel: the scene from above, not a flat
    // colour.
    RegionStats topView = Stats(frame, Inset(WidgetRect("Canvas/Extras/TopView"), 0.05f));
    EXPECT_GT(topView.spread, 0.05f);
    EXPECT_GT(topView.brightness, 0.1f);

    // The picture in picture: its rect changes when its camera stops, to what the main camera
    // shows there.
    auto* second = ComponentAt<Camera>("Picture Camera");
    ASSERT_TRUE(second);
    ScreenRect pip = Inset(second->PixelRect(), 0.05f);
    EXPECT_GT(Stats(frame, pip).spread, 0.05f);
    // Its ring is still out at this time, and bends what it passes.
    auto* ripple = ComponentAt<ScreenRipple>("Picture Camera");
    ASSERT_TRUE(ripple);
    ASSERT_TRUE(ripple->IsActiveAndEnabled());
    EXPECT_GT(MeanDifference(frame, DrawWithout(*ripple, "without_ripple"), pip), 0.008f);
    EXPECT_GT(MeanDifference(frame, DrawWithout(*second, "without_second_camera"), pip), 0.08f);

    // The model stands where the main camera sees it.
    auto* model = ComponentAt<ModelRenderer>("World/Obelisk");
    auto* main = ComponentAt<Camera>("Main Camera");
    ASSERT_TRUE(model && main);
    Vec3 middle = main->WorldToScreenPoint(model->GetTransform().Position() + Vec3(0, 1, 0));
    ScreenRect around{middle.x - 6, middle.y - 12, 12, 24};
    EXPECT_GT(MeanDifference(frame, DrawWithout(*model, "without_model"), around), 0.08f);
}

// Fog is one per scene: the scene's is linear, and the other two modes are switched here. The
// ground between the objects and the camera fogs differently in each.
TEST_P(Showcase, FogModesGiveDifferentPictures) {
    const std::array<FogMode, 3> modes = {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared};
    const std::array<const char*, 3> names = {"fog_linear", "fog_exponential", "fog_exponential_squared"};
    ScreenRect ground = ScreenPart(0.40f, 0.06f, 0.30f, 0.20f);
    std::array<RegionStats, 3> seen{};
    for (std::size_t i = 0; i < modes.size(); ++i) {
        RenderSettings::SetFogMode(modes[i]);
        seen[i] = Stats(Draw(names[i]), ground);
    }
    RenderSettings::SetFogMode(FogMode::Linear);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        for (std::size_t j = i + 1; j < modes.size(); ++j)
            EXPECT_GT(std::abs(seen[i].brightness - seen[j].brightness), 0.02f)
                << names[i] << " vs " << names[j];
    }
}

// Bloom's colour table grades the whole picture: without it the scene looks otherwise.
TEST_P(Showcase, BloomColourTableGradesThePicture) {
    auto* bloom = ComponentAt<Bloom>("Main Camera");
    ASSERT_TRUE(bloom);
    ASSERT_TRUE(bloom->lutTexture);
    ScreenRect middle = ScreenPart(0.38f, 0.06f, 0.32f, 0.5f);
    Image graded = Draw();
    float contribute = bloom->lutContribute;
    bloom->lutContribute = 0;
    Image plain = Draw("without_colour_table");
    bloom->lutContribute = contribute;
    EXPECT_GT(MeanDifference(graded, plain, middle), 0.02f);
}

// The moving pieces move: the animated picture turns its wheel, the swatch's colour tweens and
// the model's own clip waves the banner. The password field shows only its mask.
TEST_P(Showcase, AnimatesAndMasksTheExtraWidgets) {
    ScreenRect wheel = Inset(WidgetRect("Canvas/Extras/Wheel"), 0.1f);
    ScreenRect swatch = Inset(WidgetRect("Canvas/Extras/Swatch"), 0.2f);
    auto* banner = ComponentAt<ModelRenderer>("World/Banner");
    auto* main = ComponentAt<Camera>("Main Camera");
    ASSERT_TRUE(banner && main);
    // The cloth runs three units along x from the pole, at the pole's height.
    Vec3 cloth = main->WorldToScreenPoint(banner->GetTransform().Position() + Vec3(1.5f, 0, 0));
    ScreenRect flag{cloth.x - 30, cloth.y - 20, 60, 40};
    Image before = Draw();
    // A quarter of a second: two of the wheel's frames, a sixth of the tween, an eighth of the wave.
    for (int i = 0; i < 14; ++i) game_->GetEngine().RunFrame(kFrameSeconds);
    Image after = Draw("later");
    EXPECT_GT(Stats(after, wheel).spread, 0.05f);
    EXPECT_GT(MeanDifference(before, after, wheel), 0.05f);
    EXPECT_GT(MeanDifference(before, after, swatch), 0.03f);
    EXPECT_GT(MeanDifference(before, after, flag), 0.02f);

    auto* shown = ComponentAt<Text>("Canvas/Extras/Password/Text");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetText(), std::string(9, '*'));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Showcase,
                         testing::Values(WindowSize{960, 720, "FourByThree"},
                                         WindowSize{1280, 720, "SixteenByNine"}),
                         [](const testing::TestParamInfo<WindowSize>& info) { return info.param.name; });

}  // namespace
}  // namespace sl::test
