// The game in a real window on a virtual X display, worked by real pointer and key events, and
// heard on its loopback device.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sl::test::Process;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr auto kPatience = sl::test::kProcessPatience;

/// The fixture's toggle: a dark square at the screen's centre whose green check shows while on.
constexpr int kToggleX = kScreenWidth / 2;
constexpr int kToggleY = kScreenHeight / 2;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

/// What the game logs once its loopback device has mixed a sound.
constexpr std::string_view kFirstSound = "first sound mixed after";

bool IsCheckGreen(Rgb c) {
    return c.g > 200 && c.r < 60 && c.b < 60;
}
bool IsToggleDark(Rgb c) {
    return c.r < 60 && c.g < 60 && c.b < 60;
}

bool Eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

std::uint32_t BigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

/// A pixel of the virtual display's frame buffer, an XWD dump of 32-bit pixels.
std::optional<Rgb> ScreenPixel(const fs::path& frameBuffer, int x, int y) {
    std::ifstream in(frameBuffer, std::ios::binary);
    std::array<unsigned char, 100> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    auto field = [&](int i) { return BigEndian(header.data() + 4 * i); };
    constexpr int kHeaderSize = 0, kBitsPerPixel = 11, kBytesPerLine = 12, kColours = 19;
    constexpr int kColourEntryBytes = 12;
    if (field(kBitsPerPixel) != 32) return std::nullopt;
    std::streamoff at = field(kHeaderSize) + field(kColours) * kColourEntryBytes +
                        std::streamoff(y) * field(kBytesPerLine) + std::streamoff(x) * 4;
    std::array<unsigned char, 4> pixel{};
    in.seekg(at);
    if (!in.read(reinterpret_cast<char*>(pixel.data()), pixel.size())) return std::nullopt;
    return Rgb{pixel[2], pixel[1], pixel[0]};  // least significant byte first: blue, green, red
}

std::vector<std::string> Environment(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("ASAN_OPTIONS=") ||
            entry.starts_with("ALSOFT_DRIVERS="))
            continue;
        env.emplace_back(entry);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    // Names no sound backend, so the game finds no sound device and mixes into its loopback one,
    // as on a machine without speakers: nothing is played aloud, and the game says what it mixed.
    env.emplace_back("ALSOFT_DRIVERS=none");
    // The GL and sound drivers keep blocks for the life of the process; our own leaks are the
    // unit tests' business.
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    return env;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() / ("sightline-window-" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_ / "fb");
        fs::create_directories(work_ / "user");
    }
    void TearDown() override {
        game_ = Process();
        server_ = Process();
        fs::remove_all(work_);
    }

    /// Starts a virtual display of its own choosing; its name, or empty when it did not start.
    std::string StartDisplay() {
        std::array<int, 2> fds{};
        if (pipe(fds.data()) != 0) return {};
        server_ = Process::Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                  std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                                  "-fbdir", (work_ / "fb").string(), "-nolisten", "tcp"},
                                 Environment(""), work_ / "xvfb.log");
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        return number.empty() ? std::string() : ":" + number;
    }

    /// `extraEnvironment` adds variables to the game's environment.
    void StartGame(const std::string& display, const std::vector<std::string>& extraEnvironment = {}) {
        std::vector<std::string> env = Environment(display);
        env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
        game_ = Process::Start(
            {SIGHTLINE_PATH, "--content", FIXTURE_CONTENT, "--user-dir", (work_ / "user").string()}, env,
            work_ / "game.log");
        ASSERT_TRUE(game_.Started());
    }

    Rgb Centre() const {
        return ScreenPixel(work_ / "fb" / "Xvfb_screen0", kToggleX, kToggleY).value_or(Rgb{});
    }

    bool XDo(const std::string& display, const std::vector<std::string>& args) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        Process p = Process::Start(argv, Environment(display));
        return p.Started() && p.Wait() == 0;
    }

    fs::path work_;
    Process server_;
    Process game_;
};

TEST_F(WindowTest, RealPointerAndKeysWorkTheGameAndSignalsQuitNormally) {
    std::string display = StartDisplay();
    ASSERT_FALSE(display.empty()) << ReadAll(work_ / "xvfb.log");

    for (int quitSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(quitSignal == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::remove_all(work_ / "user");
        StartGame(display);
        ASSERT_TRUE(Eventually([&] { return IsCheckGreen(Centre()); })) << ReadAll(work_ / "game.log");
        if (quitSignal == SIGTERM) {
            auto heard = [&] { return ReadAll(work_ / "game.log").find(kFirstSound) != std::string::npos; };
            EXPECT_FALSE(heard()) << "silent until clicked";
            // A click turns the toggle off, which plays a click; the press gave it the focus, so
            // Return turns it on again.
            ASSERT_TRUE(XDo(display,
                            {"mousemove", std::to_string(kToggleX), std::to_string(kToggleY), "click", "1"}));
            EXPECT_TRUE(Eventually([&] { return IsToggleDark(Centre()); }));
            EXPECT_TRUE(Eventually(heard)) << "the game heard its click on the loopback device\n"
                                           << ReadAll(work_ / "game.log");
            ASSERT_TRUE(XDo(display, {"key", "Return"}));
            EXPECT_TRUE(Eventually([&] { return IsCheckGreen(Centre()); }));
        }
        game_.Signal(quitSignal);
        std::string log;
        EXPECT_EQ(game_.Wait(), 0) << ReadAll(work_ / "game.log");
        log = ReadAll(work_ / "game.log");
        EXPECT_NE(log.find("quitting"), std::string::npos) << log;
        EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
        EXPECT_TRUE(fs::exists(work_ / "user" / "prefs.db")) << "preferences are saved on quit";
    }
}

TEST_F(WindowTest, NoDisplayEndsWithOneLineAndFails) {
    StartGame("");
    EXPECT_EQ(game_.Wait(), 1);
    EXPECT_EQ(ReadAll(work_ / "game.log"),
              "sightline: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n");
}

TEST_F(WindowTest, NoOpenGlEs3EndsWithOneLineAndFails) {
    std::string display = StartDisplay();
    ASSERT_FALSE(display.empty()) << ReadAll(work_ / "xvfb.log");
    // The software GL driver then offers no more than OpenGL ES 2.0, as an old driver would.
    StartGame(display, {"MESA_GLES_VERSION_OVERRIDE=2.0"});
    EXPECT_EQ(game_.Wait(), 1);
    const std::string log = ReadAll(work_ / "game.log");
    EXPECT_TRUE(log.starts_with("sightline: no OpenGL ES 3.0: ")) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_TRUE(log.ends_with("\n")) << log;
}

}  // namespace
