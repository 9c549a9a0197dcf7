#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/component_types.h"
#include "app/game_setup.h"
#include "platform/render/image.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_info.h"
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

constexpr int kWidth = 960;
constexpr int kHeight = 720;
// As many frames as a scripted `wait 20`: particles and fades have settled.
constexpr int kFrames = 20;
constexpr double kFrameSeconds = 1.0 / 60;

// The whole showcase scene, started as the game starts, drawn in a 4:3 window: it loads with no
// error and its picture lands in the test's temporary folder for a look.
TEST(Showcase, LoadsAndDrawsAtFourByThree) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0", "libgbm.so.1"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    dlopen(SL_GL_DRIVER_FOLDER "/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);

    std::string why;
    std::unique_ptr<Window> window =
        Window::Open({.width = kWidth, .height = kHeight, .resizable = false, .hidden = true}, why);
    ASSERT_TRUE(window) << why;

    const fs::path work = fs::path(testing::TempDir()) / "showcase";
    fs::create_directories(work);
    RegisterComponentTypes(TypeRegistry::Get());
    GameOptions options{.contentDir = fs::path(SL_SHOWCASE_CONTENT),
                        .userDir = work / "user",
                        .scene = "Showcase",
                        .picture = true,
                        .sound = AudioOutput::None};
    std::unique_ptr<Game> game = CreateEngine(options);
    ASSERT_TRUE(game);
    if (auto* ui = game->GetEngine().System<UiSystem>()) ui->SetDrawer(MakeGlUiDrawer());
    ASSERT_TRUE(game->LoadStartScene());
    for (int i = 0; i < kFrames; ++i) game->GetEngine().RunFrame(kFrameSeconds);
    ASSERT_TRUE(game->StartLoad()->IsDone());
    EXPECT_FALSE(game->StartLoad()->Failed());

    const fs::path picture = work / "showcase_4x3.png";
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(picture));
    std::optional<Image> image = Image::Load(picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kWidth);
    EXPECT_EQ(image->height, kHeight);
    std::cout << "picture: " << picture.string() << "\n";
    game->Quit(kFrameSeconds);
}

}  // namespace
}  // namespace sl::test
