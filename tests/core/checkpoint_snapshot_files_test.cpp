/*
 * Checks the way of a checkpoint snapshot from the preference store into memory, out to the
 * Checkpoints folder and back. SaveCheckPoint copies the stored values into a list kept newest
 * first, quitting writes the list as numbered text files, and the next start reads them in. Tests
 * that place files by hand therefore do so before Start. The texts, times and pictures are
 * parallel lists that must keep the same length.
 */
#include "core/files/checkpoint_snapshot_files.h"

#include <gtest/gtest.h>

#include "core_files_fixture.h"
#include "platform/render/texture.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

using test::ExpectErrors;
namespace fs = std::filesystem;

class SnapshotTest : public test::CoreFilesFixture {
protected:
    SnapshotTest() { WriteManagerScene("Boot"); }

    fs::path Folder() const { return user.Path() / "Checkpoints"; }
    /// Names of the files in the snapshot folder, sorted.
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        for (const fs::path& path : ListFolder(Folder())) names.push_back(path.filename().string());
        return names;
    }
    /// Takes `count` snapshots, each with "LevelScore" = its number from `first`.
    void TakeSnapshots(int count, int first = 1) {
        for (int i = 0; i < count; ++i) {
            // The snapshot takes its values from the store, so the number has to be there before
            // SaveCheckPoint runs.
            Prefs().SetInt("LevelScore", first + i);
            Manager().SaveCheckPoint();
            Frames(1);
        }
    }
    /// The "LevelScore" line of each snapshot in memory, newest first.
    std::vector<std::string> ScoreLines() {
        std::vector<std::string> scores;
        // The list may be absent altogether, which value_or turns into an empty one and so into no
        // scores.
        for (const GameManager::Lines& lines :
             Manager().CheckpointList().value_or(std::vector<GameManager::Lines>{})) {
            for (const std::string& line : lines) {
                if (line.starts_with("LevelScore:")) scores.push_back(line);
            }
        }
        return scores;
    }
    void ExpectListsOfLength(std::size_t size) {
        // A failed ASSERT leaves this helper before an absent list is read, but the calling test
        // goes on.
        ASSERT_TRUE(Manager().CheckpointList() && Manager().CheckpointTimes() && Manager().CheckpointTexs());
        EXPECT_EQ(Manager().CheckpointList()->size(), size);
        EXPECT_EQ(Manager().CheckpointTimes()->size(), size);
        EXPECT_EQ(Manager().CheckpointTexs()->size(), size);
    }
    void Restart() {
        // Quit writes the snapshots. The old game is then destroyed before Start makes a new one
        // over the same folders.
        game->Quit(kFrameSeconds);
        game.reset();
        Start("Boot");
    }
    void WriteSnapshotFile(const std::string& name, std::string_view text, int secondsAgo) {
        WriteUser("Checkpoints/" + name, text);
        // Files written in the same instant get clearly different ages this way: 10 seconds ago is
        // newer than 20.
        SetFileTime(Folder() / name, std::chrono::system_clock::now() - std::chrono::seconds(secondsAgo));
    }
};

TEST_F(SnapshotTest, LinesFollowTheKeyOrderWithTypedValueForms) {
    Start("Boot");
    PrefStore& store = Prefs();
    // Removes what the start-up stored, so that only the keys set below can give lines.
    store.DeleteAll();
    store.SetInt("FullGameMode", 1);
    store.SetString("SceneName", "Level_1");
    store.SetFloat("CamFarPlane", 1);
    store.SetFloat("OrbitSpeed", 12.34567f);
    store.SetString("CheckPointList", "1,2,");
    store.SetInt("Score", 5);  // not a snapshot key
    // The order comes from the key list, not from the calls above: FullGameMode was set first and
    // comes last. Floats get four decimals, so 12.34567 becomes 12.3457, and keys without a value
    // give no line.
    EXPECT_EQ(CheckpointSnapshotFiles::TakeLines(store),
              (std::vector<std::string>{"CheckPointList:1,2,", "SceneName:Level_1", "CamFarPlane:1.0000",
                                        "OrbitSpeed:12.3457", "FullGameMode:1"}));
    EXPECT_EQ(CheckpointSnapshotFiles::SnapshotKeys().size(), 86u);
}

TEST_F(SnapshotTest, AFifthSnapshotReplacesTheOldest) {
    Start("Boot");
    TakeSnapshots(5);
    ExpectListsOfLength(4);
    EXPECT_EQ(ScoreLines(),
              (std::vector<std::string>{"LevelScore:5", "LevelScore:4", "LevelScore:3", "LevelScore:2"}));
    // Snapshots taken in this run do not count here; the next test sees the flag on after a
    // restart has read files.
    EXPECT_FALSE(Manager().HasCheckPoints());
}

