/*
 * Exercises the file helpers on real scratch folders: reading, atomic replacement, appending, file
 * times and folder operations. The tests check the bytes or names left on disk as well as the
 * return value, so that a failed call is also shown to have changed nothing. They also fix which
 * outcomes are ordinary answers, such as a missing file when reading or deleting, and which ones
 * log a warning or an error.
 */
#include "platform/storage/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

using testing::ElementsAre;

// Keeps the order it is given, so the ElementsAre checks below also test that ListFolder returns
// sorted names.
std::vector<std::string> Names(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const auto& path : paths) names.push_back(path.filename().string());
    return names;
}

TEST(Files, ReadsGiveTheContentOrNothingForAMissingFile) {
    test::ScratchFolder folder;
    // The three leading bytes are the UTF-8 byte order mark: the text reader drops them, the byte
    // reader keeps them.
    ASSERT_TRUE(WriteFileAtomic(folder / "bom.txt", "\xEF\xBB\xBFkey:value\n"));
    EXPECT_EQ(ReadTextFile(folder / "bom.txt"), "key:value\n");
    EXPECT_EQ(ReadFileBytes(folder / "bom.txt"), "\xEF\xBB\xBFkey:value\n");

    test::LogCapture capture;
    EXPECT_EQ(ReadTextFile(folder / "missing.txt"), std::nullopt);
    EXPECT_EQ(ReadTextFile(folder / "missing" / "deeper.txt"), std::nullopt);
    EXPECT_TRUE(capture.At(log::Level::Warn).empty()) << "a missing file is an ordinary answer";
    EXPECT_EQ(ReadTextFile(folder.Path()), std::nullopt);
    EXPECT_EQ(capture.At(log::Level::Warn).size(), 1u) << "a folder is not a text";
}

TEST(Files, AtomicWriteReplacesTheWholeFile) {
    test::ScratchFolder folder;
    const auto path = folder / "data.txt";
    ASSERT_TRUE(WriteFileAtomic(path, std::string(10000, 'o')));
    // Much shorter than the first write, so overwriting in place without truncating would leave a
    // tail of 'o'. The listing afterwards shows that no temporary file remains.
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_THAT(Names(ListFolder(folder.Path())), ElementsAre("data.txt"));
}

TEST(Files, FailedAtomicWriteLeavesTheOldFileWhole) {
    test::ScratchFolder folder;
    const auto path = folder / "data.txt";
    ASSERT_TRUE(WriteFileAtomic(path, "old"));
    {
        test::ExpectErrors errors(1);
        // Caps files at 1024 bytes, so the 4096-byte write fails partway. The block ends the cap
        // before the old content is checked.
        test::FileSizeLimit fullDisk(1024);
        EXPECT_FALSE(WriteFileAtomic(path, std::string(4096, 'n')));
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_THAT(Names(ListFolder(folder.Path())), ElementsAre("data.txt"));

    test::ExpectErrors errors(1);
    // The missing parent folder is an error here; it is not created on the way.
    EXPECT_FALSE(WriteFileAtomic(folder / "no-such-folder" / "data.txt", "x"));
}

TEST(Files, AppendAddsToTheEndAndCreatesTheFile) {
    test::ScratchFolder folder;
    const auto path = folder / "log.txt";
    ASSERT_TRUE(AppendToFile(path, "one\n"));
    ASSERT_TRUE(AppendToFile(path, "two\n"));
    EXPECT_EQ(ReadFileBytes(path), "one\ntwo\n");
}

TEST(Files, FileTimeRoundTripsToTheNanosecond) {
    test::ScratchFolder folder;
    const auto path = folder / "0_1280_720.txt";
    ASSERT_TRUE(WriteFileAtomic(path, "x"));
    // The nanoseconds in the first time would be lost by rounding to microseconds. The second lies
    // before 1970, at -86400 seconds plus 5 nanoseconds, so the split into seconds and nanoseconds
    // must round down and not towards zero.
    const FileTime times[] = {
        std::chrono::sys_days(std::chrono::year(2021) / 5 / 1) + std::chrono::hours(21) +
            std::chrono::nanoseconds(123456789),
        std::chrono::sys_days(std::chrono::year(1969) / 12 / 31) + std::chrono::nanoseconds(5),
    };
    for (const FileTime time : times) {
        ASSERT_TRUE(SetFileTime(path, time));
        EXPECT_EQ(GetFileTime(path), time);
    }
    EXPECT_EQ(GetFileTime(folder / "missing"), std::nullopt);
    test::ExpectErrors errors(1);
    EXPECT_FALSE(SetFileTime(folder / "missing", times[0]));
}

TEST(Files, FolderOperations) {
    test::ScratchFolder folder;
    const auto snapshots = folder / "Checkpoints";
    ASSERT_TRUE(CreateFolders(snapshots / "inner"));
    ASSERT_TRUE(CreateFolders(snapshots));
    // Each file holds its own name, so the content still tells where a file came from after a
    // move.
    for (const char* name : {"1_8_8.txt", "0_8_8.txt", "0_8_8.jpg", "notes.txt.bak"})
        ASSERT_TRUE(WriteFileAtomic(snapshots / name, name));

    // The filter looks at the final extension, which leaves out notes.txt.bak. The folder "inner"
    // appears in neither listing.
    EXPECT_THAT(Names(ListFolder(snapshots, ".txt")), ElementsAre("0_8_8.txt", "1_8_8.txt"));
    EXPECT_THAT(Names(ListFolder(snapshots)),
                ElementsAre("0_8_8.jpg", "0_8_8.txt", "1_8_8.txt", "notes.txt.bak"));
    EXPECT_TRUE(ListFolder(folder / "missing").empty());

    // The target exists already and is replaced, without an error.
    ASSERT_TRUE(MoveFile(snapshots / "1_8_8.txt", snapshots / "0_8_8.txt"));
    EXPECT_EQ(ReadFileBytes(snapshots / "0_8_8.txt"), "1_8_8.txt");
    ASSERT_TRUE(DeleteFile(snapshots / "0_8_8.jpg"));
    EXPECT_TRUE(DeleteFile(snapshots / "0_8_8.jpg")) << "deleting a missing file is done";
    EXPECT_THAT(Names(ListFolder(snapshots)), ElementsAre("0_8_8.txt", "notes.txt.bak"));

    // The folder still holds files and a subfolder, so deletion has to be recursive. Repeating it
    // succeeds, as it does for files.
    ASSERT_TRUE(DeleteFolder(snapshots));
    EXPECT_FALSE(FolderExists(snapshots));
    EXPECT_TRUE(DeleteFolder(snapshots));
}

TEST(Files, FolderOperationsRefuseTheWrongKindOfEntry) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileAtomic(folder / "file", "keep"));
    ASSERT_TRUE(CreateFolders(folder / "sub"));
    // One error for each of the four refused calls.
    test::ExpectErrors errors(4);
    EXPECT_FALSE(CreateFolders(folder / "file"));
    EXPECT_FALSE(DeleteFile(folder / "sub"));
    EXPECT_FALSE(DeleteFolder(folder / "file"));
    EXPECT_FALSE(MoveFile(folder / "missing", folder / "elsewhere"));
    EXPECT_EQ(ReadFileBytes(folder / "file"), "keep");
    EXPECT_TRUE(FolderExists(folder / "sub"));
}

}  // namespace
}  // namespace sl
