// Scripted runs that click, type and take screenshots on the game's own drawing, and the check of
// the input bindings.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/render/image.h"

// The process's own environment, a null-terminated array of NAME=value strings; POSIX leaves its
// declaration to the program.
extern char** environ;

namespace sl {
namespace {

namespace fs = std::filesystem;

// The centre of a 1280 by 720 picture, where the toggle's check is drawn; counted from the top
// left.
constexpr int kCentreX = 640;
constexpr int kCentreY = 360;

// A file that cannot be opened reads as empty, so a missing log fails a comparison instead of
// throwing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DriveRunTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders; leftovers under a reused id are removed first.
        work_ = fs::temp_directory_path() / ("sightline-drive-runs-" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    /// Runs the script with --picture on the fixture; the exit status, with standard output in `out`.
    std::optional<int> Drive(const std::string& script, std::string& out) {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the tool starts.
        std::ofstream(work_ / "run.drive") << script;
        return Run({"--content", FIXTURE_CONTENT, "--picture", (work_ / "run.drive").string()}, out);
    }

    /// Runs the drive tool in a fresh user folder; the exit status, with standard output in `out`.
    std::optional<int> Run(const std::vector<std::string>& args, std::string& out) {
        std::vector<std::string> env;
        // An inherited ASAN_OPTIONS is dropped so that the entry added below is the only one of
        // that name.
        for (char** e = environ; *e; ++e) {
            if (!std::string_view(*e).starts_with("ASAN_OPTIONS=")) env.emplace_back(*e);
        }
        // The GL driver keeps blocks for the life of the process.
        env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
        int stdoutFd = open((work_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> argv{DRIVE_PATH, "--user-dir", (work_ / "user").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        test::Process p = test::Process::Start(argv, env, work_ / "err.txt", stdoutFd);
        // The child holds its own duplicate of the descriptor, so the parent's copy can go before
        // the wait.
        close(stdoutFd);
        // Waiting first lets the child finish writing before its output is read. A timeout or a
        // death by signal gives no status, which equals none of the expected exit codes.
        std::optional<int> status = p.Wait();
        out = ReadAll(work_ / "out.txt");
        return status;
    }

    // Row 360 from the top of a 720-row picture is row 720 - 1 - 360 = 359 from the bottom.
    Color CentreOf(const std::string& file) {
        std::optional<Image> image = Image::Load(work_ / file);
        if (!image) return Color();
        // Pictures count rows from the bottom.
        return image->Pixel(kCentreX, image->height - 1 - kCentreY);
    }

    fs::path work_;
};

TEST_F(DriveRunTest, ClickTypeAndScreenshotWorkTheRealWidgets) {
    std::string out;
    std::optional<int> status = Drive(
        "wait 2\n"
        "screenshot " +
            (work_ / "on.png").string() +
            "\n"
            "click Canvas/Name\n"
            "type héllo 你好\n"
            "wait 2\n"
            "print Canvas/Name InputField text\n"
            "click Canvas/Switch\n"
            "wait 2\n"
            "print Canvas/Switch Toggle isOn\n"
            "screenshot " +
            (work_ / "off.png").string() + "\n",
        out);
    ASSERT_EQ(status, 0) << ReadAll(work_ / "err.txt");
    // The accented and Chinese characters take several bytes each in UTF-8, so this also checks
    // that typing keeps multi-byte text whole.
    EXPECT_EQ(out, "\"héllo 你好\"\nfalse\n");
    Color on = CentreOf("on.png");
    Color off = CentreOf("off.png");
    EXPECT_GT(on.g, 0.8f) << "the toggle's green check shows";
    EXPECT_LT(on.r, 0.2f);
    EXPECT_LT(off.g, 0.2f) << "the click turned the toggle off";
}

// Both lines are expected in the log of a single run: a failed click does not end the script, yet
// the exit status is still 1.
TEST_F(DriveRunTest, ClickOnNothingFails) {
    std::string out;
    EXPECT_EQ(Drive("click Canvas/Nowhere\nclick Events\n", out), 1);
    std::string err = ReadAll(work_ / "err.txt");
    EXPECT_NE(err.find("run.drive:1: no object Canvas/Nowhere"), std::string::npos) << err;
    EXPECT_NE(err.find("run.drive:2: Events is on no canvas"), std::string::npos) << err;
}

TEST_F(DriveRunTest, UnknownBindingInputsFailTheCheckNamingFileAndBinding) {
    // The test overwrites project.json, so it works on a copy and leaves the shared fixture as it
    // was.
    fs::copy(FIXTURE_CONTENT, work_ / "content", fs::copy_options::recursive);
    std::ofstream(work_ / "content" / "Settings" / "project.json") << R"({ "version": 1, "input": {
        "buttons": { "Jump": ["Spcae"] }, "axes": { "Turn": { "analog": ["Pad LeftZ"] } } } })";
    std::string out;
    // One unknown input sits in a button and one in an axis, and both must be reported; a failed
    // check exits with 2, a failed script with 1.
    EXPECT_EQ(Run({"--content", (work_ / "content").string(), "--check"}, out), 2);
    std::string err = ReadAll(work_ / "err.txt");
    EXPECT_NE(err.find("Settings/project.json: input.buttons.Jump: unknown input \"Spcae\""),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Settings/project.json: input.axes.Turn.analog: unknown input \"Pad LeftZ\""),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace sl