TEST_F(SnapshotTest, QuitWritesTheSnapshotsAndTheNextRunReadsStateAndNewestFourInOrder) {
    Start("Boot");
    Prefs().SetString("SceneName", "Level_2");
    // The scores run from 10 to 14, and with room for four the 10 is dropped before anything is
    // written.
    TakeSnapshots(5, 10);
    Restart();

    EXPECT_TRUE(Manager().HasCheckPoints());
    ExpectListsOfLength(4);
    EXPECT_EQ(ScoreLines(),
              (std::vector<std::string>{"LevelScore:14", "LevelScore:13", "LevelScore:12", "LevelScore:11"}));
    EXPECT_EQ(Prefs().GetInt("LevelScore"), 14);
    EXPECT_EQ(Prefs().GetString("SceneName"), "Level_2");
    // No picture can be drawn here; each snapshot still keeps its lines.
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"0_1280_720.txt", "1_1280_720.txt", "2_1280_720.txt",
                                                       "3_1280_720.txt"}));
    EXPECT_TRUE(Logged(log::Level::Info, "Check Point Count"));
}

TEST_F(SnapshotTest, StartUpSkipsBadNamesAndTakesThePictureSizeFromThePicture) {
    WriteSnapshotFile("1_1280_720.txt", "LevelScore:1\n", 20);
    // The name claims 9999 by 9999 while the picture next to it is 4 by 2, so the sizes checked
    // below can only come from the picture.
    WriteSnapshotFile("0_9999_9999.txt", "LevelScore:2\n", 10);
    Image picture(4, 2);
    ASSERT_TRUE(picture.Save(Folder() / "0_9999_9999.jpg"));
    // A usable name is a number, a width and a height. These three have no numbers, words for
    // sizes and a negative width, and none may add an entry.
    WriteSnapshotFile("notes.txt", "x", 0);
    WriteSnapshotFile("2_wide_high.txt", "x", 0);
    WriteSnapshotFile("3_-5_720.txt", "x", 0);
    Start("Boot");

    ExpectListsOfLength(2);
    EXPECT_EQ(ScoreLines(), (std::vector<std::string>{"LevelScore:2", "LevelScore:1"}));
    const auto& pictures = *Manager().CheckpointTexs();
    ASSERT_TRUE(pictures[0]);
    EXPECT_EQ(pictures[0]->Width(), 4);
    EXPECT_EQ(pictures[0]->Height(), 2);
    // A text without a picture keeps an empty slot, so that the three lists still match by index.
    EXPECT_FALSE(pictures[1]);
    EXPECT_TRUE(Logged(log::Level::Warn, "notes.txt"));
    EXPECT_TRUE(Logged(log::Level::Warn, "2_wide_high.txt"));
}

TEST_F(SnapshotTest, MoreFilesThanTheLimitAreTrimmedByTheNextSnapshot) {
    for (int i = 0; i < 6; ++i) {
        WriteSnapshotFile(std::to_string(i) + "_1280_720.txt", "LevelScore:" + std::to_string(100 - i),
                          10 + i);
    }
    Start("Boot");
    ExpectListsOfLength(6);
    // The scores 100 down to 95 all stay after loading. The new 7 goes to the front and the list
    // is then cut to four, which leaves 7, 100, 99 and 98.
    TakeSnapshots(1, 7);
    ExpectListsOfLength(4);
    EXPECT_EQ(ScoreLines(),
              (std::vector<std::string>{"LevelScore:7", "LevelScore:100", "LevelScore:99", "LevelScore:98"}));
}

TEST_F(SnapshotTest, AFailedWriteKeepsThePreviousSnapshots) {
    WriteSnapshotFile("0_1280_720.txt", "LevelScore:1\n", 10);
    // The new set cannot be made where it is written first.
    WriteUser("Checkpoints.new", "in the way");
    Start("Boot");
    TakeSnapshots(1, 2);
    {
        // Covers the quit alone, from which two logged errors are expected.
        ExpectErrors errors(2);
        game->Quit(kFrameSeconds);
    }
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"0_1280_720.txt"}));
    EXPECT_EQ(ReadTextFile(Folder() / "0_1280_720.txt"), "LevelScore:1\n");
}

TEST_F(SnapshotTest, NothingHappensWhenSnapshotsAreSwitchedOff) {
    WriteSnapshotFile("0_1280_720.txt", "LevelScore:1\n", 10);
    // Replaces the scene written by the constructor, so it has to come before Start.
    WriteManagerScene("Boot", R"("SaveAndReadCheckPoints": false)");
    Start("Boot");
    EXPECT_FALSE(Manager().CheckpointList());
    Manager().SaveCheckPoint();
    // The list is absent, not empty: neither the file in the folder nor the call to SaveCheckPoint
    // creates one.
    EXPECT_FALSE(Manager().CheckpointList());
}

}  // namespace
}  // namespace sl
