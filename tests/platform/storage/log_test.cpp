/*
 * Writes through the global logger at different levels and compares the file with the lines that
 * should have passed.
 */
#include "platform/storage/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// A final newline adds no empty last entry: "a\nb\n" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(Log, LinesFromTheLevelUpReachTheFileAndErrorsAreCounted) {
    test::ScratchFolder folder;
    const auto path = folder / "run.log";
    ASSERT_TRUE(WriteFileAtomic(path, "kept from before\n"));
    log::OpenFile(path.string());
    {
        test::ExpectErrors errors(1);
        log::Debug("hidden {}", 1);
        log::Info("shown {}", 2);
        // Raising the level mid-run hides the second Info call; it is put back below because the
        // level is global.
        log::SetLevel(log::Level::Warn);
        log::Info("hidden {}", 3);
        log::Warn("shown {}", 4);
        log::Error("shown {}", 5);
        EXPECT_EQ(log::ErrorCount(), 1);
        log::SetLevel(log::Level::Info);
    }
    // An empty path closes the file, so the next line must not reach it.
    log::OpenFile({});
    log::Info("after closing");
    EXPECT_THAT(Lines(ReadTextFile(path).value_or("")),
                ElementsAre("kept from before", EndsWith("[info] shown 2"), EndsWith("[warning] shown 4"),
                            EndsWith("[error] shown 5")));
}

}  // namespace
}  // namespace sl
