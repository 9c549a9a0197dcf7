#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "core_files_fixture.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

// The GL driver keeps blocks for the life of the process; keep it loaded so the leak check can name
// them, and leave them out, as the drawing tests do.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libgbm\nleak:libSDL2\n"
           "leak:ld-linux-x86-64.so.2\nleak:libglib-2.0\n";
}
extern "C" const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "use_tls=0";
}

namespace sl {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

/// A game manager and a camera that clears the whole screen to one colour.
constexpr std::string_view kBoot = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager"}]},
  {"name": "Camera", "tag": "MainCamera", "components": [
    {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.8, 0.2, 0.1, 1]}]}]})";

/// Snapshots taken while frames are really drawn: each gets the finished frame as its picture, the
/// picture goes to disk as a JPG at quit and comes back at the next start.
class SnapshotPictureTest : public test::CoreFilesFixture {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0", "libgbm.so.1"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        dlopen(SL_GL_DRIVER_FOLDER "/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
        std::string why;
        window_ = Window::Open({.width = kWidth, .height = kHeight, .resizable = false, .hidden = true}, why);
        ASSERT_TRUE(window_) << why;
    }
    static void TearDownTestSuite() { window_.reset(); }

    SnapshotPictureTest() { WriteScene("Boot", kBoot); }

    /// Starts a drawing game (the fixture's own start draws nothing).
    void StartDrawing() {
        GameOptions options;
        options.contentDir = content.Path();
        options.userDir = user.Path();
        options.scene = "Boot";
        options.picture = true;
        options.sound = AudioOutput::None;
        game = CreateEngine(options);
        ASSERT_TRUE(game);
        Start("Boot");
    }

    static void ExpectClearColour(const Image& image, float tolerance) {
        for (const auto& [x, y] : {std::pair{0, 0}, {kWidth / 2, kHeight / 2}, {kWidth - 1, kHeight - 1}}) {
            const Color c = image.Pixel(x, y);
            EXPECT_NEAR(c.r, 0.8f, tolerance) << x << "," << y;
            EXPECT_NEAR(c.g, 0.2f, tolerance) << x << "," << y;
            EXPECT_NEAR(c.b, 0.1f, tolerance) << x << "," << y;
        }
    }

    static std::unique_ptr<Window> window_;
};

std::unique_ptr<Window> SnapshotPictureTest::window_;

TEST_F(SnapshotPictureTest, TheFinishedFrameIsThePictureAndComesBackFromItsJpg) {
    ASSERT_TRUE(window_);
    StartDrawing();
    Frames(2);
    Prefs().SetInt("LevelScore", 3);
    Manager().SaveCheckPoint();
    // Until the frame has been drawn the entry has no picture.
    ASSERT_TRUE(Manager().CheckpointTexs() && Manager().CheckpointTexs()->size() == 1);
    EXPECT_FALSE(Manager().CheckpointTexs()->front());
    Frames(1);
    const std::shared_ptr<Texture2D> shot = Manager().CheckpointTexs()->front();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), kWidth);
    EXPECT_EQ(shot->Height(), kHeight);
    ExpectClearColour(shot->Pixels(), 0.01f);

    game->Quit(kFrameSeconds);
    game.reset();
    const std::string name = "0_" + std::to_string(kWidth) + "_" + std::to_string(kHeight);
    const fs::path folder = user.Path() / "Checkpoints";
    EXPECT_TRUE(FileExists(folder / (name + ".txt")));
    const std::optional<Image> written = Image::Load(folder / (name + ".jpg"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, kWidth);
    EXPECT_EQ(written->height, kHeight);

    StartDrawing();
    ASSERT_TRUE(Manager().HasCheckPoints());
    const std::shared_ptr<Texture2D> read = Manager().CheckpointTexs()->front();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Width(), kWidth);
    EXPECT_EQ(read->Height(), kHeight);
    // A JPG keeps a flat colour within a few steps.
    ExpectClearColour(read->Pixels(), 0.04f);
}

TEST_F(SnapshotPictureTest, TwoSnapshotsInOneFrameShareOneGrabAndTheOtherStaysWithoutAPicture) {
    ASSERT_TRUE(window_);
    StartDrawing();
    Frames(1);
    Manager().SaveCheckPoint();
    Manager().SaveCheckPoint();
    Frames(1);
    const auto& pictures = *Manager().CheckpointTexs();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_TRUE(pictures[0]);
    EXPECT_FALSE(pictures[1]);
    game->Quit(kFrameSeconds);
    game.reset();
    // The snapshot without a picture keeps its lines.
    std::vector<std::string> names;
    for (const fs::path& path : ListFolder(user.Path() / "Checkpoints"))
        names.push_back(path.filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0_64_48.jpg", "0_64_48.txt", "1_64_48.txt"}));
}

}  // namespace
}  // namespace sl
